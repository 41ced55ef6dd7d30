/*
 * Checks how project files are named, listed, written and read. Names become legal file names, ids
 * are checked for their form, and a folder is listed by file name before its entries are sorted by
 * the names inside. Envelopes are built by createProjectEnvelope, made into text by
 * projectEnvelopeText and judged by checkProjectEnvelope, which returns an empty string when it
 * has no complaint. Some envelope tests run under a Turkish locale, since number formats and
 * blanks must not depend on the host's.
 */
#include "panels/ProjectFiles.h"

#include "HostLocale.h"
#include "io/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    juce::StringArray namesOf (const std::vector<juce::File>& files)
    {
        juce::StringArray names;
        for (const auto& file : files)
            names.add (file.getFileName());
        return names;
    }
}

TEST (ProjectFiles, ANameBecomesAFileNameThatStaysInTheProjectsFolder)
{
    // The character takes three bytes in UTF-8, so 70 of them make 210 bytes and a 71st would make
    // 213, past the limit.
    const auto cjk = [] (int count) { return juce::String::repeatedString (juce::String (juce::CharPointer_UTF8 ("\xe6\x9b\xb2")), count); };

    const struct { juce::String name, legal; } cases[] {
        { "  Demo  ", "Demo" },
        { "Take 2.5", "Take 2.5" },
        { "///", "" },
        { "..", "" },
        { ".", "" },
        { "\t", "" },
        { " . ~ ", "" },
        { "~x", "x" },
        { "../x", "x" },
        { "..\\..\\x", "x" },
        { ".hidden", "hidden" },
        { "a\tb\nc", "abc" },
        { "Verse: \"A\"?", "Verse A" },
        { "~", "" },
        { "~Intro", "Intro" },
        { "Demo.", "Demo" },
        // Cut by bytes, so that the owner-only writer's staging name beside the file still fits
        // in 255 bytes.
        { cjk (71), cjk (70) },
        { cjk (300), cjk (70) },
    };

    const juce::File folder ("/projects");

    for (const auto& c : cases)
    {
        const auto legal = makeLegalProjectFileName (c.name);
        EXPECT_EQ (legal, c.legal) << c.name;

        if (legal.isNotEmpty())
        {
            // JUCE's getChildFile resolves .. and takes a leading ~ or / as an absolute path, so a
            // name that kept one of these could land outside the folder.
            EXPECT_EQ (folder.getChildFile (legal + ".json").getParentDirectory(), folder) << c.name;
        }
    }

    // One-byte characters meet the limit of 128 characters before the one on bytes.
    EXPECT_LE (makeLegalProjectFileName (juce::String::repeatedString ("x", 300)).length(), 128);
}

