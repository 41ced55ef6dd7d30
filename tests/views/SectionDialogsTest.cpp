/*
 * Tests a titled panel, a confirmation dialog, a rename dialog and a scale popover as bare JUCE
 * components that are not placed on the desktop. A test sets the callbacks, fills or opens the
 * component, then clicks a button, sends a key or calls a method, and compares the recorded
 * callbacks, visibility and texts. Clicks take effect only once the message queue has run, so they
 * go through one helper. Paint tests draw a component into an image and read pixels back, and
 * layout tests compare child bounds. Expected colours are read from the palette in force while a
 * ScopedTheme is held.
 */
#include "look/CadrelleUiColours.h"
#include "ColoursNear.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "TestWaits.h"
#include "kit/theme/ThemeTestSupport.h"
#include "views/ConfirmationDialog.h"
#include "views/PanelComponent.h"
#include "views/SectionRenameDialog.h"
#include "views/SectionScalePopover.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;

    /** Button clicks and a text field's Return arrive as posted messages. */

    void click (juce::Button& button)
    {
        button.triggerClick();
        TestWaits::runPostedMessages();
    }

    /** The component alone, without its children, over a transparent image. */
    juce::Image paintedAlone (juce::Component& component)
    {
        // An empty component still gets a 1 x 1 image, which the 0 x 0 panel case relies on. The
        // last argument clears the image, so a pixel that paint leaves alone reads as transparent.
        juce::Image image (juce::Image::ARGB, juce::jmax (component.getWidth(), 1), juce::jmax (component.getHeight(), 1), true);
        juce::Graphics g (image);
        component.paint (g);
        return image;
    }

    /** Whether any pixel of the area is within tolerance of colour. */
    bool anyPixelNear (const juce::Image& image, Rect area, juce::Colour colour, int tolerance)
    {
        // The right and bottom edges are exclusive: an area at x 25 with width 250 covers x 25 to
        // 274.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (argbNear (image.getPixelAt (x, y), colour, tolerance))
                    return true;

        return false;
    }

    /** The first pixel of the area that is not colour, as text for a failure message; empty when all are. */
    juce::String firstPixelOtherThan (const juce::Image& image, Rect area, juce::Colour colour)
    {
        // Scans row by row and compares exactly, so it names the topmost, then leftmost, differing
        // pixel. It suits flat fills; blended text edges need the tolerance of anyPixelNear.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) != colour)
                    return juce::String (x) + "," + juce::String (y) + " is " + image.getPixelAt (x, y).toDisplayString (true);

        return {};
    }

    struct CountingComboListener : juce::ComboBox::Listener
    {
        void comboBoxChanged (juce::ComboBox*) override { ++changes; }
        int changes = 0;
    };

    struct ScaleChoice
    {
        // Differs from the -1 of a closed popover and from the indexes used in the tests, so a
        // value that was never sent stands out.
        int section = -99;
        bool ownScale = false;
        juce::String root, scale;
        int calls = 0;
    };

    /** Apply's fill and caption: the mauve primary look while a choice waits, else a plain button. */
    void expectApplyLooksPrimary (const juce::TextButton& apply, bool primary)
    {
        const auto& palette = varnik::theme::palette();
        const auto fill = apply.findColour (juce::TextButton::buttonColourId);
        const auto caption = apply.findColour (juce::TextButton::textColourOffId);

        EXPECT_EQ (fill, primary ? palette.mauve : palette.surface0) << (primary ? "primary" : "plain");
        EXPECT_EQ (caption, primary ? CadrelleUiColours::colorTextOnAccent (palette.mauve) : CadrelleUiColours::colorButtonText())
            << (primary ? "primary" : "plain");
        // 3:1 at least: the platform-like themes keep white on their accent, as their desktops do.
        EXPECT_GE (varnik::theme::contrastRatio (caption, fill), 3.0f) << "the caption reads on its fill";
    }

    /** A popover opened on a section as the editor opens it, recording what it sends. */
    struct OpenScalePopover
    {
        explicit OpenScalePopover (int section = 2)
        {
            // The size of the first row in the layout test, large enough for both rows of
            // controls.
            popover.setBounds (0, 0, 248, 112);
            popover.onApplyScale = [this] (int index, SectionScalePopover::ScaleSource source, const juce::String& root, const juce::String& scale)
            {
                // The braces read the old call count before the assignment replaces the whole
                // record, so the count goes up while the other fields keep just the latest call.
                // The callbacks capture this, so the struct has to stay where it was built.
                sent = { index, source == SectionScalePopover::ScaleSource::own, root, scale, sent.calls + 1 };
            };
            popover.onClosed = [this] { ++closed; };
            // These two fields are the opener's part of the work. An untouched choice lets the
            // next update load its values into the combos, whereas a touched one would be kept.
            popover.sectionIndex = section;
            popover.choiceTouched = false;
        }

        /** As a user picks from the list: the combo tells its listeners. */
        void pick (juce::ComboBox& combo, const juce::String& text)
        {
            // Selects by visible text, so the tests don't depend on item ids. A text that is not
            // in the list changes nothing, so pass the short, sharp spelling the popover shows,
            // such as A# rather than Bb. The synchronous notification runs the popover's reaction
            // before pick returns, with no messages to pump.
            for (int i = 0; i < combo.getNumItems(); ++i)
                if (combo.getItemText (i) == text)
                    combo.setSelectedId (combo.getItemId (i), juce::sendNotificationSync);
        }

        // Expects exactly one closing since the popover was built, so a test can call it after the
        // first close but not after a second.
        void expectClosed() const
        {
            EXPECT_FALSE (popover.isVisible());
            EXPECT_EQ (popover.sectionIndex, -1);
            EXPECT_FALSE (popover.choiceTouched);
            EXPECT_EQ (closed, 1);
        }

        SectionScalePopover popover;
        ScaleChoice sent;
        int closed = 0;
    };
}

