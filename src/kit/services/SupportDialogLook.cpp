/*
 * Gives the support dialog its colours and draws it. applyColours copies the current palette into
 * the controls and their look-and-feel objects, while paint and the button drawing read the
 * palette afresh each time. paint works from back to front, using the areas that resized stored
 * and the status that showStatus left; the editors and buttons are child components, drawn
 * afterwards through the look-and-feel classes at the end.
 */
#include "SupportDialog.h"

#include "DialogDrawing.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    namespace
    {
        constexpr float labelHeight = 12.5f;

        void styleTextEditor (juce::TextEditor& editor, const juce::String& placeholder)
        {
            const auto& palette = theme::palette();
            const auto accent = dialog::accent();

            editor.setTextToShowWhenEmpty (placeholder, palette.overlay1);
            editor.setColour (juce::TextEditor::backgroundColourId, palette.mantle);
            editor.setColour (juce::TextEditor::outlineColourId, palette.overlay2);
            editor.setColour (juce::TextEditor::focusedOutlineColourId, accent.withAlpha (0.84f));
            editor.setColour (juce::TextEditor::highlightColourId, accent.withAlpha (0.24f));
            editor.setColour (juce::TextEditor::highlightedTextColourId, palette.text);
            editor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
            editor.setColour (juce::TextEditor::textColourId, palette.text);
            // Setting textColourId does not touch text already in the editor; this recolours it,
            // so a theme change leaves nothing in the old colour.
            editor.applyColourToAllText (palette.text, true);
        }

        // The target first takes on the alpha of from, so the blend shifts the colour but keeps
        // its transparency. For opaque colours, a channel of 100 moving toward 200 by 0.08 becomes
        // about 108.
        juce::Colour moveToward (juce::Colour from, juce::Colour toward, float amount)
        {
            return from.interpolatedWith (toward.withAlpha (from.getFloatAlpha()), amount);
        }
    }

    void SupportDialog::applyColours()
    {
        const auto& palette = theme::palette();
        const auto accent = dialog::accent();

        theme::applyStandardColours (buttonLookAndFeel);
        theme::applyStandardColours (toggleLookAndFeel);
        theme::applyStandardColours (inputLookAndFeel);

        styleTextEditor (replyEmailEditor, replyPlaceholder);
        styleTextEditor (messageEditor, messagePlaceholder);

        for (auto* toggle : { &includeProjectToggle, &includeDawToggle })
            toggle->setColour (juce::ToggleButton::textColourId, palette.text);

        cancelButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
        // Both text colours are set alike because drawButtonText chooses between them by toggle
        // state.
        cancelButton.setColour (juce::TextButton::textColourOffId, palette.text);
        cancelButton.setColour (juce::TextButton::textColourOnId, palette.text);
        sendButton.setColour (juce::TextButton::buttonColourId, accent);
        sendButton.setColour (juce::TextButton::textColourOffId, theme::onAccent (accent, 4.5f));
        sendButton.setColour (juce::TextButton::textColourOnId, theme::onAccent (accent, 4.5f));
    }

    // The text is measured for statusArea and paint draws it into that same area, so the two must
    // stay in step. statusFit is mutable to let this const method use the cache.
    const MessageFit& SupportDialog::getStatusFit() const
    {
        return statusFit.of (statusText, juce::Font (11.5f, juce::Font::bold), 10.0f, statusArea.toFloat());
    }

    void SupportDialog::paint (juce::Graphics& g)
    {
        const auto& palette = theme::palette();

        if (backdrop.isValid())
            g.drawImage (backdrop, getLocalBounds().toFloat());

        const auto card = getDialogBounds();
        // Both bands give way in a low card so that neither height turns negative: a card 60 high
        // has a 40 header and a 20 footer, one 30 high has a 30 header and no footer.
        const auto headerHeight = juce::jmin (40, card.getHeight());

        dialog::dimBehind (g, getLocalBounds());
        dialog::fillCard (g, card, { headerHeight, juce::jmin (42, card.getHeight() - headerHeight), 0.78f, 0.4f, 0.0f });
        dialog::drawLine (g, "Contact support", { card.getX() + 16, card.getY(), juce::jmax (card.getWidth() - 32, 0), headerHeight },
                          juce::Font (20.0f, juce::Font::bold), palette.text);

        const juce::Font labelFont (labelHeight, juce::Font::bold);
        const auto labelColour = theme::ink (palette.subtext1, palette.base, 4.5f);
        dialog::drawLine (g, "Reply email", replyEmailLabelArea, labelFont, labelColour);
        dialog::drawLine (g, "What happened?", messageLabelArea, labelFont, labelColour);
        dialog::drawParagraph (g, getPrivacyNote(), privacyNoteArea, juce::Font (11.5f), palette.subtext0);

        if (statusText.isNotEmpty())
        {
            // Red wins over the other two; green needs an accepted send, and the accent remains
            // for progress such as a running request.
            const auto tone = statusIsError ? palette.red : sent ? palette.green : dialog::accent();
            getStatusFit().draw (g, statusArea.toFloat(), juce::Justification::centredLeft, theme::ink (tone));
        }

        dialog::strokeCardOutline (g, card);
    }

    void SupportDialog::DialogButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                                                       bool highlighted, bool down)
    {
        const auto& palette = theme::palette();
        // Pressed is tested before hovered, as a pressed button is usually both, and shifts the
        // fill twice as far toward the text colour.
        auto fill = down ? moveToward (background, palette.text, 0.16f) : highlighted ? moveToward (background, palette.text, 0.08f) : background;

        if (! button.isEnabled())
            fill = fill.withMultipliedAlpha (0.45f);

        const auto bounds = dialog::insetCard (button.getLocalBounds());
        g.setColour (fill);
        g.fillRoundedRectangle (bounds, 6.0f);
        g.setColour (palette.surface2.withAlpha (highlighted ? 0.7f : 0.42f));
        g.drawRoundedRectangle (bounds, 6.0f, 1.0f);

        if (button.hasKeyboardFocus (true))
        {
            g.setColour (dialog::accent().withAlpha (0.82f));
            // Inset by 1.5 with a slightly smaller radius, the focus ring runs inside the outline
            // instead of covering it.
            g.drawRoundedRectangle (bounds.reduced (1.5f), 5.0f, 1.0f);
        }
    }

    void SupportDialog::DialogButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
    {
        auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

        if (! button.isEnabled())
            colour = colour.withMultipliedAlpha (0.48f);

        g.setColour (colour);
        g.setFont (juce::Font (labelHeight, juce::Font::bold));
        // Keeps the label on one line; a long one is squeezed or shortened to fit rather than
        // wrapped.
        g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (8, 0), juce::Justification::centred, 1);
    }

    void SupportDialog::RoundedInputLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
    {
        g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
        // The half-pixel inset lets a 1 pixel stroke fall on whole pixels: at width 100 the edges
        // lie at 0.5 and 99.5. drawTextEditorOutline uses the same rectangle, so fill and border
        // meet.
        g.fillRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 6.0f);
    }

    void SupportDialog::RoundedInputLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
    {
        const auto focused = editor.hasKeyboardFocus (true);
        g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
        g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, 6.0f, focused ? 2.0f : 1.0f);
    }
}
