/*
 * Exercises a progression strip by setting its public fields, calling its length, layout, mouse,
 * key and paint methods directly, and comparing what comes back. A fixture gives the strip bounds
 * and tokens and turns its callbacks into lines of a text log, so a test can check which reports
 * were made, with which chip index, where and in what order. Layout tests read the chip
 * rectangles, while paint tests render into an image and sample its pixels. Fields such as
 * timings, timeline width and editing state are set after the fixture is built and before the call
 * under test, because they decide its result.
 */
#include "kit/theme/ThemeTestSupport.h"
#include "ColoursNear.h"
#include "look/CadrelleUiColours.h"
#include "views/ProgressionStripComponent.h"
#include "SimulatedMouse.h"
#include "TestSeed.h"

#include <gtest/gtest.h>

namespace
{
    using Timings = std::vector<ProgressionStripComponent::ChordTiming>;
    using Rect = juce::Rectangle<int>;

    // Sets nothing but the duration, so length tests bypass the token parser and can hold text the
    // parser might split or reject.
    EditableProgressionToken tokenLasting (const juce::String& duration)
    {
        EditableProgressionToken token;
        token.duration = duration;
        return token;
    }

    /** A strip as the editor would place it, at (20, 30), logging every report it makes. */
    struct Strip
    {
        // The offset of (20, 30) keeps local and screen coordinates apart: a report at local (275,
        // 23) reads (295, 53) on screen, so a mix-up of the two shows in the log. The default
        // height of 46 gives chips 36 px high, as the layout leaves 5 px above and below them.
        explicit Strip (const juce::String& progression, int width = 400, int height = 46)
        {
            strip.setBounds (20, 30, width, height);
            strip.tokens = parseProgressionTokens (progression);

            // Builds one logging handler per kind of report. The handlers keep a pointer to this
            // fixture, so it has to stay at one address while the strip can still call them. The
            // kind is kept as a bare pointer too, which works because string literals are passed
            // in.
            const auto logAs = [this] (const char* kind)
            {
                return [this, kind] (int index, juce::Component* source, juce::Point<int> position)
                {
                    EXPECT_EQ (source, &strip);
                    log.add (juce::String (kind) + " " + juce::String (index) + " at " + position.toString());
                };
            };

            strip.onChordPressed = logAs ("pressed");
            strip.onChordDragged = logAs ("dragged");
            strip.onChordReleased = logAs ("released");
            strip.onContextMenuRequested = logAs ("menu");
            strip.onHoverChanged = [this] (int index) { log.add ("hover " + juce::String (index)); };
            strip.onChordActivated = [this] (int index) { log.add ("activated " + juce::String (index)); };
            strip.onEmptyStripClicked = [this] { log.add ("empty"); };
        }

        // Positions are local to the strip. The same event serves for moves, exits, drags and
        // releases, since the tests call the mouse handlers themselves and the called method
        // decides what the event means.
        juce::MouseEvent at (juce::Point<int> position, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            return pressOn (strip, mods, position.toFloat());
        }

        ProgressionStripComponent strip;
        juce::StringArray log;
    };

    /** Chips of 2, 0.5 and 0.5 bars at 100 px a bar, with a gap after the first and room beside
        the last: (0, 200), (250, 50) and (300, 50) across, 5 to 41 down.
    */
    struct GappedStrip : Strip
    {
        // The timings end at 3.5 bars, so a 350 px timeline gives 100 px a bar, and the strip's
        // 400 px leave 50 px free on the right. The written lengths 2, 1 and 0.5 also add up to
        // 3.5 but leave no gap: Am would cover 200 to 300. A point at 225 therefore tells whether
        // the timings were used.
        GappedStrip() : Strip ("C:2 Am F:0.5")
        {
            strip.chordTimings = { { 0.0f, 2.0f }, { 2.5f, 0.5f }, { 3.0f, 0.5f } };
            strip.timelineWidth = 350;
        }
    };

    // All at half the height of the chips, which span 5 to 41, so only x decides what is hit.
    constexpr juce::Point<int> firstChip { 100, 23 }, secondChip { 275, 23 }, gap { 225, 23 }, besideLast { 375, 23 };

