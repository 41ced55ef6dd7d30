/*
 * Saves, loads, overwrites and deletes project files in a scratch folder and compares the bytes on
 * disk with what the window reports. ProjectWindow calls the library's callbacks directly; a save
 * onto an existing project only raises a question, and confirm() then does the writing. A load or
 * save also records the file's path and hash as the current project, and later saves are checked
 * against that record, which is why the order of saves, loads and outside edits matters in these
 * tests.
 */
#include "EditorProbe.h"
#include "HostLocale.h"
#include "io/ScopedFileSizeLimit.h"
#include "look/CadrelleUiColours.h"
#include "panels/ProjectFiles.h"
#include "platform/PlatformRecorders.h"
#include "processor/PlaybackTestSupport.h"
#include "state/SectionChainNames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// The project library's actions on a real processor, through the library's own callbacks: what
// each writes to disk, leaves in the song and the undo history, and reports on the status line
// and in the library.

using PlaybackTestSupport::chainOf;
using PlaybackTestSupport::sectionWith;

namespace
{
    /** A window on sections A and B, its projects folder in a scratch application-data folder. */
    struct ProjectWindow : EditorOnSections
    {
        ProjectWindow() : EditorOnSections (chainOf ({ sectionWith ("A", "C F"), sectionWith ("B", "Am G") })) {}

        ProjectLibraryOverlay& library() { return probe->projectLibrary(); }
        juce::File folder() { return probe->projectDirectory(); }
        juce::File file (const juce::String& name) { return folder().getChildFile (name); }

        // Passes the name and description straight to the callback, past the library's text
        // fields. If the name is taken, nothing is written until confirm().
        void save (const juce::String& name, const juce::String& description = {}) { library().onSave (name, description); }
        void load (const juce::File& file) { library().onLoad (file); }

        // The assertion ends only this helper, not the test that called it, so a missing question
        // shows up as a failure here while the test runs on.
        void confirm()
        {
            ASSERT_TRUE (library().confirmationVisible);
            library().handleConfirm();
        }

        juce::String libraryMessage() { return library().messageLabel.getText(); }
        juce::Colour statusColour() { return probe->statusLabel().findColour (juce::Label::textColourId); }
        juce::StringArray sections() { return namesOf (processor.getSectionChain()); }
        // Reads the file again on each call, so checks see what is on disk now and not what the
        // window remembers.
        juce::var savedEnvelope (const juce::String& name) { return juce::JSON::parse (file (name).loadFileAsString()); }
    };

    /** The envelope of a song of one section Z, as a project file holds it. */
    juce::String envelopeOfAnotherSong (const juce::String& id)
    {
        // A processor of its own exports the song, so the window under test has never held section
        // Z before it loads the file.
        CadrelleProcessor other;
        other.commitSectionChain (chainOf ({ sectionWith ("Z", "Dm") }), 0, CadrelleProcessor::SelectedSection::apply);
        auto envelope = createProjectEnvelope (id, "Other", "", other.exportPortableProject());
        // A known time lets a test find and replace it in the text. The dynamic object is shared
        // with the envelope, so setting the property changes the envelope itself.
        envelope.getDynamicObject()->setProperty ("savedAt", "2026-12-17T10:00:00.000+01:00");
        return projectEnvelopeText (envelope);
    }
}

