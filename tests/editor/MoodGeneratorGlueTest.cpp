/*
 * Drives the mood panel inside a whole editor window and checks what reaches the processor's song,
 * its stored state and the widgets. MoodWindow swaps the panel's engine for a fixed script, so
 * progressions are known in advance. A generate run goes from the panel through the confirmation
 * dialog into the section chain, unless the chain is empty or the instance is a follower. Clicks
 * arrive as messages, so settle() has to run between an action and its checks. The last tests turn
 * to the same window's piano roll viewport and to the project snapshot that the support dialog
 * asks for.
 */
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "panels/ProjectFiles.h"
#include "processor/PlaybackTestSupport.h"
#include "state/SectionChainNames.h"

#include <gtest/gtest.h>

namespace
{
    using PlaybackTestSupport::sectionWith;
    using State = CadrelleProcessor::PersistentState;

    /** A window over two sections, "Verse" and "Chorus", whose mood panel's engine is a script
        giving the next of a few progressions, named after the mood as the engine names them.
    */
    struct MoodWindow : EditorOnSections
    {
        // The script goes in after the base constructor has run, because panel() reaches the mood
        // panel through the probe that the base sets up. A prepare function is passed on to the
        // base and has no part in the scripting.
        explicit MoodWindow (const std::function<void (CadrelleProcessor&)>& prepare = nullptr)
            : EditorOnSections (PlaybackTestSupport::chainOf ({ sectionWith ("Verse", "C:1 G:1"), sectionWith ("Chorus", "Am:1 F:1") }), prepare)
        {
            // The callback keeps a pointer to this window, so a MoodWindow has to stay at the
            // address where it was built. Bars and surprise settings are ignored; only mood and
            // key shape the answer.
            panel().generateSection = [this] (const juce::String& mood, const juce::String& key, int, const HarmonicSurpriseSettings&)
            {
                // The counter wraps after six, one more than the five sections of a run, so five
                // calls in a row never repeat a progression. The first call gives "Dm7:2 G7:2",
                // which the first test looks for in section 0.
                static const char* const progressions[] { "Dm7:2 G7:2", "Cmaj7:4", "Am:2 F:2", "Em:1 A:1 D:2", "Bbmaj7:4", "F:4" };
                auto section = sectionWith (mood.toRawUTF8(), progressions[calls++ % 6]);
                section.rootKey = key;
                return section;
            };
        }

        MoodGeneratorComponent& panel() { return probe->moodGenerator(); }
        juce::StringArray names() const { return namesOf (processor.getSectionChain()); }

        // Stands in for a press of the panel's generate action. Depending on the window's state it
        // ends with an open question, with a new song or with nothing changed, so callers check
        // which.
        void generate()
        {
            panel().generateSections();
            settle();
        }

        // Being a default member initialiser, this is set before the constructor body installs the
        // callback that counts with it.
        size_t calls = 0;
    };

    // The script names its sections after the mood, so finding these letters in the chain proves
    // that the names were given afterwards, by position.
    const juce::StringArray generatedNames { "A", "B", "C", "D", "E" };
}

