#include "ModalScrimComponent.h"

#include "kit/theme/ThemeState.h"

void ModalScrimComponent::paint (juce::Graphics& g)
{
    if (! dimmed)
        return;

    // A dark veil would vanish on a dark theme's mantle-coloured panels, so light themes
    // darken with their text colour instead.
    const auto& palette = varnik::theme::palette();
    g.fillAll (varnik::theme::currentAppearance().dark ? palette.mantle.withAlpha ((juce::uint8) 0xD9)
                                                       : palette.text.withAlpha ((juce::uint8) 0x6B));
}

void ModalScrimComponent::mouseDown (const juce::MouseEvent&)
{
    if (onClick != nullptr)
        onClick();
}