    juce::Image paintOf (ProgressionStripComponent& strip)
    {
        // The image starts out transparent, so a translucent fill keeps its own alpha and can be
        // checked. No paint test calls recalculateLayout first, so the chips have to be laid out
        // by the time they are drawn.
        juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
        juce::Graphics g (image);
        strip.paint (g);
        return image;
    }

    void expectColourNear (const juce::Image& image, juce::Point<int> at, juce::Colour expected, const char* what)
    {
        const auto actual = image.getPixelAt (at.x, at.y);
        EXPECT_TRUE (argbNear (actual, expected, 2)) << what << " at " << at.toString() << ": painted " << actual.toDisplayString (true)
                                                 << ", expected " << expected.toDisplayString (true);
    }

    /** The leftmost column of area holding a pixel unlike background, or -1. */
    int firstInkColumn (const juce::Image& image, Rect area, juce::Colour background)
    {
        // Columns are the outer loop, so the first hit is the leftmost one whatever its row. The
        // tolerance of 20 keeps pixels that barely differ from the background from counting as
        // ink.
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (! argbNear (image.getPixelAt (x, y), background, 20))
                    return x;

        return -1;
    }

    // One matching pixel is enough, so blended glyph edges do no harm as long as some part of the
    // text reaches nearly its full colour.
    bool holdsColour (const juce::Image& image, Rect area, juce::Colour colour)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (argbNear (image.getPixelAt (x, y), colour, 12))
                    return true;

        return false;
    }
}

// A plain number counts bars, and trailing text is ignored. After T or t it counts ticks, 512 to
// the bar, with a floor of a quarter bar: T640 is 640 / 512 = 1.25, while T16 would be 0.03125 and
// becomes 0.25. The floor is for ticks alone, as a written 0.1 stays 0.1. Unreadable, zero or
// negative lengths become 1 bar when written plainly and 0.25 after a T.
TEST (ProgressionStripLength, DurationBarsReadsWrittenAndTickLengths)
{
    const struct
    {
        const char* duration;
        float bars;
    } cases[] = {
        { "2", 2.0f }, { "0.5", 0.5f }, { " 3 ", 3.0f }, { "2bars", 2.0f }, { "+2", 2.0f }, { ".5", 0.5f }, { "1.2.3", 1.2f },
        { "0.1", 0.1f }, { "2e0", 2.0f }, { "1234567890123456789", 1234567890123456789.0f }, { "T1e3", 1000.0f / 512.0f }, { "T 256", 0.5f },
        { "", 1.0f }, { "-1", 1.0f }, { "0", 1.0f }, { "x", 1.0f },
        { "T256", 0.5f }, { "t64", 0.25f }, { "T", 0.25f }, { "T-512", 0.25f }, { "T16", 0.25f }, { "T640", 1.25f },
        { "T99999999999", (float) (99999999999.0 / 512.0) }, // more ticks than an int holds
        // Numbers the reader takes but no chip can be placed by count as unreadable.
        { "nan", 1.0f }, { "inf", 1.0f }, { "1e999", 1.0f }, { "Tnan", 0.25f }, { "T1e999", 0.25f },
    };

    ProgressionStripComponent strip;

    for (const auto& c : cases)
    {
        strip.tokens = { tokenLasting (c.duration) };
        EXPECT_FLOAT_EQ (strip.durationBarsForToken (0), c.bars) << "duration \"" << c.duration << "\"";
    }

    // With a single token only index 0 is valid. Indices on either side give one bar instead of
    // reading outside the tokens.
    for (const auto index : { -1, 1, 7 })
        EXPECT_EQ (strip.durationBarsForToken (index), 1.0f) << "index " << index << " of one token";
}