TEST (MoodGeneratorGlue, GenerateAsksFirstThenReplacesTheSongAsOneUndoStep)
{
    MoodWindow window;
    auto& dialog = window.probe->confirmationDialog();

    // Shown by hand first, as the later check that the panel has closed would otherwise hold
    // without anything happening.
    window.panel().setVisible (true);
    window.generate();

    // Fatal on purpose: with no question open, the click on its button further down would test
    // nothing.
    ASSERT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.title, "Replace All Sections");
    EXPECT_EQ (dialog.message, "Generate 5 replaces every section with new mood ideas. Ctrl+Z undoes it.");
    EXPECT_EQ (dialog.confirmButton.getButtonText(), "Replace");
    EXPECT_FALSE (window.panel().isVisible()) << "the panel closes as it hands its sections over";
    EXPECT_EQ (window.names(), juce::StringArray ("Verse", "Chorus")) << "nothing changes before the answer";

    // triggerClick() only posts a message, so the answer takes effect during the settle() that
    // follows.
    dialog.confirmButton.triggerClick();
    settle();

    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (window.names(), generatedNames);
    EXPECT_EQ (window.processor.getSectionChain()[0].progression, "Dm7:2 G7:2");
    // The selection moves to the first new section both in the stored state and in the row on
    // screen; the two are held separately and could drift apart.
    EXPECT_EQ (window.processor.copyPersistentState().selectedSectionViewIndex, 0);
    EXPECT_EQ (window.probe->sectionRow().selectedIndex, 0);
    EXPECT_EQ (namesOf (window.probe->sectionRow().sections), generatedNames);
    EXPECT_EQ (window.status(), "Status: 5 mood sections generated");
    EXPECT_EQ (window.probe->statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorStatusSuccess());

    // The argument picks the direction: false undoes, and true, used below, redoes. A single press
    // has to bring back both sections, so the replacement may not be recorded section by section.
    window.probe->pressUndoKey (false);
    EXPECT_EQ (window.names(), juce::StringArray ("Verse", "Chorus")) << "one undo brings the song back";
    // Equal names alone would not show that the chords came back too.
    EXPECT_EQ (window.processor.getSectionChain()[1].progression, "Am:1 F:1");

    window.probe->pressUndoKey (true);
    EXPECT_EQ (window.names(), generatedNames);
}

TEST (MoodGeneratorGlue, CancellingTheQuestionKeepsTheSong)
{
    MoodWindow window;
    auto& dialog = window.probe->confirmationDialog();

    window.generate();
    dialog.cancelButton.triggerClick();
    settle();

    EXPECT_EQ (window.names(), juce::StringArray ("Verse", "Chorus"));
    // A cancelled question must not leave even an empty step behind, or the next undo would appear
    // to do nothing.
    EXPECT_TRUE (window.probe->progressionHistory().undoStack.empty());
}

TEST (MoodGeneratorGlue, AFollowerNeitherAsksNorTakesGeneratedSections)
{
    MoodWindow window;
    window.processor.setSyncMode (InstanceSync::Mode::follower);
    settle();

    window.generate();
    EXPECT_FALSE (window.probe->confirmationDialog().isVisible());

    // Handing sections over directly skips the panel and its question, so this shows that the
    // receiving end refuses them for a follower as well.
    window.probe->applyGeneratedMoodSections ({ sectionWith ("x", "C:4") });
    EXPECT_EQ (window.names(), juce::StringArray ("Verse", "Chorus"));

    // Nor does its Mood button open the panel.
    window.probe->moodGeneratorButton().triggerClick();
    settle();
    EXPECT_FALSE (window.panel().isVisible());
    EXPECT_FALSE (window.processor.copyPersistentState().moodVisible);
}

TEST (MoodGeneratorGlue, ASongWithoutSectionsTakesThemAtOnce)
{
    MoodWindow window;
    // Empties the chain and, with index -1, leaves no section selected. The assertion after it
    // makes sure that the test starts without a song.
    window.processor.commitSectionChain ({}, -1, CadrelleProcessor::SelectedSection::markOnly);
    ASSERT_TRUE (window.processor.getSectionChain().isEmpty());

    // With nothing to lose there is no question: the sections are in the chain as soon as the run
    // has settled.
    window.generate();

    EXPECT_FALSE (window.probe->confirmationDialog().isVisible());
    EXPECT_EQ (window.names(), generatedNames);
}

TEST (MoodGeneratorGlue, GeneratedListsAreNamedInOrderCappedAndNeverEmpty)
{
    MoodWindow window;

    // Forty sections go in, all with one name. The chain keeps 32, and the status line reports the
    // 32 kept, not the 40 offered.
    std::vector<SectionMode::SectionData> many (40, sectionWith ("Space", "C:4"));
    window.probe->applyGeneratedMoodSections (many);
    ASSERT_EQ (window.processor.getSectionChain().size(), SectionMode::SectionChain::maxSections);
    EXPECT_EQ (window.processor.getSectionChain()[0].name, "A");
    EXPECT_EQ (window.status(), "Status: 32 mood sections generated");

    const auto before = window.names();
    window.probe->applyGeneratedMoodSections ({});
    EXPECT_EQ (window.names(), before) << "an empty list changes nothing";
}

