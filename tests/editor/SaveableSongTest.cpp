#include "EditorProbe.h"
#include "engine/MusicTheory.h"
#include "processor/PlaybackTestSupport.h"
#include "state/PortableProjectFixtures.h"
#include "sync/SharedPayloadBuilder.h"
#include "sync/SyncTestSupport.h"

#include <gtest/gtest.h>

// Every road that changes the song leaves one that Projects -> Save can write: what the user
// typed past a project's limits is refused with the road's own status and changes nothing; what
// a preset, a palette, the mood generator or a leader brought is fitted to a project.

namespace
{
    using PlaybackTestSupport::sectionWith;

    juce::String repeated (const juce::String& piece, int count, const juce::String& separator = " ")
    {
        juce::StringArray pieces;

        for (int i = 0; i < count; ++i)
            pieces.add (piece);

        return pieces.joinIntoString (separator);
    }

    /** 256 chords of a bar, as many as a section of a project holds. */
    SectionMode::SectionChain fullSong()
    {
        const auto full = repeated ("C:1", 256);
        return PlaybackTestSupport::chainOf ({ sectionWith ("Full", full.toRawUTF8()), sectionWith ("Short", "Am F C G") });
    }

    /** One chord short of the limit. */
    SectionMode::SectionChain nearlyFullSong()
    {
        const auto nearly = repeated ("C:1", 255);
        return PlaybackTestSupport::chainOf ({ sectionWith ("Nearly", nearly.toRawUTF8()) });
    }

    struct SaveableSongWindow : EditorOnSections
    {
        explicit SaveableSongWindow (const SectionMode::SectionChain& chain) : EditorOnSections (chain) {}

        juce::String applyChordJson (const juce::String& text)
        {
            probe->openChordJsonOverlay();
            auto& overlay = probe->chordJsonOverlay();
            overlay.jsonEditor.setText (text, false);
            overlay.applyButton.triggerClick();
            settle();
            return status();
        }

        juce::String appendChordAndApply()
        {
            probe->openChordEditorAtEnd();
            probe->popover().buttonClicked (&probe->popover().applyButton);
            return status();
        }

        juce::String type (const juce::String& progression)
        {
            probe->openProgressionTextPanel();
            probe->progressionEditor().setText (progression, false);
            editor->textEditorReturnKeyPressed (probe->progressionEditor());
            return status();
        }

        /** Generate 5 with the longest sections the panel asks for and every surprise on. */
        juce::String generateLongestMoods()
        {
            auto& panel = probe->moodGenerator();
            juce::StringArray statuses;

            for (int item = 0; item < panel.moodCombo.getNumItems(); ++item)
            {
                panel.moodCombo.setSelectedItemIndex (item, juce::sendNotificationSync);
                panel.keyCombo.setSelectedItemIndex (item % 12, juce::sendNotificationSync);
                panel.setSelectedBars (128);

                for (auto* surprise : { &panel.fifthOfFifthToggle, &panel.tritoneSubToggle, &panel.chromaticMediantToggle, &panel.slashChordsToggle })
                    surprise->setToggleState (true, juce::dontSendNotification);

                panel.generateSections();
                probe->confirmationDialog().confirmButton.triggerClick();
                settle();

                if (const auto fault = saveFault(); fault.isNotEmpty())
                    statuses.add (panel.moodCombo.getText() + ": " + fault);
            }

            return statuses.isEmpty() ? status() : statuses.joinIntoString ("; ");
        }

        /** A leader's song as its payload carries it, spoilt section by section. */
        juce::String follow (const std::function<void (juce::Array<juce::var>&)>& spoil)
        {
            return followPayload ([&spoil] (juce::var& payload) { spoil (*payload["sections"].getArray()); });
        }

        /** A leader's song as its payload carries it, spoilt as a whole. */
        juce::String followPayload (const std::function<void (juce::var&)>& spoil)
        {
            CadrelleProcessor::PersistentState leader;
            leader.sections = PlaybackTestSupport::chainOf ({ sectionWith ("A", "C G"), sectionWith ("B", "Am F"), sectionWith ("C", "Dm G"),
                                                             sectionWith ("D", "F C"), sectionWith ("E", "G Em") });
            InstanceSync::SharedPayloadBuilder builder;
            auto payload = builder.build (leader, nullptr, false);
            spoil (payload);

            processor.setSyncMode (InstanceSync::Mode::follower);
            SyncTestSupport::syncOf (processor).applyFollowerSnapshot ({ 0, payload, {} });
            settle();
            return juce::String (processor.getSectionChain().size()) + " sections followed";
        }

        juce::String saveFault() { return processor.validatePortableProject (processor.exportPortableProject()); }
    };

