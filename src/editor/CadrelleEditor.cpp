#include "CadrelleEditor.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProductInfo.h"

#include "kit/TextWidth.h"
#include "kit/ThemeState.h"

namespace
{
    /** A click outside every text field ends typing: the editor takes the keyboard focus. */
    class KeyboardFocusMouseListener : public juce::MouseListener
    {
    public:
        explicit KeyboardFocusMouseListener (juce::Component& ownerToFocus) : owner (ownerToFocus) {}

        void mouseDown (const juce::MouseEvent& e) override
        {
            for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
                if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
                    return;

            owner.grabKeyboardFocus();
        }

    private:
        juce::Component& owner;
    };

    constexpr int titleHeight = 30;
    constexpr int titleMaxWidth = 210;
    constexpr int contentBottom = 850;
}

CadrelleEditor::CadrelleEditor (CadrelleProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , themeAttachment (*this, ProductInfo::settingsFolder)
    , cadrelleProcessor (processorToEdit)
    , themeMenu (std::make_unique<varnik::ThemeMenu> (ProductInfo::settingsFolder))
{
    setWantsKeyboardFocus (true);
    keyboardFocusMouseListener = std::make_unique<KeyboardFocusMouseListener> (*this);
    addMouseListener (keyboardFocusMouseListener.get(), true);

    content.addAndMakeVisible (brandTitle);
    content.addChildComponent (*themeMenu);
    content.addAndMakeVisible (themeButton);
    content.addAndMakeVisible (popupHost);
    addAndMakeVisible (content);
    content.owner = this;

    themeAttachment.onThemeChanged = [this] { content.repaint(); };
    cadrelleProcessor.onSharedSelectionApplied = [this] { refreshFromProcessor(); };
    setSize (logicalWidth, logicalHeight);
}

CadrelleEditor::~CadrelleEditor()
{
    removeMouseListener (keyboardFocusMouseListener.get());
    cadrelleProcessor.onSharedSelectionApplied = nullptr;
    themeAttachment.onThemeChanged = nullptr;
}

void CadrelleEditor::paint (juce::Graphics& g)
{
    g.fillAll (varnik::theme::palette().base);
}

void CadrelleEditor::resized()
{
    content.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) logicalWidth));
    content.setBounds (0, 0, logicalWidth, logicalHeight);
    layoutChildren();
}

void CadrelleEditor::layoutChildren()
{
    const auto titleWidth = juce::jmin (varnik::BrandTitle::naturalWidth ("Cadrelle", (float) titleHeight), titleMaxWidth) + 2;
    brandTitle.setBounds (10, 12, titleWidth, titleHeight);

    // The status row, filled from its right end.
    const juce::Rectangle<int> statusRow (22, contentBottom - 26, 556, 24);
    const auto captionFont = themeButton.getLookAndFeel().getTextButtonFont (themeButton, 24);
    const auto buttonWidth = juce::roundToInt (varnik::textWidth (captionFont, themeButton.getButtonText())) + 39;
    themeButton.setBounds (statusRow.getRight() - buttonWidth, statusRow.getY(), buttonWidth, statusRow.getHeight());

    content.repaint();
}

void CadrelleEditor::refreshFromProcessor()
{
    ++refreshCount;
    repaint();
}

void CadrelleEditor::ContentWrapper::paint (juce::Graphics& g)
{
    if (owner != nullptr)
        g.fillAll (varnik::theme::palette().base);
}

void CadrelleEditor::ContentWrapper::resized()
{
    if (owner != nullptr)
        owner->layoutChildren();
}
