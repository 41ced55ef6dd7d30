/*
 * Lets the user give a section its own key and scale or send it back to the song's. update feeds
 * in the section's and the song's scales and works out the one in effect; the combos hold the
 * choice, and comparing the two decides whether Apply has anything to do. A user's change sets
 * choiceTouched, which shields the combos from later updates until close clears it. Both buttons
 * read what they need, close the popover and only then report through onApplyScale, and the Return
 * key takes the Apply path.
 */
#include "SectionScalePopover.h"

#include "look/CadrelleUiColours.h"
#include "look/EditorButtonStyling.h"
#include "engine/MusicTheory.h"
#include "kit/theme/ThemeState.h"

namespace
{
    /** Selects the item whose text is text, quietly; an item already selected is left alone. */
    void selectQuietly (juce::ComboBox& combo, const juce::String& text)
    {
        // A text that matches no item leaves the selection as it was.
        for (int i = 0; i < combo.getNumItems(); ++i)
        {
            if (combo.getItemText (i) == text)
            {
                const auto id = combo.getItemId (i);

                if (combo.getSelectedId() != id)
                    combo.setSelectedId (id, juce::dontSendNotification);

                return;
            }
        }
    }
}

SectionScalePopover::SectionScalePopover()
{
    applyButton.setTooltip ("Give this Section the chosen scale");

    const auto& notes = MusicTheory::noteNames();
    // Ids are the table position plus one because a ComboBox keeps id 0 for "nothing selected".
    // Skipped empty names leave a gap in the ids.
    for (int i = 0; i < notes.size(); ++i)
        if (notes[i].isNotEmpty())
            keyCombo.addItem (notes[i], i + 1);

    const auto& scales = MusicTheory::scales();
    for (size_t i = 0; i < scales.size(); ++i)
        if (scales[i].name.isNotEmpty())
            scaleCombo.addItem (scales[i].name, (int) i + 1);

    for (auto* button : { &songScaleButton, &applyButton })
    {
        addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->addListener (this);
    }

    for (auto* combo : { &keyCombo, &scaleCombo })
    {
        addAndMakeVisible (*combo);
        combo->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        combo->addListener (this);
    }

    // Without this the popover could not take the focus itself, and keyPressed relies on key
    // events reaching it.
    setWantsKeyboardFocus (true);
    applyThemeColours();
}

void SectionScalePopover::update (bool ownScale, const juce::String& root, const juce::String& scale,
                                  const juce::String& songRootKey, const juce::String& songScaleName)
{
    sectionOwnScale = ownScale;
    songRoot = displayRoot (songRootKey);
    songScale = MusicTheory::normaliseScaleName (songScaleName);

    // A section that follows the song plays in the song's scale, whatever it stored before.
    currentRoot = ownScale ? displayRoot (root) : songRoot;
    currentScale = ownScale ? MusicTheory::normaliseScaleName (scale) : songScale;

    // The button is on while the section follows the song. It is set without a notification, as
    // this only mirrors state.
    songScaleButton.setToggleState (! ownScale, juce::dontSendNotification);
    songScaleButton.setTooltip (ownScale ? "Follow the song scale again (" + songRoot + " " + songScale + ")"
                                         : juce::String ("This Section follows the song scale"));

    // A refresh while the popover is open must not throw away what the user is choosing.
    if (! choiceTouched)
    {
        selectQuietly (keyCombo, currentRoot);
        selectQuietly (scaleCombo, currentScale);
    }

    // Needed even when the combos were left alone: the scale in effect may have changed, and with
    // it whether the choice differs.
    refreshApplyButton();
    repaint();
}

juce::String SectionScalePopover::displayRoot (const juce::String& root)
{
    const auto name = MusicTheory::canonicalNoteName (root);
    // A root that yields no canonical name falls back to C, so the key combo has something to
    // match.
    return name.isNotEmpty() ? name : juce::String ("C");
}

bool SectionScalePopover::hasPendingChoice() const
{
    // Compares with the scale in effect, not with what was first shown. In C Major, picking D and
    // then C again leaves nothing pending, although choiceTouched stays set.
    return keyCombo.getText() != currentRoot || scaleCombo.getText() != currentScale;
}

void SectionScalePopover::refreshApplyButton()
{
    // Apply stays clickable without a choice: it then just closes, which the user may want.
    if (hasPendingChoice())
        EditorButtonStyling::stylePrimaryButton (applyButton);
    else
        EditorButtonStyling::styleRaisedButton (applyButton);
}