//==============================================================================
TEST (PanelComponent, PaintsItsBandBodyOutlineAndTitleInThePalettesRoles)
{
    // The long title must still show some text inside its area while leaving the strip to the
    // right of it untouched. The empty one must leave the band plain.
    const struct { const char* title; bool titleShown; } titles[] {
        { "Chord Progression", true },
        { "", false },
        { "A title far too long for the band of this panel, so it has to end early", true },
    };

    for (const varnik::theme::Selection selection : { varnik::theme::Selection { 0, 0 }, varnik::theme::Selection { 0, 1 } })
    {
        const ScopedTheme theme (selection);
        const auto& palette = varnik::theme::palette();

        for (const auto& t : titles)
        {
            SCOPED_TRACE (juce::String (t.title) + (selection.mode == 0 ? " dark" : " light"));
            PanelComponent panel;
            panel.setBounds (0, 0, 300, 120);
            panel.title = t.title;
            const auto image = paintedAlone (panel);

            EXPECT_EQ (image.getPixelAt (290, 30), palette.base) << "band";
            // Sampled right beside the outline near the band's lower edge, where a rounded lower
            // corner would let another colour through.
            EXPECT_EQ (image.getPixelAt (3, 54), palette.base) << "band's lower corners are square";
            EXPECT_EQ (image.getPixelAt (296, 54), palette.base) << "band's lower corners are square";
            EXPECT_EQ (image.getPixelAt (150, 100), palette.mantle) << "body";
            EXPECT_EQ (image.getPixelAt (1, 80), palette.overlay2) << "outline";
            EXPECT_EQ (image.getPixelAt (298, 30), palette.overlay2) << "outline";

            // The panel is 300 wide and the title keeps 25 pixels free on each side, so its room
            // runs from x 25 up to 275.
            const Rect titleArea { 25, 3, 250, 50 };
            // Glyph edges are blended with the band, so a match within 24 counts as text.
            EXPECT_EQ (anyPixelNear (image, titleArea, palette.text, 24), t.titleShown);
            if (! t.titleShown)
            {
                EXPECT_EQ (firstPixelOtherThan (image, titleArea, palette.base), "");
            }

            EXPECT_EQ (firstPixelOtherThan (image, { 275, 8, 20, 42 }, palette.base), "") << "nothing drawn right of the title's room";
            // Covers x 3 to 296 and y 56 to 115, which stays clear of the outline on the sides and
            // at the bottom.
            EXPECT_EQ (firstPixelOtherThan (image, { 3, 56, 294, 60 }, palette.mantle), "") << "nothing drawn below the band";
        }
    }
}

