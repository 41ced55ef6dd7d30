#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace varnik
{
    /** A handle on one "settings.json" in a product's folder below the user's application-data
        folder. The file holds one JSON object with a member per named section; the plug-in's
        instances, other hosts and the maker's other products all read and write it.

        Nothing is cached: every call reads the file afresh and every change is one whole
        read-modify-write under the process's settings lock and then the interprocess lock named
        by getLockName(). The interprocess lock is waited for only briefly, because callers run
        on a host's message thread; a lock not entered in time makes reads give void and writes
        give false. A file is always replaced whole through a temporary file, so a reader that
        takes no lock sees either the old or the new file.

        Other programs own the file too, so a change never loses what it cannot read: anything at
        the path that is not a regular file of at most maxFileBytes (a FIFO, a folder, a link to
        a device), and JSON past the reader's limits of depth and members, is left alone and
        writes give false. Only content that is not a JSON object at all is set aside, as
        "settings.json.unreadable" (owner-only), before a write starts the file over.

        A store made for this product's own folder also deletes the product's legacy settings
        files after each successful write; a store made for another product's folder (theme
        sharing) leaves them alone, since they may hold that product's consent.

        Any thread. Copyable; holds only paths.
    */
    class SettingsStore
    {
    public:
        /** folder: relative path such as "VARNIK/Cadrelle", pieces split at '/' or '\'. An empty
            folder disables the store. baseFolder: where folder is resolved; the empty file means
            the user's application-data folder.
        */
        explicit SettingsStore (juce::String folder, juce::File baseFolder = {});

        /** A store for another of the maker's products, written to only to share a theme. */
        static SettingsStore ofOtherProduct (juce::String folder, juce::File baseFolder = {});

        juce::File getSettingsFile() const;

        /** "varnik-settings-" and the hexadecimal 64-bit hash of the settings file's full path,
            the name every product locks this file by.
        */
        juce::String getLockName() const;

        /** The parsed file when it holds a JSON object, else a new empty object. Only a regular
            file of at most maxFileBytes is opened, without blocking on a FIFO; values JSON allows
            but a var cannot hold are read as their nearest form (see JsonValueFit::nearest), so
            a rewrite keeps them. Takes no lock.
        */
        juce::var loadSettings() const;

        /** The file's text, read as loadSettings reads it; nothing when that finds no regular
            UTF-8 file of at most maxFileBytes. Takes no lock.
        */
        std::optional<juce::String> readSettingsText() const;

        /** Settings text read as loadSettings reads it: the object, or void. Any thread. */
        static juce::var parseSettingsText (const juce::String& text);

        /** Writes the object (adding "schema": 1) on one line through a temporary file, owner-only.
            False when the value holds no object or any step fails; the old file then stays.
            Takes no lock.
        */
        bool saveSettings (juce::var settings) const;

        juce::var getSection (const juce::Identifier& section) const;
        juce::var getProperty (const juce::Identifier& section, const juce::Identifier& key) const;

        /** The value when it is a number (double, int or int64), otherwise defaultValue. */
        double getDoubleProperty (const juce::Identifier& section, const juce::Identifier& key, double defaultValue) const;

        /** Replaces the whole section; false without touching anything unless value is an object. */
        bool setSection (const juce::Identifier& section, const juce::var& value) const;

        bool setProperty (const juce::Identifier& section, const juce::Identifier& key, const juce::var& value) const;

        /** Hands the section (a new empty object when it is missing or not an object) to the
            callback and writes the file, even when the callback changed nothing. False at once for
            an empty callback. The callback runs under both locks and must not call a store.
        */
        bool updateSection (const juce::Identifier& section, const std::function<void (juce::DynamicObject&)>& update) const;

        /** Longest wait for another process's hold on the interprocess lock; writers hold it
            for a few milliseconds only.
        */
        static constexpr int interprocessLockWaitMs = 400;

        /** A settings file is a few hundred bytes; anything past this is not one. */
        static constexpr juce::int64 maxFileBytes = 1 << 20;

    private:
        /** Whether a save also removes the files older versions left beside the settings file. */
        enum class LegacyFiles
        {
            remove,
            keep
        };

        SettingsStore (juce::String folder, juce::File baseFolder, LegacyFiles legacyFiles);

        template <typename Result, typename Operation>
        Result withLocks (Result emptyResult, Operation&& operation) const;

        juce::var loadForChange() const;

        // Loads the settings object under both locks, lets `change` edit it and saves it whole;
        // false when the file could not be read as an object or the save failed.
        bool changeSettings (const std::function<void (juce::DynamicObject&)>& change) const;

        void removeLegacyFiles() const;

        juce::String folder;
        juce::File baseFolder;
        bool removesLegacyFiles = true;
    };
}