TEST (MoodGeneratorGlue, StoredSettingsComeBackAndNamelessIdsShowTheFirstItem)
{
    // Supplies the expected bar counts, so the cases follow the engine's own suggestion and do not
    // repeat its numbers here.
    const AmbientGenerator engine { 1u };

    // The ids and bars on the left are what the state holds; mood, key and shownBars are what the
    // panel has to make of them.
    struct Case
    {
        int moodId, keyId, bars;
        const char *mood, *key;
        int shownBars;
    };

    // Key ids count semitones from C, starting at 1, so 3 is D and 12 is B. Ids without an item,
    // such as mood 7 or key 13, show "Space" and "C". Bars of 0 or less show the suggestion for
    // the mood on display, while 20 is shown as stored.
    for (const auto& c : { Case { 15, 3, 64, "Noir", "D", 64 }, Case { 15, 3, 20, "Noir", "D", 20 },
                           Case { 15, 12, 0, "Noir", "B", engine.getSuggestedBars ("Noir") },
                           Case { 0, 0, 0, "Space", "C", engine.getSuggestedBars ("Space") },
                           Case { 7, 13, -5, "Space", "C", engine.getSuggestedBars ("Space") },
                           Case { 13, -1, 0, "Space", "C", engine.getSuggestedBars ("Space") },
                           Case { 19, 99, 0, "Space", "C", engine.getSuggestedBars ("Space") } })
    {
        MoodWindow window ([&c] (CadrelleProcessor& processor)
        {
            processor.editStoredState ([&c] (State& state)
            {
                state.moodId = c.moodId;
                state.moodKeyId = c.keyId;
                state.moodBars = c.bars;
                state.moodTritone = true;
                state.moodSlashChords = false;
            });
        });

        EXPECT_EQ (window.panel().moodCombo.getText(), c.mood) << c.moodId;
        EXPECT_EQ (window.panel().keyCombo.getText(), c.key) << c.keyId;
        // getIntValue() reads the number at the start of the text, so words after it would not
        // upset the comparison.
        EXPECT_EQ (window.panel().barsCombo.getText().getIntValue(), c.shownBars) << c.bars;
        EXPECT_TRUE (window.panel().tritoneSubToggle.getToggleState());
        EXPECT_FALSE (window.panel().slashChordsToggle.getToggleState());

        // Showing is not storing: only a change by the user writes the state.
        window.editor->syncFromProcessor (CadrelleEditor::Refresh::full);
        // Taken after a full refresh: a stored mood 7 with key 13 must still read 7 and 13,
        // although the panel shows "Space" and "C".
        const auto state = window.processor.copyPersistentState();
        EXPECT_EQ (state.moodId, c.moodId);
        EXPECT_EQ (state.moodKeyId, c.keyId);
    }
}