TEST (ProjectActions, ABadProjectFileIsRefusedWithItsMessageAndNothingChanges)
{
    ProjectWindow window;
    const auto id = makeProjectId();
    const auto valid = envelopeOfAnotherSong (id).toStdString();
    // Swaps the first occurrence of a piece of the valid text. The piece has to be there: if
    // find() comes back empty-handed, replace() throws and the test fails instead of trying an
    // unchanged file.
    const auto with = [&valid] (const std::string& from, const std::string& to)
    {
        auto text = valid;
        text.replace (text.find (from), from.size(), to);
        return text;
    };
    // Cuts the text before its last "project" key and closes the object again. An empty argument
    // therefore leaves an envelope without project data.
    const auto withProject = [&valid] (const std::string& project) { return valid.substr (0, valid.rfind (R"(, "project": )")) + project + "}"; };
    const std::string before = R"("project": )";

    // The cases made with the two helpers above break one thing in an otherwise valid file, so the
    // message shows which check caught it. A version of 2.0 is refused although it equals 2, as
    // the number has to be written as an integer. The large file fails at reading, before its
    // content is judged.
    const struct { const char* what; std::string bytes; const char* status; } cases[] {
        { "not JSON", "project file", "Invalid project file" },
        { "an array", "[" + valid + "]", "Invalid project file" },
        { "the format in another case", with (R"("varnik-plugin-project")", R"("VARNIK-plugin-project")"), "Not an VARNIK project" },
        { "version 2.0", with (R"("version": 2,)", R"("version": 2.0,)"), "Unsupported project version" },
        { "version as text", with (R"("version": 2,)", R"("version": "2",)"), "Unsupported project version" },
        { "another plugin", with (R"("plugin": "Cadrelle")", R"("plugin": "Cadrelle2")"), "Project belongs to another plugin" },
        { "a short id", with (id.toStdString(), id.dropLastCharacters (1).toStdString()), "Project ID is missing or invalid" },
        { "a blank name", with (R"("name": "Other")", R"("name": " ")"), "Project name is missing" },
        { "no description", with (R"("description": "", )", ""), "Project description is invalid" },
        { "a blank time", with ("2026-12-17T10:00:00.000+01:00", " "), "Project timestamp is missing" },
        { "no project", withProject (""), "Project data is missing" },
        { "an invalid project", withProject (R"(, "project": {"sections": 5})"), "Project data is invalid" },
        { "nesting 10,000 deep", with (before, R"("deep": )" + std::string (10000, '[') + ", " + before), "Invalid project file" },
        { "not UTF-8", with ("Other", "Oth\xff"), "Invalid project file" },
        { "empty", "", "Could not read project file" },
        { "9 MB", with (before, R"("pad": ")" + std::string (9 * 1024 * 1024, 'x') + "\", " + before), "Could not read project file" },
    };

    window.folder().createDirectory();
    // Counts the projects applied to the processor. Compared once at the end, it would also reveal
    // a load that changed the song and then put it back.
    const auto applied = window.processor.portableProjectApplyCount.load();

    for (const auto& c : cases)
    {
        const auto file = window.file ("Bad.json");
        file.replaceWithData (c.bytes.data(), c.bytes.size());

        window.load (file);

        EXPECT_EQ (window.status(), juce::String ("Status: ") + c.status) << c.what;
        EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorDangerText()) << c.what;
        EXPECT_EQ (window.sections(), juce::StringArray ({ "A", "B" })) << c.what;
        EXPECT_TRUE (window.probe->currentProjectPath().isEmpty()) << c.what;
    }

    // A FIFO would block a plain read for as long as nobody writes to it.
    const auto pipe = window.file ("Pipe.json");
    // Must succeed, or the load below would meet no pipe at all and prove nothing about one.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    window.load (pipe);
    EXPECT_EQ (window.status(), "Status: Could not read project file");

    EXPECT_EQ (window.processor.portableProjectApplyCount.load(), applied);
}