TEST (ProgressionStripLength, WrittenDecimalsReadAsJuceReadsThem)
{
    // Plain decimals take a quicker path than JUCE's reader; both must give the same bars.
    std::mt19937 random (TestSeed::randomSeed());
    ProgressionStripComponent strip;

    for (int round = 0; round < 2000; ++round)
    {
        // A point is written only when it falls between two digits. Four digits with point 2 give
        // something like 12.34, while point 0 or 4 gives a whole number, so both forms are drawn.
        // Up to 17 digits go beyond what a float can hold, which puts the rounding to the test.
        const auto digits = std::uniform_int_distribution<int> (1, 17) (random);
        const auto point = std::uniform_int_distribution<int> (0, digits) (random);
        juce::String written;

        for (int i = 0; i < digits; ++i)
            written << (i == point && i > 0 ? "." : "") << std::uniform_int_distribution<int> (0, 9) (random);

        strip.tokens = { tokenLasting (written), tokenLasting ("T" + written) };
        const auto read = (float) written.getDoubleValue();
        const auto ticks = (float) (written.getDoubleValue() / 512.0);

        // Compared exactly, not within a tolerance, because the two readers must agree to the last
        // bit. Digits that are all zero, such as 0.00, read as no length and fall back to one bar.
        // The message carries the text itself, so a failing round can be repeated without its
        // seed.
        EXPECT_EQ (strip.durationBarsForToken (0), read > 0.0f ? read : 1.0f) << written;
        EXPECT_EQ (strip.durationBarsForToken (1), juce::jmax (ticks, 0.25f)) << "T" << written;
    }
}

// The lengths other than one bar are written by PianoRollComponent::formatBarsForDisplay.
TEST (ProgressionStripLength, ChipLabelsAndLengthLines)
{
    // Labels drop the written duration, while the length line is worked out from it: G7:T640 shows
    // G7 and 640 / 512 = 1.25 bars. A token that is not understood shows its text after an
    // exclamation mark and still keeps a readable length, as x:T128 does with 0.25 bars.
    const struct
    {
        const char* token;
        const char* label;
        const char* length;
    } cases[] = {
        { "Am", "Am", "1 bar" },
        { "C:2", "C", "2 bars" },
        { "F:10", "F", "10 bars" },
        { "G7:T640", "G7", "1.25 bars" },
        { "Dm/F:0.5", "Dm/F", "0.5 bars" },
        { "E:1.0005", "E", "1 bar" }, // within a thousandth of one bar, unlike the roll's "1.0005 bar"
        { "E:0.9995", "E", "1 bar" },
        { "R:T128", "Rest", "0.25 bars" },
        { "C$$", "C$$", "1 bar" }, // the lenient grammar reads this as a C with an odd quality
        { "x:T128", "!x", "0.25 bars" },
        { "T", "!T", "1 bar" },
        { "-1", "!-1", "1 bar" },
    };

    ProgressionStripComponent strip;

    for (const auto& c : cases)
    {
        strip.tokens = { parseProgressionToken (c.token) };
        EXPECT_EQ (ProgressionStripComponent::labelForToken (strip.tokens[0]), c.label) << c.token;
        EXPECT_EQ (ProgressionStripComponent::lengthTextForBars (strip.durationBarsForToken (0)), c.length) << c.token;
    }
}