TEST (ProjectFiles, ProjectIdsAreDashedUuidsOfEitherCase)
{
    // Blanks around an id are accepted. Dashes must split it 8-4-4-4-12, so the case with one dash
    // shifted by a digit fails although its length is right.
    const struct { const char* text; bool valid; } cases[] {
        { "0f8b4a52-3c1d-4e2f-9a6b-7c8d9e0f1a2b", true },
        { "0F8B4A52-3C1D-4E2F-9A6B-7C8D9E0F1A2B", true },
        { "  0f8b4a52-3c1d-4e2f-9a6b-7c8d9e0f1a2b  ", true },
        { "0f8b4a523c1d4e2f9a6b7c8d9e0f1a2b", false },
        { "0f8b4a52-3c1d-4e2f-9a6b-7c8d9e0f1a2", false },
        { "0f8b4a52-3c1d-4e2f-9a6b-7c8d9e0f1a2g", false },
        { "0f8b4a5-23c1d-4e2f-9a6b-7c8d9e0f1a2b", false },
        { "", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isValidProjectId (c.text), c.valid) << c.text;

    const auto made = makeProjectId();
    EXPECT_TRUE (isValidProjectId (made));
    EXPECT_EQ (made, made.toLowerCase());
    // Two groups and two dashes, 8 + 1 + 4 + 1 = 14 characters, come before the version digit.
    EXPECT_EQ (made[14], '4') << "a version-4 UUID";
}

TEST (ProjectFiles, TheLibraryListsJsonFilesByNaturalOrderOfTheirShownNames)
{
    ScratchFolder scratch;
    const auto& folder = scratch.base;
    const auto envelope = [] (const char* name, const char* description)
    {
        return juce::String (R"({"format": "varnik-plugin-project", "name": ")") + name + R"(", "description": ")" + description + R"("})";
    };

    // Their shown names move these two from the front of the file list to the end of the entries.
    // There 9 sorts before 10 by value and letter case is ignored, where plain text order would
    // put Song 10 first.
    folder.getChildFile ("b.json").replaceWithText (envelope ("  Song 10  ", " chorus idea "));
    folder.getChildFile ("a.json").replaceWithText (envelope ("song 9", ""));
    folder.getChildFile ("Notes.json").replaceWithText ("not an envelope");
    folder.getChildFile ("List.json").replaceWithText ("[1, 2]");
    // Written as raw bytes, 13 in all, because a lone 0xFF is not valid UTF-8 and cannot pass
    // through a text.
    folder.getChildFile ("Bad UTF-8.json").replaceWithData ("{\"name\": \"\xff\"}", 13);
    // 10,000 open brackets could exhaust the stack of a parser that recurses without a limit.
    folder.getChildFile ("Deep.json").replaceWithText (juce::String::repeatedString ("[", 10000));
    folder.getChildFile ("Huge.json").replaceWithText ("{\"name\": \"Huge\", \"pad\": \"" + juce::String::repeatedString ("x", 9 * 1024 * 1024) + "\"}");
    folder.getChildFile ("readme.txt").replaceWithText (envelope ("Text", ""));
    folder.getChildFile ("Folder.json").createDirectory();
    folder.getChildFile ("sub").getChildFile ("Inner.json").create();
    // A plain open of a named pipe for reading blocks until something opens it for writing, so the
    // entry for this one has to be made without that.
    ASSERT_EQ (::mkfifo (folder.getChildFile ("Pipe.json").getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_EQ (namesOf (getSortedProjectFiles (folder)),
               juce::StringArray ({ "a.json", "b.json", "Bad UTF-8.json", "Deep.json", "Huge.json", "List.json", "Notes.json", "Pipe.json" }));

    // Anything that is no readable envelope is listed under its file name, without a description.
    juce::StringArray shown;
    for (const auto& entry : makeProjectEntries (getSortedProjectFiles (folder)))
        shown.add (entry.displayName + "|" + entry.description);

    EXPECT_EQ (shown, juce::StringArray ({ "Bad UTF-8|", "Deep|", "Huge|", "List|", "Notes|", "Pipe|", "song 9|", "Song 10|chorus idea" }));
    EXPECT_TRUE (getSortedProjectFiles (folder.getChildFile ("missing")).empty());
    EXPECT_TRUE (getSortedProjectFiles (juce::File()).empty());
}

namespace
{
    using ProjectFilesInATurkishHost = InATurkishHost<>;

    void expectOneLineEnvelope()
    {
        // The var made from this pointer takes ownership by reference count, so nothing deletes it
        // here.
        auto* project = new juce::DynamicObject();
        project->setProperty ("activeSectionIndex", 0);
        const auto text = projectEnvelopeText (createProjectEnvelope ("ID", " Name ", "Line 1\nLine 2", juce::var (project)));

        // The description's line break has to be escaped for the text to stay on one line; the raw
        // strings below show the escape as it is written.
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));
        EXPECT_TRUE (text.startsWith (R"({"format": "varnik-plugin-project", "version": 2, "projectId": "ID", "plugin": "Cadrelle", "name": " Name ", )"
                                      R"("description": "Line 1\nLine 2", "savedAt": ")")) << text;
        EXPECT_TRUE (text.endsWith (R"(", "project": {"activeSectionIndex": 0}})")) << text;

        const auto savedAt = juce::JSON::parse (text)["savedAt"].toString();
        EXPECT_TRUE (isIso8601WithDecimalPoint (savedAt)) << savedAt;
        // The time is parsed back and may differ from the current one by up to 5 seconds.
        EXPECT_NEAR ((double) juce::Time::fromISO8601 (savedAt).toMilliseconds(), (double) juce::Time::currentTimeMillis(), 5000.0) << savedAt;
    }
}

TEST (ProjectFiles, AnEnvelopeIsOneLineWithItsKeysInOrder)
{
    expectOneLineEnvelope();
}

// A Turkish locale writes decimals with a comma, which would show in the fraction of a second in
// savedAt if the C library formatted it.
TEST_F (ProjectFilesInATurkishHost, AnEnvelopeIsOneLineWithItsKeysInOrder)
{
    expectOneLineEnvelope();
}

TEST_F (ProjectFilesInATurkishHost, AFileIsReadTrimmedOfEveryUnicodeBlankThatTheLocaleDoesNot)
{
    // No-break, figure and narrow no-break spaces and the next-line character: blanks to
    // Unicode, none to the C library under this locale.
    ScratchFolder scratch;
    const auto id = makeProjectId();
    const auto file = scratch.base.getChildFile ("Song.json");
    const auto envelope = [&id] (const char* name, const char* savedAt)
    {
        auto* project = new juce::DynamicObject();
        project->setProperty ("activeSectionIndex", 0);
        auto json = createProjectEnvelope (juce::String (juce::CharPointer_UTF8 ("\u2007")) + id, juce::CharPointer_UTF8 (name),
                                           juce::CharPointer_UTF8 ("\u0085chorus idea\u202f"), juce::var (project));
        // createProjectEnvelope fills in savedAt itself, so the case's own value replaces it
        // afterwards.
        json.getDynamicObject()->setProperty ("savedAt", juce::String (juce::CharPointer_UTF8 (savedAt)));
        return json;
    };

    const auto shown = envelope ("\u00a0Song 10\u2007", "2026-12-17T10:00:00.000+01:00");
    file.replaceWithText (projectEnvelopeText (shown));
    EXPECT_EQ (getProjectDisplayName (file), "Song 10");
    EXPECT_EQ (getProjectDescription (file), "chorus idea");
    EXPECT_EQ (getReusableProjectId (shown), id);
    EXPECT_EQ (checkProjectEnvelope (shown), "");

    // A text made of such blanks alone counts as missing, in the name as in the timestamp.
    EXPECT_EQ (checkProjectEnvelope (envelope ("\u00a0\u2007", "2026-12-17T10:00:00.000+01:00")), "Project name is missing");
    EXPECT_EQ (checkProjectEnvelope (envelope ("Song 10", "\u202f\u0085")), "Project timestamp is missing");
}