TEST (ProjectActions, ALoadIsOneUndoStepAndNoChangeFromOutside)
{
    ProjectWindow window;
    window.folder().createDirectory();
    const auto file = window.file ("Other.json");
    // The blanks go inside the quotes, so the status line below has two spaces after its dash:
    // loading reports the name without trimming it.
    file.replaceWithText (envelopeOfAnotherSong (makeProjectId()).replace (R"("name": "Other")", R"("name": " Other ")"));

    window.load (file);

    EXPECT_EQ (window.sections(), juce::StringArray ({ "Z" }));
    EXPECT_EQ (window.status(), "Status: Project loaded -  Other ") << "the name as stored";
    EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorStatusSuccess());
    EXPECT_EQ (window.probe->currentProjectPath(), file.getFullPathName());
    // The hash covers the file's bytes as loaded; a later save compares it to tell whether
    // somebody else has changed the file.
    EXPECT_EQ (window.probe->currentProjectHash(), juce::SHA256 (file).toHexString());

    // Gives the editor's poll several chances to notice the new chain. If it took the load for a
    // change from the host or another instance, its message would replace the one checked here.
    settle();
    for (int tick = 0; tick < 3; ++tick)
        window.tick();
    EXPECT_EQ (window.status(), "Status: Project loaded -  Other ") << "the poll announces no change made from outside";

    // Goes through the editor's own key handling, and the assertion shows that the key was taken.
    // With Shift added, the same key redoes.
    ASSERT_TRUE (window.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (window.sections(), juce::StringArray ({ "A", "B" }));
    ASSERT_TRUE (window.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (window.sections(), juce::StringArray ({ "Z" }));
}

TEST (ProjectActions, TheExampleProjectsLoad)
{
    ProjectWindow window;
    const auto examples = getSortedProjectFiles (juce::File (CADRELLE_EXAMPLE_PROJECTS));
    // Without a fixed count, an empty or misplaced examples folder would make the loop below pass
    // without loading anything.
    ASSERT_EQ (examples.size(), 4u);

    for (const auto& file : examples)
    {
        window.load (file);
        EXPECT_EQ (window.status(), "Status: Project loaded - " + getProjectDisplayName (file));
    }
}

TEST (ProjectActions, AFollowerLoadsNothing)
{
    ProjectWindow window;
    window.folder().createDirectory();
    const auto file = window.file ("Other.json");
    file.replaceWithText (envelopeOfAnotherSong (makeProjectId()));
    ASSERT_TRUE (window.processor.setSyncMode (InstanceSync::Mode::follower));
    // Read after the switch to follower, so a message caused by the switch itself does not count
    // as a change.
    const auto before = window.status();

    window.load (file);
    // Opening the library is refused too, not just the load, so the overlay stays hidden.
    window.probe->openProjectLibrary();

    EXPECT_EQ (window.sections(), juce::StringArray ({ "A", "B" }));
    EXPECT_EQ (window.status(), before);
    EXPECT_TRUE (window.probe->currentProjectPath().isEmpty());
    EXPECT_FALSE (window.library().isVisible());
}

TEST (ProjectActions, ASaveWritesOneOwnerOnlyFileInTheProjectsFolder)
{
    ProjectWindow window;

    window.save ("  Demo  ", "  first take  ");

    const auto file = window.file ("Demo.json");
    ASSERT_TRUE (file.existsAsFile()) << "the first save makes the folder";
    // Kept as raw text first, because the single line and the order of the leading keys can no
    // longer be seen once it is parsed.
    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith (R"({"format": "varnik-plugin-project", "version": 2, "projectId": ")")) << text;

    const auto envelope = juce::JSON::parse (text);
    const auto id = envelope["projectId"].toString();
    EXPECT_TRUE (isValidProjectId (id));
    EXPECT_EQ (id, id.toLowerCase());
    EXPECT_EQ (envelope["name"].toString(), "Demo");
    EXPECT_EQ (envelope["description"].toString(), "first take");
    // Both checks answer with a message, and an empty one means that nothing is wrong. A saved
    // file thus meets the same rules that loading applies.
    EXPECT_TRUE (checkProjectEnvelope (envelope).isEmpty());
    EXPECT_TRUE (window.processor.validatePortableProject (envelope["project"]).isEmpty());

    struct stat info {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // The mask keeps the permission bits only; 0600 lets the owner read and write and gives nobody
    // else access.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    EXPECT_EQ (window.status(), "Status: Project saved - Demo");
    EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorStatusSuccess());
    EXPECT_EQ (window.libraryMessage(), "Saved: Demo");
    EXPECT_FALSE (window.library().messageIsError);
    EXPECT_EQ (window.probe->currentProjectPath(), file.getFullPathName());
    EXPECT_EQ (window.probe->currentProjectHash(), juce::SHA256 (file).toHexString());
    // The library was never opened here: the save itself refreshes its list and selects the new
    // entry.
    ASSERT_EQ (window.library().projects.size(), 1u);
    EXPECT_EQ (window.library().selectedIndex, 0);
}

using ProjectActionsInATurkishHost = InATurkishHost<>;

TEST_F (ProjectActionsInATurkishHost, ASaveTrimsEveryUnicodeBlankThatTheLocaleDoesNot)
{
    // No-break, figure and narrow no-break spaces and the next-line character: blanks to
    // Unicode, none to the C library under this locale.
    ProjectWindow window;

    // The texts are wrapped as UTF-8 because a juce::String made from a plain char pointer expects
    // ASCII.
    window.save (juce::CharPointer_UTF8 ("\u00a0Demo\u2007"), juce::CharPointer_UTF8 ("\u202ffirst take\u0085"));

    EXPECT_EQ (window.savedEnvelope ("Demo.json")["name"].toString(), "Demo");
    EXPECT_EQ (window.savedEnvelope ("Demo.json")["description"].toString(), "first take");
    EXPECT_EQ (window.status(), "Status: Project saved - Demo");

    // The same name between other blanks is the same project.
    window.save (juce::CharPointer_UTF8 ("\u202fDemo\u00a0"), "second take");
    // Fails if no question is open, which shows that the name was trimmed before it was looked up
    // among the existing projects.
    window.confirm();
    EXPECT_EQ (window.libraryMessage(), "Overwritten: Demo");
    EXPECT_EQ (window.savedEnvelope ("Demo.json")["description"].toString(), "second take");
}

TEST (ProjectActions, NamesThatCouldLeaveTheFolderAreRefusedOrKeptInside)
{
    // The two characters below take three bytes each. 71 of them make 213 bytes and are cut to 70,
    // which is 210, so the cut falls between characters and never inside one. A limit counted in
    // characters would let far longer file names through.
    const auto repeated = [] (const char* utf8, int count) { return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 (utf8)), count); };
    const char* const song = "\xe6\x9b\xb2";
    const char* const tune = "\xe6\xad\x8c";

    // Long names are cut by bytes, so that the owner-only writer's staging name still fits.
    const struct { juce::String name, file; } cases[] {
        { "///", {} }, { "..", {} }, { ".", {} }, { "\t", {} }, { "~", {} },
        { "~x", "x.json" }, { "../y", "y.json" }, { "Take 2.5", "Take 2.5.json" }, { "Take 2.7", "Take 2.7.json" },
        { "~Intro", "Intro.json" }, { repeated (song, 71), repeated (song, 70) + ".json" }, { repeated (tune, 300), repeated (tune, 70) + ".json" },
    };

    ProjectWindow window;

    for (const auto& c : cases)
    {
        window.save (c.name);

        // No two names may land on the same file. "Take 2.5" and "Take 2.7" would, if the part
        // after the dot were taken for an extension and replaced.
        EXPECT_FALSE (window.library().confirmationVisible) << c.name;

        // An empty file name in the table marks a name of which nothing usable is left; such a
        // save is refused and there is no file to look at.
        if (c.file.isEmpty())
        {
            EXPECT_EQ (window.status(), "Status: Project name required") << c.name;
            EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorWarningText()) << c.name;
            EXPECT_EQ (window.libraryMessage(), "Project name required") << c.name;
            EXPECT_TRUE (window.library().messageIsError) << c.name;
            continue;
        }

        // The report carries the name as typed, for example "../y", although the file is called
        // y.json.
        EXPECT_EQ (window.status(), "Status: Project saved - " + c.name) << c.name;
        ASSERT_TRUE (window.file (c.file).existsAsFile()) << c.name;

        // The whole name lives in the file, whatever its file name kept of it.
        window.load (window.file (c.file));
        EXPECT_EQ (window.status(), "Status: Project loaded - " + c.name) << c.name;
        EXPECT_EQ (window.probe->currentProjectPath(), window.file (c.file).getFullPathName()) << c.name;
    }

    // Wherever the names could have led, every project file lies in the projects folder.
    const juce::StringArray projectFiles { "Take 2.5.json", "Take 2.7.json", "x.json", "y.json", "Intro.json", "..json", "x", "y" };
    // Searches the whole application-data folder, subfolders included, for the names that a stray
    // write could have used. Paths are taken relative to the projects folder, so a file outside it
    // would appear with "../" in front and spoil the comparison.
    juce::StringArray written;
    for (const auto& file : window.settings.appData.getFolder().findChildFiles (juce::File::findFiles, true))
        if (projectFiles.contains (file.getFileName()))
            written.add (file.getRelativePathFrom (window.folder()));

    // Sorting by case puts "Intro" and "Take" before "x" and "y", and makes the result independent
    // of the order in which the disk lists files.
    written.sort (false);
    EXPECT_EQ (written.joinIntoString ("|"), "Intro.json|Take 2.5.json|Take 2.7.json|x.json|y.json");
    // Five short names and the two long ones make seven.
    EXPECT_EQ (window.folder().getNumberOfChildFiles (juce::File::findFiles), 7) << "nothing else was written, nothing was left staged";
}