TEST (PanelComponent, ANarrowOrFlatPanelStillFillsAndNeverCrashes)
{
    const ScopedTheme theme;

    // Covers an empty panel, panels one or two pixels across, and one of 40 x 80 that is narrower
    // than the title's two 25 pixel margins.
    for (const auto size : { Rect (0, 0, 0, 0), Rect (0, 0, 1, 40), Rect (0, 0, 2, 2), Rect (0, 0, 30, 1), Rect (0, 0, 40, 80) })
    {
        SCOPED_TRACE (size.toString());
        PanelComponent panel;
        panel.setBounds (size);
        panel.title = "Delete Section";
        const auto image = paintedAlone (panel);

        // For the empty size, getting through paint is the whole check. Otherwise the middle pixel
        // must be painted, for example (0, 20) for 1 x 40 or (15, 0) for 30 x 1.
        if (! size.isEmpty())
        {
            EXPECT_FALSE (image.getPixelAt (size.getWidth() / 2, size.getHeight() / 2).isTransparent());
        }
    }
}

//==============================================================================
TEST (ConfirmationDialog, ConfirmRunsTheActionBeforeClosingAndCancelNeverRunsIt)
{
    const ScopedTheme theme;
    // The lists are compared in order, so an action that ran after the closing callback would fail
    // as surely as one that didn't run.
    const struct { bool confirm; std::vector<juce::String> events; } cases[] {
        { true, { "action", "closed" } },
        { false, { "closed" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.confirm ? "confirm" : "cancel");
        ConfirmationDialog dialog;
        dialog.setBounds (0, 0, 500, 170);
        std::vector<juce::String> events;
        dialog.onClosed = [&] { events.push_back ("closed"); };

        dialog.open ("Delete Section", "Delete section \"B\"?", "Delete", [&] { events.push_back ("action"); });
        EXPECT_TRUE (dialog.isVisible());
        click (c.confirm ? dialog.confirmButton : dialog.cancelButton);

        EXPECT_EQ (events, c.events);
        EXPECT_FALSE (dialog.isVisible());
        // Holds after Cancel too, so whatever the action captured is not kept alive by a hidden
        // dialog.
        EXPECT_TRUE (dialog.onConfirm == nullptr) << "an answered question keeps no action";
    }
}

TEST (ConfirmationDialog, ASecondQuestionReplacesTheFirstAndDropsItsActionUnrun)
{
    const ScopedTheme theme;
    ConfirmationDialog dialog;
    dialog.setBounds (0, 0, 500, 170);
    int closed = 0;
    dialog.onClosed = [&closed] { ++closed; };

    // Counts owners as well as runs: while the dialog holds the first action, its captured copy
    // makes the count at least 2. Back at 1, only the test's own pointer is left.
    auto firstState = std::make_shared<int> (0);
    int secondRuns = 0;
    dialog.open ("Delete Section", "Delete section \"B\"?", "Delete", [firstState] { ++*firstState; });
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Delete");

    // Opened while the first question is still unanswered. The closed count of 1 after the click
    // below shows that replacing a question does not report a closing of its own.
    dialog.open ("Take Over Leader", "Another instance leads.", "Take Over", [&secondRuns] { ++secondRuns; });
    EXPECT_EQ (firstState.use_count(), 1) << "the first action is destroyed, not kept beside the second";
    EXPECT_EQ (dialog.title, "Take Over Leader");
    EXPECT_EQ (dialog.message, "Another instance leads.");
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Take Over");

    click (dialog.confirmButton);
    EXPECT_EQ (*firstState, 0);
    EXPECT_EQ (secondRuns, 1);
    EXPECT_EQ (closed, 1);

    // A question without an action disarms the one before it and only closes when confirmed.
    dialog.open ("Replace All Sections", "Replace them?", "Replace", [&secondRuns] { ++secondRuns; });
    // The counter stands at 1 from the earlier confirmation and must stay there, which proves that
    // the replaced action is gone. The closed count still goes from 1 to 2, because confirming
    // without an action closes as usual.
    dialog.open ("Abandon Chord Edit", "Abandon it?", "Abandon", {});
    click (dialog.confirmButton);
    EXPECT_EQ (secondRuns, 1);
    EXPECT_EQ (closed, 2);
    EXPECT_FALSE (dialog.isVisible());
}

TEST (ConfirmationDialog, ConfirmIsFilledWithTranslucentRedInEveryTheme)
{
    // Built once, before either theme is set, so the colours checked below have to come from
    // applyThemeColours and not from construction.
    ConfirmationDialog dialog;

    for (const varnik::theme::Selection selection : { varnik::theme::Selection { 0, 1 }, varnik::theme::Selection { 3, 0 } })
    {
        const ScopedTheme theme (selection);
        dialog.applyThemeColours();
        const auto& palette = varnik::theme::palette();

        // 0x5C is 92 of 255, about 36 percent opaque. The cast picks the overload that takes a
        // byte; the other one takes a float from 0 to 1.
        EXPECT_EQ (dialog.confirmButton.findColour (juce::TextButton::buttonColourId), palette.red.withAlpha ((juce::uint8) 0x5C));
        EXPECT_EQ (dialog.cancelButton.findColour (juce::TextButton::buttonColourId), palette.surface0);
        EXPECT_EQ (dialog.cancelButton.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonText());
    }
}

TEST (ConfirmationDialog, ALongMessageStaysAboveTheButtons)
{
    const ScopedTheme theme;
    ConfirmationDialog dialog;
    dialog.setBounds (0, 0, 500, 170);
    // 41 characters repeated 12 times make 492, far more than the message area is meant to hold.
    dialog.open ("Delete Section", juce::String::repeatedString ("Its chords and settings will be removed. ", 12), "Delete", {});

    const auto image = paintedAlone (dialog);
    // The message may use y 64 to 119. From y 121 on the plain body colour must remain, which
    // includes the button row at 170 - 46 = 124. Child buttons are not painted here, so text
    // running beneath them would show up.
    EXPECT_TRUE (anyPixelNear (image, { 25, 64, 450, 56 }, varnik::theme::palette().subtext1, 40));
    EXPECT_EQ (firstPixelOtherThan (image, { 8, 121, 484, 40 }, varnik::theme::palette().mantle), "");
}

TEST (SectionDialogs, ButtonRowsShrinkCancelLastThenTheGapThenTheAction)
{
    const ScopedTheme theme;
    // width, then x and width of the action and of Cancel; both 28 high, top at height - 46.
    const struct { int width, actionX, actionW, cancelX, cancelW; } confirmRows[] {
        { 500, 257, 120, 387, 88 },
        { 200, 25, 52, 87, 88 },
        { 150, 25, 2, 37, 88 },
        { 120, 25, 0, 25, 70 },
        { 40, 15, 0, 15, 0 },
    };
    // The same rule with an action 100 wide: at 180 the row ends at 155, Cancel starts at 67, the
    // gap at 57, and 32 pixels are left from x 25.
    const struct { int width, actionX, actionW, cancelX, cancelW; } renameRows[] {
        { 420, 197, 100, 307, 88 },
        { 180, 25, 32, 67, 88 },
    };

    // Two heights show that the buttons follow the bottom edge, with tops at 124 and 44, while the
    // name field below keeps its top at 82.
    for (const int height : { 170, 90 })
    {
        for (const auto& r : confirmRows)
        {
            SCOPED_TRACE ("confirmation " + juce::String (r.width) + " x " + juce::String (height));
            ConfirmationDialog dialog;
            dialog.setBounds (0, 0, r.width, height);
            EXPECT_EQ (dialog.confirmButton.getBounds(), Rect (r.actionX, height - 46, r.actionW, 28));
            EXPECT_EQ (dialog.cancelButton.getBounds(), Rect (r.cancelX, height - 46, r.cancelW, 28));
        }

        for (const auto& r : renameRows)
        {
            SCOPED_TRACE ("rename " + juce::String (r.width) + " x " + juce::String (height));
            SectionRenameDialog dialog;
            dialog.setBounds (0, 0, r.width, height);
            EXPECT_EQ (dialog.renameButton.getBounds(), Rect (r.actionX, height - 46, r.actionW, 28));
            EXPECT_EQ (dialog.cancelButton.getBounds(), Rect (r.cancelX, height - 46, r.cancelW, 28));
            EXPECT_EQ (dialog.nameEditor.getBounds(), Rect (25, 82, r.width - 50, 28));
        }
    }
}

//==============================================================================
TEST (SectionRenameDialog, HandsOnATrimmedNameAndRefusesAnEmptyOrOverlongOne)
{
    const ScopedTheme theme;
    const auto eAcute = juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")); // two bytes in UTF-8
    const auto a256 = juce::String::repeatedString ("a", 256);
    // The limit is 256 bytes of UTF-8, not characters: 128 accented letters of two bytes each just
    // fit, and one more letter makes 257. Blanks are trimmed before counting, so 256 letters with
    // two spaces in front and a tab behind are accepted. An empty status marks a name that must be
    // accepted.
    const struct { juce::String typed, renamedTo, status; } cases[] {
        { "  B - Verse  ", "B - Verse", "" },
        { juce::CharPointer_UTF8 ("\u00a0B - Verse\u2007"), "B - Verse", "" }, // no-break and figure spaces are blanks in every locale
        { "   ", "", "Status: Section name required" },
        { juce::CharPointer_UTF8 ("\u202f\u0085"), "", "Status: Section name required" },
        { "", "", "Status: Section name required" },
        { a256, a256, "" },
        { "  " + a256 + "\t", a256, "" },
        { a256 + "a", "", "Status: Section name too long" },
        { juce::String::repeatedString (eAcute, 128), juce::String::repeatedString (eAcute, 128), "" },
        { juce::String::repeatedString (eAcute, 128) + "a", "", "Status: Section name too long" },
    };

    for (const auto& c : cases)
    {
        // Cut to 20 characters, because some names are over 250 long; the length tells them apart.
        SCOPED_TRACE (c.typed.substring (0, 20) + " (" + juce::String (c.typed.length()) + " characters)");
        SectionRenameDialog dialog;
        dialog.setBounds (0, 0, 420, 170);
        std::vector<juce::String> events;
        dialog.onRename = [&] (int index, const juce::String& name)
        {
            events.push_back ("rename " + juce::String (index) + " " + name);
        };
        dialog.onStatus = [&] (const juce::String& status) { events.push_back (status); };
        // Records the visibility at the moment of the callback, so a dialog that reported its
        // closing before hiding itself would fail.
        dialog.onClosed = [&] { events.push_back (dialog.isVisible() ? "closed while visible" : "closed"); };
        dialog.sectionIndex = 3;
        dialog.nameEditor.setText (c.typed, false);
        dialog.setVisible (true);

        dialog.applyRename();

        const auto accepted = c.status.isEmpty();
        // The dialog closes first and hands on the name afterwards, the reverse of
        // ConfirmationDialog, which runs its action before closing. A refused name sends its
        // status alone and leaves the dialog open for another try.
        const auto expected = accepted ? std::vector<juce::String> { "closed", "rename 3 " + c.renamedTo } : std::vector<juce::String> { c.status };
        EXPECT_EQ (events, expected);
        EXPECT_EQ (dialog.isVisible(), ! accepted);
        EXPECT_EQ (dialog.nameEditor.getText(), c.typed) << "the field is never rewritten";
    }
}

TEST (SectionRenameDialog, ReturnInTheFieldRenamesLikeTheButtonAndCancelOnlyCloses)
{
    const ScopedTheme theme;
    // All three ways end in one closing and no status; they differ only in whether a name is
    // handed on.
    enum class Trigger { returnKey, renameButton, cancelButton };

    for (const auto trigger : { Trigger::returnKey, Trigger::renameButton, Trigger::cancelButton })
    {
        SCOPED_TRACE ((int) trigger);
        SectionRenameDialog dialog;
        dialog.setBounds (0, 0, 420, 170);
        juce::StringArray renamed;
        int closed = 0, statuses = 0;
        dialog.onRename = [&renamed] (int index, const juce::String& name) { renamed.add (juce::String (index) + ":" + name); };
        dialog.onStatus = [&statuses] (const juce::String&) { ++statuses; };
        dialog.onClosed = [&closed] { ++closed; };
        dialog.sectionIndex = 1;
        dialog.nameEditor.setText (" Chorus ", false);
        dialog.setVisible (true);

        if (trigger == Trigger::returnKey)
        {
            // True means that the field consumed the key. The rename itself follows when the
            // posted messages run.
            EXPECT_TRUE (dialog.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
            TestWaits::runPostedMessages();
        }
        else
        {
            click (trigger == Trigger::renameButton ? dialog.renameButton : dialog.cancelButton);
        }

        EXPECT_EQ (renamed, trigger == Trigger::cancelButton ? juce::StringArray() : juce::StringArray ("1:Chorus"));
        EXPECT_EQ (closed, 1);
        EXPECT_EQ (statuses, 0);
        EXPECT_FALSE (dialog.isVisible());
        // Unlike the scale popover, which goes back to -1, this dialog keeps its index after
        // closing.
        EXPECT_EQ (dialog.sectionIndex, 1) << "the opener sets it each time";
    }
}

//==============================================================================
TEST (SectionScalePopover, UpdateShowsTheSectionsOwnScaleOrTheSongsInSharpsAndShortNames)
{
    const ScopedTheme theme;
    const juce::String follows = "This Section follows the song scale";
    // A null tooltip marks a section that follows the song; its own root and scale are then
    // ignored, as with F# Dorian, which shows the song's A Minor. Flats become sharps, so Bb shows
    // as A# and Cb as B. Letter case and outer blanks don't matter, so "  f# " reads as F#.
    // Unknown names fall back: H and Q# to C, and an unknown scale to Major.
    const struct
    {
        bool own;
        const char *root, *scale, *songRoot, *songScale;
        const char *shownKey, *shownScale, *tooltip;
    } cases[] {
        { true, "Bb", "Harmonic Minor", "C", "Major", "A#", "Harm. Minor", "Follow the song scale again (C Major)" },
        { true, "c", "Dorian", "Db", "Natural Minor", "C", "Dorian", "Follow the song scale again (C# Minor)" },
        { false, "F#", "Dorian", "A", "Minor", "A", "Minor", nullptr },
        { false, "", "", "Eb", "Mixolydian", "D#", "Mixolydian", nullptr },
        { true, "", "Dorian", "H", "Minor", "C", "Dorian", "Follow the song scale again (C Minor)" },
        { true, "Q#", "Not A Scale", "", "", "C", "Major", "Follow the song scale again (C Major)" },
        { true, "Cb", "Locrian", "  f# ", " Natural Minor ", "B", "Locrian", "Follow the song scale again (F# Minor)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.own ? "own " : "follows ") + c.root + " " + c.scale + " / song " + c.songRoot + " " + c.songScale);
        OpenScalePopover open;
        CountingComboListener notifications;
        // Added before the first update, so a notification caused by loading values would be
        // counted.
        open.popover.keyCombo.addListener (&notifications);
        open.popover.scaleCombo.addListener (&notifications);

        open.popover.update (c.own, c.root, c.scale, c.songRoot, c.songScale);
        // Again with the same values, as the editor's refresh does while the popover is open.
        open.popover.update (c.own, c.root, c.scale, c.songRoot, c.songScale);
        // Lets any notification that was posted rather than sent at once arrive before the count
        // is checked.
        TestWaits::runPostedMessages();

        auto& popover = open.popover;
        EXPECT_EQ (popover.keyCombo.getText(), c.shownKey);
        EXPECT_EQ (popover.scaleCombo.getText(), c.shownScale);
        EXPECT_EQ (popover.currentRoot, c.shownKey);
        EXPECT_EQ (popover.currentScale, c.shownScale);
        EXPECT_EQ (popover.sectionOwnScale, c.own);
        EXPECT_EQ (popover.songScaleButton.getToggleState(), ! c.own);
        EXPECT_EQ (popover.songScaleButton.getTooltip(), c.tooltip != nullptr ? juce::String (c.tooltip) : follows);
        EXPECT_FALSE (popover.hasPendingChoice());
        EXPECT_EQ (popover.applyButton.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonText());
        EXPECT_EQ (notifications.changes, 0) << "loading values is not a choice of the user";
        EXPECT_FALSE (popover.choiceTouched);

        // The listener is declared after the popover and is therefore destroyed first, so it must
        // be detached while both still exist.
        popover.keyCombo.removeListener (&notifications);
        popover.scaleCombo.removeListener (&notifications);
    }
}

TEST (SectionScalePopover, ARefreshKeepsAnUnappliedChoiceButUpdatesWhatTheSectionUses)
{
    const ScopedTheme theme;
    OpenScalePopover open;
    auto& popover = open.popover;
    // After this the combos and the current values agree on D Dorian. The picks below move only
    // the combos; update moves the current values.
    popover.update (true, "D", "Dorian", "C", "Major");

    open.pick (popover.keyCombo, "E");
    EXPECT_TRUE (popover.choiceTouched);
    EXPECT_TRUE (popover.hasPendingChoice());
    expectApplyLooksPrimary (popover.applyButton, true);

    // Meanwhile the section went back to the song scale and the song changed key.
    popover.update (false, "D", "Dorian", "G", "Lydian");
    // The combos keep the user's E Dorian, while the current values follow the section, which now
    // uses the song's G Lydian. Overwriting the combos here would lose the choice on each refresh.
    EXPECT_EQ (popover.keyCombo.getText(), "E");
    EXPECT_EQ (popover.scaleCombo.getText(), "Dorian");
    EXPECT_EQ (popover.currentRoot, "G");
    EXPECT_EQ (popover.currentScale, "Lydian");
    EXPECT_EQ (popover.songRoot, "G");
    EXPECT_TRUE (popover.songScaleButton.getToggleState());
    EXPECT_EQ (popover.songScaleButton.getTooltip(), "This Section follows the song scale");

    // Picking what the section already uses leaves nothing to apply, though the user did touch it.
    open.pick (popover.keyCombo, "G");
    open.pick (popover.scaleCombo, "Lydian");
    // Pending means that the combos differ from the current values, now G Lydian on both sides.
    // The touched flag only remembers that the user picked something, so it stays set.
    EXPECT_FALSE (popover.hasPendingChoice());
    EXPECT_TRUE (popover.choiceTouched);
    expectApplyLooksPrimary (popover.applyButton, false);
}

TEST (SectionScalePopover, ApplyTurnsPrimaryWhileAChoiceWaitsInDarkAndLightThemes)
{
    // Each starts from a different appearance, then switches to one fixed light selection while
    // the choice is waiting.
    for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte", "cupertino-light", "redmond-dark" })
    {
        SCOPED_TRACE (appearance);
        const ScopedTheme theme (ScopedTheme::selectionOf (appearance));
        OpenScalePopover open;
        auto& popover = open.popover;
        popover.update (true, "A#", "Dorian", "C", "Major");
        expectApplyLooksPrimary (popover.applyButton, false);

        open.pick (popover.scaleCombo, "Lydian");
        expectApplyLooksPrimary (popover.applyButton, true);

        // A theme change while the choice waits recolours it in the new palette.
        varnik::theme::apply ({ 0, varnik::theme::Selection::light }, false);
        // The buttons hold colours that were set on them, so a new palette reaches them only
        // through this call.
        popover.applyThemeColours();
        expectApplyLooksPrimary (popover.applyButton, true);

        // Going back to the section's own scale leaves nothing to apply, so the button turns plain
        // again without a click.
        open.pick (popover.scaleCombo, "Dorian");
        expectApplyLooksPrimary (popover.applyButton, false);
    }
}

TEST (SectionScalePopover, ApplySendsOnlyAPendingChoiceForASectionAndAlwaysCloses)
{
    const ScopedTheme theme;
    // A choice is sent only if it differs from the current values and the section index is valid.
    // With section -1 even a changed key is dropped, and the popover closes all the same.
    const struct { bool byReturn; bool changeKey; int section; bool sends; } cases[] {
        { false, true, 2, true },
        { true, true, 2, true },
        { false, false, 2, false },
        { true, false, 2, false },
        { false, true, -1, false },
        { true, true, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.byReturn ? "Return" : "click") + (c.changeKey ? " changed" : " unchanged") + " section " + juce::String (c.section));
        OpenScalePopover open (c.section);
        auto& popover = open.popover;
        popover.update (true, "A#", "Dorian", "C", "Major");
        popover.setVisible (true);

        if (c.changeKey)
            open.pick (popover.keyCombo, "E");

        if (c.byReturn)
            EXPECT_TRUE (popover.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        else
            click (popover.applyButton);

        EXPECT_EQ (open.sent.calls, c.sends ? 1 : 0);
        if (c.sends)
        {
            EXPECT_EQ (open.sent.section, c.section);
            // Applying a choice gives the section a scale of its own; both names go out, though
            // only the key was changed.
            EXPECT_TRUE (open.sent.ownScale);
            EXPECT_EQ (open.sent.root, "E");
            EXPECT_EQ (open.sent.scale, "Dorian");
        }

        open.expectClosed();
    }
}

TEST (SectionScalePopover, SongScaleSendsTheSongsScaleOnlyForASectionWithItsOwn)
{
    const ScopedTheme theme;
    // There is something to send only when the section has its own scale to give up, so a section
    // that already follows the song just closes the popover.
    const struct { bool own; int section; bool sends; } cases[] {
        { true, 4, true },
        { false, 4, false },
        { true, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.own ? "own" : "follows") + " section " + juce::String (c.section));
        OpenScalePopover open (c.section);
        auto& popover = open.popover;
        popover.update (c.own, "D", "Dorian", "Bb", "Harmonic Minor");
        popover.setVisible (true);
        open.pick (popover.keyCombo, "F"); // a pending choice does not matter here

        click (popover.songScaleButton);

        EXPECT_EQ (open.sent.calls, c.sends ? 1 : 0);
        if (c.sends)
        {
            EXPECT_EQ (open.sent.section, c.section);
            // The source says to follow the song, and the names sent are the song's in the
            // popover's spelling: Bb Harmonic Minor arrives as A# and Harm. Minor. The picked F is
            // left out.
            EXPECT_FALSE (open.sent.ownScale);
            EXPECT_EQ (open.sent.root, "A#");
            EXPECT_EQ (open.sent.scale, "Harm. Minor");
        }

        open.expectClosed();
    }
}

TEST (SectionScalePopover, EscapeClosesAndIsConsumedEvenWhileHiddenModifiedKeysPassOn)
{
    const ScopedTheme theme;
    OpenScalePopover open;
    auto& popover = open.popover;
    popover.update (true, "D", "Dorian", "C", "Major");
    // A waiting choice gives the checks below their meaning: without it, a key that wrongly
    // applied would send nothing and go unnoticed.
    open.pick (popover.keyCombo, "E");
    popover.setVisible (true);

    // False from keyPressed leaves the key for another component. Escape and Return count only
    // without modifiers, so shortcuts built on them still get through.
    const struct { juce::KeyPress key; const char* name; } passedOn[] {
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), "shift+escape" },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::commandModifier, 0), "command+return" },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), "alt+return" },
        { juce::KeyPress ('a'), "a" },
    };

    for (const auto& k : passedOn)
        EXPECT_FALSE (popover.keyPressed (k.key)) << k.name;

    EXPECT_TRUE (popover.isVisible());
    EXPECT_EQ (open.closed, 0);
    EXPECT_EQ (open.sent.calls, 0);

    EXPECT_TRUE (popover.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (open.sent.calls, 0) << "Escape never applies";
    open.expectClosed();

    // The closing above reset the index to -1. Setting it to 5 exposes a second closing, which
    // would reset it again; the key is still consumed.
    popover.sectionIndex = 5;
    EXPECT_TRUE (popover.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (open.closed, 1) << "a hidden popover has nothing to close";
    EXPECT_EQ (popover.sectionIndex, 5);
}

TEST (SectionScalePopover, LaysOutTwoRowsUnderTheTitleAndShrinksWithoutNegativeSizes)
{
    const ScopedTheme theme;
    // size, key, scale, song scale, apply
    const struct { Rect size, key, scale, song, apply; } cases[] {
        { { 0, 0, 248, 112 }, { 12, 34, 64, 26 }, { 84, 34, 152, 26 }, { 12, 70, 100, 26 }, { 160, 70, 76, 26 } },
        { { 0, 0, 150, 60 }, { 12, 34, 64, 26 }, { 84, 34, 54, 26 }, { 12, 60, 100, 0 }, { 112, 60, 26, 0 } },
        { { 0, 0, 80, 20 }, { 12, 20, 56, 0 }, { 68, 20, 0, 0 }, { 12, 20, 56, 0 }, { 68, 20, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size.toString());
        // Built without callbacks or an update, since the layout depends on the bounds alone.
        SectionScalePopover popover;
        popover.setBounds (c.size);
        EXPECT_EQ (popover.keyCombo.getBounds(), c.key);
        EXPECT_EQ (popover.scaleCombo.getBounds(), c.scale);
        EXPECT_EQ (popover.songScaleButton.getBounds(), c.song);
        EXPECT_EQ (popover.applyButton.getBounds(), c.apply);
    }
}
