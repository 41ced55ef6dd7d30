/*
 * Checks the piano roll on a processor without a window: how it sizes its rows, lays out columns
 * and bar lines, reports the mouse, derives chord texts and paints. Chords, drafts and snapshots
 * are written straight into the roll's fields; recalculateSize then turns the notes into a pitch
 * range and height, which painting relies on. Geometry is tested through free functions that take
 * widths and chords. Mouse tests record each callback as a short text and compare the sequence, so
 * a doubled or misordered report fails. Paint tests blend the expected colours from the theme's
 * palette and compare chosen pixels.
 */
#include "look/CadrelleUiColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/PlaybackTestSupport.h"
#include "views/PianoRollComponent.h"
#include "views/SimulatedMouse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
    using Geometry = juce::Rectangle<float>;
    using Layers = PianoRollComponent::LayerNotes;

    Layers layersOf (std::vector<int> bass, std::vector<int> body = {}, std::vector<int> shimmer = {})
    {
        // The order bass, body, shimmer is fixed: snapshotOf reads the layers back by index 0, 1
        // and 2.
        return { std::move (bass), std::move (body), std::move (shimmer) };
    }

    ChordData chordOf (const char* symbol, double startBars, double lengthBars, bool valid = true)
    {
        ChordData chord;
        chord.symbol = symbol;
        // Positions and lengths are given in bars and stored in ticks, so a half bar becomes half
        // of Ticks::perBar.
        chord.startTick = startBars * Ticks::perBar;
        chord.lengthTicks = lengthBars * Ticks::perBar;
        chord.valid = valid;
        return chord;
    }

    /** Chords of the given lengths, one after another, named C0, C1 ... */
    std::vector<ChordData> chordsOfBars (std::initializer_list<double> lengths)
    {
        std::vector<ChordData> chords;
        double start = 0.0;

        for (const auto length : lengths)
        {
            chords.push_back (chordOf (("C" + std::to_string (chords.size())).c_str(), start, length));
            // Each chord starts where the one before ends, so the lengths 1, 0.5 and 2.5 start at
            // bars 0, 1 and 1.5.
            start += length;
        }

        return chords;
    }

    /** A compiled section holding the given notes per chord, as the editor hands it over. */
    Compiled::SnapshotPtr snapshotOf (const std::vector<Layers>& notes)
    {
        // Holds one compiled chord per entry, in order. Passing fewer entries than the roll has
        // chords gives a short snapshot, which some tests need.
        auto snapshot = std::make_shared<Compiled::CompiledSnapshot>();

        for (const auto& layers : notes)
        {
            auto& compiled = snapshot->chords.emplace_back();
            compiled.bassNotes = layers[0];
            compiled.bodyNotes = layers[1];
            compiled.shimmerNotes = layers[2];
        }

        return snapshot;
    }

    juce::Image paintedImageOf (PianoRollComponent& roll)
    {
        juce::Image image (juce::Image::ARGB, roll.getWidth(), roll.getHeight(), true);
        juce::Graphics g (image);
        // Calls paint alone, so nothing is laid out first: the roll must already have its bounds
        // and its pitch range.
        roll.paint (g);
        return image;
    }

    void expectRollColourNear (juce::Colour actual, juce::Colour expected, const std::string& where, int tolerance = 2)
    {
        // Blending translucent colours rounds each channel, so a small difference is allowed;
        // alpha is held to the same tolerance.
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
        EXPECT_TRUE (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
                     && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
            << where << ": painted " << actual.toDisplayString (true) << ", expected " << expected.toDisplayString (true);
    }

    /** Pixels in the area that differ from colour, to tell that something was drawn there. */
    int pixelsOtherThan (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        // The comparison is exact, and the area's right and bottom edges are not counted. The area
        // should lie within the image, because a pixel outside it reads as transparent and would
        // count as different.
        int count = 0;

        for (auto y = area.getY(); y < area.getBottom(); ++y)
            for (auto x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y) != colour ? 1 : 0;

        return count;
    }

    /** A roll on a headless processor with every callback recorded in order, the hover handler
        writing the index back as the editor's does.
    */
    struct RecordingRoll
    {
        // The default chords last 4 bars. Beside the 40 px add-chord column they share 540 px,
        // which makes 135 px a bar. The height of 462 is that of 48 rows.
        explicit RecordingRoll (std::vector<ChordData> chords = chordsOfBars ({ 1.0, 1.0, 2.0 }), bool addColumn = true)
        {
            roll.chords = std::move (chords);
            roll.showAddChordColumn = addColumn;
            roll.setBounds (0, 0, 580, 462);

            // Makes one handler for each of the four gestures that carry a chord index, so they
            // share the source check and the position record. The name is captured as a pointer,
            // which is fine for string literals.
            const auto gesture = [this] (const char* name)
            {
                return [this, name] (int index, juce::Component* source, juce::Point<int> position)
                {
                    EXPECT_EQ (source, &roll);
                    record (std::string (name) + " " + std::to_string (index));
                    lastPosition = position;
                };
            };

            roll.onChordPressed = gesture ("pressed");
            roll.onChordDragged = gesture ("dragged");
            roll.onChordReleased = gesture ("released");
            roll.onContextMenuRequested = gesture ("menu");
            roll.onHoverChanged = [this] (int index)
            {
                record ("hover " + std::to_string (index));
                // Once a handler is set, the roll leaves this index to it. Without the write-back,
                // the next move over the same chord would be compared with a stale index.
                roll.hoveredChordIndex = index;
            };
            roll.onEmptyRollClicked = [this] { record ("empty"); };
            roll.onAddChordClicked = [this] { record ("add"); };
            roll.onAddChordHoverChanged = [this] (bool hovered) { record (hovered ? "add hovered" : "add left"); };
        }

        void record (std::string event) { events.push_back (std::move (event)); }

        std::vector<std::string> taken()
        {
            auto result = std::move (events);
            // A vector that was moved from has no guaranteed contents, so it is cleared before the
            // next events are recorded.
            events.clear();
            return result;
        }

        juce::MouseEvent at (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
        {
            return pressOn (roll, mods, { x, y });
        }

        // Declared before the roll, which is built from it: members are constructed in this order
        // and destroyed in reverse, so the processor outlives the roll.
        CadrelleProcessor processor;
        PianoRollComponent roll { processor };
        std::vector<std::string> events;
        juce::Point<int> lastPosition;
    };

    using Events = std::vector<std::string>;
}

TEST (PianoRollBars, BarCountsReadAsTheUserWritesThem)
{
    // Zero, negative and tiny counts all read as 0 bars, and 12.126 is rounded to 12.13. The
    // singular goes by closeness to one, so both 0.9995 and 1.0004 read as "bar".
    const struct { double bars; const char* text; } cases[] {
        { 0.0, "0 bars" }, { -1.0, "0 bars" }, { 0.001, "0 bars" }, { 1.0, "1 bar" }, { 2.0, "2 bars" }, { 2.5, "2.5 bars" },
        { 0.25, "0.25 bars" }, { 10.0, "10 bars" }, { 20.0, "20 bars" }, { 100.0, "100 bars" }, { 12.126, "12.13 bars" },
        { 3.999, "4 bars" }, { 0.9995, "1 bar" }, { 1.0004, "1.0004 bar" }, { 2.0004, "2.0004 bars" },
        // Six significant digits turn to an exponent from a million on; a whole count keeps all its digits.
        { 999999.0, "999999 bars" }, { 1.0e6, "1000000 bars" }, { 10000002.0, "10000002 bars" },
        { 10000002.0004, "10000002 bars" }, { 10000002.25, "10000002.25 bars" }, { 9999999.9996, "10000000 bars" },
        { 1.0e20, "100000000000000000000 bars" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PianoRollComponent::formatBarsForDisplay (c.bars), c.text) << c.bars;
}

TEST (PianoRollSize, RowsCoverTheNotesWithAMarginAndFillTheFitHeight)
{
    // A row is 8 px high and 78 px lie above the rows, so 48 rows give 462. Notes 30 and 100 get
    // two spare rows on each side, 28 to 102, which is 75 rows and 678 px. Fewer rows are spread
    // to 48: note 100 alone gives 77 to 124. Near 0 or 127 the window is shifted to stay in range.
    // A fit height of 470 leaves 392 px, room for 49 rows.
    const struct
    {
        const char* name;
        std::vector<int> notes;
        int fitHeight;
        int lowest, highest, height;
    } cases[] {
        { "no notes", {}, 0, 37, 84, 462 },
        { "notes need more than 48 rows", { 30, 100 }, 0, 28, 102, 678 },
        { "few notes are centred in 48 rows", { 100 }, 0, 77, 124, 462 },
        { "notes near 0", { 0, 1, 5 }, 0, 0, 47, 462 },
        { "notes near 127 keep the top row", { 120, 127 }, 0, 80, 127, 462 },
        { "notes outside 0 to 127 are ignored", { -5, 100, 128, 1000 }, 0, 77, 124, 462 },
        { "a fit height adds rows and is taken", { 60 }, 470, 36, 84, 470 },
        { "a fit height of up to 7 px less is taken", { 30, 100 }, 671, 28, 102, 671 },
        { "8 px less is not", { 30, 100 }, 670, 28, 102, 678 },
        { "a small fit height asks for one row", {}, 50, 46, 74, 310 },
        { "a fit height beyond 128 rows", {}, 2000, 0, 127, 1102 },
    };

    for (const auto& c : cases)
    {
        RecordingRoll fixture;
        auto& roll = fixture.roll;
        // The height of 10 is deliberately not the result of any case, while position and width
        // must survive the call.
        roll.setBounds (7, 9, 580, 10);
        roll.chords = chordsOfBars ({ 1.0, 1.0 });
        roll.previewLayerNotes = { layersOf (c.notes) };
        roll.fitHeight = c.fitHeight;
        int sizeChanges = 0;
        roll.onSizeChanged = [&] { ++sizeChanges; };

        roll.recalculateSize();

        EXPECT_EQ (roll.lowestNote, c.lowest) << c.name;
        EXPECT_EQ (roll.highestNote, c.highest) << c.name;
        EXPECT_EQ (roll.getBounds(), juce::Rectangle<int> (7, 9, 580, c.height)) << c.name;
        EXPECT_EQ (sizeChanges, 1) << c.name;
    }
}

TEST (PianoRollSize, OnlyValidChordsWidenTheRangeAndTheirVoicingStandsInForAllLayers)
{
    RecordingRoll fixture;
    auto& roll = fixture.roll;
    roll.chords = chordsOfBars ({ 1.0, 1.0, 1.0 });
    roll.chords[1].valid = false;
    // The snapshot ends before this chord, so its own voicing is used: 20 and 110 with two rows of
    // margin give 18 to 112. Chord 1 has compiled notes 0 and 127, which would have stretched the
    // range to its limits.
    roll.chords[2].voicedNotes = { 20, 110 };
    roll.shownSnapshot = snapshotOf ({ layersOf ({ 60 }), layersOf ({ 0, 127 }) });

    roll.recalculateSize();
    EXPECT_EQ (roll.lowestNote, 18) << "the rejected chord's notes count for nothing, the voiced chord's do";
    EXPECT_EQ (roll.highestNote, 112);

    // The voicing does not say which layer a note belongs to, so a single-layer view cannot use
    // it. The range returns to the default 48 rows.
    roll.outputLayerMode = 2;
    roll.recalculateSize();
    EXPECT_EQ (roll.lowestNote, 37) << "a single layer's view has no voicing to fall back on";
    EXPECT_EQ (roll.highestNote, 84);
}

TEST (PianoRollChords, EqualChordsWithoutADraftCostNothingAndADraftIsDroppedEvenByEqualChords)
{
    RecordingRoll fixture;
    auto& roll = fixture.roll;
    int sizeChanges = 0;
    roll.onSizeChanged = [&] { ++sizeChanges; };
    const auto chords = chordsOfBars ({ 1.0, 2.0 });

    roll.setChords (chords);
    ASSERT_EQ (sizeChanges, 1);
    const auto* storage = roll.chords.data();

    roll.setChords (chords);
    EXPECT_EQ (sizeChanges, 1) << "unchanged chords do not resize";
    EXPECT_EQ (roll.chords.data(), storage) << "nor are they copied";

    auto changed = chords;
    // The voicing affects the rows but not the chord's name or length, so a comparison of those
    // alone would miss this change.
    changed[1].voicedNotes = { 60 };
    roll.setChords (changed);
    EXPECT_EQ (sizeChanges, 2) << "a difference in any field counts";

    // The chords passed next equal the stored ones, so the draft is the one reason to act: it is
    // cleared and the roll is sized a third time.
    roll.previewLayerNotes = { layersOf ({ 40 }) };
    roll.setChords (changed);
    EXPECT_TRUE (roll.previewLayerNotes.empty());
    EXPECT_EQ (sizeChanges, 3);
}

TEST (PianoRollChords, NotesComeFromTheDraftThenTheShownSnapshotAndAShortSnapshotGivesNone)
{
    ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    RecordingRoll fixture (chordsOfBars ({ 1.0, 1.0, 1.0, 1.0 }), false);
    auto& roll = fixture.roll;
    // Three sources of notes are set up: chord 0 has a draft and a compiled 10, chord 1 just the
    // compiled 70, and chords 2 and 3 have neither.
    roll.previewLayerNotes = { layersOf ({ 60 }) };
    roll.shownSnapshot = snapshotOf ({ layersOf ({ 10 }), layersOf ({ 70 }) });

    roll.recalculateSize();
    // Notes 60 and 70 with their margin span 58 to 72, and 48 rows centred on that run from 42 to
    // 89. Counting the hidden 10 would have pulled the lowest row down to 8.
    EXPECT_EQ (roll.lowestNote, 42) << "the draft covers chord 0, whose compiled 10 is not shown";
    EXPECT_EQ (roll.highestNote, 89);

    // The snapshot has no chords 2 and 3; painting them must not read past its end.
    const auto image = paintedImageOf (roll);
    const auto& palette = varnik::theme::palette();
    const auto column = palette.mantle.overlaidWith (palette.base.withAlpha ((juce::uint8) 66));
    // Rows are counted upwards from the bottom edge at 462, and the 3 px reach the middle of the
    // cell. With 42 lowest, pitch 60 is the 19th row: 462 - 152 + 3 = 313.
    const auto rowOf = [&] (int pitch) { return 462 - (pitch - roll.lowestNote + 1) * 8 + 3; };
    const auto bass = column.overlaidWith (CadrelleUiColours::colorVoiceBass().withAlpha ((juce::uint8) 204));

    // Four equal chords over 580 px are 145 px wide, so 72, 217 and 362 each lie in the middle of
    // a column.
    expectRollColourNear (image.getPixelAt (72, rowOf (60)), bass, "chord 0 shows the draft's note");
    expectRollColourNear (image.getPixelAt (217, rowOf (70)), bass, "chord 1 shows the snapshot's note");
    expectRollColourNear (image.getPixelAt (362, rowOf (70)), column, "chord 2 has no notes");
}

TEST (PianoRollGeometry, TheAddChordColumnSitsAtTheRightEndOrFillsAnEmptyRoll)
{
    using PianoRollGeometry::addChordColumnArea;

    // With chords the column is the last 40 px below the title row at y 36, or the whole width if
    // there is less. Without chords the box keeps 10 px of margin on every side: 580 - 20 = 560
    // wide and 462 - 36 - 20 = 406 high. A width too small for the margins gives 0 rather than a
    // negative size.
    const struct { int width; bool shown, hasChords; Geometry area; } cases[] {
        { 580, true, true, { 540.0f, 36.0f, 40.0f, 426.0f } },
        { 40, true, true, { 0.0f, 36.0f, 40.0f, 426.0f } },
        { 30, true, true, { 0.0f, 36.0f, 30.0f, 426.0f } },
        { 0, true, true, {} },
        { 580, true, false, { 10.0f, 46.0f, 560.0f, 406.0f } },
        { 30, true, false, { 10.0f, 46.0f, 10.0f, 406.0f } },
        { 0, true, false, { 10.0f, 46.0f, 0.0f, 406.0f } },
        { 580, false, true, {} },
        { 580, false, false, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (addChordColumnArea (c.width, 462, c.shown, c.hasChords), c.area) << c.width << " " << c.shown << " " << c.hasChords;

    EXPECT_EQ (addChordColumnArea (580, 20, true, true), Geometry (540.0f, 36.0f, 40.0f, 1.0f)) << "a column never loses its last row";
    // Height 50 leaves 14 px below the title row, less than the two margins, so the box's height
    // stops at 0.
    EXPECT_EQ (addChordColumnArea (580, 50, true, false), Geometry (10.0f, 46.0f, 560.0f, 0.0f));
}

TEST (PianoRollGeometry, PointsHitTheFirstColumnHoldingThemBelowTheTitleRow)
{
    using PianoRollGeometry::chordAt;
    using PianoRollGeometry::horizontalOf;

    const auto chords = chordsOfBars ({ 1.0, 0.5, 2.5 }); // 4 bars over 540 px: 135 px a bar
    const auto withColumn = horizontalOf (chords, 580, true);
    EXPECT_EQ (withColumn.usableWidth, 540);
    EXPECT_FLOAT_EQ (withColumn.pixelsPerBar, 135.0f);

    // A column includes its left edge but not its right, so x 135 already belongs to chord 1. That
    // chord ends at 135 + 67.5 = 202.5, which puts 202 inside it and 203 in chord 2. The title row
    // ends just before y 36.
    const struct { int x, y, chord; } cases[] {
        { 0, 36, 0 }, { 0, 35, -1 }, { 134, 100, 0 }, { 135, 100, 1 }, { 202, 100, 1 }, { 203, 100, 2 },
        { 539, 100, 2 }, { 540, 100, -1 }, { -1, 100, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (chordAt (chords, withColumn, { c.x, c.y }), c.chord) << c.x << ", " << c.y;

    const auto halfBar = chordsOfBars ({ 0.5 });
    const auto short_ = horizontalOf (halfBar, 580, false);
    EXPECT_EQ (short_.totalBars, 1.0) << "a progression under a bar still spans one";
    // Half of the one bar spanned is 290 px, so 289 is the chord's last pixel and the space after
    // it belongs to none.
    EXPECT_EQ (chordAt (halfBar, short_, { 289, 100 }), 0);
    EXPECT_EQ (chordAt (halfBar, short_, { 290, 100 }), -1);

    auto gapped = chordsOfBars ({ 1.0, 1.0 });
    // The second chord now ends at bar 4, yet the two lengths still add up to 2.
    gapped[1].startTick = 3 * Ticks::perBar;
    EXPECT_EQ (horizontalOf (gapped, 580, false).totalBars, 2.0) << "lengths count, not the end of the last chord";

    // A width that the add-chord column uses up entirely still leaves 1 px for the chords, so the
    // scale stays above zero.
    EXPECT_EQ (horizontalOf (chords, 0, true).usableWidth, 1);
    EXPECT_EQ (horizontalOf (chords, 30, true).usableWidth, 1);

    const Geometry area { 10.0f, 20.0f, 5.0f, 5.0f };
    EXPECT_TRUE (PianoRollGeometry::containsPoint (area, { 10, 20 }));
    EXPECT_FALSE (PianoRollGeometry::containsPoint (area, { 15, 22 })) << "the right edge is outside";
    EXPECT_FALSE (PianoRollGeometry::containsPoint (area, { 12, 25 })) << "the bottom edge is outside";
    // With the right edge excluded, an area without width holds no point, not even its own corner.
    EXPECT_FALSE (PianoRollGeometry::containsPoint ({ 10.0f, 20.0f, 0.0f, 5.0f }, { 10, 20 }));
}

TEST (PianoRollGeometry, BarLinesStayAPixelApartAndWithinTheSpanHoweverLongTheSong)
{
    using PianoRollGeometry::barLinesBetween;
    using PianoRollGeometry::BarLines;
    using PianoRollGeometry::Horizontal;

    const auto tenMillion = 10000002.0; // C:10000000 F G
    const auto tinyScale = (float) (540.0 / tenMillion);

    // The step doubles until its lines are at least 2 px apart: 1.8 px a bar needs a step of 2,
    // and 0.5 px a step of 4. For ten million bars 32768 would give about 1.77 px, so the step is
    // 65536 with about 3.54 px, and the last whole multiple within the song is the 152nd. A scale
    // of zero or a count beyond float range leaves the single line at bar 0.
    const struct { const char* what; Horizontal horizontal; float left, right; BarLines lines; } cases[] {
        { "every bar of a short song", { 540, 4.0, 135.0f }, 0.0f, 580.0f, { 0.0, 4.0, 1.0 } },
        { "a fractional last bar has no closing line", { 540, 4.5, 120.0f }, 0.0f, 580.0f, { 0.0, 4.0, 1.0 } },
        { "a strip takes its lines and one more each side", { 540, 4.0, 135.0f }, 280.0f, 304.0f, { 2.0, 3.0, 1.0 } },
        { "a strip past the end takes the closing line", { 540, 4.0, 135.0f }, 560.0f, 580.0f, { 4.0, 4.0, 1.0 } },
        { "bars two pixels wide keep each line", { 540, 270.0, 2.0f }, 0.0f, 580.0f, { 0.0, 270.0, 1.0 } },
        { "narrower bars share a line per two", { 540, 300.0, 1.8f }, 0.0f, 580.0f, { 0.0, 300.0, 2.0 } },
        { "and per four under a pixel", { 540, 1080.0, 0.5f }, 0.0f, 580.0f, { 0.0, 1080.0, 4.0 } },
        { "ten million bars", { 540, tenMillion, tinyScale }, 0.0f, 580.0f, { 0.0, 152.0 * 65536.0, 65536.0 } },
        { "ten million bars in a strip", { 540, tenMillion, tinyScale }, 100.0f, 112.0f, { 27.0 * 65536.0, 32.0 * 65536.0, 65536.0 } },
        { "a scale of zero", { 540, 1.0e300, 0.0f }, 0.0f, 580.0f, { 0.0, 0.0, 1.0 } },
        { "more bars than a float holds", { 540, 1.0e39, 1.0e-36f }, 0.0f, 580.0f, { 0.0, 0.0, 1.0 } },
    };

    for (const auto& c : cases)
    {
        const auto lines = barLinesBetween (c.horizontal, c.left, c.right);
        EXPECT_EQ (lines, c.lines) << c.what << ": " << lines.first << " to " << lines.last << " by " << lines.step;
    }

    // Whatever the length, the lines drawn over the whole width stay a pixel apart and number no
    // more than the width has room for.
    for (const auto bars : { 1.0, 3.0, 269.0, 271.0, 1000.0, 4095.5, 1.0e7, 1.0e12, 1.0e30 })
    {
        const Horizontal horizontal { 540, bars, (float) (540.0 / bars) };
        const auto lines = barLinesBetween (horizontal, 0.0f, 580.0f);
        // At 2 px or more apart, 540 px hold at most 270 intervals and so 271 lines; the limit
        // leaves one to spare.
        EXPECT_LE ((lines.last - lines.first) / lines.step + 1.0, 272.0) << bars << " bars";
        // Bars are skipped exactly when a single bar is narrower than 2 px: 269 bars still get a
        // line each, 271 do not.
        EXPECT_EQ (lines.step == 1.0, horizontal.pixelsPerBar >= 2.0f) << bars << " bars";

        for (auto bar = lines.first; bar < lines.last; bar += lines.step)
        {
            // Truncated to whole pixels, because that is where lines would touch. A difference of
            // 2 leaves one bare pixel between neighbours.
            const auto x = (int) ((float) bar * horizontal.pixelsPerBar), next = (int) ((float) (bar + lines.step) * horizontal.pixelsPerBar);
            ASSERT_GE (next - x, 2) << bars << " bars, the line of bar " << bar;
        }
    }
}

TEST (PianoRollMouse, HoverReportsChordsAndTheAddChordColumnOnceEach)
{
    RecordingRoll fixture; // chords over 0-135, 135-270, 270-540; the column from 540
    auto& roll = fixture.roll;

    // The second move stays within chord 1 and adds no event; the third leaves it upwards into the
    // title row.
    roll.mouseMove (fixture.at (200, 100));
    roll.mouseMove (fixture.at (210, 300));
    roll.mouseMove (fixture.at (100, 20));
    EXPECT_EQ (fixture.taken(), (Events { "hover 1", "hover -1" })) << "the title row holds no chord";

    roll.mouseMove (fixture.at (20, 100));
    // Entering the column is reported before the chord is let go, and leaving it before the next
    // chord is taken, so a handler sees the column change first both times.
    roll.mouseMove (fixture.at (560, 100));
    roll.mouseMove (fixture.at (570, 200));
    roll.mouseMove (fixture.at (300, 100));
    EXPECT_EQ (fixture.taken(), (Events { "hover 0", "add hovered", "hover -1", "add left", "hover 2" }));
    EXPECT_FALSE (roll.addChordColumnHovered);

    roll.mouseMove (fixture.at (560, 100));
    roll.mouseExit (fixture.at (600, 100));
    // The column was already left, so this second exit repeats the chord report but not "add
    // left".
    roll.mouseExit (fixture.at (600, 100));
    EXPECT_EQ (fixture.taken(), (Events { "add hovered", "hover -1", "add left", "hover -1", "hover -1" }))
        << "every exit reaches the hover handler";

    // With no handler to write the index back, the roll has to store it itself, on moves and on
    // exit alike.
    roll.onHoverChanged = nullptr;
    roll.mouseMove (fixture.at (20, 100));
    EXPECT_EQ (roll.hoveredChordIndex, 0) << "without a handler the roll keeps the hover itself";
    roll.mouseExit (fixture.at (600, 100));
    EXPECT_EQ (roll.hoveredChordIndex, -1);
}

TEST (PianoRollMouse, PressesReachTheirCallbackByPlace)
{
    const auto ctrlClick = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier);

    // The roll lies at (30, 40) of the screen: a menu is placed on the screen, a press within the roll.
    const struct { const char* name; float x, y; juce::ModifierKeys mods; Events events; juce::Point<int> reported; } cases[] {
        { "a chord", 200, 100, juce::ModifierKeys::leftButtonModifier, { "pressed 1" }, { 200, 100 } },
        { "the title row", 200, 20, juce::ModifierKeys::leftButtonModifier, {}, {} },
        { "the add-chord column", 560, 100, juce::ModifierKeys::leftButtonModifier, { "add" }, {} },
        { "a right click", 300, 100, juce::ModifierKeys::rightButtonModifier, { "menu 2" }, { 330, 140 } },
        { "a right click on the column", 560, 100, juce::ModifierKeys::rightButtonModifier, { "menu -1" }, { 590, 140 } },
        { "a control click", 200, 100, ctrlClick, { "menu 1" }, { 230, 140 } },
    };

    for (const auto& c : cases)
    {
        // A fresh fixture per case starts with lastPosition at the origin, which is what the cases
        // without a position expect: those presses run no handler that reports one.
        RecordingRoll fixture;
        // The offset separates the two coordinate systems: a right click at (300, 100) is reported
        // as (330, 140), while a plain press keeps its own numbers.
        fixture.roll.setTopLeftPosition (30, 40);
        fixture.roll.mouseDown (fixture.at (c.x, c.y, c.mods));
        EXPECT_EQ (fixture.taken(), c.events) << c.name;
        EXPECT_EQ (fixture.lastPosition, c.reported) << c.name;
    }

    RecordingRoll spaceAfter (chordsOfBars ({ 1.0 }));
    // Halved after construction. The roll still spans one bar over 540 px, so the chord ends at
    // 270 and x 400 is neither in it nor in the add-chord column.
    spaceAfter.roll.chords[0].lengthTicks = Ticks::perBar / 2; // the chord ends half-way along its one bar
    spaceAfter.roll.mouseDown (spaceAfter.at (400, 100));
    EXPECT_TRUE (spaceAfter.taken().empty()) << "space after the last chord does nothing";
}

TEST (PianoRollMouse, AnEmptyRollAddsFromItsBoxOrAnywhere)
{
    RecordingRoll boxed ({}, true); // the box spans (10, 46) to (570, 452)

    // The points lie one pixel inside the box's top left corner, at its centre line, and in the
    // margin on each of its four sides, the upper one between the title row and the box.
    for (const auto& [x, y, event] : { std::tuple { 290.0f, 200.0f, "add" }, { 11.0f, 47.0f, "add" }, { 5.0f, 200.0f, "empty" },
                                       { 290.0f, 40.0f, "empty" }, { 575.0f, 200.0f, "empty" }, { 290.0f, 455.0f, "empty" } })
    {
        boxed.roll.mouseDown (boxed.at (x, y));
        EXPECT_EQ (boxed.taken(), Events { event }) << x << ", " << y;
    }

    RecordingRoll bare ({}, false);
    // Without the box the title row is no exception: a plain press anywhere is an empty click,
    // while a right click still asks for a menu with no chord.
    bare.roll.mouseDown (bare.at (290, 200));
    bare.roll.mouseDown (bare.at (290, 10));
    bare.roll.mouseDown (bare.at (290, 200, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (bare.taken(), (Events { "empty", "empty", "menu -1" }));
}

TEST (PianoRollMouse, WhileTheHostPlaysOnlyHoverAndReleasesReport)
{
    RecordingRoll fixture;
    auto& roll = fixture.roll;
    roll.hostPlaying = true;

    // Presses on a chord, a right click, the add-chord column and a drag are each tried; none may
    // leave an event.
    roll.mouseDown (fixture.at (200, 100));
    roll.mouseDown (fixture.at (200, 100, juce::ModifierKeys::rightButtonModifier));
    roll.mouseDown (fixture.at (560, 100));
    roll.mouseDrag (fixture.at (20, 100));
    roll.mouseMove (fixture.at (20, 100));
    // A release is still passed on during playback, so something begun before the host started can
    // be ended.
    roll.mouseUp (fixture.at (20, 100));
    EXPECT_EQ (fixture.taken(), (Events { "hover 0", "released 0" }));
    EXPECT_EQ (roll.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    roll.hostPlaying = false;
    // Far to the right of the roll. A drag is still reported when it leaves the chords, with -1
    // for no chord.
    roll.mouseDrag (fixture.at (1000, 100));
    roll.mouseUp (fixture.at (560, 100));
    EXPECT_EQ (fixture.taken(), Events { "dragged -1" }) << "a release over the add-chord column is no chord's";
    EXPECT_EQ (roll.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (PianoRollMouse, AFollowersRollHearsOnlyTheMouseLeaving)
{
    RecordingRoll fixture;
    auto& roll = fixture.roll;
    roll.editingEnabled = false;
    // These two are set by hand because a roll that ignores moves would never reach this state by
    // itself.
    roll.addChordColumnHovered = true; // left from before the sync mode changed
    roll.hoveredChordIndex = 1;

    roll.mouseMove (fixture.at (20, 100));
    roll.mouseMove (fixture.at (560, 100));
    roll.mouseDown (fixture.at (20, 100));
    roll.mouseDown (fixture.at (20, 100, juce::ModifierKeys::rightButtonModifier));
    roll.mouseDrag (fixture.at (20, 100));
    roll.mouseUp (fixture.at (20, 100));
    EXPECT_TRUE (fixture.taken().empty());
    EXPECT_EQ (roll.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // Leaving is handled even with editing off. Otherwise the hover and the column's highlight
    // would stay for as long as the roll cannot be edited.
    roll.mouseExit (fixture.at (600, 100));
    EXPECT_EQ (fixture.taken(), (Events { "add left", "hover -1" }));

    // An empty roll takes a different path through a press, so it is checked apart from one with
    // chords.
    RecordingRoll empty ({}, false);
    empty.roll.editingEnabled = false;
    empty.roll.mouseDown (empty.at (290, 200));
    EXPECT_TRUE (empty.taken().empty());
}

TEST (PianoRollMouse, AReleaseNobodyHandlesStopsTheAudition)
{
    RecordingRoll fixture;
    // With no handler, the roll itself has to end the sounding preview.
    fixture.roll.onChordReleased = nullptr;
    PlaybackTestSupport::TestHost host (fixture.processor);

    fixture.processor.publishPreviewCommand ({ { 3, 64 } }, 100, CadrelleProcessor::PreviewNotes::sound);
    // The first block carries the preview's note-on. Running it here also keeps that event out of
    // the blocks checked below.
    ASSERT_EQ (host.block (0.0, 64, false).size(), 1u);

    fixture.roll.mouseUp (fixture.at (560, 100));
    EXPECT_TRUE (host.block (0.0, 64, false).empty()) << "a release over the add-chord column leaves the audition";

    fixture.roll.mouseUp (fixture.at (20, 100));
    // The release reaches the processor at once, but its note-off shows up when the next block is
    // run.
    const auto events = host.block (0.0, 64, false);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_FALSE (events[0].on);
    EXPECT_EQ (events[0].note, 64);
}

TEST (PianoRollInfos, MissingTextsAreDerivedFromTheChord)
{
    RecordingRoll fixture;
    auto& roll = fixture.roll;
    roll.chords = { chordOf ("F", 0, 2), chordOf ("R", 2, 1, false), chordOf ("Xq", 3, 0.5, false), chordOf ("D", 3.5, 1),
                    chordOf ("Bb", 4.5, 1), chordOf ("Gb", 5.5, 1) };
    // The tags 1, 2 and 3 give V/V, TT and CM where an info has no numeral of its own.
    roll.chords[3].functionTag = 1;
    roll.chords[4].functionTag = 2;
    roll.chords[5].functionTag = 3;
    // Empty fields fall back to the chord one by one: D7 replaces the chord's own D, while its
    // missing numeral still comes from the tag. Chords 4 and 5 have no info at all.
    roll.chordInfos = { { "F", "IV", "", 2 }, { "", "", "", 0 }, {}, { "D7", "", "1 bar!", 1 } }; // shorter than the chords

    // A tip joins the label and, if there is one, the numeral. A fit of 2 adds the scale notice,
    // while 0 and 1 add nothing. The duration is not part of it, as "1 bar!" in chord 3 shows.
    const struct { size_t index; const char* label; const char* roman; const char* duration; int fit; const char* tip; } cases[] {
        { 0, "F", "IV", "2 bars", 2, "F | IV | Outside selected scale" },
        { 1, "Rest", "", "1 bar", 0, "Rest" },
        { 2, "Xq", "", "0.5 bars", 0, "Xq" },
        { 3, "D7", "V/V", "1 bar!", 1, "D7 | V/V" },
        { 4, "Bb", "TT", "1 bar", 0, "Bb | TT" },
        { 5, "Gb", "CM", "1 bar", 0, "Gb | CM" },
    };

    for (const auto& c : cases)
    {
        const auto info = roll.getChordInfoForIndex (c.index, roll.chords[c.index]);
        EXPECT_EQ (info.label, c.label) << c.index;
        EXPECT_EQ (info.romanNumeral, c.roman) << c.index;
        EXPECT_EQ (info.duration, c.duration) << c.index;
        EXPECT_EQ (info.scaleFit, c.fit) << c.index;

        roll.hoveredChordIndex = (int) c.index;
        EXPECT_EQ (roll.getHoveredChordTip(), c.tip) << c.index;
    }

    roll.chordInfos[1].label = "Pause";
    roll.hoveredChordIndex = 1;
    EXPECT_EQ (roll.getHoveredChordTip(), "Rest") << "a rest's tip is always Rest";

    // There are six chords, so 6 is one past the last. A stale hover index must give an empty tip
    // and not read beyond the chords.
    for (const auto index : { -1, 6, 100 })
    {
        roll.hoveredChordIndex = index;
        EXPECT_EQ (roll.getHoveredChordTip(), "") << index;
    }

    // The chord is passed in, so the index serves just to look up an info, and everything missing
    // comes from the chord.
    EXPECT_EQ (roll.getChordInfoForIndex (9, chordOf ("E", 0, 3)).label, "E") << "an index past the infos";
}

// Pixels under Catppuccin Mocha: four one-bar chords over 580 px, 145 px each, and rows from
// note 37 to 84, 8 px each, from y 462 upwards.
class PianoRollPaint : public ::testing::Test
{
protected:
    PianoRollPaint()
    {
        roll.chords = chordsOfBars ({ 1.0, 1.0, 1.0, 1.0 });
        // One empty draft per chord, so tests can assign by index. With no notes the range is the
        // default 37 to 84.
        roll.previewLayerNotes.resize (4);
        roll.setBounds (0, 0, 580, 462);
    }

    /** The top of the cell of a pitch. */
    static int cellTop (int pitch) { return 462 - (pitch - 37 + 1) * 8; }

    juce::Image painted()
    {
        roll.recalculateSize();
        // cellTop has 37 built in, so notes that moved the range would make every sampled row
        // wrong. Tests must keep their notes well within these rows.
        EXPECT_EQ (roll.lowestNote, 37);
        return paintedImageOf (roll);
    }

    // The theme has to be the first member: the palette reference and the column colour below are
    // initialised after it, in order of declaration.
    ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
    const varnik::theme::Palette& palette = varnik::theme::palette();
    // The fill of a plain column, a thin layer of base over the mantle background, against which
    // note colours are blended.
    const juce::Colour column = palette.mantle.overlaidWith (palette.base.withAlpha ((juce::uint8) 66));
    CadrelleProcessor processor;
    PianoRollComponent roll { processor };
};

TEST_F (PianoRollPaint, TheBackgroundSelectionHoverAndPlayheadTakeTheirRoles)
{
    roll.selectedChordIndex = 2;
    roll.hoveredChordIndex = 1;
    roll.playheadBars = 4.4; // wraps to 0.4 bars: x 58

    const auto image = painted();
    EXPECT_EQ (image.getPixelAt (5, 5).getARGB(), 0xFF181825u) << "the background is mantle";
    // Column 2 starts at x 290, so 291 lies on its outline. The samples at 200, 350 and 500 are
    // inside columns 1, 2 and 3, where no notes are drawn.
    EXPECT_EQ (image.getPixelAt (291, 300).getARGB(), 0xFFCBA6F7u) << "the selected column's outline is mauve";
    expectRollColourNear (image.getPixelAt (350, 300), palette.surface1, "the selected column");
    expectRollColourNear (image.getPixelAt (200, 300), palette.mantle.overlaidWith (palette.base.withAlpha ((juce::uint8) 184)), "the hovered column");
    expectRollColourNear (image.getPixelAt (500, 300), column, "a plain column");
    expectRollColourNear (image.getPixelAt (58, 300), juce::Colour (0xFFCDD6F4), "the playhead");
    // Painting stores the geometry it used, so these values are valid only after a paint.
    EXPECT_TRUE (roll.playheadGeometryValid);
    EXPECT_FLOAT_EQ (roll.pixelsPerBar, 145.0f);
    EXPECT_EQ (roll.totalBars, 4.0);

    // Hover and selection now meet on one chord, and the column must look as it did when merely
    // selected.
    roll.hoveredChordIndex = 2;
    expectRollColourNear (painted().getPixelAt (350, 300), palette.surface1, "selection wins over hover");
}

TEST_F (PianoRollPaint, StripesOfAPitchFollowTheOutputLayerMode)
{
    // Note 60 in Bass and Body: a 7 px cell at y 270. Stripes from the top: Shimmer, Body, Bass.
    roll.previewLayerNotes[0] = layersOf ({ 60 }, { 60 });
    const auto bass = CadrelleUiColours::colorVoiceBass(), body = CadrelleUiColours::colorVoiceBody();
    const auto over = [this] (juce::Colour colour, int alpha) { return column.overlaidWith (colour.withAlpha ((juce::uint8) alpha)); };

    // Modes 1 and 2 fill the cell with one layer, without the dividing row. Mode 3 keeps both
    // stripes but at alpha 41, for a note that has no Shimmer. Modes 4 and 9 paint like 0, and 5
    // like 1.
    const struct { int mode; juce::Colour top, middle, bottom; } cases[] {
        { 0, over (body, 242), palette.mantle, over (bass, 242) },
        { 1, over (bass, 204), over (bass, 204), over (bass, 204) },
        { 2, over (body, 178), over (body, 178), over (body, 178) },
        { 3, over (body, 41), palette.mantle, over (bass, 41) },
        { 4, over (body, 242), palette.mantle, over (bass, 242) },
        { 5, over (bass, 204), over (bass, 204), over (bass, 204) },
        { 9, over (body, 242), palette.mantle, over (bass, 242) },
    };

    for (const auto& c : cases)
    {
        roll.outputLayerMode = c.mode;
        const auto image = painted();
        // Pitch 60 is the 24th row from the bottom: 462 - 192 = 270. Offsets 1, 3 and 5 fall in
        // the upper stripe, the divider and the lower stripe, and 7 is the gap that ends the 8 px
        // row.
        const auto top = cellTop (60);
        const auto mode = " in mode " + std::to_string (c.mode);
        expectRollColourNear (image.getPixelAt (72, top + 1), c.top, "top stripe" + mode);
        expectRollColourNear (image.getPixelAt (72, top + 3), c.middle, "middle row" + mode);
        expectRollColourNear (image.getPixelAt (72, top + 5), c.bottom, "bottom stripe" + mode);
        expectRollColourNear (image.getPixelAt (72, top + 7), column, "the gap between rows" + mode);
    }
}

TEST_F (PianoRollPaint, ALegatoNoteRunsIntoTheNextColumnWithSquareCorners)
{
    roll.previewLayerNotes[0] = layersOf ({}, { 60 });
    roll.previewLayerNotes[1] = layersOf ({}, { 60 });
    const auto note = column.overlaidWith (CadrelleUiColours::colorVoiceBody().withAlpha ((juce::uint8) 178));
    // The corners are sampled in the cell's top pixel row, where a rounded corner leaves the
    // column showing and a square one does not.
    const auto top = cellTop (60);

    roll.bodyLegato = true;
    auto image = painted();
    // Pixel 145 holds a bar line; the corner's curve reaches 146 as well.
    expectRollColourNear (image.getPixelAt (144, top), note, "the tied cell's top right corner is square and meets the next column");
    expectRollColourNear (image.getPixelAt (146, top), note, "the next cell's top left corner is square");
    EXPECT_NE (image.getPixelAt (1, top), note) << "the first cell's left corners stay round";
    EXPECT_NE (image.getPixelAt (288, top), note) << "the last cell of the tie rounds its right corners";

    roll.bodyLegato = false;
    image = painted();
    // The column ends at 145, so a cell one pixel short leaves x 144 bare.
    expectRollColourNear (image.getPixelAt (144, top + 3), column, "a detached cell stops a pixel short");
    EXPECT_NE (image.getPixelAt (146, top), note) << "and the next one rounds its corners";

    roll.bodyLegato = true;
    // Same pitch, but now in Bass: the Body note of chord 0 has nothing to run into and ends as a
    // detached one.
    roll.previewLayerNotes[1] = layersOf ({ 60 });
    expectRollColourNear (painted().getPixelAt (144, top + 3), column, "only the same layer ties");
}

TEST_F (PianoRollPaint, ChordsOutsideTheScaleAreMarkedInTheHeaderAndTheSelectedOutline)
{
    // Two ways to be marked are set up: chord 2 by a scale fit of 2 in its info, chord 3 by its
    // function tag alone.
    roll.chordInfos = { {}, {}, { "", "", "", 2 }, {} };
    roll.chords[3].functionTag = 2;
    roll.selectedChordIndex = 2;

    const auto image = painted();
    const auto header = palette.mantle.overlaidWith (palette.mantle.withAlpha ((juce::uint8) 224)).overlaidWith (palette.base.withAlpha ((juce::uint8) 173));
    const auto stripe = CadrelleUiColours::colorHarmonyOutsideScale().withAlpha ((juce::uint8) 224);
    // Column 3 starts at 435, so 437 is within the stripe at its left edge. Chord 1 starts at 145
    // and has neither mark, so 150 shows the bare header.
    expectRollColourNear (image.getPixelAt (437, 56), header.overlaidWith (stripe), "a marker's header stripe", 3);
    expectRollColourNear (image.getPixelAt (150, 56), header, "no stripe on a plain chord", 3);

    // The 1.5 px outline centred 1 px inside the column covers three quarters of its pixel.
    const auto outline = CadrelleUiColours::colorHarmonyOutsideScaleBorder().withAlpha ((juce::uint8) 146);
    expectRollColourNear (image.getPixelAt (291, 300), palette.surface1.overlaidWith (outline), "the selected column's outline", 3);
}

TEST_F (PianoRollPaint, TheChordNamesFollowTheTopOfTheView)
{
    juce::Viewport viewport;
    // The false leaves ownership with the fixture; the viewport must not delete a member.
    viewport.setViewedComponent (&roll, false);
    viewport.setBounds (0, 0, 580, 200);
    // Sized before scrolling: the roll's 462 px exceed the viewport's 200, which leaves room to
    // move the view down by 100.
    roll.recalculateSize();
    viewport.setViewPosition (0, 100);

    const auto image = paintedImageOf (roll);
    const auto plainHeader = palette.mantle.overlaidWith (palette.mantle.withAlpha ((juce::uint8) 224)).overlaidWith (palette.base.withAlpha ((juce::uint8) 173));
    // The header is painted 100 px lower, at y 167 instead of 67. Near x 140, the right end of
    // column 0, the fill can be read.
    expectRollColourNear (image.getPixelAt (140, 137 + 30), plainHeader, "the header moved down by the view position", 3);
    EXPECT_EQ (image.getPixelAt (140, 60), palette.mantle) << "its usual place is bare";
}

TEST_F (PianoRollPaint, EachEmptyFaceDrawsOnlyItsOwnParts)
{
    roll.chords.clear();
    roll.showAddChordColumn = true;
    const auto mantle = palette.mantle;
    const auto boxFill = mantle.overlaidWith (palette.surface0.withAlpha ((juce::uint8) 112));

    auto image = painted();
    expectRollColourNear (image.getPixelAt (100, 100), boxFill, "inside the add box");
    EXPECT_EQ (image.getPixelAt (5, 100), mantle) << "the box's margin";
    EXPECT_EQ (image.getPixelAt (100, 40), mantle) << "above the box";
    // The box spans (10, 46) to (570, 452), so its centre is (290, 249), the middle of this
    // square. Counting pixels avoids depending on the exact shape drawn.
    EXPECT_GT (pixelsOtherThan (image, { 270, 229, 40, 40 }, boxFill), 20) << "the plus";

    roll.showAddChordColumn = false;
    image = painted();
    EXPECT_GT (pixelsOtherThan (image, { 0, 0, 580, 181 }, mantle), 20) << "Get started";

    // Three lines of 22 px each, ending at 277. Text looks different from font to font, so the
    // test asks for some drawn pixels, not for a picture.
    for (const auto top : { 211, 233, 255 })
        EXPECT_GT (pixelsOtherThan (image, { 0, top, 580, 22 }, mantle), 20) << "a hint line at " << top;

    EXPECT_EQ (pixelsOtherThan (image, { 0, 280, 580, 182 }, mantle), 0);

    for (const auto withColumn : { true, false })
    {
        // With editing off the invitation to add a chord disappears in both layouts, and the whole
        // image must be the plain background.
        roll.editingEnabled = false;
        roll.showAddChordColumn = withColumn;
        EXPECT_EQ (pixelsOtherThan (painted(), { 0, 0, 580, 462 }, mantle), 0) << "a follower's empty roll, column " << withColumn;
    }
}

TEST_F (PianoRollPaint, AFollowerSeesTheChordsButNoAddChordColumn)
{
    roll.showAddChordColumn = true;
    const auto columnFill = palette.mantle.overlaidWith (palette.surface0.withAlpha ((juce::uint8) 112));
    expectRollColourNear (painted().getPixelAt (560, 300), columnFill, "the add-chord column");

    // The chords are not stretched over the freed space: the strip from 540 on stays reserved and
    // shows the bare background.
    roll.editingEnabled = false;
    const auto image = painted();
    EXPECT_EQ (image.getPixelAt (560, 300), palette.mantle) << "its room stays empty";
    expectRollColourNear (image.getPixelAt (20, 300), column, "the chords still draw");
}

TEST_F (PianoRollPaint, ALongSongsBarLinesStayAPixelApartAndItsStartKeepsItsLine)
{
    roll.chords = chordsOfBars ({ 10000000.0, 1.0, 1.0 });
    // The fixture's four drafts do not belong to these three chords, and without notes row 300
    // stays free of cells.
    roll.previewLayerNotes.clear();
    const auto image = paintedImageOf (roll);

    // Row 300 crosses the first chord's column, bare but for the bar lines.
    auto lines = 0;

    // Stops short of the right edge, where the two one-bar chords are squeezed into far less than
    // a pixel.
    for (auto x = 0; x < 578; ++x)
    {
        if (image.getPixelAt (x, 300) == column)
            continue;

        ++lines;
        // The next pixel must be bare, so two lines never merge into a solid area. Asserted, as
        // one failure would repeat across the row.
        ASSERT_EQ (image.getPixelAt (x + 1, 300), column) << "a line touches the next at x " << x;
    }

    EXPECT_NE (image.getPixelAt (0, 300), column) << "bar 0";
    // At 580 px for 10000002 bars a step of 65536 gives about 3.8 px, so roughly 150 lines are
    // expected.
    EXPECT_GT (lines, 100) << "the grid still shows";
}

TEST_F (PianoRollPaint, AClippedPaintLeavesThePixelsOfAFullOne)
{
    roll.previewLayerNotes[0] = layersOf ({ 50, 60 }, { 60, 64 }, { 72 });
    roll.previewLayerNotes[2] = layersOf ({ 48 }, { 60, 67 });
    roll.selectedChordIndex = 2;
    // Places the playhead at 1.95 * 145 = 282.75, inside the strip compared below. The strip also
    // crosses the border at 290, with the end of chord 1 and the outline of the selected chord 2.
    roll.playheadBars = 1.95;
    const auto full = painted();

    const juce::Rectangle<int> strip { 280, 0, 24, 462 };
    juce::Image clipped (juce::Image::ARGB, 580, 462, true);
    {
        juce::Graphics g (clipped);
        // The clip lets the roll skip what lies outside the strip. Cells, lines and outlines that
        // merely reach into it must still be drawn.
        g.reduceClipRegion (strip);
        roll.paint (g);
    }

    // JUCE's anti-aliasing may differ by a step or two where a stroke meets the clip's edge; a
    // column skipped wrongly would lose whole cells and outlines.
    const auto differs = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) > 2 || std::abs (a.getGreen() - b.getGreen()) > 2 || std::abs (a.getBlue() - b.getBlue()) > 2;
    };

    for (auto y = strip.getY(); y < strip.getBottom(); ++y)
        for (auto x = strip.getX(); x < strip.getRight(); ++x)
            ASSERT_FALSE (differs (clipped.getPixelAt (x, y), full.getPixelAt (x, y))) << x << ", " << y;
}