TEST (ProjectActions, AnOverwriteAsksFirstAndKeepsTheIdOnlyForTheSameName)
{
    ProjectWindow window;
    window.save ("Demo", "one");
    const auto id = window.savedEnvelope ("Demo.json")["projectId"].toString();

    // Another case of a listed name: its file, after the question, with its id.
    window.save ("DEMO", "two");
    EXPECT_EQ (window.library().confirmationVisible, true);
    EXPECT_EQ (window.savedEnvelope ("Demo.json")["description"].toString(), "one") << "nothing written before the answer";
    window.confirm();

    // "DEMO" and "Demo" count as one name, so the project keeps its id while the name inside the
    // file changes.
    EXPECT_EQ (window.savedEnvelope ("Demo.json")["projectId"].toString(), id);
    EXPECT_EQ (window.savedEnvelope ("Demo.json")["name"].toString(), "DEMO");
    EXPECT_EQ (window.status(), "Status: Project overwritten - DEMO");
    EXPECT_EQ (window.libraryMessage(), "Overwritten: DEMO");
    // The old file is written again under its old file name; a second one called DEMO.json would
    // raise this to 2.
    EXPECT_EQ (window.folder().getNumberOfChildFiles (juce::File::findFiles), 1);

    // A file that is no envelope of this plug-in: the project gets an id of its own.
    window.file ("Notes.json").replaceWithText (R"({"name": "Notes", "projectId": ")" + id + R"("})");
    // Notes.json carries a well-formed id but lacks the rest of an envelope. That id must not be
    // taken over, as it belongs to Demo.
    window.save ("notes");
    window.confirm();
    const auto notesId = window.savedEnvelope ("Notes.json")["projectId"].toString();
    EXPECT_TRUE (isValidProjectId (notesId));
    EXPECT_NE (notesId, id);
    EXPECT_EQ (window.libraryMessage(), "Overwritten: notes");

    // Found by its file name while it shows another project's name: the question names that
    // project, and its id stays with it.
    window.file ("Chorus.json").replaceWithText (window.file ("Demo.json").loadFileAsString().replace (R"("name": "DEMO")", R"("name": "Bridge")"));
    // Chorus.json is now a copy of Demo.json, id included, that calls itself "Bridge". Saving
    // "Chorus" matches it by file name alone, so the question comes up, but the written project
    // must get a new id.
    window.save ("Chorus");
    ASSERT_TRUE (window.library().confirmationVisible);
    window.confirm();
    EXPECT_EQ (window.savedEnvelope ("Chorus.json")["name"].toString(), "Chorus");
    EXPECT_NE (window.savedEnvelope ("Chorus.json")["projectId"].toString(), id);
}

