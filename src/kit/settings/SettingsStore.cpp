/*
 * Reads and rewrites one JSON settings file that several processes share. Section reads pass
 * through withLocks to loadSettings; section writes all end in changeSettings, which loads, edits
 * and saves inside a single hold of both locks, so no other locked writer can slip in between.
 * Both kinds of load rest on readFileAt, which sorts what is at the path into four kinds. They
 * differ in what they do with a file that is not settings: a read treats it as empty, a change
 * either sets it aside or refuses to write.
 */
#include "SettingsStore.h"

#include "io/AppDataFolder.h"
#include "io/JsonText.h"
#include "io/OwnerOnlyFiles.h"
#include "io/SharedFiles.h"
#include "io/UntrustedJson.h"
#include "io/Utf8Text.h"

namespace varnik
{
    namespace
    {
        // Orders the stores and threads of this process; the interprocess lock does not, since
        // a second lock of the same name inside one process is granted at once.
        juce::CriticalSection settingsAccessLock;

        const juce::Identifier schemaKey { "schema" };

        const char* const legacyFileNames[] { "telemetry.json", "update-check.json", "ui_scale.json" };

        // Void stands for both a missing section and one that is not an object, so callers need
        // only one check.
        juce::var sectionOf (const juce::var& settings, const juce::Identifier& section)
        {
            const auto value = settings.getProperty (section, {});
            return value.getDynamicObject() != nullptr ? value : juce::var();
        }

        juce::var newObject() { return juce::var (new juce::DynamicObject()); }

        /** What is at the settings path, as a change must treat it. */
        struct FileAtPath
        {
            enum class Kind
            {
                missing,
                settings,   // an object, read
                notSettings, // text that is not JSON, or JSON that is not an object: set aside, started over
                untouchable  // not a regular file, too large, unreadable, or past a reader limit: left alone
            };

            Kind kind = Kind::missing;
            juce::var settings;
            juce::MemoryBlock bytes;
        };

        FileAtPath readFileAt (const juce::File& file)
        {
            // A link whose target is gone can fail exists(); the second test keeps it from passing
            // as a missing file, which a write would then replace.
            if (! file.exists() && ! file.isSymbolicLink())
                return {};

            auto bytes = SharedFiles::readRegularFile (file, SettingsStore::maxFileBytes);

            if (! bytes.has_value())
                return { FileAtPath::Kind::untouchable, {}, {} };

            const auto text = utf8::textFromBytes (bytes->getData(), bytes->getSize());

            // The raw bytes travel along rather than any decoded text, so the copy set aside later
            // matches the file exactly.
            if (! text.has_value())
                return { FileAtPath::Kind::notSettings, {}, std::move (*bytes) };

            juce::var parsed;
            const auto refusal = parseUntrustedJson (*text, parsed, JsonValueFit::nearest);

            // This has to come before the object test. Text past a limit may be sound JSON that
            // another program wrote, and falling through could class it as notSettings and start
            // the file over.
            if (refusal == JsonRefusal::nestedTooDeep || refusal == JsonRefusal::tooManyMembers)
                return { FileAtPath::Kind::untouchable, {}, {} };

            if (parsed.getDynamicObject() == nullptr)
                return { FileAtPath::Kind::notSettings, {}, std::move (*bytes) };

            return { FileAtPath::Kind::settings, parsed, {} };
        }

        // An empty block counts as blank, since the loop never runs.
        bool isBlank (const juce::MemoryBlock& bytes)
        {
            for (size_t i = 0; i < bytes.getSize(); ++i)
                if (! juce::CharacterFunctions::isWhitespace (bytes[i]))
                    return false;

            return true;
        }
    }

    SettingsStore::SettingsStore (juce::String folderToUse, juce::File baseFolderToUse)
        : SettingsStore (std::move (folderToUse), std::move (baseFolderToUse), LegacyFiles::remove)
    {
    }

    SettingsStore::SettingsStore (juce::String folderToUse, juce::File baseFolderToUse, LegacyFiles legacyFiles)
        : folder (std::move (folderToUse))
        , baseFolder (std::move (baseFolderToUse))
        , removesLegacyFiles (legacyFiles == LegacyFiles::remove)
    {
    }

    SettingsStore SettingsStore::ofOtherProduct (juce::String folderToUse, juce::File baseFolderToUse)
    {
        return SettingsStore (std::move (folderToUse), std::move (baseFolderToUse), LegacyFiles::keep);
    }

    juce::File SettingsStore::getSettingsFile() const
    {
        const auto productFolder = baseFolder == juce::File() ? getAppDataFolder (folder)
                                                              : baseFolder.getChildFile (folder);
        return productFolder.getChildFile ("settings.json");
    }

    juce::String SettingsStore::getLockName() const
    {
        // Programs exclude each other only when they build the same name, so the prefix, the hash
        // and the path's spelling must stay the same in all of them. Changing any of these lets
        // old and new builds write at the same time.
        return "varnik-settings-" + juce::String::toHexString (getSettingsFile().getFullPathName().hashCode64());
    }

    std::optional<juce::String> SettingsStore::readSettingsText() const
    {
        return SharedFiles::readRegularTextFile (getSettingsFile(), maxFileBytes);
    }

    juce::var SettingsStore::parseSettingsText (const juce::String& text)
    {
        juce::var parsed;
        parseUntrustedJson (text, parsed, JsonValueFit::nearest);
        return parsed.getDynamicObject() != nullptr ? parsed : juce::var();
    }

    juce::var SettingsStore::loadSettings() const
    {
        const auto read = readFileAt (getSettingsFile());
        // A missing, damaged or untouchable file all look like an empty object here. That suits
        // reading, but saving an edited result could wipe out content that loadForChange would
        // have kept, so changes load through that method instead.
        return read.kind == FileAtPath::Kind::settings ? read.settings : newObject();
    }