TEST (MoodGeneratorGlue, ChangedSettingsAreStoredWithTheBarsReadFromTheirText)
{
    MoodWindow window;
    auto& panel = window.panel();
    // The controls are set without notification, so nothing is stored until the loop calls
    // onSettingsChanged() itself, once per bar text.
    panel.moodCombo.setSelectedId (15, juce::dontSendNotification);
    panel.keyCombo.setSelectedId (11, juce::dontSendNotification);
    panel.fifthOfFifthToggle.setToggleState (true, juce::dontSendNotification);
    panel.chromaticMediantToggle.setToggleState (true, juce::dontSendNotification);

    struct Case { const char* text; int stored; };
    // Positive numbers are kept up to a ceiling, so 20 stays 20 and 500 becomes 128. Zero, a
    // negative number, an empty text and a word all end as 16.
    for (const auto& c : { Case { "64", 64 }, Case { "20", 20 }, Case { "0", 16 }, Case { "", 16 }, Case { "abc", 16 },
                           Case { "500", 128 }, Case { "-3", 16 } })
    {
        panel.barsCombo.setText (c.text, juce::dontSendNotification);
        panel.onSettingsChanged();

        const auto state = window.processor.copyPersistentState();
        EXPECT_EQ (state.moodBars, c.stored) << "\"" << c.text << "\"";
        EXPECT_EQ (state.moodId, 15);
        EXPECT_EQ (state.moodKeyId, 11);
        EXPECT_TRUE (state.moodFifthOfFifth);
        // Tritone and slash chords were not touched here, so they are stored as the panel had
        // them: one off, the other on.
        EXPECT_FALSE (state.moodTritone);
        EXPECT_TRUE (state.moodChromaticMediant);
        EXPECT_TRUE (state.moodSlashChords);
    }
}

TEST (MoodGeneratorGlue, TheMoodButtonOpensThePanelInTheSongsKey)
{
    struct Case { const char* rootKey; const char* shownKey; int storedKey; };

    // The key id is the semitone above C plus one: F# is 6 + 1 = 7. "Bb" finds its sharp spelling
    // A#, 10 + 1 = 11. "H" and an empty root match no key, so the stored D, id 3, stays.
    for (const auto& c : { Case { "F#", "F#", 7 }, Case { "A", "A", 10 }, Case { "Bb", "A#", 11 }, Case { "H", "D", 3 }, Case { "", "D", 3 } })
    {
        MoodWindow window ([&c] (CadrelleProcessor& processor)
        {
            processor.editStoredState ([&c] (State& state)
            {
                state.moodKeyId = 3;
                state.currentRootKey = c.rootKey;
            });
        });

        window.probe->moodGeneratorButton().triggerClick();
        settle();

        EXPECT_TRUE (window.panel().isVisible()) << c.rootKey;
        EXPECT_TRUE (window.processor.copyPersistentState().moodVisible);
        EXPECT_EQ (window.panel().keyCombo.getText(), c.shownKey) << c.rootKey;
        EXPECT_EQ (window.processor.copyPersistentState().moodKeyId, c.storedKey) << c.rootKey;
    }
}

TEST (MoodGeneratorGlue, ThePianoRollFitsItsViewAndKeepsTheUsersScroll)
{
    MoodWindow window;
    auto& roll = window.probe->pianoRoll();
    auto& view = window.probe->pianoRollViewport();
    auto& strip = window.probe->progressionStrip();
    const auto viewHeight = view.getHeight();
    const auto width = view.getWidth();
    // The cases are built from this height. Half of it plus 10 has to stay below it for the short
    // roll to fit, which a view without a real layout would not give.
    ASSERT_GT (viewHeight, 100);

    struct Case
    {
        const char* name;
        int firstHeight, scrolledTo, grownHeight;
        int expectedY; // -1: the bottom
    };

    // At the bottom, an overflow of 100 grows to 300 and the view follows from 100 to 300.
    // Scrolled up to 40, it stays at 40. After shrinking from an overflow of 300 to one of 100,
    // position 280 no longer exists and the view ends at 100, the new bottom.
    for (const auto& c : { Case { "short roll", viewHeight / 2, 0, viewHeight / 2 + 10, 0 },
                           Case { "grows from fitting its view", viewHeight, 0, viewHeight + 200, 0 },
                           Case { "grows at the bottom", viewHeight + 100, -1, viewHeight + 300, -1 },
                           Case { "grows while scrolled up", viewHeight + 100, 40, viewHeight + 300, 40 },
                           Case { "shrinks below the view position", viewHeight + 300, 280, viewHeight + 100, -1 } })
    {
        roll.setSize (width, c.firstHeight);
        roll.onSizeChanged();
        // Has to follow the first layout, because a viewport limits the position to the size its
        // content has at that moment. A negative scrolledTo stands for the bottom.
        view.setViewPosition (0, c.scrolledTo < 0 ? roll.getHeight() - viewHeight : c.scrolledTo);

        roll.setSize (width, c.grownHeight);
        roll.onSizeChanged();

        // Judged by the height asked for, since the roll itself is stretched to fill the view and
        // its own height cannot tell a short roll from a fitting one.
        const auto overflow = c.grownHeight > viewHeight;
        const auto bottom = juce::jmax (roll.getHeight() - viewHeight, 0);
        EXPECT_EQ (roll.getHeight(), juce::jmax (c.grownHeight, viewHeight)) << c.name;
        EXPECT_EQ (view.getViewPositionY(), c.expectedY < 0 ? bottom : c.expectedY) << c.name;
        EXPECT_EQ (view.isVerticalScrollBarShown(), overflow) << c.name;
        EXPECT_FALSE (view.isHorizontalScrollBarShown()) << c.name;
        // The vertical scroll bar takes its thickness from the width. Strip and roll must give up
        // the same amount, or their time scales would no longer line up.
        EXPECT_EQ (strip.timelineWidth, width - (overflow ? view.getScrollBarThickness() : 0)) << c.name;
        EXPECT_EQ (roll.getWidth(), strip.timelineWidth) << c.name;
    }

    EXPECT_EQ (window.probe->pianoRollTitleLabel().getText(), "Piano Roll | " + PianoRollComponent::formatBarsForDisplay (roll.getTotalBars()));
}