TEST (ProjectActions, ALongDescriptionReadFromAFileIsSavedAgainWhole)
{
    ProjectWindow window;
    window.folder().createDirectory();
    const auto file = window.file ("Other.json");
    // More than 100,000 characters, far beyond what the description field shows at once.
    const auto description = "Lyrics pasted as one line: " + juce::String::repeatedString ("la", 50'000);
    file.replaceWithText (envelopeOfAnotherSong (makeProjectId()).replace (R"("description": "")", R"("description": ")" + description + "\""));
    window.load (file);

    window.probe->openProjectLibrary();
    ASSERT_EQ (window.library().selectedIndex, 0);
    EXPECT_TRUE (window.library().descriptionEditor.showsStartOnly());

    // Takes the route through the library's own fields, unlike save(). The description field holds
    // only the start, so writing its text back would cut the description short.
    window.library().handleSave();
    window.confirm();
    EXPECT_EQ (window.libraryMessage(), "Overwritten: Other");
    // Compared inside EXPECT_TRUE, so a failure does not print both long texts.
    EXPECT_TRUE (window.savedEnvelope ("Other.json")["description"].toString() == description);
    EXPECT_TRUE (window.library().descriptionEditor.showsStartOnly()) << "and shows its start again";
}

TEST (ProjectActions, ALongNameReadFromAFileShowsItsStartInEveryReportAndIsSavedAgainWhole)
{
    ProjectWindow window;
    window.folder().createDirectory();
    const auto file = window.file ("Other.json");
    const auto name = juce::String::repeatedString ("Intro Verse Chorus ", 5'000).trimEnd();
    // Reports show the first 1,000 characters and three dots. The name itself has 19 * 5,000 - 1 =
    // 94,999, the last blank being trimmed.
    const auto shown = name.substring (0, 1'000) + "...";
    file.replaceWithText (envelopeOfAnotherSong (makeProjectId()).replace (R"("name": "Other")", R"("name": ")" + name + "\""));

    window.load (file);
    EXPECT_EQ (window.status(), "Status: Project loaded - " + shown);

    window.probe->openProjectLibrary();
    auto& library = window.library();
    ASSERT_EQ (library.selectedIndex, 0);
    EXPECT_EQ (library.projectButtons[0]->getButtonText(), shown);
    EXPECT_TRUE (library.nameEditor.showsStartOnly());

    // The name field shows only a beginning, so the save has to use the whole name that belongs to
    // it; the check of the file further down would catch the shortened one.
    library.handleSave();
    ASSERT_TRUE (library.confirmationVisible);
    EXPECT_EQ (library.confirmLabel.getText(), "Overwrite existing project \"" + shown + "\"?");
    window.confirm();
    EXPECT_EQ (window.status(), "Status: Project overwritten - " + shown);
    EXPECT_EQ (window.libraryMessage(), "Overwritten: " + shown);
    EXPECT_TRUE (window.savedEnvelope ("Other.json")["name"].toString() == name) << "the whole name, not what showed of it";
    EXPECT_TRUE (library.nameEditor.showsStartOnly()) << "and shows its start again";

    library.handleDelete();
    EXPECT_EQ (library.confirmLabel.getText(), "Delete \"" + shown + "\" from the local project library?");
    window.confirm();
    EXPECT_EQ (window.status(), "Status: Project deleted - " + shown);
    EXPECT_EQ (window.libraryMessage(), "Deleted: " + shown);

    // The project was deleted just before, so the name is free and the save goes through without a
    // question.
    window.save (name);
    EXPECT_EQ (window.status(), "Status: Project saved - " + shown);
    EXPECT_EQ (window.libraryMessage(), "Saved: " + shown);
    // The file name is a shortened form of the name, so it is worked out with the same function
    // here, while the envelope inside keeps the full name.
    EXPECT_TRUE (window.savedEnvelope (makeLegalProjectFileName (name) + projectFileExtension)["name"].toString() == name);
}

TEST (ProjectActions, TheOverwriteQuestionNamesTheProjectThatWouldGo)
{
    ProjectWindow window;
    window.folder().createDirectory();
    // The file is called Chorus, but the project in it is named "Other", so only the file name can
    // match the save below.
    window.file ("Chorus.json").replaceWithText (envelopeOfAnotherSong (makeProjectId()));

    window.save ("Chorus");

    EXPECT_TRUE (window.library().confirmationVisible);
    EXPECT_FALSE (window.library().confirmationIsDanger);
    // Still the old name: asking has not touched the file.
    EXPECT_EQ (window.savedEnvelope ("Chorus.json")["name"].toString(), "Other");
}

TEST (ProjectActions, AFailedWriteIsReportedAndKeepsTheRecord)
{
    ProjectWindow window;
    window.save ("Demo");
    const auto record = window.probe->currentProjectPath();

    // A folder where the file would go cannot be replaced by it.
    window.file ("Verse.json").getChildFile ("inside").create();
    // Creating a file inside Verse.json made that path a folder with something in it, so the write
    // must fail, whatever the rights of the user running the test.
    window.save ("Verse");

    EXPECT_EQ (window.status(), "Status: Could not save project");
    EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorDangerText());
    EXPECT_EQ (window.libraryMessage(), "Could not save project");
    EXPECT_TRUE (window.library().messageIsError);
    // The record still points at Demo. Had it moved to Verse, later saves would be checked against
    // a file that was never written.
    EXPECT_EQ (window.probe->currentProjectPath(), record);
}

