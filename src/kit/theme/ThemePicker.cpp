/*
 * Shows families and modes as two columns of rows and tries each pick on the live theme until the
 * user keeps or cancels it. Clicks and arrow keys change trial, and previewTrial applies it
 * unsaved and, if sharing is ticked, passes it to the other products. keepTrial saves it through
 * the ThemeMenu; revertTrial brings back the selection recorded at construction. Either sets
 * finished and reports through onClose, and a picker destroyed before that undoes its trial.
 * Painting and hit testing share the same row rectangles, so they cannot drift apart.
 */
#include "ThemePicker.h"

#include "kit/widgets/TextWidth.h"
#include "ThemeContrast.h"
#include "ThemePickersOpen.h"
#include "platform/DesktopDarkMode.h"

namespace varnik
{
    namespace
    {
        constexpr int margin = 8;

        juce::String familyLabel (int family)
        {
            return juce::String (juce::CharPointer_UTF8 (theme::families[(size_t) family].name));
        }

        // An empty list gives 0.
        int widestLabel (const juce::Font& font, const juce::StringArray& labels)
        {
            float widest = 0.0f;

            for (const auto& label : labels)
                widest = juce::jmax (widest, textWidth (font, label));

            return juce::roundToInt (widest);
        }

        const juce::String checkMark = juce::String::fromUTF8 ("\xe2\x9c\x93");
    }

    const char* const ThemePicker::modeLabels[3] { "Dark", "Light", "Follow system" };

    // The selection in force now becomes both the one to go back to and the first trial, so
    // opening the picker changes nothing.
    ThemePicker::ThemePicker (ThemeMenu& menuToUse, std::vector<ThemeSharingTarget> sharingTargets)
        : menu (menuToUse)
        , targets (std::move (sharingTargets))
        , initial (theme::detail::state().selection)
        , trial (initial)
    {
        setName ("Theme picker");
        setWantsKeyboardFocus (true);

        // The count is shared with other code; the destructor takes this one off again.
        ++themePickersOpen();
        theme::detail::state().listeners.add (this);

        cancelButton.setName ("Cancel theme");
        cancelButton.setTooltip ("Go back to the theme you had. Escape does the same.");
        cancelButton.onClick = [this] { revertTrial(); };
        applyButton.setName ("Apply theme");
        applyButton.setTooltip ("Keep this theme. A click anywhere else keeps it too.");
        applyButton.onClick = [this] { keepTrial(); };

        for (auto* button : { &cancelButton, &applyButton })
        {
            // Clicking a button leaves the keyboard focus where it is, so Return, Escape and the
            // arrows go on working in the picker.
            button->setMouseClickGrabsKeyboardFocus (false);
            addAndMakeVisible (*button);
        }

        // Without targets the toggle is never made visible, and shareTrial relies on that to do
        // nothing.
        if (! targets.empty())
        {
            shareToggle.setName ("Share theme");
            shareToggle.setTooltip ("Each theme you try shows in your other open VARNIK plugins too; Cancel puts theirs back.");
            shareToggle.setMouseClickGrabsKeyboardFocus (false);
            // Ticked from the start but without a notification, so nothing is shared until a trial
            // is shown or kept.
            shareToggle.setToggleState (true, juce::dontSendNotification);
            shareToggle.onClick = [this] { shareTrial(); };

            // Read before anything is shared, and in the order of targets, because restoreOthers
            // pairs the two lists by index.
            for (const auto& target : targets)
                previousSelections.push_back (theme::loadSelection (SettingsStore::ofOtherProduct (target.folder, menu.getBaseFolder())));

            addAndMakeVisible (shareToggle);
        }

        applyColours();
    }

    ThemePicker::~ThemePicker()
    {
        --themePickersOpen();
        // Removed before the apply below, so that the change is not reported to a picker already
        // being destroyed.
        theme::detail::state().listeners.remove (this);

        // Closing without a decision counts as cancelling, but onClose is not called.
        if (! finished)
        {
            restoreOthers();
            theme::apply (initial, platform::isDesktopDarkModeActive());
        }
    }

    // r is the row height. The 118 px cover the 22 px check mark and 76 px swatch area of
    // paintRow, with 20 px to spare.
    int ThemePicker::familyColumnWidth (int r)
    {
        juce::StringArray labels;

        for (int family = 0; family < theme::numFamilies; ++family)
            labels.add (familyLabel (family));

        return widestLabel (rowFont (r), labels) + 118;
    }

