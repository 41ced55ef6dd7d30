/*
 * Follows a drag of one file from the gesture to its end, with a fake performer in place of the
 * native drag. A test calls beginGesture, then start, which asks the provider for the file and
 * hands its path to the performer; the ending that the performer kept finishes the drag. One drag
 * may be active at a time across controllers, so tests must run the ending of a drag they started
 * or the next start is refused. Trace lines go to standard error, which a helper redirects into a
 * file.
 */
#include "kit/services/FileDragController.h"

#include "io/ScopedTemporaryFolder.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using varnik::FileDragController;

namespace
{
    /** Sets VARNIK_MIDI_DRAG_TRACE (or removes it for nullptr) and collects what goes to standard
        error meanwhile.
    */
    class CapturedTrace
    {
    public:
        // Standard error is redirected for the whole process, so output from elsewhere lands in
        // the file too, and lines() has to filter it.
        explicit CapturedTrace (const char* traceValue)
        {
            if (traceValue != nullptr)
                ::setenv ("VARNIK_MIDI_DRAG_TRACE", traceValue, 1);
            else
                ::unsetenv ("VARNIK_MIDI_DRAG_TRACE");

            // Text still buffered belongs to the old destination, so it is written out before the
            // switch.
            std::fflush (stderr);
            // Keeps a second descriptor for the real standard error, which restore() needs to put
            // it back.
            savedStderr = ::dup (STDERR_FILENO);
            // After dup2, descriptor 2 refers to the open file by itself, so this one can be
            // closed without ending the capture.
            const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2 (descriptor, STDERR_FILENO);
            ::close (descriptor);
        }

        ~CapturedTrace()
        {
            // Comes before the deletion, so that later output goes to the real standard error
            // again and not to a removed file.
            restore();
            ::unsetenv ("VARNIK_MIDI_DRAG_TRACE");
            file.deleteFile();
        }

        /** The trace lines written so far, without their common prefix. */
        juce::StringArray lines()
        {
            // Without this, the newest lines could still be in the buffer and missing from the
            // file. The file is read from its start each time, so a later call returns the earlier
            // lines again.
            std::fflush (stderr);
            juce::StringArray all;
            all.addLines (file.loadFileAsString());
            all.removeEmptyStrings();
            juce::StringArray traced;

            for (const auto& line : all)
                if (line.startsWith ("[Varnik MIDI drag] "))
                    traced.add (line.fromFirstOccurrenceOf ("[Varnik MIDI drag] ", false, false));

            return traced;
        }

    private:
        // Does nothing if there is no saved descriptor, which is also the state after the first
        // call, so calling it twice closes nothing twice.
        void restore()
        {
            if (savedStderr < 0)
                return;

            std::fflush (stderr);
            ::dup2 (savedStderr, STDERR_FILENO);
            ::close (savedStderr);
            savedStderr = -1;
        }

        // The random name keeps captures apart when several test processes run at once. Being
        // initialised in the class, it is ready before the constructor body opens it.
        const juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("drag-trace-" + juce::Uuid().toString());
        int savedStderr = -1;
    };

    struct DragFixture
    {
        // These four bytes are what the trace test later expects as "bytes=4".
        DragFixture()
        {
            file.replaceWithText ("MThd");
        }

        /** A performer that starts as told and keeps the end callbacks. */
        FileDragController::DragFunction performer()
        {
            // The returned function writes to this fixture, so the fixture has to outlive the
            // controller that holds it. Tests declare it first for that reason.
            return [this] (const juce::StringArray& files, bool canMove, juce::Component*, std::function<void()> onEnded)
            {
                offered.addArray (files);
                // Stays true once a drag has allowed moving, so a single check at the end covers
                // the earlier drags as well.
                movable = movable || canMove;
                // Stored even when the performer is told to refuse, so after a refused start the
                // newest entry belongs to a drag that never ran.
                endings.push_back (std::move (onEnded));
                return performerStarts;
            };
        }

        // Counts the calls, which lets a test prove that a start was refused before a file was
        // asked for.
        std::function<juce::File()> provider()
        {
            return [this] { ++provided; return file; };
        }

        // Must stay above the file: members are initialised in the order of declaration, and the
        // file's path comes from this folder.
        const ScopedTemporaryFolder temporary;
        const juce::File file = temporary.folder().getChildFile ("A - Bass.mid");
        juce::Component source;
        juce::StringArray offered;
        bool movable = false;
        std::vector<std::function<void()>> endings;
        bool performerStarts = true;
        int provided = 0;
    };
}

