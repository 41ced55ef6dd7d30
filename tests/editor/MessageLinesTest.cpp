#include "EditorProbe.h"
#include "kit/services/FileClipboard.h"
#include "kit/services/FileDragController.h"
#include "kit/services/MidiFileSaveController.h"
#include "kit/services/SupportRequestClient.h"
#include "mood/AmbientGenerator.h"
#include "panels/MoodPanelTables.h"
#include "processor/PlaybackTestSupport.h"

#include <gtest/gtest.h>

// Every message line of the window shows the longest text it is given whole, at 1x and 2x: the
// status line beside the widest hint, the project library's message line and question, the
// chord JSON footer, the contact form's status, the confirmation question and the mood panel's
// description. Texts come from the code that writes them wherever a test can make it write
// them; names and paths are of a usual length (beyond any length a text keeps its start and
// its end, which the layout's own tests hold).

using PlaybackTestSupport::chainOf;
using PlaybackTestSupport::sectionWith;

namespace
{
    const juce::String projectName { "Night Drive (live set, final mix)" };
    const juce::String savedPath { "/home/someone/Music/Cadrelle-A - Intro - Shimmer.mid" };

    /** A palette of 32 presets whose last carries the given fault. */
    juce::String paletteEndingWith (const juce::String& lastPreset)
    {
        juce::StringArray presets;

        for (int i = 0; i < 31; ++i)
            presets.add (R"({"progression": "Am7 Fmaj7 C G"})");

        presets.add (lastPreset);
        return "[" + presets.joinIntoString (", ") + "]";
    }

    struct Line
    {
        const char* where;
        std::function<void()> show;
        std::function<juce::String()> shown;
        std::function<bool()> whole;
    };
}