TEST (ProjectActions, AWriteThatFailsPartWayKeepsTheOldBytes)
{
    ProjectWindow window;
    window.save ("Demo");
    const auto before = window.file ("Demo.json").loadFileAsString();
    // Only raises the question, as Demo exists. The write itself happens in confirm(), which is
    // why the limit needs to cover just that call.
    window.save ("Demo");

    {
        // Less than the project takes: its write stops part of the way, as on a full disk.
        const ScopedFileSizeLimit limit (64);
        // The block ends right after this, so the limit is lifted before the checks read files or
        // print anything.
        window.confirm();
    }

    EXPECT_EQ (window.status(), "Status: Could not save project");
    EXPECT_EQ (window.libraryMessage(), "Could not save project");
    EXPECT_EQ (window.file ("Demo.json").loadFileAsString(), before);
    // Lists folders as well as files and does not follow links, so a leftover of any kind beside
    // Demo.json would be counted.
    EXPECT_EQ (window.folder().findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no).size(), 1)
        << "nothing half-written stays beside it";
}

TEST (ProjectActions, ALinkAtTheTargetIsReplacedAndWhatItPointsAtIsLeftAlone)
{
    ProjectWindow window;
    window.folder().createDirectory();
    // A sibling of the projects folder, so writing through the link would change a file outside
    // that folder.
    const auto elsewhere = window.folder().getSiblingFile ("elsewhere.json");
    const auto theirs = envelopeOfAnotherSong (makeProjectId()).replace (R"("name": "Other")", R"("name": "Demo")");
    elsewhere.replaceWithText (theirs);
    // Called on the target; the argument is the link to create. The assertion matters, since
    // without a link the save would simply make a new file.
    ASSERT_TRUE (elsewhere.createSymbolicLink (window.file ("Demo.json"), true));

    window.save ("Demo");
    window.confirm();

    EXPECT_EQ (window.status(), "Status: Project overwritten - Demo");
    // The link gave way to a regular file. Writing into the opened link would have left it a link
    // and changed the file it leads to.
    EXPECT_FALSE (window.file ("Demo.json").isSymbolicLink());
    EXPECT_EQ (elsewhere.loadFileAsString(), theirs);
}

