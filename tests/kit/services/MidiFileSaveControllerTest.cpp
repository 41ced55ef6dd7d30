/*
 * Tests the save controller without any real dialog. save() puts its questions to a Backend;
 * ScriptedDialogs keeps the callbacks it is handed, and a test plays the user by calling the
 * newest one, or on purpose an old one, so answers come when the test wants them. What the
 * controller reports lands in results, and real files in a temporary folder show what was written.
 * The usual order is save(), then the chooser's answer, then the replace answer if the chosen file
 * exists.
 */
#include "kit/services/MidiFileSaveController.h"

#include "io/ScopedFileSizeLimit.h"
#include "io/ScopedTemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

using varnik::MidiFileSaveController;
using Status = MidiFileSaveController::Result::Status;

namespace
{
    /** A backend that records what the controller asks and answers when the test says so. */
    struct ScriptedDialogs
    {
        // The callbacks capture this, so the ScriptedDialogs must stay in place and outlive the
        // controller given the backend; tests therefore declare the controller after the fixture.
        MidiFileSaveController::Backend backend (bool withRecovery = false)
        {
            MidiFileSaveController::Backend b;
            b.chooseFile = [this] (juce::Component&, const juce::File& proposed, const juce::String& title, MidiFileSaveController::OnChosen onChosen)
            {
                proposals.add (proposed.getFullPathName());
                titles.add (title);
                choosers.push_back (std::move (onChosen));
            };
            b.confirmReplace = [this] (juce::Component&, const juce::File& existing, std::function<void (bool)> onAnswer)
            {
                replaceQuestions.add (existing.getFullPathName());
                answers.push_back (std::move (onAnswer));
            };
            b.dismiss = [this] { ++dismissals; };
            b.defaultDirectory = [this] { return folder; };

            // Set on request only, since its presence changes where a failure goes: to the
            // backend, with a new chooser callback, instead of to the save's own callback.
            if (withRecovery)
                b.recoverFromFailure = [this] (MidiFileSaveController::Result result, MidiFileSaveController::OnChosen onChosen)
                {
                    recovered.push_back (result);
                    choosers.push_back (std::move (onChosen));
                };

            return b;
        }

        juce::File folder;
        juce::StringArray proposals, titles, replaceQuestions;
        // Never cleared, so back() is the newest question and older ones stay at hand for late
        // answers.
        std::vector<MidiFileSaveController::OnChosen> choosers;
        std::vector<std::function<void (bool)>> answers;
        std::vector<MidiFileSaveController::Result> recovered;
        int dismissals = 0;
    };

    struct SaveFixture
    {
        SaveFixture() { dialogs.folder = temporary.folder(); }

        // The fill byte is the letter M, so the default block reads back as "MMMMMMMM".
        juce::MemoryBlock bytes (size_t size = 8) const
        {
            juce::MemoryBlock block (size);
            block.fillWith (0x4d);
            return block;
        }

        void save (MidiFileSaveController& controller, const juce::String& name = "Cadrelle-A - Bass.mid")
        {
            controller.save (owner, bytes(), name, "Bass", [this] (MidiFileSaveController::Result r) { results.push_back (r); });
        }

        juce::StringArray leftovers() const
        {
            juce::StringArray names;

            // Folders do not count, but hidden files are listed too, which is how a temporary file
            // left behind would show. Sorted below, as a directory has no fixed order.
            for (const auto& entry : juce::RangedDirectoryIterator (temporary.folder(), false, "*", juce::File::findFiles))
                names.add (entry.getFile().getFileName());

            names.sort (false);
            return names;
        }

        const ScopedTemporaryFolder temporary;
        ScriptedDialogs dialogs;
        juce::Component owner;
        std::vector<MidiFileSaveController::Result> results;
    };
}

TEST (MidiFileSaveController, EmptyDataFailsAtOnceWithoutADialog)
{
    SaveFixture f;
    MidiFileSaveController controller (f.dialogs.backend());

    // No chooser is answered here, so the result must come from within save() itself.
    controller.save (f.owner, {}, "x.mid", "Bass", [&f] (MidiFileSaveController::Result r) { f.results.push_back (r); });

    ASSERT_EQ (f.results.size(), 1u);
    EXPECT_EQ (f.results[0].status, Status::failed);
    EXPECT_EQ (f.results[0].message ("Bass"), "Could not save Bass MIDI. The prepared MIDI file is empty.");
    EXPECT_TRUE (f.dialogs.choosers.empty());
}

