/*
 * Pins down where the editor puts its controls, in the logical pixels of a canvas 600 wide and 860
 * high. A test first puts what it needs into the processor, then opens an editor on it and reads
 * the children and named areas by name through a probe. The expected numbers come from two
 * arrangements: the normal one, where the piano roll's viewport starts at 294, and the one with
 * the popover open, where it starts at 477. After showing or hiding a panel, a test calls
 * layoutChildren() before it reads anything. The remaining tests vary the scale, the status texts,
 * the stacking of dialogs and the rows of the roll.
 */
#include "EditorProbe.h"
#include "editor/CaptionRoom.h"
#include "kit/widgets/TextWidth.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace
{
    using Rect = juce::Rectangle<int>;

    // One row of a layout table. Bounds are relative to the child's parent, as getBounds() gives
    // them.
    struct Expected
    {
        const char* child;
        Rect bounds; // empty: hidden with empty bounds
    };

    // The members' order matters: they are destroyed from the last to the first, so the probe goes
    // before the editor it was made from, and the editor before its processor.
    class CadrelleEditorLayout : public ::testing::Test
    {
    protected:
        // Puts the text into a copy of the processor's state, so the rest of the state stays as it
        // was. An ASSERT that fails here leaves only this helper; the test that called it goes on.
        void openWithBpm (const juce::String& bpm)
        {
            auto state = processor.copyPersistentState();
            state.currentSuggestedBpm = bpm;
            processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
            ASSERT_TRUE (ProcessorTestSupport::waitForPublishedBank (processor));
            // On a second call in one test the new editor is opened while the previous one still
            // exists, and the probe has to be replaced together with it.
            editor = openEditorOf (processor);
            probe = std::make_unique<CadrelleEditorProbe> (*editor);
        }

        // Checks place and visibility together. A row of {} stands for the rectangle 0, 0, 0, 0,
        // so a child that is hidden but keeps its former bounds fails. A name the probe does not
        // find ends the table there.
        void expectLayout (std::initializer_list<Expected> table, const juce::String& where)
        {
            for (const auto& e : table)
            {
                auto* child = probe->child (e.child);
                ASSERT_NE (child, nullptr) << e.child;
                EXPECT_EQ (child->getBounds(), e.bounds) << e.child << " " << where;
                EXPECT_EQ (child->isVisible(), ! e.bounds.isEmpty()) << e.child << " " << where;
            }
        }

        // Looks at the visible flag alone, for children whose bounds while hidden are not laid
        // down; expectLayout with {} is the stricter check.
        void expectHidden (std::initializer_list<const char*> names, const juce::String& where)
        {
            for (const auto* name : names)
                EXPECT_FALSE (probe->child (name)->isVisible()) << name << " " << where;
        }

        /** The named buttons side by side from left to right across the row at y, each as wide
            as it needs; where every need fits an equal share, equal shares.
        */
        void expectRowSpan (std::initializer_list<const char*> names, const std::vector<int>& needed, int y, int left, int right,
                            const juce::String& where)
        {
            // The left edge the next button must have. It moves on to each button's actual right
            // edge, so a gap or an overlap shows at the button after it.
            auto x = left;
            size_t i = 0;
            // Whole pixels, rounded down: for the pills from 378 to 580 it is 202 / 4 = 50, and
            // the last pill is left with 52.
            const auto share = (right - left) / (int) names.size();
            // One caption that needs more than its share lifts the equal-width rule for the whole
            // row. Then only the minimum widths, the joins and both ends are checked.
            const auto allFitAShare = std::all_of (needed.begin(), needed.end(), [share] (int n) { return n <= share; });

            for (const auto* name : names)
            {
                const auto& button = *probe->child (name);
                // Setting the width to 0 on the actual side leaves x, y and height to compare; the
                // width has its own rules below.
                EXPECT_EQ (button.getBounds().withWidth (0), Rect (x, y, 0, 24)) << name << " " << where;
                // Has to read needed[i] before the if statement below, which advances i.
                EXPECT_GE (button.getWidth(), needed[i]) << name << " " << where;

                // The last takes what rounding leaves.
                if (const auto last = ++i == names.size(); allFitAShare && ! last)
                {
                    EXPECT_EQ (button.getWidth(), share) << name << " " << where;
                }

                x = button.getRight();
            }

            // With the joins checked above, this shows that the row fills its span to the last
            // pixel.
            EXPECT_EQ (x, right) << where;
        }

        /** Off, Leader and Follower, each wide enough for its caption narrowed as far as it may be. */
        void expectSyncSegmentsSpan (int left, int right, const juce::String& where)
        {
            std::vector<int> needed;
            for (const auto* name : { "syncOff", "syncLeader", "syncFollower" })
                needed.push_back (CaptionRoom::buttonWidthFor (dynamic_cast<juce::TextButton&> (*probe->child (name)), 24));

            expectRowSpan ({ "syncOff", "syncLeader", "syncFollower" }, needed, 64, left, right, where);
        }

        /** The four output pills, each wide enough for its caption unsqueezed: the row holds them all. */
        void expectOutputPillsSpan (int left, int right, const juce::String& where)
        {
            // Braces with auto make a std::initializer_list, which can be looped over here and
            // handed on to expectRowSpan as it is.
            const auto names = { "pillAll", "pillBass", "pillBody", "pillShimmer" };
            std::vector<int> needed;
            // The 1.0f asks for the caption at its full width, where the sync segments accept the
            // default narrowing.
            for (const auto* name : names)
                needed.push_back (CaptionRoom::buttonWidthFor (dynamic_cast<juce::TextButton&> (*probe->child (name)), 24, 1.0f));

            // If the captions needed more than the span, no row could meet both the minimum widths
            // and the right end, so the helper stops here with the plainer failure.
            ASSERT_LE (std::accumulate (needed.begin(), needed.end(), 0), right - left) << where;
            expectRowSpan (names, needed, 131, left, right, where);
        }

        void setScale (double scale)
        {
            editor->getEditorScaling().applyScale (scale);
        }

        EditorFixtureSettings settings;
        const ScopedTheme restoreTheme;
        CadrelleProcessor processor;
        std::unique_ptr<CadrelleEditor> editor;
        std::unique_ptr<CadrelleEditorProbe> probe;
    };
}

