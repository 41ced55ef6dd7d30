/*
 * Puts each kind from allKinds at a settings path, saves a theme over it and checks the result
 * against the kind's Outcome. This is done through the product's own store and through theme
 * sharing into another product's folder. Kept files are compared member by member as parsed
 * values, files set aside byte by byte. Two more tests cover a symbolic link waiting where the
 * set-aside copy goes, and members whose names are empty.
 */
#include "SettingsFileKinds.h"

#include "io/JsonText.h"
#include "io/ScopedAppDataFolder.h"
#include "io/ScratchFolder.h"
#include "kit/display/EditorScaling.h"
#include "kit/services/TelemetryClient.h"
#include "kit/settings/SettingsStore.h"
#include "kit/theme/ThemeSharing.h"
#include "kit/theme/ThemeState.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using varnik::SettingsStore;

namespace
{
    using namespace SettingsFileKinds;

    /** Equal texts mean equal values: the writer writes each double so it reads back exactly. */
    juce::String textOf (const juce::var& value) { return varnik::json::write (value, varnik::json::Layout::compact); }

    /** Every member of `before` but the theme keys this store writes, compared by value with
        what `after` holds. */
    void expectMembersKept (const juce::var& before, const juce::var& after, const juce::String& trace)
    {
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_NE (after.getDynamicObject(), nullptr) << trace;

        // Needs `before` to be an object, and its "ui" member too. Both hold for the kinds marked
        // kept, the only ones passed in.
        for (const auto& member : before.getDynamicObject()->getProperties())
        {
            // The store writes this member itself on saving, so it may differ from what was there.
            if (member.name.toString() == "schema")
                continue;

            // Members outside "ui" must match as a whole. "ui" is compared key by key, because the
            // save is meant to change two of its keys.
            if (member.name.toString() != "ui")
            {
                EXPECT_EQ (textOf (after[member.name]), textOf (member.value)) << trace << ": " << member.name.toString();
                continue;
            }

            for (const auto& key : member.value.getDynamicObject()->getProperties())
            {
                if (key.name.toString() != "theme" && key.name.toString() != "themeMode")
                {
                    EXPECT_EQ (textOf (after["ui"][key.name]), textOf (key.value)) << trace << ": ui." << key.name.toString();
                }
            }
        }
    }

    juce::File setAsideOf (const juce::File& settings) { return settings.getSiblingFile ("settings.json.unreadable"); }

    // Gives the permission bits of the path itself, without following a link. A missing file gives
    // -1, which equals no real mode.
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 0777) : -1;
    }
}

TEST (SettingsFileKinds, NothingAtTheSettingsPathIsLostFrozenOrLeaked)
{
    for (const auto& kind : allKinds())
    {
        // This product's own file, and another product's that theme sharing writes into.
        for (const auto ownProduct : { true, false })
        {
            // New for every combination, so that no file or set-aside copy carries over to the
            // next.
            const ScratchFolder scratch;
            const auto store = ownProduct ? SettingsStore ("VARNIK/Cadrelle", scratch.base)
                                          : SettingsStore::ofOtherProduct ("VARNIK/Korvu", scratch.base);
            const auto file = store.getSettingsFile();
            const auto trace = juce::String (kind.name) + (ownProduct ? " (own)" : " (other product)");
            // Watches from before the first read, so a blocked read fails the test instead of
            // hanging it. It tries the path only after ten seconds and opens it without creating
            // anything, so it can't put a file there itself.
            const FifoUnblocker unblocker (file);
            ASSERT_TRUE (kind.create (file)) << trace;

            // Parsed from the kind's own text, not from the file, but by the same parser as the
            // saved file later. Numbers beyond a double are thus read alike on both sides.
            const auto before = SettingsStore::parseSettingsText (kind.readableText);
            const auto theme = store.getProperty ("ui", "theme");
            EXPECT_FALSE (unblocker.hasFreedAReader()) << trace << ": a read never waits on the file";
            // A file that can't be used reads like one without settings: an empty value, not an
            // error.
            EXPECT_EQ (theme, kind.outcome == Outcome::kept ? juce::var ("dracula") : juce::var()) << trace;

            // Both ways select theme 3 in light mode, while the kept files start with "dracula",
            // so the save has something to change.
            const auto saved = ownProduct ? varnik::theme::saveSelection (store, { 3, varnik::theme::Selection::light })
                                          : varnik::shareSelectionWith ({ "VARNIK/Korvu", "Korvu" }, scratch.base, { 3, varnik::theme::Selection::light });

            switch (kind.outcome)
            {
                case Outcome::untouched:
                    EXPECT_FALSE (saved) << trace;
                    // Checks the type without following a link, and for a regular file its bytes
                    // as well. A link replaced by a file, or a FIFO turned into one, would fail
                    // here.
                    EXPECT_TRUE (kind.isUnchanged (file)) << trace << ": never replaced or followed";
                    EXPECT_FALSE (setAsideOf (file).exists()) << trace;
                    break;

                case Outcome::kept:
                    ASSERT_TRUE (saved) << trace;
                    expectMembersKept (before, SettingsStore::parseSettingsText (file.loadFileAsString()), trace);
                    EXPECT_FALSE (setAsideOf (file).exists()) << trace;
                    break;

                case Outcome::setAside:
                case Outcome::startedOver:
                {
                    ASSERT_TRUE (saved) << trace;
                    // Read with JUCE's parser and not the store's, so the new file must be plain
                    // JSON to others too.
                    const auto now = juce::JSON::parse (file.loadFileAsString());
                    EXPECT_EQ (now.getDynamicObject()->getProperties().size(), 2) << trace << ": only ui and schema";

                    // An empty file holds nothing worth a copy, so this kind ends here and the
                    // checks on the copy are for setAside alone.
                    if (kind.outcome == Outcome::startedOver)
                    {
                        EXPECT_FALSE (setAsideOf (file).exists()) << trace;
                        break;
                    }

                    juce::MemoryBlock copy;
                    ASSERT_TRUE (setAsideOf (file).loadFileAsData (copy)) << trace;
                    // Compared as raw bytes, since the content is not valid UTF-8 and would not
                    // survive a trip through a string.
                    EXPECT_TRUE (copy == kind.bytes) << trace << ": the copy holds the bytes as they were";
                    // Settings may hold telemetry data, so the copy must be readable by its owner
                    // only.
                    EXPECT_EQ (modeOf (setAsideOf (file)), 0600) << trace;
                    break;
                }
            }
        }
    }
}