    int ThemePicker::modeColumnWidth (int r)
    {
        // The floor of 108 makes the column at least 150 px wide, however short the labels are.
        return juce::jmax (widestLabel (rowFont (r), { modeLabels[0], modeLabels[1], modeLabels[2] }), 108) + 42;
    }

    juce::Font ThemePicker::rowFont (int r)
    {
        // A 20 px row gets a 12 px font. Measuring and painting both use it, so the widths fit the
        // text drawn.
        return juce::Font ((float) r * 0.6f, juce::Font::plain);
    }

    // Shares out the width in order: families first, then a gap of up to 12 px, then the modes. At
    // width 400 with a 220 px family column, the inner width is 384, modes start at 240 and get
    // 152. In a narrow picker the modes shrink to 0 first, and no width goes negative.
    ThemePicker::Columns ThemePicker::columns() const
    {
        Columns c {};
        c.innerWidth = juce::jmax (0, getWidth() - 2 * margin);
        c.innerHeight = juce::jmax (0, getHeight() - 2 * margin);
        c.familyWidth = juce::jmin (c.innerWidth, familyColumnWidth (rowHeight));
        c.gap = juce::jmin (12, c.innerWidth - c.familyWidth);
        c.modeX = margin + c.familyWidth + c.gap;
        c.modeWidth = c.innerWidth - c.familyWidth - c.gap;
        return c;
    }

    juce::Rectangle<int> ThemePicker::modeRow (const Columns& c, int mode) const
    {
        return { c.modeX, margin + mode * rowHeight, c.modeWidth, juce::jmax (0, rowHeight) };
    }

    juce::Rectangle<int> ThemePicker::familyRow (const Columns& c, int family) const
    {
        return { margin, margin + family * rowHeight, c.familyWidth, juce::jmax (0, rowHeight) };
    }

    // A default Row means no row was hit; callers test for an index below 0.
    ThemePicker::Row ThemePicker::rowAt (juce::Point<int> position) const
    {
        const auto c = columns();

        for (int mode = 0; mode < 3; ++mode)
            if (modeRow (c, mode).contains (position))
                return { true, mode };

        for (int family = 0; family < theme::numFamilies; ++family)
            if (familyRow (c, family).contains (position))
                return { false, family };

        return {};
    }

    void ThemePicker::resized()
    {
        // The column is cut from the bottom up: Apply lowest, Cancel above it, then the toggle,
        // with 6 px between them. With targets this uses 104 px in all.
        const auto c = columns();
        juce::Rectangle<int> column (c.modeX, margin, c.modeWidth, c.innerHeight);

        applyButton.setBounds (column.removeFromBottom (26));
        column.removeFromBottom (6);
        cancelButton.setBounds (column.removeFromBottom (26));

        if (! targets.empty())
        {
            column.removeFromBottom (6);
            shareToggle.setBounds (column.removeFromBottom (40));
        }
    }

    // Draws one row in the font the caller has set. A null preview means no swatches, and the
    // label then gets that space.
    void ThemePicker::paintRow (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label, bool selected, bool hovered,
                                const theme::Palette* preview) const
    {
        const auto& p = theme::palette();

        if (selected || hovered)
        {
            g.setColour (selected ? p.surface1 : p.surface0);
            g.fillRoundedRectangle (area.reduced (1).toFloat(), 2.0f);
        }

        // This must match what lies behind the row, because the check mark and label are adjusted
        // for contrast against it.
        const auto rowBackground = selected ? p.surface1 : (hovered ? p.surface0 : p.mantle);
        const auto checkWidth = juce::jmin (22, area.getWidth());

        if (selected)
        {
            g.setColour (theme::ink (theme::detail::state().accent, rowBackground, 3.0f));
            g.drawText (checkMark, area.getX(), area.getY(), checkWidth, area.getHeight(), juce::Justification::centred, false);
        }

        auto swatchAreaWidth = 0;

        if (preview != nullptr)
        {
            // The check mark takes its width first, so on a very narrow row the swatch area
            // shrinks, down to 0.
            swatchAreaWidth = juce::jmin (76, area.getWidth() - checkWidth);
            // A 20 px row gives 9.2 px swatches, and the cap of 11 takes hold from 24 px. Five of
            // those with 3 px gaps need 67 px, within the 76.
            const auto d = juce::jmin ((float) area.getHeight() * 0.46f, 11.0f);
            const auto top = (float) (area.getY() + area.getHeight() / 2) - d / 2.0f;
            auto left = (float) (area.getRight() - swatchAreaWidth);
            const juce::Colour colours[] { preview->base, preview->surface0, preview->mauve, preview->teal, preview->peach };

            for (const auto colour : colours)
            {
                g.setColour (colour);
                g.fillRoundedRectangle (left, top, d, d, 2.0f);
                g.setColour (p.overlay0.withAlpha ((juce::uint8) 0xb2));
                g.drawRoundedRectangle (left + 0.25f, top + 0.25f, juce::jmax (0.0f, d - 0.5f), juce::jmax (0.0f, d - 0.5f), 2.0f, 0.5f);
                left += d + 3.0f;
            }
        }

        // A selected row is filled with surface1, the same background textOnRaised is made for.
        g.setColour (selected ? theme::roles::textOnRaised() : theme::ink (p.text, rowBackground, 4.5f));
        g.drawText (label, area.getX() + checkWidth, area.getY(), area.getWidth() - checkWidth - swatchAreaWidth, area.getHeight(),
                    juce::Justification::centredLeft, false);
    }