TEST (ProjectActions, ChangesMadeOutsideSinceTheLastLoadOrSaveAreNeverOverwritten)
{
    ProjectWindow window;
    window.save ("Song");
    const auto song = window.file ("Song.json");
    // Puts the path and hash of Song.json on record. The refusals below depend on this record and
    // not on the file merely existing.
    window.load (song);
    ASSERT_EQ (window.probe->currentProjectPath(), song.getFullPathName());

    // The refusal holds the status line for four seconds from when it came.
    const auto expectRefusal = [&window] (const std::function<void()>& refusedAction, const char* status, const char* message)
    {
        // The two readings enclose the action, so the end of the hold must lie between the first
        // plus 4,000 ms and the second plus 4,000 ms. The exact moment need not be known.
        const auto from = (juce::int64) juce::Time::getMillisecondCounter();
        refusedAction();
        const auto by = (juce::int64) juce::Time::getMillisecondCounter();

        EXPECT_EQ (window.status(), status);
        EXPECT_EQ (window.statusColour(), CadrelleUiColours::colorWarningText());
        EXPECT_GE ((juce::int64) window.probe->statusHoldUntilMs(), from + 4000);
        EXPECT_LE ((juce::int64) window.probe->statusHoldUntilMs(), by + 4000);
        EXPECT_EQ (window.libraryMessage(), message);
        EXPECT_TRUE (window.library().messageIsError);
        EXPECT_EQ (window.library().messageLabel.findColour (juce::Label::textColourId), CadrelleUiColours::colorDangerText());
    };

    // Changed outside: the question comes first, the refusal when it is answered.
    const auto edited = song.loadFileAsString() + " ";
    // One added blank leaves the JSON meaning the same and only the bytes differ, which is enough
    // to count as a change.
    song.replaceWithText (edited);
    window.save ("Song");
    expectRefusal ([&window] { window.confirm(); }, "Status: Project changed outside Cadrelle", "Project changed outside Cadrelle. Reload it before saving.");
    EXPECT_EQ (song.loadFileAsString(), edited);

    // Another file is not affected by the change to Song. This save also moves the record to
    // Another.json, so the song has to be loaded again before the next step.
    window.save ("Another");
    EXPECT_EQ (window.status(), "Status: Project saved - Another") << "a new name still saves";

    // Loaded again, it saves.
    window.load (song);
    window.save ("Song");
    window.confirm();
    EXPECT_EQ (window.status(), "Status: Project overwritten - Song");

    // Deleted outside: the same file would be written.
    song.deleteFile();
    // No question comes first, because the file is gone and there is nothing to overwrite. The
    // refusal rests on the record, which still names this path.
    expectRefusal ([&window] { window.save ("Song"); }, "Status: Project was deleted outside Cadrelle",
                   "Project was deleted outside Cadrelle. Reload or save with a new name.");
    EXPECT_FALSE (song.exists());

    // Appeared outside between the request and the write.
    const auto late = window.file ("Late.json");
    late.replaceWithText ("{}");
    // Calls the writer directly, as a save through the library would find Late.json already there
    // and ask. This imitates a file that turns up after that look.
    expectRefusal ([&window, &late] { window.probe->writeProjectFile (late, "Late", CadrelleEditorProbe::ExistingFile::refuse); }, "Status: Project file appeared outside Cadrelle",
                   "A project with this name was created outside Cadrelle. Choose another name.");
    EXPECT_EQ (late.loadFileAsString(), "{}");

    // Deleted through the library: the record goes with it.
    song.replaceWithText (envelopeOfAnotherSong (makeProjectId()).replace (R"("name": "Other")", R"("name": "Song")"));
    window.load (song);
    // Goes straight to the delete callback, without the question that the library asks first.
    window.library().onDelete (song);
    EXPECT_TRUE (window.probe->currentProjectPath().isEmpty());
    EXPECT_TRUE (window.probe->currentProjectHash().isEmpty());
    EXPECT_EQ (window.status(), "Status: Project deleted - Song");
    EXPECT_EQ (window.libraryMessage(), "Deleted: Song");
    // The same name was refused above after an outside deletion. Now it saves as a new project,
    // because deleting through the library cleared the path and hash.
    window.save ("Song");
    EXPECT_EQ (window.status(), "Status: Project saved - Song");
}