    juce::var SettingsStore::loadForChange() const
    {
        const auto file = getSettingsFile();
        auto read = readFileAt (file);

        switch (read.kind)
        {
            case FileAtPath::Kind::missing:     return newObject();
            case FileAtPath::Kind::settings:    return read.settings;
            // The void var is the signal not to write; changeSettings stops on it.
            case FileAtPath::Kind::untouchable: return {};
            // Blank content, such as a zero-byte file, has nothing to recover and skips the copy
            // below. The copy's name is fixed, so a later damaged file takes the place of an
            // earlier one.
            case FileAtPath::Kind::notSettings: break;
        }

        // A write starts over from an empty object; what could not be read is kept beside it
        // first, owner-only as the settings are, so a damaged or hand-edited file can still be
        // recovered. Without that copy the write does not happen.
        if (! isBlank (read.bytes)
            && replaceOwnerOnlyFile (file.getSiblingFile (file.getFileName() + ".unreadable"), read.bytes) != OwnerOnlyReplace::replaced)
            return {};

        return newObject();
    }

    bool SettingsStore::saveSettings (juce::var settings) const
    {
        auto* object = settings.getDynamicObject();

        if (object == nullptr)
            return false;

        const auto file = getSettingsFile();

        // createDirectory also succeeds when the folder already exists, so this fails only if
        // there is no folder to write into.
        if (! file.getParentDirectory().createDirectory().wasOk())
            return false;

        // A var copy shares its DynamicObject, so the caller's object gains this member too, even
        // when the write below fails.
        object->setProperty (schemaKey, 1);

        // Settings hold consent and product choices; other accounts have no business reading them.
        if (replaceOwnerOnlyFile (file, json::write (settings, json::Layout::oneLine)) != OwnerOnlyReplace::replaced)
            return false;

        // Runs only once the new file is in place, so a failed save leaves the old files
        // untouched. A file that cannot be deleted does not fail the save; the next one tries
        // again.
        if (removesLegacyFiles)
            removeLegacyFiles();

        return true;
    }

    void SettingsStore::removeLegacyFiles() const
    {
        const auto productFolder = getSettingsFile().getParentDirectory();

        for (const auto* name : legacyFileNames)
            productFolder.getChildFile (name).deleteFile();
    }

    template <typename Result, typename Operation>
    Result SettingsStore::withLocks (Result emptyResult, Operation&& operation) const
    {
        // On an empty folder or a lock timeout the operation never runs and emptyResult comes
        // back. Callers cannot tell that from an ordinary empty answer: getSection gives void
        // either way.
        if (folder.isEmpty())
            return emptyResult;

        // This wait has no time limit, unlike the next one. While another process holds the file,
        // a second thread can wait about 400 ms here for the first thread's attempt and then up to
        // 400 ms for its own.
        const juce::ScopedLock inProcess (settingsAccessLock);
        juce::InterProcessLock acrossProcesses (getLockName());

        if (! acrossProcesses.enter (interprocessLockWaitMs))
            return emptyResult;

        // Leaving scope exits the interprocess lock before the critical section.
        return operation();
    }

    juce::var SettingsStore::getSection (const juce::Identifier& section) const
    {
        // The result belongs to a freshly parsed tree, so editing it does not change the file; use
        // setSection or updateSection for that.
        return withLocks (juce::var(), [&] { return sectionOf (loadSettings(), section); });
    }

    juce::var SettingsStore::getProperty (const juce::Identifier& section, const juce::Identifier& key) const
    {
        // Asking a void var for a property gives the default, so a missing section needs no check
        // of its own.
        return getSection (section).getProperty (key, {});
    }

    double SettingsStore::getDoubleProperty (const juce::Identifier& section, const juce::Identifier& key, double defaultValue) const
    {
        const auto value = getProperty (section, key);
        // The type is tested because a var would convert other types silently: the text "1.5" or
        // the value true gives defaultValue here, not 1.5 or 1.
        return value.isDouble() || value.isInt() || value.isInt64() ? static_cast<double> (value) : defaultValue;
    }

    bool SettingsStore::setSection (const juce::Identifier& section, const juce::var& value) const
    {
        if (value.getDynamicObject() == nullptr)
            return false;

        return changeSettings ([&] (juce::DynamicObject& settings) { settings.setProperty (section, value); });
    }

    bool SettingsStore::setProperty (const juce::Identifier& section, const juce::Identifier& key, const juce::var& value) const
    {
        // Going through updateSection keeps the section's other keys, which setSection would drop.
        return updateSection (section, [&] (juce::DynamicObject& object) { object.setProperty (key, value); });
    }

    bool SettingsStore::updateSection (const juce::Identifier& section, const std::function<void (juce::DynamicObject&)>& update) const
    {
        if (! update)
            return false;

        return changeSettings ([&] (juce::DynamicObject& settings)
        {
            auto sectionValue = settings.getProperty (section);

            if (sectionValue.getDynamicObject() == nullptr)
                sectionValue = newObject();

            update (*sectionValue.getDynamicObject());
            // An existing section was edited in place through the shared object; a section created
            // above only joins the settings by this call.
            settings.setProperty (section, sectionValue);
        });
    }

    bool SettingsStore::changeSettings (const std::function<void (juce::DynamicObject&)>& change) const
    {
        constexpr auto notSaved = false;

        return withLocks (notSaved, [&]
        {
            auto settings = loadForChange();
            auto* object = settings.getDynamicObject();

            // Stops before the callback has run. A failed save also gives false but comes after
            // it, so false does not tell a caller whether its callback ran.
            if (object == nullptr)
                return false;

            change (*object);
            return saveSettings (settings);
        });
    }
}