    void ThemePicker::paint (juce::Graphics& g)
    {
        const auto& p = theme::palette();
        // The half-pixel inset puts the 1 px outline on whole pixels and inside the bounds.
        const juce::Rectangle<float> outline (0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1), (float) juce::jmax (0, getHeight() - 1));
        g.setColour (p.mantle);
        g.fillRoundedRectangle (outline, 6.0f);
        g.setColour (p.overlay2);
        g.drawRoundedRectangle (outline, 6.0f, 1.0f);

        g.setFont (rowFont (rowHeight));
        const auto c = columns();

        for (int mode = 0; mode < 3; ++mode)
            paintRow (g, modeRow (c, mode), modeLabels[mode], trial.mode == mode, hover == Row { true, mode }, nullptr);

        for (int family = 0; family < theme::numFamilies; ++family)
        {
            // Previews use the trial's mode, so a change of mode recolours every family row;
            // follow-system is resolved by the desktop's setting at each paint.
            const auto index = theme::appearanceIndexFor ({ family, trial.mode }, platform::isDesktopDarkModeActive());
            const auto preview = theme::Palette::from (theme::appearances[(size_t) index]);
            paintRow (g, familyRow (c, family), familyLabel (family), trial.family == family, hover == Row { false, family }, &preview);
        }

        g.setColour (p.surface1);

        // The line lies between families 7 and 8 and starts at 30, below the labels. Its length is
        // familyWidth - 22, so 23 is the least width that leaves a pixel.
        if (c.familyWidth >= 23)
            g.fillRect (30, margin + 8 * rowHeight, margin + c.familyWidth - 30, 1);

        // In the middle of the 12 px gap between the columns.
        if (getHeight() > 20)
            g.fillRect (c.modeX - 6, 10, 1, getHeight() - 20);