TEST (MidiFileSaveController, ProposesALegalMidiNameInTheBackendsFolder)
{
    SaveFixture f;

    // The character takes three bytes in UTF-8, so 80 of them are 240 bytes and 70 are 210, or 214
    // with the extension.
    const auto cjk = [] (int count) { return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xe6\x9b\xb2")), count); };

    const struct
    {
        juce::String suggested, proposed;
    } cases[] = {
        { "Cadrelle-A - Bass.mid", "Cadrelle-A - Bass.mid" },
        { "song.txt", "song.mid" },
        { "a/b:c", "abc.mid" },
        { "?*:", "Export.mid" },
        { "..", "Export.mid" },
        // A leading tilde would make the proposal a path below the home folder.
        { "~", "Export.mid" },
        { "~Intro.mid", "Intro.mid" },
        // Cut by bytes, not inside a character, so the hidden temporary file still fits.
        { cjk (80) + ".mid", cjk (70) + ".mid" },
    };

    // One controller runs all eight rows, and no chooser is answered in the loop: each save
    // displaces the one before without a result. The long name has to stay last, for the answer
    // after the loop goes to the newest chooser.
    MidiFileSaveController controller (f.dialogs.backend());

    for (const auto& c : cases)
    {
        f.save (controller, c.suggested);
        EXPECT_EQ (f.dialogs.proposals.strings.getLast(), f.temporary.folder().getChildFile (c.proposed).getFullPathName()) << c.suggested;
    }

    // The longest proposal, taken as it is, saves.
    f.dialogs.choosers.back() (f.temporary.folder().getChildFile (cjk (70) + ".mid"));
    ASSERT_EQ (f.results.size(), 1u);
    EXPECT_EQ (f.results[0].status, Status::saved) << f.results[0].error;
    EXPECT_TRUE (f.temporary.folder().getChildFile (cjk (70) + ".mid").existsAsFile());

    EXPECT_EQ (f.dialogs.titles[0], "Save Bass MIDI");

    // A folder that is not there gives way to the home folder.
    f.dialogs.folder = f.temporary.folder().getChildFile ("missing");
    f.save (controller);
    // Only the proposal is looked at; the chooser stays unanswered, so nothing is written to the
    // home folder.
    EXPECT_EQ (f.dialogs.proposals.strings.getLast(),
               juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Cadrelle-A - Bass.mid").getFullPathName());
}

TEST (MidiFileSaveController, WritesTheChosenFileAndAsksBeforeReplacingOne)
{
    SaveFixture f;
    const auto destination = f.temporary.folder().getChildFile ("song.mid");

    const struct
    {
        const char* name;
        bool exists;
        std::optional<bool> replace; // the answer to the replace question, if asked
        Status status;
        juce::String content;
    } cases[] = {
        { "a new file", false, std::nullopt, Status::saved, "MMMMMMMM" },
        { "replaced", true, true, Status::saved, "MMMMMMMM" },
        { "kept", true, false, Status::cancelled, "old" },
    };

    for (const auto& c : cases)
    {
        destination.deleteFile();

        if (c.exists)
        {
            ASSERT_TRUE (destination.replaceWithText ("old"));
        }

        MidiFileSaveController controller (f.dialogs.backend());
        f.results.clear();
        f.save (controller);
        // song.txt is chosen but song.mid is what counts: the extension is changed before the
        // check for an existing file, so the question names the file that would be overwritten.
        f.dialogs.choosers.back() (f.temporary.folder().getChildFile ("song.txt"));

        if (c.replace.has_value())
        {
            ASSERT_EQ (f.dialogs.replaceQuestions.strings.getLast(), destination.getFullPathName()) << c.name;
            f.dialogs.answers.back() (*c.replace);
        }

        // Also catches a needless question: if the new file's row were asked one, nobody would
        // answer and results would be empty.
        ASSERT_EQ (f.results.size(), 1u) << c.name;
        EXPECT_EQ (f.results[0].status, c.status) << c.name;
        EXPECT_EQ (destination.loadFileAsString(), c.content) << c.name;
        EXPECT_EQ (f.results[0].message ("Bass"), c.status == Status::saved ? "Bass MIDI saved to " + destination.getFullPathName() : "") << c.name;
        EXPECT_EQ (f.leftovers(), juce::StringArray { "song.mid" }) << c.name << ": a temporary file stayed";
    }
}

TEST (MidiFileSaveController, CancelsAndFailuresFinishOrGoBackToTheBackend)
{
    SaveFixture f;
    const auto folderNamedMid = f.temporary.folder().getChildFile ("take.mid");
    ASSERT_TRUE (folderNamedMid.createDirectory());

    {
        MidiFileSaveController controller (f.dialogs.backend());
        f.save (controller);
        // An empty File is how a chooser says it was cancelled; the message is then empty too.
        f.dialogs.choosers.back() (juce::File());
        ASSERT_EQ (f.results.size(), 1u);
        EXPECT_EQ (f.results[0].status, Status::cancelled);
        EXPECT_EQ (f.results[0].message ("Bass"), "");

        f.save (controller);
        // Becomes take.mid first and so meets the folder. The failure comes without a replace
        // question having been answered.
        f.dialogs.choosers.back() (f.temporary.folder().getChildFile ("take.txt"));
        ASSERT_EQ (f.results.size(), 2u);
        EXPECT_EQ (f.results[1].message ("Bass"), "Could not save Bass MIDI to " + folderNamedMid.getFullPathName() + ". The destination is a directory.");
    }

    // With recoverFromFailure the user chooses again.
    f.results.clear();
    MidiFileSaveController controller (f.dialogs.backend (true));
    f.save (controller);
    f.dialogs.choosers.back() (folderNamedMid);
    ASSERT_EQ (f.dialogs.recovered.size(), 1u);
    EXPECT_EQ (f.dialogs.recovered[0].error, "The destination is a directory.");
    EXPECT_TRUE (f.results.empty());

    // back() is now the callback that recoverFromFailure was handed. No second save() is called:
    // the first one goes on with its data and reports to its own callback.
    f.dialogs.choosers.back() (f.temporary.folder().getChildFile ("second.mid"));
    ASSERT_EQ (f.results.size(), 1u);
    EXPECT_EQ (f.results[0].status, Status::saved);
}

TEST (MidiFileSaveController, StaleAnswersAndAGoneOwnerAreIgnored)
{
    SaveFixture f;
    MidiFileSaveController controller (f.dialogs.backend());

    // A second save drops the first: its callback never comes, its late answer is ignored.
    f.save (controller);
    // Copied now, because the next save makes its own chooser the newest.
    auto firstChooser = f.dialogs.choosers.back();
    const auto dismissalsBefore = f.dialogs.dismissals;
    f.save (controller);
    EXPECT_GT (f.dialogs.dismissals, dismissalsBefore);

    firstChooser (f.temporary.folder().getChildFile ("first.mid"));
    firstChooser (juce::File());
    EXPECT_TRUE (f.results.empty());
    EXPECT_FALSE (f.temporary.folder().getChildFile ("first.mid").exists());

    // A chooser answering twice: the second answer is too late.
    f.dialogs.choosers.back() (f.temporary.folder().getChildFile ("second.mid"));
    f.dialogs.choosers.back() (f.temporary.folder().getChildFile ("third.mid"));
    EXPECT_EQ (f.results.size(), 1u);
    EXPECT_FALSE (f.temporary.folder().getChildFile ("third.mid").exists());

    // A replace answer after the owner went: nothing is written, nothing reported.
    const auto existing = f.temporary.folder().getChildFile ("second.mid");
    auto owner = std::make_unique<juce::Component>();
    // Three bytes against the eight already in second.mid, so the size at the end tells whether it
    // was overwritten.
    controller.save (*owner, f.bytes (3), "x", "Bass", [&f] (MidiFileSaveController::Result r) { f.results.push_back (r); });
    f.dialogs.choosers.back() (existing);
    owner.reset();
    f.dialogs.answers.back() (true);
    EXPECT_EQ (f.results.size(), 1u);
    EXPECT_EQ (existing.getSize(), 8);
}

TEST (MidiFileSaveController, AFailedWriteNeverTouchesTheDestination)
{
    SaveFixture f;
    const auto destination = f.temporary.folder().getChildFile ("song.mid");
    ASSERT_TRUE (destination.replaceWithText ("old"));

    MidiFileSaveController controller (f.dialogs.backend());
    // 65536 bytes, sixteen times the limit set below, so the write is sure to break off.
    controller.save (f.owner, f.bytes (1 << 16), "song", "Bass", [&f] (MidiFileSaveController::Result r) { f.results.push_back (r); });
    f.dialogs.choosers.back() (destination);

    {
        // The temporary file's write stops part of the way.
        const ScopedFileSizeLimit limit (4096);
        // The yes starts the write, so the limit need hold for this call alone and is lifted
        // before the files are checked.
        f.dialogs.answers.back() (true);
    }

    ASSERT_EQ (f.results.size(), 1u);
    EXPECT_EQ (f.results[0].status, Status::failed);
    EXPECT_TRUE (f.results[0].error.isNotEmpty());
    // The old text is whole because the data goes to a temporary file first, and the destination
    // is left alone when that write fails.
    EXPECT_EQ (destination.loadFileAsString(), "old");
    EXPECT_EQ (f.leftovers(), juce::StringArray { "song.mid" });
}

TEST (MidiFileSaveController, ABackendWithAPresentedChooserGetsTheTitleAndColours)
{
    SaveFixture f;
    juce::String shownTitle;
    MidiFileSaveController::Backend backend;
    // chooseFile is left unset, so the controller must take this route. The answer comes inside
    // the call, before save() has returned, unlike the stored callbacks above.
    backend.choosePresentedFile = [&] (juce::Component&, const juce::File&, MidiFileSaveController::Presentation& p, MidiFileSaveController::OnChosen chosen)
    {
        shownTitle = p.title;
        chosen (f.temporary.folder().getChildFile ("p.mid"));
    };
    // Needs no answer: p.mid does not exist yet. If the question were put all the same, results
    // would stay empty.
    backend.confirmReplace = [] (juce::Component&, const juce::File&, std::function<void (bool)>) {};
    backend.dismiss = [] {};
    backend.defaultDirectory = [&f] { return f.temporary.folder(); };

    MidiFileSaveController controller (backend);
    f.save (controller);

    // The bare label given to save(), where chooseFile gets it worded as "Save Bass MIDI".
    EXPECT_EQ (shownTitle, "Bass");
    ASSERT_EQ (f.results.size(), 1u);
    EXPECT_EQ (f.results[0].status, Status::saved);
}