// The scale is the usable width divided by the total bars, and each chip is placed from its start
// and length at that scale. Timings ending at bar 6 on 360 px give 60 px a bar, so 1.5 bars take
// 90 px. With two timings for three tokens the written three bars count instead, at 120 px each.
// Where the total is zero, with no tokens or a timing of no length, the scale is that of a single
// bar across the width.
TEST (ProgressionStripLayout, ChipsFollowWrittenLengthsUnlessEveryTokenHasATiming)
{
    const struct
    {
        const char* what;
        const char* progression;
        Timings timings;
        int width, height, timelineWidth;
        // Start and width are rounded separately. In the 5 px row two bars get 2.5 px each, so the
        // second chip starts at 3 and is 3 wide, which takes it 1 px past the strip.
        std::vector<Rect> chips;
        float pixelsPerBar;
    } cases[] = {
        { "4/7, 2/7 and 1/7 of the width", "C:2 Am F:0.5", {}, 350, 46, 0, { { 0, 5, 200, 36 }, { 200, 5, 100, 36 }, { 300, 5, 50, 36 } }, 100.0f },
        { "a lone quarter bar spans it all", "C:T64", {}, 350, 46, 0, { { 0, 5, 350, 36 } }, 1400.0f },
        { "timings, one per token", "C Am F", { { 0.0f, 1.5f }, { 1.5f, 1.5f }, { 3.0f, 3.0f } }, 360, 46, 0,
          { { 0, 5, 90, 36 }, { 90, 5, 90, 36 }, { 180, 5, 180, 36 } }, 60.0f },
        { "timings short of the tokens are ignored", "C Am F", { { 0.0f, 1.5f }, { 1.5f, 4.5f } }, 360, 46, 0,
          { { 0, 5, 120, 36 }, { 120, 5, 120, 36 }, { 240, 5, 120, 36 } }, 120.0f },
        { "timings of no length", "C", { { 0.0f, 0.0f } }, 360, 46, 0, { { 0, 5, 0, 36 } }, 360.0f },
        { "a narrower timeline", "C Am F", {}, 360, 46, 240, { { 0, 5, 80, 36 }, { 80, 5, 80, 36 }, { 160, 5, 80, 36 } }, 80.0f },
        { "a wider timeline", "C Am F", {}, 360, 46, 500, { { 0, 5, 120, 36 }, { 120, 5, 120, 36 }, { 240, 5, 120, 36 } }, 120.0f },
        { "halves round away from zero", "C C", {}, 5, 46, 0, { { 0, 5, 3, 36 }, { 3, 5, 3, 36 } }, 2.5f },
        { "too short for chips of any height", "C", {}, 100, 8, 0, { { 0, 5, 100, 0 } }, 100.0f },
        { "no tokens", "", {}, 360, 46, 0, {}, 360.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Strip fixture (c.progression, c.width, c.height);
        fixture.strip.chordTimings = c.timings;
        fixture.strip.timelineWidth = c.timelineWidth;
        fixture.strip.recalculateLayout();

        EXPECT_EQ (fixture.strip.chipBounds, c.chips);
        EXPECT_FLOAT_EQ (fixture.strip.pixelsPerBar, c.pixelsPerBar);
        // A timeline width of 0 means the full strip, and a larger one is cut to the strip's
        // width. The 10 px taken off the height are stopped at 0, so a strip 8 px high gets an
        // area of no height and not a negative one.
        EXPECT_EQ (fixture.strip.layoutArea, Rect (0, 5, c.timelineWidth > 0 ? juce::jmin (c.width, c.timelineWidth) : c.width, juce::jmax (c.height - 10, 0)));
    }
}

// Chips own their left and top edges but not their right and bottom ones: x = 199 is in the first
// chip and 200 is not, and y = 40 is inside while 41 is out. Touching chips therefore never share
// a pixel, so 299 belongs to the second and 300 to the third.
TEST (ProgressionStripLayout, OnlyAPointInsideAChipFindsIt)
{
    GappedStrip fixture;
    fixture.strip.recalculateLayout();

    const struct
    {
        juce::Point<int> point;
        int chip;
    } cases[] = {
        { { 0, 5 }, 0 }, { { 199, 40 }, 0 }, { { 250, 23 }, 1 }, { { 299, 23 }, 1 }, { { 300, 23 }, 2 }, { { 349, 23 }, 2 },
        { { 200, 23 }, -1 }, { gap, -1 }, { { 350, 23 }, -1 }, { besideLast, -1 },
        { { 100, 4 }, -1 }, { { 100, 41 }, -1 }, { { -1, 23 }, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fixture.strip.chipIndexAt (c.point), c.chip) << c.point.toString();
}

// The order matters to a handler that reads the selection: it has to find the pressed chip there,
// not the one selected before. The fixture's logging handler is replaced by one that checks this
// at the moment of the call.
TEST (ProgressionStripMouse, APressSelectsTheChipBeforeReportingIt)
{
    GappedStrip fixture;
    fixture.strip.onChordPressed = [&] (int index, juce::Component*, juce::Point<int> position)
    {
        EXPECT_EQ (fixture.strip.selectedChordIndex, index) << "the handler sees the new selection";
        fixture.log.add ("pressed " + juce::String (index) + " at " + position.toString());
    };

    fixture.strip.mouseDown (fixture.at (secondChip));
    EXPECT_EQ (fixture.strip.selectedChordIndex, 1);
    EXPECT_EQ (fixture.log, juce::StringArray ("pressed 1 at 275, 23"));

    fixture.strip.onChordPressed = nullptr;
    fixture.strip.mouseDown (fixture.at (firstChip));
    EXPECT_EQ (fixture.strip.selectedChordIndex, 0) << "selected without a handler too";
}

// A left press that misses the chips is silent unless the strip has no tokens, when it is reported
// as a click on an empty strip. Menu clicks are reported anywhere, with index -1 away from a chip,
// and holding Ctrl turns a left click into one. None of these presses may change the selection.
TEST (ProgressionStripMouse, PressesBesideTheChipsAndOnAnEmptyStrip)
{
    const struct
    {
        const char* what;
        bool empty;
        juce::Point<int> point;
        juce::ModifierKeys mods;
        juce::StringArray log;
    } cases[] = {
        { "a gap", false, gap, juce::ModifierKeys::leftButtonModifier, {} },
        { "beside the last chip", false, besideLast, juce::ModifierKeys::leftButtonModifier, {} },
        { "a strip without tokens", true, firstChip, juce::ModifierKeys::leftButtonModifier, juce::StringArray ("empty") },
        { "a menu click on a chip", false, secondChip, juce::ModifierKeys::rightButtonModifier, juce::StringArray ("menu 1 at 295, 53") },
        { "a Ctrl click on a chip", false, secondChip, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier,
          juce::StringArray ("menu 1 at 295, 53") },
        { "a menu click in a gap", false, gap, juce::ModifierKeys::rightButtonModifier, juce::StringArray ("menu -1 at 245, 53") },
        { "a menu click on an empty strip", true, firstChip, juce::ModifierKeys::rightButtonModifier, juce::StringArray ("menu -1 at 120, 53") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        GappedStrip fixture;
        // No press in the table lands on the third chip, so a selection of 2 shows up both a
        // wrongly selected chip and a cleared selection.
        fixture.strip.selectedChordIndex = 2;

        // The three timings stay behind on purpose of the case: without tokens they must not
        // produce chips that can be hit.
        if (c.empty)
            fixture.strip.tokens.clear();

        fixture.strip.mouseDown (fixture.at (c.point, c.mods));
        EXPECT_EQ (fixture.log, c.log) << "menus are placed in screen coordinates";
        EXPECT_EQ (fixture.strip.selectedChordIndex, 2);
    }
}

// With a handler set, the strip reports a hover change but does not store it. It compares the chip
// under the pointer with hoveredChordIndex, which the handler's owner is expected to update. Drags
// and releases need no earlier press here and carry the chip under the pointer, or -1 over a gap.
TEST (ProgressionStripMouse, HoverDragAndReleaseReportTheChipUnderThePointer)
{
    GappedStrip fixture;

    fixture.strip.mouseMove (fixture.at (firstChip));
    fixture.strip.hoveredChordIndex = 0; // as the editor writes it back
    // Moves to x = 130, still inside the first chip. Without the index written back just before,
    // the strip would see a change from -1 to 0 again and report it twice.
    fixture.strip.mouseMove (fixture.at (firstChip + juce::Point<int> (30, 0)));
    fixture.strip.mouseMove (fixture.at (gap));
    fixture.strip.mouseExit (fixture.at (gap));
    fixture.strip.mouseDrag (fixture.at (gap));
    fixture.strip.mouseDrag (fixture.at (secondChip));
    fixture.strip.mouseUp (fixture.at (secondChip));

    EXPECT_EQ (fixture.log, juce::StringArray ({ "hover 0", "hover -1", "hover -1", "dragged -1 at 225, 23", "dragged 1 at 275, 23",
                                                 "released 1 at 275, 23" }))
        << "a move within the hovered chip is not news; leaving is reported even with nothing hovered";
    EXPECT_EQ (fixture.strip.hoveredChordIndex, 0) << "with a handler the editor owns the hover";

    // Without a handler nobody else would keep the hover, so the strip stores it itself, both on a
    // move and on leaving.
    fixture.strip.onHoverChanged = nullptr;
    fixture.strip.mouseMove (fixture.at (secondChip));
    EXPECT_EQ (fixture.strip.hoveredChordIndex, 1);
    fixture.strip.mouseExit (fixture.at (secondChip));
    EXPECT_EQ (fixture.strip.hoveredChordIndex, -1);
}

TEST (ProgressionStripMouse, AFollowerGetsNoHoverNoClicksAndTheArrowCursor)
{
    GappedStrip fixture;
    EXPECT_TRUE (fixture.strip.getMouseCursor() == juce::MouseCursor::PointingHandCursor);

    // Only the flag is set, with no call to refresh anything, so the cursor and the mouse handlers
    // have to read it each time they are used.
    fixture.strip.editingEnabled = false;
    fixture.strip.mouseMove (fixture.at (firstChip));
    fixture.strip.mouseDown (fixture.at (firstChip));
    fixture.strip.mouseDown (fixture.at (secondChip, juce::ModifierKeys::rightButtonModifier));
    fixture.strip.mouseDrag (fixture.at (secondChip));
    fixture.strip.mouseUp (fixture.at (secondChip));

    EXPECT_TRUE (fixture.log.isEmpty()) << fixture.log.joinIntoString (", ");
    EXPECT_EQ (fixture.strip.selectedChordIndex, -1);
    EXPECT_EQ (fixture.strip.hoveredChordIndex, -1);
    EXPECT_TRUE (fixture.strip.getMouseCursor() == juce::MouseCursor::NormalCursor);

    fixture.strip.tokens.clear();
    fixture.strip.mouseDown (fixture.at (firstChip));
    EXPECT_TRUE (fixture.log.isEmpty()) << "a follower adds no chord to an empty strip";
}

// Return is acted on only without modifiers and with a chip selected. The result of keyPressed
// matters as much as the log, since JUCE offers an unconsumed key to the parent components. A
// follower with a selected chip consumes Return without activating anything, while with no
// selection it lets the key through.
TEST (ProgressionStripKeys, PlainReturnOpensTheSelectedChip)
{
    const auto returnKey = [] (juce::ModifierKeys mods) { return juce::KeyPress (juce::KeyPress::returnKey, mods, 0); };
    const juce::ModifierKeys none;

    const struct
    {
        const char* what;
        juce::KeyPress key;
        int selected;
        bool editing;
        bool consumed;
        juce::StringArray log;
    } cases[] = {
        { "Return", returnKey (none), 1, true, true, juce::StringArray ("activated 1") },
        { "Return with no chip selected", returnKey (none), -1, true, false, {} },
        { "Command-Return", returnKey (juce::ModifierKeys::commandModifier), 1, true, false, {} },
        { "Shift-Return", returnKey (juce::ModifierKeys::shiftModifier), 1, true, false, {} },
        { "Alt-Return", returnKey (juce::ModifierKeys::altModifier), 1, true, false, {} },
        { "Space", juce::KeyPress (juce::KeyPress::spaceKey), 1, true, false, {} },
        { "a follower's Return", returnKey (none), 1, false, true, {} },
        { "a follower's Return with no chip selected", returnKey (none), -1, false, false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Strip fixture ("C Am F");
        fixture.strip.selectedChordIndex = c.selected;
        fixture.strip.editingEnabled = c.editing;

        EXPECT_EQ (fixture.strip.keyPressed (c.key), c.consumed);
        EXPECT_EQ (fixture.log, c.log);
    }
}

TEST (ProgressionStripPaint, ChipFillsOutlinesAndStripesComeFromTheThemeRoles)
{
    for (const auto mode : { varnik::theme::Selection::dark, varnik::theme::Selection::light })
    {
        // The theme is set before the palette is fetched, and the strip is painted while it is in
        // force, so expected and painted colours come from the same mode.
        const ScopedTheme theme ({ 0, mode });
        const auto& palette = varnik::theme::palette();
        SCOPED_TRACE (mode);

        // Five chips of 90 px: selected, hovered, unstructured, a rest and a plain one.
        Strip fixture ("C Am x R F", 450);
        // Five equal chips across 450 px start at 0, 90, 180, 270 and 360. The fills are sampled
        // 80 px into each chip, to the right of its short label.
        fixture.strip.selectedChordIndex = 0;
        fixture.strip.hoveredChordIndex = 1;
        const auto image = paintOf (fixture.strip);

        // The selected and hovered chips share the surface1 fill, so the outline is what sets the
        // selection apart. It is sampled on the left edge and on the top edge.
        expectColourNear (image, { 1, 30 }, palette.mauve, "the selected chip's outline");
        expectColourNear (image, { 60, 6 }, palette.mauve, "the selected chip's outline");
        expectColourNear (image, { 80, 20 }, palette.surface1, "the selected chip");
        expectColourNear (image, { 170, 20 }, palette.surface1, "the hovered chip");
        // Sampled 2 px into the chip that starts at 180. The stripe is translucent, so the
        // expected colour is its blend over the chip's fill. The cast to juce::uint8 picks the 0
        // to 255 overload of withAlpha, as a plain int would be ambiguous with the float one.
        expectColourNear (image, { 182, 20 }, palette.surface0.overlaidWith (CadrelleUiColours::colorHarmonyOutsideScaleBorder().withAlpha ((juce::uint8) 184)),
                          "the unstructured chip's stripe");
        expectColourNear (image, { 260, 20 }, palette.surface0, "the unstructured chip");
        expectColourNear (image, { 350, 20 }, palette.base, "the rest");
        expectColourNear (image, { 440, 20 }, palette.surface0, "a plain chip");

        const auto warning = CadrelleUiColours::colorWarningText();
        EXPECT_TRUE (holdsColour (image, { 190, 9, 74, 18 }, warning)) << "the unstructured chip's label";
        EXPECT_FALSE (holdsColour (image, { 366, 9, 78, 18 }, warning)) << "a plain chip's label";

        // The unstructured label starts 4 px further in, clear of its stripe.
        const auto labelStart = [&] (int chipX, juce::Colour fill) { return firstInkColumn (image, { chipX + 5, 9, 30, 18 }, fill) - chipX; };
        // Offsets are measured from each chip's own left edge, and the search begins 5 px in so
        // that outline and stripe are not taken for text. Both chips have the same fill, so one
        // background serves for the comparison.
        EXPECT_GE (labelStart (180, palette.surface0), 10);
        EXPECT_LT (labelStart (360, palette.surface0), 10);
    }
}

// A single token fills the strip's width, and its chip is 10 px lower than the strip, so a strip
// of 70 by 46 gives exactly 70 by 36. One pixel less either way drops the line. An unstructured
// token needs 74 px, as 4 go to the stripe and 70 must remain.
TEST (ProgressionStripPaint, TheLengthLineNeedsAChipOf70By36)
{
    const ScopedTheme theme;

    const struct
    {
        const char* token;
        int width, height;
        bool lengthLine;
    } cases[] = {
        { "C", 70, 46, true }, { "C", 69, 46, false }, { "C", 70, 45, false },
        { "x", 74, 46, true }, { "x", 73, 46, false }, // an unstructured label box gives 4 px to the stripe
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.token) + " " + juce::String (c.width) + " x " + juce::String (c.height - 10));
        Strip fixture (c.token, c.width, c.height);
        const auto image = paintOf (fixture.strip);

        // Below where a label alone, centred in its box, ever reaches.
        const Rect belowLabel (10, 30, c.width - 16, 4);
        // Ink in the four rows from y = 30 can only come from the length line, so finding any
        // column there stands for the line being drawn.
        EXPECT_EQ (firstInkColumn (image, belowLabel, varnik::theme::palette().surface0) >= 0, c.lengthLine);
    }
}

TEST (ProgressionStripPaint, AnEmptyStripHintsOnlyWhileEditing)
{
    const ScopedTheme theme;

    for (const auto editing : { true, false })
    {
        Strip fixture ("", 450);
        fixture.strip.editingEnabled = editing;
        const auto image = paintOf (fixture.strip);
        // Taken from the painted image, not the palette, so the search for the hint compares
        // against the fill as it was really stored, alpha included.
        const auto background = image.getPixelAt (10, 23);

        expectColourNear (image, { 10, 23 }, varnik::theme::palette().base.withAlpha ((juce::uint8) 209), "the strip's fill");
        // The fill is expected in both modes, but the hint text only while editing, in keeping
        // with a follower's click on an empty strip doing nothing. The area stays clear of the
        // strip's edges, so their drawing is not mistaken for text.
        EXPECT_EQ (firstInkColumn (image, { 20, 10, 410, 26 }, background) >= 0, editing) << "editing " << editing;
    }
}