TEST_F (CadrelleEditorLayout, HeaderAndNormalModeSitAtTheirPlaces)
{
    openWithBpm ("96 BPM");
    // The title's width depends on the font, so it is measured. At its most it is 210 + 2 = 212,
    // which ends at 222, 16 before the mood button at 238.
    const auto titleWidth = juce::jmin (varnik::BrandTitle::naturalWidth ("Cadrelle", 30.0f), 210) + 2;

    // The numbers hang together, so moving one usually moves its neighbours. The four export
    // buttons, for example, take 4 * 24 + 3 * 8 = 120 of the 202 between 378 and 580 and sit in
    // the middle: 378 + 41 = 419. The three voice tabs of 24 are together as high as a knob, 72.
    expectLayout ({
        { "brand", { 10, 12, titleWidth, 30 } }, { "mood", { 238, 12, 142, 30 } }, { "projects", { 388, 12, 98, 30 } },
        { "json", { 494, 12, 44, 30 } }, { "help", { 546, 12, 44, 30 } },
        { "keyCaption", { 10, 64, 30, 24 } }, { "key", { 40, 64, 72, 24 } }, { "scaleCaption", { 120, 64, 42, 24 } }, { "scale", { 162, 64, 132, 24 } },
        { "bpmCaption", { 306, 64, 34, 24 } }, { "bpm", { 340, 64, 56, 24 } }, { "syncCaption", { 402, 64, 38, 24 } },
        { "sectionsCaption", { 20, 111, 72, 16 } }, { "sectionName", { 92, 111, 258, 16 } }, { "sectionRow", { 20, 131, 330, 24 } },
        { "summary", { 20, 161, 206, 24 } }, { "autoAdvance", { 226, 161, 124, 24 } },
        { "outputs", { 378, 111, 70, 16 } }, { "outputHint", { 448, 111, 132, 16 } },
        { "exportAll", { 419, 161, 24, 24 } }, { "exportBass", { 451, 161, 24, 24 } }, { "exportBody", { 483, 161, 24, 24 } }, { "exportShimmer", { 515, 161, 24, 24 } },
        { "tabShimmer", { 18, 206, 74, 24 } }, { "tabBody", { 18, 230, 74, 24 } }, { "tabBass", { 18, 254, 74, 24 } }, { "tabAll", {} },
        { "bodyOctaveKnob", { 100, 206, 116, 72 } }, { "bodyOctaveLabel", { 100, 206, 50, 20 } },
        { "bodyVoicingKnob", { 224, 206, 116, 72 } }, { "bodyVoicingLabel", { 224, 206, 50, 20 } },
        { "root", { 348, 215, 74, 24 } }, { "fifth", { 428, 215, 74, 24 } }, { "withShimmer", { 508, 215, 74, 24 } },
        { "legato", { 512, 246, 70, 22 } }, { "channelOne", {} }, { "strip", {} },
    }, "normal, Body");

    expectHidden ({ "music", "bassOctaveKnob", "shimmerOctaveKnob", "shimmerVoicingKnob", "addOctave", "laneOff",
                    "bodyVoicingCombo", "shimmerVoicingCombo", "outputKnob", "popover" }, "normal, Body");

    // The segments start 6 after the sync caption, which ends at 402 + 38 = 440.
    expectSyncSegmentsSpan (446, 590, "normal, Body");
    expectOutputPillsSpan (378, 580, "normal, Body");

    EXPECT_EQ (probe->area ("divider"), Rect (10, 55, 580, 1));
    EXPECT_EQ (probe->area ("sectionsPanel"), Rect (10, 104, 350, 88));
    EXPECT_EQ (probe->area ("outputsPanel"), Rect (368, 104, 222, 88));
    // This panel ends at 198 + 88 = 286; 8 below it, at 294, the viewport begins in the normal
    // arrangement.
    EXPECT_EQ (probe->area ("arrangementPanel"), Rect (10, 198, 580, 88));
    EXPECT_TRUE (probe->area ("editFocus").isEmpty());
    EXPECT_EQ (dynamic_cast<juce::Label&> (*probe->child ("bodyOctaveLabel")).getText(), "Octave");
}