TEST (FileDragController, StartsOncePerGestureAndOnlyAfterOne)
{
    DragFixture f;
    FileDragController controller (f.performer());
    CapturedTrace trace ("1");

    // No gesture has begun, so the start is turned down before the provider is called and without
    // a trace line.
    EXPECT_EQ (controller.start (f.source, f.provider(), "Cadrelle 1.3.7 Bass", {}), FileDragController::notStarted);
    EXPECT_EQ (f.provided, 0);
    EXPECT_TRUE (trace.lines().isEmpty());

    controller.beginGesture();
    EXPECT_EQ (controller.start (f.source, f.provider(), "Cadrelle 1.3.7 Bass", {}), FileDragController::started);
    // Ends the drag first, so that the next refusal can only come from the used-up gesture and not
    // from a drag still running.
    f.endings.back()();
    EXPECT_EQ (controller.start (f.source, f.provider(), "Cadrelle 1.3.7 Bass", {}), FileDragController::notStarted);
    EXPECT_EQ (f.provided, 1);

    controller.beginGesture();
    EXPECT_EQ (controller.start (f.source, f.provider(), "Cadrelle 1.3.7 Bass", {}), FileDragController::started);
    EXPECT_EQ (f.provided, 2);

    // The path is offered, for copying only.
    EXPECT_EQ (f.offered, juce::StringArray (f.file.getFullPathName(), f.file.getFullPathName()));
    // A receiver allowed to move could take the file away from its folder.
    EXPECT_FALSE (f.movable);
    // The active drag is known to other controllers too; left open, it would block the tests that
    // follow.
    f.endings.back()();
}

TEST (FileDragController, FilesThatCannotBeReadStartNoDrag)
{
    DragFixture f;
    const auto emptyFile = f.temporary.folder().getChildFile ("empty.mid");
    ASSERT_TRUE (emptyFile.create().wasOk());

    const struct
    {
        const char* name;
        std::function<juce::File()> provider;
    } cases[] = {
        { "no provider", nullptr },
        { "an empty file path", [] { return juce::File(); } },
        { "a missing file", [&] { return f.temporary.folder().getChildFile ("gone.mid"); } },
        { "a 0-byte file", [&] { return emptyFile; } },
        { "a folder", [&] { return f.temporary.folder(); } },
    };

    FileDragController controller (f.performer());

    for (const auto& c : cases)
    {
        // Each case needs a gesture of its own. Without one, start would return notStarted and
        // never look at the file.
        controller.beginGesture();
        const auto result = controller.start (f.source, c.provider, "Cadrelle 1.3.7 Body", {});
        EXPECT_EQ (result, FileDragController::unreadableFile) << c.name;
        EXPECT_EQ (FileDragController::message (result, "Body"), "Could not create a readable Body MIDI file.") << c.name;
    }

    // The performer stores an ending with each call, so an empty list means it was never reached.
    EXPECT_TRUE (f.endings.empty());
}

TEST (FileDragController, ARefusedStartLeavesTheNextGestureFree)
{
    DragFixture f;
    // Stands for a platform that will not begin the drag, although the gesture and the file are in
    // order.
    f.performerStarts = false;
    FileDragController controller (f.performer());

    controller.beginGesture();
    const auto refused = controller.start (f.source, f.provider(), "Cadrelle 1.3.7 Bass", {});
    EXPECT_EQ (refused, FileDragController::nativeStartFailed);
    EXPECT_EQ (FileDragController::message (refused, "Bass"), "Could not start Bass MIDI drag. Try again or use Save to Disk.");

    f.performerStarts = true;
    controller.beginGesture();
    // The refused drag never ran its ending, so this start succeeds only if the refusal itself
    // cleared the active drag.
    EXPECT_EQ (controller.start (f.source, f.provider(), "Cadrelle 1.3.7 Bass", {}), FileDragController::started);
    EXPECT_EQ (FileDragController::message (FileDragController::started, "Bass"), "Bass MIDI drag started");
    EXPECT_EQ (FileDragController::message (FileDragController::notStarted, "Bass"), "");
    f.endings.back()();
}

TEST (FileDragController, OneNativeDragAtATimeAcrossControllersAndOneEndingEach)
{
    DragFixture f;
    // Both use the same performer and so share one list of endings, in the order in which the
    // drags were offered.
    FileDragController first (f.performer()), second (f.performer());
    // Set up after the controllers, and lines are still expected, so the variable has to be read
    // later than their construction.
    CapturedTrace trace ("1");

    int finished = 0;
    first.beginGesture();
    ASSERT_EQ (first.start (f.source, f.provider(), "Cadrelle 1.3.7 All", [&finished] { ++finished; }), FileDragController::started);

    second.beginGesture();
    // This controller has a fresh gesture, so the refusal comes from the other one's drag. The
    // provider is not called, which keeps its count at 1.
    EXPECT_EQ (second.start (f.source, f.provider(), "Cadrelle 1.3.7 Body", {}), FileDragController::notStarted);
    EXPECT_EQ (f.provided, 1);
    // Both controllers are at gesture 1: the number counts per controller.
    EXPECT_EQ (trace.lines().strings.getLast(), "Cadrelle 1.3.7 Body gesture=1: ignored: another native drag is active");

    // Ending twice is ending once.
    f.endings[0]();
    // A platform may report the end more than once. The repeat must neither call the caller again
    // nor write a second trace line.
    f.endings[0]();
    EXPECT_EQ (finished, 1);

    // The refused gesture stays spent; a new one may start now.
    EXPECT_EQ (second.start (f.source, f.provider(), "Cadrelle 1.3.7 Body", {}), FileDragController::notStarted);
    // The refusal above used up the earlier gesture although no drag came of it, so a new one is
    // needed.
    second.beginGesture();
    EXPECT_EQ (second.start (f.source, f.provider(), "Cadrelle 1.3.7 Body", {}), FileDragController::started);
    f.endings.back()();

    const auto lines = trace.lines();
    // A start that succeeds writes three lines: the file with its details, the argument handed
    // over and the native result. The source is on no window, hence "peer=missing".
    const auto firstLines = juce::StringArray (lines.strings.getRawDataPointer(), 3);
    EXPECT_TRUE (firstLines[0].startsWith ("Cadrelle 1.3.7 All gesture=1: build=plugin:")) << firstLines[0];
    EXPECT_TRUE (firstLines[0].contains (" peer=missing file=" + f.file.getFullPathName() + " bytes=4")) << firstLines[0];
    EXPECT_EQ (firstLines[1], "Cadrelle 1.3.7 All gesture=1: argument=" + f.file.getFullPathName());
    EXPECT_EQ (firstLines[2], "Cadrelle 1.3.7 All gesture=1: native start=true");
    EXPECT_EQ (lines[3], "Cadrelle 1.3.7 Body gesture=1: ignored: another native drag is active");
    EXPECT_EQ (lines[4], "Cadrelle 1.3.7 All gesture=1: native operation ended (import outcome unknown)");
    // Counts equal lines over the whole trace, so a repeated ending would show here even if it
    // were written later.
    EXPECT_EQ (std::count (lines.begin(), lines.end(), lines[4]), 1);
}