        // The mode rows end at 3 * rowHeight + 8, so the line sits 6 px below them.
        if (const auto length = margin + c.innerWidth - c.modeX; length > 0)
            g.fillRect (c.modeX, 3 * rowHeight + 14, length, 1);
    }

    void ThemePicker::mouseMove (const juce::MouseEvent& e)
    {
        const auto row = rowAt (e.getPosition());

        // Repaints only when the pointer enters another row or leaves the rows.
        if (row == hover)
            return;

        hover = row;
        setMouseCursor (row.index >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }

    void ThemePicker::mouseExit (const juce::MouseEvent&)
    {
        if (hover == Row {})
            return;

        hover = {};
        setMouseCursor (juce::MouseCursor::NormalCursor);
        repaint();
    }

    // The trial takes effect on the press itself; a press outside the rows changes nothing.
    void ThemePicker::mouseDown (const juce::MouseEvent& e)
    {
        const auto row = rowAt (e.getPosition());

        if (row.index < 0)
            return;

        if (row.inModeColumn)
            trial.mode = juce::jmin (row.index, 2);
        else
            trial.family = juce::jmin (row.index, theme::numFamilies - 1);

        previewTrial();
    }

    // The presses of the double click have already made this row the trial, so only keeping it
    // remains.
    void ThemePicker::mouseDoubleClick (const juce::MouseEvent& e)
    {
        if (rowAt (e.getPosition()).index >= 0)
            keepTrial();
    }

    bool ThemePicker::keyPressed (const juce::KeyPress& key)
    {
        const auto modifiers = key.getModifiers();

        // Combinations with a modifier are passed on, so shortcuts handled elsewhere still arrive.
        if (modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
            return false;

        const auto code = key.getKeyCode();

        if (code == juce::KeyPress::returnKey)
            keepTrial();
        else if (code == juce::KeyPress::escapeKey)
            revertTrial();
        else if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        {
            // Going up adds 9 instead of subtracting 1, which keeps the remainder from going
            // negative: family 0 becomes 9, and down from 9 gives 0.
            trial.family = (trial.family + (code == juce::KeyPress::upKey ? theme::numFamilies - 1 : 1)) % theme::numFamilies;
            previewTrial();
        }
        else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
        {
            // The same wrap over three modes: left from 0 gives 2.
            trial.mode = (trial.mode + (code == juce::KeyPress::leftKey ? 2 : 1)) % 3;
            previewTrial();
        }
        else
            return false;

        return true;
    }

    // The buttons store fixed colours, so these must be set again after each theme change. Each
    // text colour is matched to the surface it stands on: surface0 for Cancel, the accent for
    // Apply, and mantle for the toggle.
    void ThemePicker::applyColours()
    {
        const auto& p = theme::palette();
        const auto accent = theme::detail::state().accent;

        cancelButton.setColour (juce::TextButton::buttonColourId, p.surface0);
        cancelButton.setColour (juce::TextButton::textColourOffId, theme::ink (p.text, p.surface0, 4.5f));
        applyButton.setColour (juce::TextButton::buttonColourId, accent);
        applyButton.setColour (juce::TextButton::textColourOffId, theme::onAccent (accent, 4.5f));
        shareToggle.setColour (juce::ToggleButton::textColourId, theme::ink (p.subtext1, p.mantle, 4.5f));
        shareToggle.setColour (juce::ToggleButton::tickColourId, theme::ink (accent, p.mantle, 3.0f));
        shareToggle.setColour (juce::ToggleButton::tickDisabledColourId, theme::ink (p.overlay1, p.mantle, 3.0f));
    }

    void ThemePicker::themeChanged()
    {
        applyColours();
        repaint();
    }

    // Runs after each trial and on a click of the toggle, so unticking puts the other products
    // back at once and ticking shares the current trial.
    void ThemePicker::shareTrial()
    {
        if (! shareToggle.isVisible() || ! shareToggle.getToggleState())
        {
            restoreOthers();
            return;
        }

        // lastShared means something only while hasShared is true. Together they skip a repeated
        // write, as when a previewed trial is then kept.
        if (hasShared && lastShared == trial)
            return;

        for (const auto& target : targets)
            shareSelectionWith (target, menu.getBaseFolder(), trial);

        lastShared = trial;
        hasShared = true;
    }

    void ThemePicker::restoreOthers()
    {
        if (! hasShared)
            return;

        // Hands over the last shared selection along with the earlier one, so the callee has both
        // to compare.
        for (size_t i = 0; i < targets.size() && i < previousSelections.size(); ++i)
            restoreSelectionOf (targets[i], menu.getBaseFolder(), previousSelections[i], lastShared);

        // Makes a second call do nothing until something is shared again.
        hasShared = false;
    }

    void ThemePicker::previewTrial()
    {
        // Changes the live theme but saves nothing; saving this product's choice is left to
        // keepTrial.
        theme::apply (trial, platform::isDesktopDarkModeActive());
        shareTrial();
        repaint();
    }

    void ThemePicker::keepTrial()
    {
        if (finished)
            return;

        // Set before any outside call, so a nested keep or revert returns at once and the
        // destructor leaves the kept theme alone.
        finished = true;
        menu.choose (trial);
        // If nothing was previewed, this is the first share: Return straight after opening sends
        // the current selection to the others while the toggle is ticked.
        shareTrial();
        finish (Outcome::kept);
    }

    void ThemePicker::revertTrial()
    {
        if (finished)
            return;

        finished = true;
        // The other products go back first, then this one; no save is needed because trials were
        // never written to its settings.
        restoreOthers();
        theme::apply (initial, platform::isDesktopDarkModeActive());
        finish (Outcome::reverted);
    }

    // Both callers do this last and touch no member afterwards, so onClose may also destroy the
    // picker.
    void ThemePicker::finish (Outcome outcome)
    {
        // The owner may clear or replace onClose from inside it.
        if (auto callback = onClose)
            callback (outcome == Outcome::kept);
    }
}
