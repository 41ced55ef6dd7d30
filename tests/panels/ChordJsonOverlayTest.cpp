/*
 * Drives ChordJsonOverlay as a user would: text goes in through showText, edits or the clipboard,
 * APPLY reads it, and the result is seen in the callbacks and the error label. Button clicks
 * arrive as posted messages, so a test runs the queue through TestWaits before it looks at the
 * outcome. A text too long to edit shows only its start, and two tests follow the whole of it
 * through edits, cut, paste and undo. The last test needs no overlay and steps FaultResetSchedule
 * through given times.
 */
#include "look/CadrelleUiColours.h"
#include "look/LookPixels.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"
#include "TestWaits.h"
#include "kit/theme/ThemeTestSupport.h"
#include "panels/ChordJsonOverlay.h"
#include "panels/FaultResetSchedule.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

#include <optional>

// The overlay alone: where its children go, what it paints, its colours, and that each outcome
// reaches its owner only through the callbacks.

namespace
{
    using Rect = juce::Rectangle<int>;

    // Paints the overlay and its children into an image, with no window. The black ground matters
    // for the translucent scrim, whose final colour depends on what lies beneath it.
    LookCanvas paintOverlay (ChordJsonOverlay& overlay)
    {
        LookCanvas canvas (600, 860, juce::Colours::black);
        juce::Graphics g (canvas.image);
        overlay.paintEntireComponent (g, false);
        return canvas;
    }
}

TEST (ChordJsonOverlayLook, PlacesItsChildrenOnTheCanvasAndNeverNegativeWhenSmall)
{
    // The panel is the canvas inset by 30, and its content starts 20 further in, which leaves 600
    // - 2 x 50 = 500 for the editor and the footer. The close button ends at 480 + 70 = 550, level
    // with the editor's right edge. The paste button is centred in the footer's height: 784 + (32
    // - 22) / 2 = 789.
    const auto layout = ChordJsonOverlay::layoutFor (600, 860);
    EXPECT_EQ (layout.panel, Rect (30, 30, 540, 800));
    EXPECT_EQ (layout.closeButton, Rect (480, 44, 70, 27));
    EXPECT_EQ (layout.applyButton, Rect (380, 44, 90, 27));
    EXPECT_EQ (layout.jsonEditor, Rect (50, 99, 500, 677));
    EXPECT_EQ (layout.footer, Rect (50, 784, 500, 32));
    EXPECT_EQ (layout.pasteButton, Rect (525, 789, 22, 22));
    EXPECT_EQ (layout.errorLabel, Rect (58, 784, 448, 32));
    EXPECT_EQ (layout.pasteHintLabel, Rect (407, 789, 112, 22));

    // An inset of 30 a side would leave 40 - 60 = -20 by 30 - 60 = -30 here, so the sizes have to
    // stop at zero.
    const auto tiny = ChordJsonOverlay::layoutFor (40, 30);
    for (const auto& r : { tiny.panel, tiny.closeButton, tiny.applyButton, tiny.jsonEditor, tiny.footer, tiny.errorLabel })
        EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0);

    ChordJsonOverlay overlay;
    overlay.setBounds (0, 0, 600, 860);
    EXPECT_EQ (overlay.jsonEditor.getBounds(), layout.jsonEditor);
    EXPECT_EQ (overlay.pasteHintLabel.getBounds(), layout.pasteHintLabel);
    EXPECT_FALSE (overlay.pasteHintLabel.isVisible());
    EXPECT_TRUE (overlay.jsonEditor.isMultiLine() && overlay.jsonEditor.getReturnKeyStartsNewLine());
}