    juce::String presetWith (const juce::String& keys)
    {
        return R"({"progression": "Dm7 G7 Cmaj7 C", )" + keys + "}";
    }

    const juce::String applied { "Status: JSON preset applied" };

    std::function<juce::String (SaveableSongWindow&)> applying (const juce::String& json)
    {
        return [json] (SaveableSongWindow& w) { return w.applyChordJson (json); };
    }

    const auto cjkName = repeated (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 100, {}); // 300 bytes

    void setIn (juce::Array<juce::var>& sections, int index, const char* key, const juce::var& value)
    {
        sections.getReference (index).getDynamicObject()->setProperty (key, value);
    }
}

TEST (SaveableSong, EveryRoadLeavesASongThatSavesOrRefusesAndChangesNothing)
{
    const struct
    {
        const char* road;
        SectionMode::SectionChain (*song)();
        std::function<juce::String (SaveableSongWindow&)> take;
        juce::String said;
        bool refused; // else the road takes the change and the song saves
    } cases[] {
        { "typing a 257th chord", fullSong, [] (SaveableSongWindow& w) { return w.type (repeated ("C:1", 256) + " G"); }, "Status: Progression too long", true },
        { "popover Apply & Close with a 257th chord", fullSong, [] (SaveableSongWindow& w) { return w.appendChordAndApply(); }, "Status: Progression too long", true },
        { "popover Apply & Close with the 256th chord", nearlyFullSong, [] (SaveableSongWindow& w) { return w.appendChordAndApply(); }, "Status: Chord updated", false },
        { "preset with an untrimmed name", fullSong, applying (presetWith (R"("name": "  Verse \t")")), applied, false },
        { "preset with a lower-case voicing", fullSong, applying (presetWith (R"("voicing": "jazz", "bass_voicing": "BASSIST")")), applied, false },
        { "preset with bpm 1000", fullSong, applying (presetWith (R"("bpm": 1000)")), applied, false },
        { "preset with bpm 0", fullSong, applying (presetWith (R"("bpm": 0)")), applied, false },
        { "preset with a name past 256 bytes", fullSong, applying (presetWith (R"("name": ")" + cjkName + "\"")), applied, false },
        { "preset with a blank name", fullSong, applying (presetWith (R"("name": "   ")")), applied, false },
        { "preset with a scale name alone", fullSong, applying (presetWith (R"("scale": "Dorian")")), applied, false },
        { "preset with a lower-case scale", fullSong, applying (presetWith (R"("scale": "d harm. minor")")), applied, false },
        { "preset with an unknown scale", fullSong, applying (presetWith (R"("scale": "C Jazzy")")), applied, false },
        { "palette with every preset fault", fullSong,
          applying ("[" + presetWith (R"("name": " Intro ", "bpm": 1000)") + ", " + presetWith (R"("name": ")" + cjkName + "\"") + ", "
                    + presetWith (R"("body_voicing": "pianist", "scale": "Lydian")") + ", " + presetWith (R"("bpm": 0, "scale": "a minor")") + "]"),
          "Status: Section Palette imported", false },
        { "Generate 5 at 128 bars with every surprise, every mood", fullSong, [] (SaveableSongWindow& w) { return w.generateLongestMoods(); },
          "Status: 5 mood sections generated", false },
        { "sync payload with every preset fault", fullSong, [] (SaveableSongWindow& w)
          {
              return w.follow ([] (juce::Array<juce::var>& sections)
              {
                  setIn (sections, 0, "name", "  Verse ");
                  setIn (sections, 0, "body_voicing", "jazz");
                  setIn (sections, 1, "name", cjkName);
                  setIn (sections, 1, "suggestedBpm", "1000 BPM");
                  setIn (sections, 2, "suggestedBpm", "0 BPM");
                  setIn (sections, 2, "name", "");
                  setIn (sections, 3, "rootKey", "");
                  setIn (sections, 3, "scale", "dorian");
                  setIn (sections, 4, "progression", repeated ("C:0.25", 300));
              });
          }, "5 sections followed", false },
        { "MCP edit with an untrimmed name", fullSong, [] (SaveableSongWindow& w)
          {
              auto project = PortableProjectFixtures::validProject();
              PortableProjectFixtures::sectionAt (project, 0).getDynamicObject()->setProperty ("name", " Verse");
              return w.processor.applyPortableProject (project);
          }, "Section 1 has an invalid name.", true },
        { "MCP edit whose chords spell past a project's bytes", fullSong, [] (SaveableSongWindow& w)
          {
              auto project = PortableProjectFixtures::validProject();
              PortableProjectFixtures::sectionAt (project, 1).getDynamicObject()->setProperty ("progression", repeated ("C+:" + repeated ("0", 58, {}) + "1", 256));
              return w.processor.applyPortableProject (project);
          }, "Section Chorus has an invalid progression.", true },
    };

    for (const auto& c : cases)
    {
        SaveableSongWindow window (c.song());
        const auto before = window.processor.copyPersistentState();
        EXPECT_EQ (c.take (window), c.said) << c.road;
        EXPECT_EQ (window.saveFault(), "") << c.road;

        if (c.refused)
        {
            const auto after = window.processor.copyPersistentState();
            EXPECT_TRUE (after.sections == before.sections) << c.road;
            EXPECT_EQ (after.progression, before.progression) << c.road;
        }
    }
}