TEST_F (CadrelleEditorLayout, WithoutBpmTextTheSyncSegmentsWidenToTheLeft)
{
    // Text of spaces alone has to count as no tempo, just like empty text. The sync caption then
    // takes the place of the BPM caption at 306, and the segments share 590 - 350 = 240, 80 each.
    for (const auto* blank : { "", "   " })
    {
        openWithBpm (blank);
        expectLayout ({ { "bpmCaption", {} }, { "bpm", {} }, { "syncCaption", { 306, 64, 38, 24 } },
                        { "syncOff", { 350, 64, 80, 24 } }, { "syncLeader", { 430, 64, 80, 24 } }, { "syncFollower", { 510, 64, 80, 24 } } },
                      juce::String ("bpm '") + blank + "'");
    }
}

TEST_F (CadrelleEditorLayout, EachVoiceTabShowsItsOwnControls)
{
    // Body, the voice left out here, is what the first test sees without choosing a tab. The tab
    // is part of the persistent state, so it is set before the editor opens.
    for (const auto voice : { 0, 2 })
    {
        auto state = processor.copyPersistentState();
        state.selectedArrangementVoiceTab = voice;
        processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
        editor = openEditorOf (processor);
        probe = std::make_unique<CadrelleEditorProbe> (*editor);

        if (voice == 0)
        {
            expectLayout ({ { "bassOctaveKnob", { 100, 206, 116, 72 } }, { "addOctave", { 224, 215, 176, 24 } }, { "addFifth", { 406, 215, 176, 24 } } }, "Bass");
            expectHidden ({ "bodyVoicingKnob", "shimmerVoicingKnob", "root", "laneHalo", "bodyOctaveKnob" }, "Bass");
        }
        else
        {
            // The four lane buttons share the 234 from 348 to 582: 58 each, and 60 for the last,
            // which takes the remainder.
            expectLayout ({ { "shimmerOctaveKnob", { 100, 206, 116, 72 } }, { "shimmerVoicingKnob", { 224, 206, 116, 72 } },
                            { "laneOff", { 348, 215, 58, 24 } }, { "laneTop", { 406, 215, 58, 24 } },
                            { "laneColor", { 464, 215, 58, 24 } }, { "laneHalo", { 522, 215, 60, 24 } } }, "Shimmer");
            expectHidden ({ "bodyVoicingKnob", "root", "addOctave", "bassOctaveKnob" }, "Shimmer");
        }
    }
}