TEST (FileDragController, TheEndReachesTheCallerOnlyWhileControllerGestureAndSourceRemain)
{
    DragFixture f;

    const struct
    {
        const char* name;
        // Takes both pointers by reference so that a case can destroy what they own while the drag
        // is running.
        std::function<void (std::unique_ptr<FileDragController>&, std::unique_ptr<juce::Component>&)> meanwhile;
        int expected;
    } cases[] = {
        { "nothing changed", [] (auto&, auto&) {}, 1 },
        { "a new gesture", [] (auto& controller, auto&) { controller->beginGesture(); }, 0 },
        { "the controller gone", [] (auto& controller, auto&) { controller.reset(); }, 0 },
        { "the source gone", [] (auto&, auto& source) { source.reset(); }, 0 },
    };

    for (const auto& c : cases)
    {
        auto controller = std::make_unique<FileDragController> (f.performer());
        auto source = std::make_unique<juce::Component>();
        int finished = 0;

        controller->beginGesture();
        ASSERT_EQ (controller->start (*source, f.provider(), "x", [&finished] { ++finished; }), FileDragController::started);
        c.meanwhile (controller, source);
        // Runs in the cases where the controller or the source is already gone, so the ending must
        // not rely on them. It has to clear the active drag even when the caller is not told, or
        // the next round could not start.
        f.endings.back()();

        EXPECT_EQ (finished, c.expected) << c.name;
    }
}

TEST (FileDragController, TracesOnlyForExactlyOne)
{
    DragFixture f;

    // The comparison is exact: "true" and "1 " with a trailing space count as off. The cast makes
    // the null entry fit the type of the list.
    for (const auto* value : { "1", "true", "1 ", "0", "", static_cast<const char*> (nullptr) })
    {
        CapturedTrace trace (value);
        FileDragController controller (f.performer());
        controller.beginGesture();
        controller.start (f.source, f.provider(), "x", {});
        f.endings.back()();

        // Four lines are the three from the start and one for the end. The null check comes before
        // the String is made from the value.
        EXPECT_EQ (trace.lines().size(), juce::String (value != nullptr ? value : "") == "1" ? 4 : 0)
            << (value != nullptr ? juce::String (value).quoted() : "unset");
    }
}

TEST (FileDragController, TheDefaultPerformerIsThePlatformsFileDrag)
{
    DragFixture f;
    RecordingFileDrag platformDrag;
    // An empty function selects the platform's own file drag, which the recorder catches here.
    FileDragController controller ({});

    controller.beginGesture();
    EXPECT_EQ (controller.start (f.source, f.provider(), "x", {}), FileDragController::started);
    ASSERT_EQ (platformDrag.drags.size(), 1u);
    EXPECT_EQ (platformDrag.drags[0].files, juce::StringArray { f.file.getFullPathName() });
    EXPECT_FALSE (platformDrag.drags[0].canMoveFiles);
    EXPECT_EQ (platformDrag.drags[0].source, &f.source);
    // The recorder holds the ending just as the fixture does, and it has to run for the same
    // reason: to clear the active drag.
    platformDrag.drags[0].onEnded();

    // The two ways to name a file for the receiver: the path as it is, or a file URL in which each
    // space becomes %20.
    EXPECT_EQ (FileDragController::fileArgument (f.file, FileDragController::FileNaming::fullPath), f.file.getFullPathName());
    EXPECT_EQ (FileDragController::fileArgument (f.file, FileDragController::FileNaming::fileUrl), "file://" + f.temporary.folder().getFullPathName() + "/A%20-%20Bass.mid");
}