TEST (SaveableSong, ARefusedApplyKeepsTheDraftOpenForTheUserToShorten)
{
    SaveableSongWindow window (fullSong());
    auto& popover = window.probe->popover();
    const auto stored = window.processor.copyPersistentState().progression;

    window.appendChordAndApply();
    EXPECT_TRUE (popover.isVisible());
    EXPECT_TRUE (window.probe->draftActive());
    EXPECT_EQ (window.probe->statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorWarningText());
    EXPECT_EQ (parseProgressionTokens (serializeProgressionTokens (window.probe->progressionStrip().tokens)).size(), 257u)
        << "the timeline still shows the draft with its new chord";

    popover.onRemove (0);
    popover.buttonClicked (&popover.applyButton);
    EXPECT_FALSE (popover.isVisible());
    EXPECT_EQ (window.status(), "Status: Chord updated");

    const auto progression = window.processor.copyPersistentState().progression;
    EXPECT_NE (progression, stored);
    EXPECT_EQ (CadrelleState::countProgressionChords (progression), 256);
    EXPECT_EQ (window.saveFault(), "");
}

TEST (SaveableSong, EveryRoadSpellsTheKeyAsTheKeyBoxListsIt)
{
    const struct
    {
        const char* road;
        std::function<void (SaveableSongWindow&)> take;
        const char* keyBox;
        const char* songScale;             // the project's "scale", "-" when it writes none
        juce::StringArray sectionScales;   // each section's "scale", "-" when it follows the song's
    } cases[] {
        { "preset", [] (SaveableSongWindow& w) { w.applyChordJson (presetWith (R"("scale": "a minor")")); }, "A", "-", { "A Minor" } },
        { "palette whose second preset follows the first's scale", [] (SaveableSongWindow& w)
          { w.applyChordJson ("[" + presetWith (R"("scale": "bb dorian")") + ", " + presetWith (R"("name": "B")") + "]"); },
          "A#", "-", { "A# Dorian", "A# Dorian" } },
        { "sync payload", [] (SaveableSongWindow& w)
          {
              w.followPayload ([] (juce::var& payload)
              {
                  payload.getDynamicObject()->setProperty ("songRootKey", "f#");
                  payload.getDynamicObject()->setProperty ("songScale", "Major");

                  for (auto& section : *payload["sections"].getArray())
                  {
                      section.getDynamicObject()->setProperty ("rootKey", "f#");
                      section.getDynamicObject()->setProperty ("scale", "major");
                  }

                  setIn (*payload["sections"].getArray(), 4, "rootKey", "Gb");
                  setIn (*payload["sections"].getArray(), 4, "ownScale", true);
              });
          },
          "F#", "F# Major", { "-", "-", "-", "-", "F# Major" } },
        { "MCP edit or project load", [] (SaveableSongWindow& w)
          {
              auto project = PortableProjectFixtures::validProject();
              project.getDynamicObject()->setProperty ("scale", "d Dorian");
              PortableProjectFixtures::sectionAt (project, 0).getDynamicObject()->setProperty ("scale", "bb Minor");
              w.processor.applyPortableProject (project);
          },
          "D", "D Dorian", { "A# Minor", "-" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.road);
        SaveableSongWindow window (nearlyFullSong());
        c.take (window);

        EXPECT_TRUE (settleUntil ([&] { return window.probe->keyCombo().getText() == c.keyBox; })) << window.probe->keyCombo().getText();
        EXPECT_EQ (window.probe->keyCombo().getSelectedId(), MusicTheory::pitchClassForNote (c.keyBox) + 1) << "one of the box's own items";

        const auto saved = window.processor.exportPortableProject();
        EXPECT_EQ (saved.hasProperty ("scale") ? saved["scale"].toString() : "-", c.songScale);
        juce::StringArray sectionScales;

        for (const auto& section : *saved["sections"].getArray())
            sectionScales.add (section.hasProperty ("scale") ? section["scale"].toString() : "-");

        EXPECT_EQ (sectionScales, c.sectionScales);
        EXPECT_EQ (window.saveFault(), "");
    }
}