TEST (SettingsFileKinds, TheSetAsideCopyReplacesAnOlderOneWithoutFollowingALink)
{
    const ScratchFolder scratch;
    const SettingsStore store ("VARNIK/Cadrelle", scratch.base);
    const auto file = store.getSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const auto elsewhere = scratch.base.getChildFile ("elsewhere.txt");
    ASSERT_TRUE (elsewhere.replaceWithText ("not yours"));
    // Plants a link where the copy will go. Writing through it would overwrite elsewhere.txt, so
    // the store has to replace the link itself.
    ASSERT_TRUE (elsewhere.createSymbolicLink (setAsideOf (file), true));
    ASSERT_TRUE (file.replaceWithText ("garbage {"));

    // Saves a scale instead of a theme: any write to an unreadable file must set it aside first.
    EXPECT_TRUE (store.setProperty ("ui", "scale", 1.5));
    EXPECT_EQ (elsewhere.loadFileAsString(), "not yours");
    EXPECT_FALSE (setAsideOf (file).isSymbolicLink());
    EXPECT_EQ (setAsideOf (file).loadFileAsString(), "garbage {");
    EXPECT_EQ (modeOf (setAsideOf (file)), 0600);
}

TEST (SettingsFileKinds, EmptyMemberNamesAnotherProductWroteAreReadAndKept)
{
    // Members named "", as JSON allows, beside and inside the sections this product reads.
    const ScopedAppDataFolder appData;
    // Built without a base folder, so it shares the scoped app-data location with EditorScaling
    // and TelemetryClient, which are given only the folder name below.
    const SettingsStore store ("VARNIK/Cadrelle");
    const auto file = store.getSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (R"({"": {"": 1}, "ui": {"": "x", "theme": "dracula", "themeMode": "light", "scale": 1.5}, )"
                                       R"("telemetry": {"telemetry_enabled": true, "consent_version": "2026-07-10"}, "stats": {"": 2}})"));

    // The file stores the theme by name and the selection holds an index: "dracula" reads as 1,
    // and the 3 saved below is written as "gruvbox".
    EXPECT_EQ (varnik::theme::loadSelection (store), (varnik::theme::Selection { 1, varnik::theme::Selection::light }));

    juce::Component editor;
    juce::ComponentBoundsConstrainer constrainer;
    EXPECT_EQ (varnik::EditorScaling (editor, constrainer, "VARNIK/Cadrelle", {}).getScale(), 1.5);

    varnik::TelemetryConfig telemetry;
    telemetry.settingsFolder = "VARNIK/Cadrelle";
    telemetry.consentVersion = "2026-07-10";
    EXPECT_TRUE (varnik::TelemetryClient (telemetry).isTelemetryEnabled());

    ASSERT_TRUE (varnik::theme::saveSelection (store, { 3, varnik::theme::Selection::dark }));
    // Comparing the whole text also pins the order of members: theme and themeMode change in
    // place, the empty names stay where they were, and "schema" is added at the end.
    EXPECT_EQ (file.loadFileAsString(),
               R"({"": {"": 1}, "ui": {"": "x", "theme": "gruvbox", "themeMode": "dark", "scale": 1.5}, )"
               R"("telemetry": {"telemetry_enabled": true, "consent_version": "2026-07-10"}, "stats": {"": 2}, "schema": 1})");
    EXPECT_FALSE (setAsideOf (file).exists());
}