TEST (MoodGeneratorGlue, TheSupportSnapshotIsTheSongInAProjectEnvelope)
{
    MoodWindow window;
    // Calls the dialog's capture callback anew each time, so two results can be compared and later
    // ones see the current file and song.
    const auto snapshot = [&window] { return juce::JSON::parse (window.probe->supportDialog().onCaptureProject()); };

    const auto first = snapshot();
    const auto second = snapshot();
    EXPECT_EQ (first["format"].toString(), "varnik-plugin-project");
    EXPECT_EQ (first["name"].toString(), "Cadrelle Support Snapshot");
    EXPECT_EQ (first["description"].toString(), "");
    EXPECT_TRUE (isValidProjectId (first["projectId"].toString()));
    EXPECT_EQ (first["projectId"].toString(), first["projectId"].toString().toLowerCase());
    EXPECT_NE (first["projectId"].toString(), second["projectId"].toString()) << "a fresh id on every call";
    EXPECT_EQ (first["project"]["sections"].size(), 2);
    // Checked on the raw text, as line breaks would be lost in parsing.
    EXPECT_FALSE (window.probe->supportDialog().onCaptureProject().containsChar ('\n'));

    // After a load the snapshot carries the project file's name and description.
    const auto folder = window.probe->projectDirectory();
    folder.createDirectory();
    const auto file = folder.getChildFile ("Night Drive.json");
    file.replaceWithText (projectEnvelopeText (createProjectEnvelope (makeProjectId(), "Night Drive", "  Slow, wet streets  ",
                                                                      window.processor.exportPortableProject())));
    // Loading through the library's callback makes the file the current project, and the snapshot
    // takes its name and description from there. The blanks around the description are gone when
    // it comes back.
    window.probe->projectLibrary().onLoad (file);
    ASSERT_EQ (window.probe->currentProjectPath(), file.getFullPathName());

    const auto loaded = snapshot();
    EXPECT_EQ (loaded["name"].toString(), "Night Drive");
    EXPECT_EQ (loaded["description"].toString(), "Slow, wet streets");

    // A file deleted since falls back to the plain name.
    file.deleteFile();
    EXPECT_EQ (snapshot()["name"].toString(), "Cadrelle Support Snapshot");

    // A song no project can hold is not attached at all.
    window.processor.commitSectionChain ({}, -1, CadrelleProcessor::SelectedSection::markOnly);
    // The result is an empty text, not an envelope with an empty list of sections.
    EXPECT_EQ (window.probe->supportDialog().onCaptureProject(), "");
}