TEST_F (CadrelleEditorLayout, TheContentBottomKeepsTheResizeCornerFreeAtEveryScale)
{
    openWithBpm ("96 BPM");

    // The resize corner is 18 physical pixels at each scale, so on the canvas it covers 18 /
    // scale: 36 at 0.5, which leaves 860 - 36 = 824, and 12 at 1.5, which leaves 848. At 2.0 it
    // covers only 9, but the expected bottom still leaves 10.
    const struct { double scale; int bottom; } cases[] { { 0.5, 824 }, { 0.75, 836 }, { 1.0, 842 }, { 1.5, 848 }, { 2.0, 850 } };

    for (const auto& c : cases)
    {
        setScale (c.scale);
        const auto where = "scale " + juce::String (c.scale);
        // The expectations below hold only if the scale took effect, so a wrong width ends the
        // test.
        ASSERT_EQ (editor->getWidth(), juce::roundToInt (600 * c.scale)) << where;
        const auto b = c.bottom;

        EXPECT_EQ (probe->area ("statusPanel"), Rect (10, b - 28, 580, 28)) << where;
        EXPECT_EQ (probe->area ("statusRow"), Rect (22, b - 26, 556, 24)) << where;
        // The viewport ends 6 above the status panel; at 1x its height is 842 - 34 - 294 = 514.
        expectLayout ({ { "viewport", { 10, 294, 580, b - 34 - 294 } } }, where);
        EXPECT_TRUE (probe->child ("statusDetail")->getBounds().isEmpty()) << where;

        // Without a hint the status line has all the display controls leave of the row.
        const auto left = editor->getThemeButton().getX() - 8 - 22;
        expectLayout ({ { "status", { 22, b - 27, left, 26 } } }, where);
        // Compared directly, because expectLayout would take the zero width to mean that the label
        // must be hidden.
        EXPECT_EQ (probe->child ("dockTip")->getBounds(), Rect (22 + left, b - 27, 0, 26)) << where;

        // Physical pixels: the logical rectangle times the scale.
        auto& viewport = *probe->child ("viewport");
        // In floats, since 294 * 0.75 = 220.5 does not fit whole pixels.
        const auto physical = editor->getLocalArea (&viewport, viewport.getLocalBounds().toFloat());
        EXPECT_EQ (physical, viewport.getBounds().toFloat() * (float) c.scale) << where;
        EXPECT_EQ (editor->getResizeCorner().getBounds(), Rect (editor->getWidth() - 18, editor->getHeight() - 18, 18, 18)) << where;
    }
}

TEST_F (CadrelleEditorLayout, AMessageGetsTheRoomTheHintDoesNotUse)
{
    openWithBpm ("96 BPM");
    auto& status = probe->statusLabel();
    auto& tip = probe->dockTipLabel();
    const auto line = Rect (22, 842 - 27, editor->getThemeButton().getX() - 8 - 22, 26);
    // The width left for text once the label's left and right borders are taken off.
    const auto innerWidth = [] (juce::Label& label) { return label.getWidth() - label.getBorderSize().getLeftAndRight(); };

    // Messages that were cut while the hint beside them was empty read whole, unsqueezed, at 1x.
    for (const auto* message : { "Status: Could not create a readable Shimmer MIDI file.", "Status: Project belongs to another plugin" })
    {
        // No layoutChildren() follows: setting the text, even without notifying listeners, must by
        // itself give both labels their new bounds.
        status.setText (message, juce::dontSendNotification);
        EXPECT_EQ (status.getBounds(), line) << message;
        EXPECT_LE (varnik::textWidth (status.getFont(), message), (float) innerWidth (status)) << message;
    }

    // A hint takes what it needs, up to half the line.
    const struct { const char* hint; bool capped; } hints[] {
        { "Show Help", false },
        { "Keep this Cadrelle instance independent", true },
        { "Auto-Advance: Follow the DAW playhead through Sections; the last returns to the first", true },
    };

    for (const auto& h : hints)
    {
        tip.setText (h.hint, juce::dontSendNotification);
        const auto tipWidth = h.capped ? line.getWidth() / 2 : tip.wantedWidth();
        EXPECT_EQ (tip.getBounds(), line.withTrimmedLeft (line.getWidth() - tipWidth)) << h.hint;
        EXPECT_EQ (status.getBounds(), line.withWidth (line.getWidth() - tipWidth)) << h.hint;

        // A capped hint may be cut, so only one that got the width it wanted has to read whole.
        if (! h.capped)
        {
            EXPECT_LE (varnik::textWidth (tip.getFont(), h.hint), (float) innerWidth (tip)) << h.hint << " reads whole";
        }
    }

    tip.setText ({}, juce::dontSendNotification);
    EXPECT_EQ (status.getBounds(), line) << "the hint gone, the message has the line again";
    EXPECT_EQ (tip.getWidth(), 0);
}