TEST (ChordJsonOverlayLook, PaintsScrimPanelHeaderFooterAndBorderFromTheTheme)
{
    for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte" })
    {
        SCOPED_TRACE (appearance);
        const ScopedTheme theme { ScopedTheme::selectionOf (appearance) };
        const auto& palette = varnik::theme::palette();
        ChordJsonOverlay overlay;
        overlay.setBounds (0, 0, 600, 860);
        const auto canvas = paintOverlay (overlay);

        // A dark theme dims with its nearly opaque mantle, a light one with its text colour at 107
        // of 255.
        const auto scrim = palette.dark ? palette.mantle.withAlpha ((juce::uint8) 240) : palette.text.withAlpha ((juce::uint8) 107);
        // Each point is picked from the layout so that one layer shows: x 10 is outside the panel,
        // x 40 lies between the panel's edge at 30 and the editor at 50, y 40 is above the header
        // buttons at 44, and x 50 and x 30 are the left edges of footer and panel.
        EXPECT_TRUE (coloursNear (canvas.at (10, 400), canvas.seen (scrim))) << "scrim";
        EXPECT_TRUE (coloursNear (canvas.at (40, 500), palette.mantle)) << "panel";
        EXPECT_TRUE (coloursNear (canvas.at (300, 40), palette.base)) << "header";
        EXPECT_TRUE (coloursNear (canvas.at (300, 800), palette.surface0)) << "footer";
        EXPECT_TRUE (coloursNear (canvas.at (50, 800), palette.overlay2)) << "footer outline";
        EXPECT_TRUE (coloursNear (canvas.at (30, 400), palette.overlay2)) << "panel border";

        EXPECT_EQ (overlay.jsonEditor.findColour (juce::TextEditor::backgroundColourId), palette.mantle);
        EXPECT_EQ (overlay.jsonEditor.findColour (juce::TextEditor::outlineColourId), palette.surface2);
        EXPECT_EQ (overlay.jsonEditor.findColour (juce::TextEditor::focusedOutlineColourId),
                   palette[varnik::theme::familySlot (varnik::theme::Slot::lavender)]);
        EXPECT_EQ (overlay.jsonEditor.findColour (juce::TextEditor::textColourId), CadrelleUiColours::colorAccentText());
        EXPECT_EQ (overlay.errorLabel.findColour (juce::Label::textColourId), CadrelleUiColours::colorDangerText());
        EXPECT_EQ (overlay.applyButton.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonPrimaryText());
        EXPECT_EQ (overlay.closeButton.findColour (juce::TextButton::textColourOffId), CadrelleUiColours::colorButtonText());

        ASSERT_NE (overlay.pasteButton.getNormalImage(), nullptr);
        bool iconInked = false;
        // Scans the paste button's 22 x 22 bounds for one inked pixel. The inner loop has to stop
        // at a hit too, because the next pixel's result would overwrite it.
        for (int y = 789; y < 811 && ! iconInked; ++y)
            for (int x = 525; x < 547 && ! iconInked; ++x)
                iconInked = coloursNear (canvas.at (x, y), palette.text, 8);
        EXPECT_TRUE (iconInked) << "the paste icon is stroked in the text colour";
    }
}

TEST (ChordJsonOverlayBehaviour, OutcomesLeaveOnlyThroughTheirCallbacks)
{
    const ScopedTheme theme;
    ChordJsonOverlay overlay;
    overlay.setBounds (0, 0, 600, 860);

    std::vector<juce::String> heard;
    overlay.onApplyPreset = [&] (const ChordPreset& p) { heard.push_back ("preset " + p.name); };
    overlay.onApplyPalette = [&] (const ChordPalette& p) { heard.push_back ("palette " + juce::String ((int) p.size())); };
    overlay.onClosed = [&] { heard.push_back ("closed"); };

    overlay.showText (R"({"name": "Hook", "progression": "C G"})");
    EXPECT_TRUE (overlay.isVisible());
    // triggerClick only posts the click, so nothing has been applied until the message queue has
    // run.
    overlay.applyButton.triggerClick();
    TestWaits::runPostedMessages();
    EXPECT_EQ (heard, (std::vector<juce::String> { "preset Hook", "closed" })) << "the song changes before the overlay goes";
    EXPECT_FALSE (overlay.isVisible());

    heard.clear();
    // A JSON array is taken as a palette, one entry for each element, where the single object
    // above became a preset.
    overlay.showText (R"([{"progression": "C"}, {"progression": "D"}])");
    overlay.applyButton.triggerClick();
    TestWaits::runPostedMessages();
    EXPECT_EQ (heard, (std::vector<juce::String> { "palette 2", "closed" }));

    heard.clear();
    overlay.showText ("{ nope");
    overlay.applyButton.triggerClick();
    overlay.jsonEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    TestWaits::runPostedMessages();
    EXPECT_TRUE (heard.empty()) << "a fault, and Return, which only starts a line";
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.errorLabel.getText(), "Invalid JSON syntax.");

    // Closing while the faulty text is still there reports the close alone and applies nothing.
    overlay.closeButton.triggerClick();
    TestWaits::runPostedMessages();
    EXPECT_EQ (heard, (std::vector<juce::String> { "closed" }));

    ChordJsonOverlay unwired;
    unwired.showText (R"({"progression": "C"})");
    unwired.applyButton.triggerClick();
    TestWaits::runPostedMessages();
    EXPECT_FALSE (unwired.isVisible()) << "no callback set is no fault";
}