TEST (MessageLines, TheLongestTextOfEveryMessageLineShowsWholeAt1xAnd2x)
{
    EditorOnSections open (chainOf ({ sectionWith ("A - Intro", "Am G"), sectionWith ("B - Verse", "Am G") }));
    auto& probe = *open.probe;
    auto& library = probe.projectLibrary();
    auto& json = probe.chordJsonOverlay();
    auto& support = probe.supportDialog();
    auto& question = probe.confirmationDialog();
    auto& mood = probe.moodGenerator();

    probe.openProjectLibrary();
    probe.openChordJsonOverlay();
    support.setBounds (0, 0, 600, 860);
    question.setBounds (50, 345, 500, 170);
    mood.setBounds (60, 94, 480, 672);

    std::vector<Line> lines;

    // The status line beside the widest hint a pointer rests on; held messages win its room.
    const auto hint = juce::String ("Drag Shimmer MIDI clip | Right-click: copy or save");
    const auto status = [&] (const juce::String& text)
    {
        return Line { "status line", [&probe, hint, text]
                      {
                          probe.dockTipLabel().setText (hint, juce::dontSendNotification);
                          probe.showHeldStatus (text);
                      },
                      [&probe] { return probe.statusLabel().getText(); }, [&probe] { return probe.statusLabel().showsWholeText(); } };
    };

    using Drag = varnik::FileDragController;
    using Saving = varnik::MidiFileSaveController::Result;

    for (const auto& text : juce::StringArray { "Status: " + Drag::message (Drag::unreadableFile, "Shimmer"), "Status: " + Drag::message (Drag::nativeStartFailed, "Shimmer"),
                              "Status: " + varnik::FileClipboard::Result { false, "x11", "The system pasteboard refused the MIDI file URL." }.message ("Shimmer"),
                              "Status: " + Saving { Saving::Status::saved, juce::File (savedPath), {} }.message ("Shimmer"),
                              juce::String ("Status: Another Cadrelle leader is already active somewhere"), "Status: Project overwritten - " + projectName,
                              juce::String ("Editing Section: B - Verse; playback follows the DAW") })
        lines.push_back (status (text));

    // The project library: a refused save says why, naming the section, and a question names the project.
    const auto libraryMessage = [&library] { return library.messageLabel.getText(); };
    const auto libraryMessageWhole = [&library] { return library.messageLabel.showsWholeText(); };
    const auto libraryQuestion = [&library] { return library.confirmLabel.getText(); };
    const auto libraryQuestionWhole = [&library] { return library.confirmLabel.showsWholeText(); };

    // Each starts from no question, with the song it needs.
    const auto saveSong = [&] (const juce::String& progression, const juce::String& name)
    {
        library.cancelConfirmation();
        open.processor.commitSectionChain (chainOf ({ sectionWith ("A - Intro", progression.toRawUTF8()) }), 0, CadrelleProcessor::SelectedSection::apply);
        library.onSave (name, {});
    };

    for (const auto* progression : { "C:0.5", "C:0.05 D:0.95", "Cmaj7 Xq7 Yzsus Hm7b5" })
    {
        lines.push_back ({ "library message", [saveSong, progression] { saveSong (progression, "Refused"); }, libraryMessage,
                           libraryMessageWhole });
    }

    lines.push_back ({ "library message: a file that appeared", [&]
                       {
                           library.cancelConfirmation();
                           const auto target = probe.projectDirectory().getChildFile ("Appeared.json");
                           target.getParentDirectory().createDirectory();
                           target.replaceWithText ("{}");
                           probe.writeProjectFile (target, "Appeared", CadrelleEditorProbe::ExistingFile::refuse);
                       },
                       libraryMessage, libraryMessageWhole });
    lines.push_back ({ "library question: overwrite", [&]
                       {
                           saveSong ("Am G", projectName);
                           library.cancelConfirmation();
                           library.onSave (projectName, {});
                       },
                       libraryQuestion, libraryQuestionWhole });
    lines.push_back ({ "library question: delete", [&]
                       {
                           library.cancelConfirmation();
                           library.setProjectsKeepingSelection ({ { juce::File ("/nowhere/x.json"), projectName, {} } }, "/nowhere/x.json");
                           library.handleDelete();
                       },
                       libraryQuestion, libraryQuestionWhole });

    // The chord JSON footer names the preset, the field, the value and what it may be.
    for (const auto* fault : { R"({"progression": "C", "shimmer_voicing": "Wide Open Spread"})",
                               R"({"progression": "C", "arrangement": {"shimmer_mode": "Sparkle Cascade"}})" })
    {
        const auto error = ChordJsonOverlay::readText (paletteEndingWith (fault)).error;
        lines.push_back ({ "chord JSON footer", [&json, error] { json.showError (error); }, [&json] { return json.errorLabel.getText(); },
                           [&json] { return json.errorLabel.showsWholeText(); } });
    }

    // The contact form's status, from the replies the client reads.
    for (const auto& reply : { varnik::ServiceReply {}, varnik::ServiceReply { true, 429, {}, false }, varnik::ServiceReply { true, 503, {}, false },
                               varnik::ServiceReply { true, 200, R"({"ok": true, "requestId": "5f0c2a8e-9b1d-4c37-a2e4-7d9b3f1c6e05"})", false } })
    {
        lines.push_back ({ "contact form status", [&support, reply] { support.finishRequest (varnik::SupportRequestClient::interpretReply (reply)); },
                           [&support] { return support.getStatusText(); }, [&support] { return support.getStatusFit().whole; } });
    }

    // The confirmation questions.
    lines.push_back ({ "confirmation: delete section", [&]
                       {
                           open.processor.commitSectionChain (chainOf ({ sectionWith ("A - Intro", "Am G"), sectionWith ("B - Verse", "Am G") }), 0, CadrelleProcessor::SelectedSection::apply);
                           probe.chooseFromSectionMenu (1, 3);
                       },
                       [&question] { return question.message; }, [&question] { return question.messageFit().whole; } });
    lines.push_back ({ "confirmation: take over", [&question]
                       {
                           question.open ("Take Over Leader", "Another Cadrelle leader is already active. Kick it off and make this instance the leader?",
                                          "Kick Off", {});
                       },
                       [&question] { return question.message; }, [&question] { return question.messageFit().whole; } });

    // The mood panel's description line: every mood's description and every option's explanation.
    const AmbientGenerator engine { 1u };
    juce::StringArray descriptions { MoodPanelTables::fifthOfFifthExplanation, MoodPanelTables::tritoneSubExplanation,
                                     MoodPanelTables::chromaticMediantExplanation };

    for (const auto& [name, profile] : engine.getProfiles())
        descriptions.addArray ({ profile.description, MoodPanelTables::slashChordsExplanation (name) });

    for (const auto& text : descriptions)
    {
        lines.push_back ({ "mood description", [&mood, text] { mood.descriptionLabel.setText (text, juce::dontSendNotification); },
                           [&mood] { return mood.descriptionLabel.getText(); }, [&mood] { return mood.descriptionLabel.showsWholeText(); } });
    }

    for (const auto scale : { 1.0, 2.0 })
    {
        open.editor->getEditorScaling().applyScale (scale);
        ASSERT_EQ (open.editor->getWidth(), juce::roundToInt (600 * scale));

        for (const auto& line : lines)
        {
            line.show();
            const auto where = juce::String (line.where) + " at " + juce::String (scale) + "x";
            ASSERT_TRUE (line.shown().isNotEmpty()) << where << ": a text shows";
            EXPECT_TRUE (line.whole()) << where << ": " << line.shown();
        }
    }
}
