/*
 * Helpers for buttons that paint themselves: a paint routine asks whether the component is usable
 * through all its parents, fades its colours when it is not, and draws the focus ring over the
 * finished face.
 */
#include "ChordEditButtonFace.h"

#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "kit/widgets/KeyboardNavigationFocus.h"

namespace ChordEditButtonFace
{
    bool enabledHere (const juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (! c->isEnabled())
                return false;

        return true;
    }

    juce::Colour withOpacity (juce::Colour colour, float factor)
    {
        // Alpha 200 at factor 0.5 gives 100. The cap matters for factors above 1: 200 at 1.5 is
        // 300, which would wrap in the 8-bit cast.
        return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * factor)));
    }

    void drawFocusRing (juce::Graphics& g, const juce::Component& component, float cornerSize)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        const auto holdsFocus = focused != nullptr && (focused == &component || component.isParentOf (focused));

        if (! varnik::KeyboardNavigationFocus::active() || ! enabledHere (component) || ! holdsFocus)
            return;

        g.setColour (varnik::theme::palette()[varnik::theme::familySlot (varnik::theme::Slot::lavender)]);
        // The 1 px stroke is centred on this outline, so at a width of 40 it covers x from 1 to
        // 39.
        g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (0.0f, (float) component.getWidth() - 3.0f),
                                juce::jmax (0.0f, (float) component.getHeight() - 3.0f), cornerSize, 1.0f);
    }
}