void SectionScalePopover::close()
{
    // The state is reset before onClosed runs, so an owner that sets the popover up again from
    // that callback does not have its new section index wiped.
    setVisible (false);
    sectionIndex = -1;
    choiceTouched = false;

    if (onClosed != nullptr)
        onClosed();
}

void SectionScalePopover::paint (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    const juce::Rectangle<float> area (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));

    g.setColour (palette.mantle);
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette.surface2);
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    g.setColour (palette.text);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (titleText, juce::Rectangle<int> (12, 8, juce::jmax (getWidth() - 24, 0), 18), juce::Justification::centredLeft, true);
}

bool SectionScalePopover::keyPressed (const juce::KeyPress& key)
{
    // Key presses with a modifier are left to others, so shortcuts that include Return or Escape
    // pass through.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        buttonClicked (&applyButton);
        return true;
    }

    // Consumed even while hidden, so a stray Escape never reaches the window behind.
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (isVisible())
            close();

        return true;
    }

    return false;
}

void SectionScalePopover::resized()
{
    constexpr int left = 12;
    const auto content = juce::jmax (getWidth() - 2 * left, 0);
    const auto height = juce::jmax (getHeight(), 0);

    // Each size is capped by the space still left, so in a small popover the later parts shrink to
    // zero and none turns negative. At height 80 the title takes 34, the combos 26, the gap 10 and
    // the buttons the last 10.
    const auto titleHeight = juce::jmin (height, 34);
    const auto row1 = juce::jmin (height - titleHeight, 26);
    const auto keyWidth = juce::jmin (content, 64);
    const auto comboGap = juce::jmin (content - keyWidth, 8);
    keyCombo.setBounds (left, titleHeight, keyWidth, row1);
    // The scale combo takes what the key combo and gap leave: of 200 pixels of content, 64 and 8
    // go first and 128 remain.
    scaleCombo.setBounds (left + keyWidth + comboGap, titleHeight, content - keyWidth - comboGap, row1);

    auto y = titleHeight + row1;
    y += juce::jmin (height - y, 10);
    const auto row2 = juce::jmin (height - y, 26);
    const auto songWidth = juce::jmin (content, 100);
    const auto applyWidth = juce::jmin (content - songWidth, 76);
    songScaleButton.setBounds (left, y, songWidth, row2);
    // Placed from the right edge. The song button is served first, so with 150 pixels of content
    // Apply gets 50 instead of 76.
    applyButton.setBounds (left + content - applyWidth, y, applyWidth, row2);
}

void SectionScalePopover::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();
    CadrelleUiColours::styleSegment (songScaleButton, palette.subtext1);

    for (auto* combo : { &keyCombo, &scaleCombo })
    {
        combo->setColour (juce::ComboBox::backgroundColourId, palette.surface0);
        combo->setColour (juce::ComboBox::outlineColourId, palette.surface2);
        combo->setColour (juce::ComboBox::textColourId, palette.text);
        combo->setColour (juce::ComboBox::arrowColourId, palette.mauve.withAlpha ((juce::uint8) 0xC7));
    }

    // Apply's style depends on the pending choice, so it is worked out again here rather than set
    // to a fixed look.
    refreshApplyButton();
}

void SectionScalePopover::buttonClicked (juce::Button* button)
{
    // Closing forgets the section, so it is read first.
    const auto index = sectionIndex;

    if (button == &applyButton)
    {
        // Read before close, whose onClosed callback may lead to an update that puts the combos
        // back to the scale in effect; the choice would then be lost.
        const auto pending = hasPendingChoice();
        const auto root = keyCombo.getText();
        const auto scale = scaleCombo.getText();

        if (isVisible())
            close();

        // Without a pending choice Apply has only closed the popover. A negative index means no
        // section is set, and nothing is reported.
        if (pending && onApplyScale != nullptr && index >= 0)
            onApplyScale (index, ScaleSource::own, root, scale);
    }
    else if (button == &songScaleButton)
    {
        const auto ownScale = sectionOwnScale;

        if (isVisible())
            close();

        // A section that already follows the song has nothing to change, so the click just closes.
        if (ownScale && onApplyScale != nullptr && index >= 0)
            onApplyScale (index, ScaleSource::song, songRoot, songScale);
    }
}

void SectionScalePopover::comboBoxChanged (juce::ComboBox*)
{
    // Reached for the user's choices only, because update selects without notifying; otherwise a
    // refresh would count as a touch and block the next one.
    choiceTouched = true;
    refreshApplyButton();
}