TEST (ProjectActions, OpeningTheLibraryListsTheFolderAndSelectsTheCurrentProject)
{
    ProjectWindow window;
    window.save ("B song");
    // Saved second and written in lower case: it is the current project, and it must sort before
    // "B song", which a comparison by character code would put first.
    window.save ("a song");
    // Leaves an old message behind, so the check below can show that opening the library clears
    // it.
    window.library().showMessage ("Saved: a song", ProjectLibraryOverlay::MessageKind::success);
    window.library().nameEditor.setText ("typed");

    window.probe->openProjectLibrary();

    EXPECT_TRUE (window.library().isVisible());
    EXPECT_EQ (window.library().getBounds(), juce::Rectangle<int> (0, 0, 600, 860));
    ASSERT_EQ (window.library().projects.size(), 2u);
    EXPECT_EQ (window.library().projects[0].displayName, "a song");
    EXPECT_EQ (window.library().selectedIndex, 0) << "the project saved last";
    EXPECT_TRUE (window.libraryMessage().isEmpty());

    // Deleted outside since: nothing is selected.
    window.file ("a song.json").deleteFile();
    // Opening again reads the folder anew. The record still names the deleted file, but with no
    // entry to match it the selection becomes -1.
    window.probe->openProjectLibrary();
    EXPECT_EQ (window.library().projects.size(), 1u);
    EXPECT_EQ (window.library().selectedIndex, -1);
}

TEST (ProjectActions, OpenFolderMakesAMissingFolderAndShowsIt)
{
    ProjectWindow window;
    // Stands in for the system's file browser and notes the paths it is asked to show. It has to
    // exist before the callback runs.
    RecordingFolderReveal files;
    ASSERT_FALSE (window.folder().exists());

    window.library().onOpenFolder();

    EXPECT_TRUE (window.folder().isDirectory());
    EXPECT_EQ (files.revealed, juce::StringArray ({ window.folder().getFullPathName() }));

    // A file where the folder should be.
    window.folder().deleteRecursively();
    // With the folder gone, create() puts a plain file at its path, so the folder can be neither
    // opened nor made.
    window.folder().create();
    window.library().onOpenFolder();
    // Still the one entry from before: nothing is revealed when the folder could not be made, and
    // the library reports it instead.
    EXPECT_EQ (files.revealed.size(), 1);
    EXPECT_EQ (window.libraryMessage(), "Could not open project folder.");
    EXPECT_TRUE (window.library().messageIsError);
}