TEST_F (CadrelleEditorLayout, ThePopoverModeMovesThePianoRollDownAndBackAgain)
{
    openWithBpm ("96 BPM");
    auto& popover = probe->popover();

    popover.setVisible (true);
    editor->layoutChildren();

    // The popover ends at 134 + 335 = 469 and the viewport follows 8 below. The rows with {} must
    // give up their bounds too, while the names in the list after the table need only be hidden.
    expectLayout ({
        { "bodyVoicingLabel", { 10, 104, 40, 24 } }, { "bodyVoicingCombo", { 50, 104, 245, 24 } },
        { "shimmerVoicingLabel", { 305, 104, 62, 24 } }, { "shimmerVoicingCombo", { 367, 104, 223, 24 } },
        { "popover", { 10, 134, 580, 335 } }, { "viewport", { 10, 477, 580, 842 - 34 - 477 } },
        { "sectionsCaption", {} }, { "sectionName", {} }, { "summary", {} }, { "sectionRow", {} }, { "channelOne", {} },
        { "outputs", {} }, { "outputHint", {} }, { "legato", {} }, { "pillAll", {} },
    }, "popover");
    expectHidden ({ "tabBody", "tabBass", "tabShimmer", "bodyOctaveKnob", "bodyVoicingKnob", "root", "pillBass", "exportAll", "autoAdvance" }, "popover");

    EXPECT_EQ (dynamic_cast<juce::Label&> (*probe->child ("bodyVoicingLabel")).getText(), "Body:");
    EXPECT_TRUE (probe->area ("sectionsPanel").isEmpty());
    EXPECT_TRUE (probe->area ("arrangementPanel").isEmpty());
    // The frame runs from the popover's top to the viewport's bottom at 808, then grows by 4 on
    // each side: 6, 130, 588, 682.
    EXPECT_EQ (probe->area ("editFocus"), Rect (10, 134, 580, 842 - 34 - 134).expanded (4));
    EXPECT_TRUE (probe->pianoRoll().showAddChordColumn);
    EXPECT_EQ (dynamic_cast<ProgressionStripComponent&> (*probe->child ("strip")).timelineWidth, 580 - 40);

    popover.setVisible (false);
    editor->layoutChildren();
    expectLayout ({ { "viewport", { 10, 294, 580, 842 - 34 - 294 } }, { "tabBody", { 18, 230, 74, 24 } } }, "closed again");
    expectHidden ({ "popover", "bodyVoicingCombo", "shimmerVoicingCombo" }, "closed again");
    EXPECT_FALSE (probe->pianoRoll().showAddChordColumn);
}

TEST_F (CadrelleEditorLayout, AFollowerNeverGetsTheAddChordColumn)
{
    // Set before openWithBpm, whose reset of the state has to leave the sync mode in force. The
    // popover is then opened because that is what brings the column up for an instance that does
    // not follow.
    ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::follower));
    openWithBpm ("96 BPM");
    probe->popover().setVisible (true);
    editor->layoutChildren();
    EXPECT_FALSE (probe->pianoRoll().showAddChordColumn);
}