// The name is 5 x 4,000 = 20,000 characters, so a preset cut to what the box shows could not pass
// for the whole.
TEST (ChordJsonOverlayBehaviour, ALongTextShowsItsStartSaysSoAndAppliesWhole)
{
    const ScopedTheme theme;
    ChordJsonOverlay overlay;
    overlay.setBounds (0, 0, 600, 860);
    const auto onlyItsStart = juce::String ("Too long to edit; only its start shows. APPLY reads it all.");
    const auto longName = juce::String::repeatedString ("Verse", 4'000);
    const auto longPreset = R"({"name": ")" + longName + R"(", "progression": "C G"})";

    std::vector<ChordPreset> applied;
    overlay.onApplyPreset = [&] (const ChordPreset& p) { applied.push_back (p); };

    overlay.showText (longPreset);
    EXPECT_EQ (overlay.errorLabel.getText(), onlyItsStart);
    EXPECT_TRUE (overlay.jsonEditor.showsStartOnly());

    // Accepting the x would leave a text made of the start alone, with the rest lost. The refusal
    // turns the outline red and keeps the long text for the APPLY below.
    overlay.jsonEditor.insertTextAtCaret ("x");
    EXPECT_EQ (overlay.errorLabel.getText(), onlyItsStart) << "an edit of the start alone is refused";
    EXPECT_EQ (overlay.jsonEditor.findColour (juce::TextEditor::outlineColourId), varnik::theme::palette().red);

    overlay.applyButton.triggerClick();
    ASSERT_TRUE (TestWaits::runPostedMessages());
    ASSERT_EQ (applied.size(), 1u);
    // EXPECT_EQ would print both 20,000-character names on a failure.
    EXPECT_TRUE (applied[0].name == longName) << "the whole name, not what showed of it";

    // A text that lays out quickly clears the note; an edit that would make it slow is refused.
    overlay.showText (R"({"name": "Verse", "progression": "C G"})");
    EXPECT_TRUE (overlay.errorLabel.getText().isEmpty());
    // Here the box holds its whole text, so the refusal has a message of its own, and the short
    // preset must stay exactly as it was.
    overlay.jsonEditor.insertTextAtCaret (longName);
    EXPECT_EQ (overlay.errorLabel.getText(), "Too long to edit; the paste button takes a long preset whole.");
    EXPECT_EQ (overlay.jsonEditor.getText(), R"({"name": "Verse", "progression": "C G"})");

    // Replacing all of the start shown replaces the long text, and the note goes with it.
    overlay.showText (longPreset);
    overlay.jsonEditor.selectAll();
    overlay.jsonEditor.insertTextAtCaret (R"({"name": "Typed", "progression": "D"})");
    // TextEditor reports a change through a posted message, so the label is read only after the
    // queue has run.
    ASSERT_TRUE (TestWaits::runPostedMessages());
    EXPECT_TRUE (overlay.errorLabel.getText().isEmpty());
    overlay.applyButton.triggerClick();
    ASSERT_TRUE (TestWaits::runPostedMessages());
    ASSERT_EQ (applied.size(), 2u);
    EXPECT_EQ (applied[1].name, "Typed");
}

TEST (ChordJsonOverlayBehaviour, ALongPresetCutAndPastedBackPastedOverAllOrReplacedAndUndoneIsAppliedWhole)
{
    const ScopedTheme theme;
    const auto onlyItsStart = juce::String ("Too long to edit; only its start shows. APPLY reads it all.");
    const auto longName = juce::String::repeatedString ("Verse", 4'000);
    const auto longPreset = R"({"name": ")" + longName + R"(", "progression": "C G"})";
    const juce::String shortPreset { R"({"name": "Typed", "progression": "D"})" };

    using juce::KeyPress;
    constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
    // The third argument is the character typed: the Ctrl shortcuts carry none, while the plain k
    // replaces the selection.
    const KeyPress ctrlA ('a', ctrl, 0), ctrlX ('x', ctrl, 0), ctrlV ('v', ctrl, 0), ctrlZ ('z', ctrl, 0), letter ('k', 0, 'k');

    // Every case must end with the long preset applied, so one set of checks serves them all. The
    // short preset on the clipboard exposes a cut that stored nothing: Ctrl+V would then bring in
    // Typed, and the name check would fail.
    const struct
    {
        const char* what;
        juce::String shown, onTheClipboard;
        std::vector<KeyPress> keys;
    } cases[] {
        { "cut and pasted back", longPreset, shortPreset, { ctrlA, ctrlX, ctrlV } },
        { "cut and undone", longPreset, shortPreset, { ctrlA, ctrlX, ctrlZ } },
        { "a key typed over all of it and undone", longPreset, shortPreset, { ctrlA, letter, ctrlZ } },
        { "a short preset pasted over all of it and undone", longPreset, shortPreset, { ctrlA, ctrlV, ctrlZ } },
        { "pasted with the keys over all of a short preset", shortPreset, longPreset, { ctrlA, ctrlV } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ChordJsonOverlay overlay;
        overlay.setBounds (0, 0, 600, 860);
        RecordingClipboard clipboard;
        clipboard.text = c.onTheClipboard;
        std::vector<ChordPreset> applied;
        overlay.onApplyPreset = [&] (const ChordPreset& p) { applied.push_back (p); };
        overlay.showText (c.shown);

        for (const auto& key : c.keys)
            overlay.jsonEditor.keyPressed (key);

        ASSERT_TRUE (TestWaits::runPostedMessages());
        EXPECT_TRUE (overlay.jsonEditor.showsStartOnly());
        EXPECT_EQ (overlay.errorLabel.getText(), onlyItsStart) << "the note follows the box";

        overlay.applyButton.triggerClick();
        ASSERT_TRUE (TestWaits::runPostedMessages());
        ASSERT_EQ (applied.size(), 1u);
        EXPECT_TRUE (applied[0].name == longName) << "applied " << applied[0].name.length() << " characters of the name";
    }
}

// When the outline comes back after each fault, on a clock the test moves.
TEST (FaultResetSchedule, EachFaultHasItsOwnResetWhateverCameAfterIt)
{
    // What the schedule should answer at one moment: whether a reset fell due, and how many
    // milliseconds remain until the next, or nullopt when none waits.
    struct Look
    {
        juce::uint32 at;
        bool due;
        std::optional<int> next;
    };

    // Looks must be listed in time order, since each one takes the due resets out of the schedule.
    struct Case
    {
        const char* name;
        std::vector<juce::uint32> faultsAt; // each with a reset 500 ms later
        std::vector<Look> looks;
    };

    // 256 ms before the 32-bit counter returns to 0, so a reset 500 ms later falls at 500 - 256 =
    // 244. Seen from 0xffffffff it is 1 + 244 = 245 ms away.
    constexpr juce::uint32 nearTheWrap = 0xffffff00u;

    const Case cases[] {
        { "one fault", { 0 }, { { 499, false, 1 }, { 500, true, std::nullopt } } },
        { "a second fault 300 ms later: the first's reset comes 200 ms after it, not 500",
          { 0, 300 }, { { 499, false, 1 }, { 500, true, 300 }, { 799, false, 1 }, { 800, true, std::nullopt } } },
        { "a look long after both takes them together", { 0, 300 }, { { 5000, true, std::nullopt } } },
        { "two faults in one millisecond", { 10, 10 }, { { 510, true, std::nullopt } } },
        { "across the counter's wrap", { nearTheWrap }, { { 0xffffffffu, false, 245 }, { 243, false, 1 }, { 244, true, std::nullopt } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FaultResetSchedule schedule;
        EXPECT_EQ (schedule.timeToNext (0), std::nullopt) << "nothing waits before a fault";

        // Every fault is added before the first look, so at 499 the second case already has resets
        // waiting at 500 and 800.
        for (const auto at : c.faultsAt)
            schedule.add (at, 500);

        for (const auto& look : c.looks)
        {
            SCOPED_TRACE (look.at);
            // Taking comes before asking: at 500 the first reset is removed, and timeToNext then
            // answers 800 - 500 = 300 for the second. One call takes all that is due, as the look
            // at 5000 shows.
            EXPECT_EQ (schedule.takeDue (look.at), look.due);
            EXPECT_EQ (schedule.timeToNext (look.at), look.next);
        }
    }
}