// Laying out must depend on the editor's state alone, not on the bounds the last pass left behind,
// in both arrangements.
TEST_F (CadrelleEditorLayout, ASecondLayoutChangesNothing)
{
    openWithBpm ("96 BPM");
    auto& playing = dynamic_cast<juce::TextButton&> (*probe->child ("showPlaying"));
    // Set before the first pass, since the button's width is worked out from its caption.
    playing.setButtonText ("Show Verse");

    for (const auto popoverOpen : { false, true })
    {
        probe->popover().setVisible (popoverOpen);
        editor->layoutChildren();

        std::vector<std::pair<Rect, bool>> first;
        auto& content = editor->getContent();
        for (auto* child : content.getChildren())
            first.push_back ({ child->getBounds(), child->isVisible() });

        editor->layoutChildren();
        for (int i = 0; i < content.getNumChildComponents(); ++i)
        {
            // Compared by index, so a pass that reorders the children is likely to show up here as
            // well.
            EXPECT_EQ (content.getChildComponent (i)->getBounds(), first[(size_t) i].first) << i;
            EXPECT_EQ (content.getChildComponent (i)->isVisible(), first[(size_t) i].second) << i;
        }
    }

    // The playing-section button is as wide as its caption in an 11.5 font, plus 24, at the row's right end.
    const auto width = juce::roundToInt (varnik::textWidth (juce::Font (11.5f), "Show Verse")) + 24;
    // The loop ends with the popover open, hence the viewport's top of 477. The button sits 8
    // below it and ends at 580.
    EXPECT_EQ (playing.getBounds(), Rect (20 + 560 - width, 477 + 8, width, 24));
}

TEST_F (CadrelleEditorLayout, DialogsStackAboveThePanelsTheyInterrupt)
{
    openWithBpm ("96 BPM");
    auto& content = editor->getContent();
    // A child with a higher index is drawn in front of its siblings and gets the clicks first.
    const auto depth = [&content] (juce::Component& c) { return content.getIndexOfChildComponent (&c); };

    probe->moodGenerator().setVisible (true);
    probe->confirmationDialog().setVisible (true);
    editor->layoutChildren();

    EXPECT_TRUE (probe->scrim().isVisible());
    EXPECT_TRUE (probe->scrim().dimmed) << "the mood panel dims the canvas";
    EXPECT_EQ (probe->scrim().getBounds(), Rect (0, 0, 600, 860));
    // Both dialogs are centred on the canvas: (600 - 480) / 2 = 60 and (860 - 672) / 2 = 94 here,
    // and 50 and 345 for the confirmation.
    EXPECT_EQ (probe->moodGenerator().getBounds(), Rect (60, 94, 480, 672));
    EXPECT_EQ (probe->confirmationDialog().getBounds(), Rect (50, 345, 500, 170));
    EXPECT_GT (depth (probe->confirmationDialog()), depth (probe->moodGenerator()));
    EXPECT_GT (depth (probe->moodGenerator()), depth (probe->scrim()));

    // Only the confirmation left: the scrim still catches clicks but no longer dims.
    probe->moodGenerator().setVisible (false);
    editor->layoutChildren();
    EXPECT_TRUE (probe->scrim().isVisible());
    EXPECT_FALSE (probe->scrim().dimmed);

    probe->confirmationDialog().setVisible (false);
    editor->layoutChildren();
    EXPECT_FALSE (probe->scrim().isVisible());
}

TEST_F (CadrelleEditorLayout, ThePianoRollSpansItsViewportAndOnlyItsPitchRowsScroll)
{
    openWithBpm ("96 BPM");
    probe->popover().setVisible (true);
    editor->layoutChildren();

    auto& roll = probe->pianoRoll();
    auto& viewport = dynamic_cast<juce::Viewport&> (*probe->child ("viewport"));
    // 331 is the height the viewport has with the popover open, 842 - 34 - 477.
    EXPECT_EQ (roll.getBounds(), Rect (0, 0, 580, 331)) << "a roll of few rows stretches to the view";
    EXPECT_FALSE (viewport.getVerticalScrollBar().isVisible());

    // Notes five octaves apart need more rows than the view holds.
    roll.chords = { ChordData { "C", 0.0, 512.0, {}, {}, "C", true } };
    roll.previewLayerNotes = { { std::vector<int> { 30 }, std::vector<int> { 100 }, std::vector<int>() } };
    // The fields above are assigned directly, so the roll has to be told to work out its size
    // again.
    roll.recalculateSize();

    // The bar takes 10 of the 580. The height of 678 exceeds the view's 331, so the rows scroll,
    // while the width still matches what is visible.
    EXPECT_EQ (roll.getBounds(), Rect (0, 0, 570, 678)) << "the scroll bar takes its width from the roll";
    EXPECT_TRUE (viewport.getVerticalScrollBar().isVisible());
    EXPECT_FALSE (viewport.getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (viewport.canScrollHorizontally());
}
