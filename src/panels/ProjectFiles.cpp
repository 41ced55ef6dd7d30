/*
 * Finds, reads, checks and builds the JSON envelopes that hold saved projects. Reading runs in two
 * steps, size-limited bytes first and then parsing, and failures come back as an empty optional, a
 * void var or an empty string. Two views of the same JSON are kept apart: the listing is lenient
 * and shows whatever it can, while checkProjectEnvelope is strict and names the first fault.
 * Hashes are taken over the raw bytes, independent of whether they parse.
 */
#include "ProjectFiles.h"

#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/FileNames.h"
#include "io/JsonText.h"
#include "io/SharedFiles.h"
#include "io/TimeStamps.h"
#include "io/UntrustedJson.h"
#include "io/Utf8Text.h"

#include <algorithm>

namespace
{
    /** What the library shows of a file: read and parsed once for both texts. */
    struct ProjectFileTexts
    {
        juce::String name, description;
    };

    ProjectFileTexts readProjectFileTexts (const juce::File& file)
    {
        ProjectFileTexts texts;

        if (const auto bytes = readProjectFileBytes (file))
        {
            // A void or non-object var yields a void var for any property, and that becomes an
            // empty string. A file that does not parse therefore needs no branch of its own.
            const auto json = parseProjectFileBytes (*bytes);
            texts.name = varnik::blanks::trim (json["name"].toString());
            texts.description = varnik::blanks::trim (json["description"].toString());
        }

        // Covers an unreadable file, a missing name and a name of blanks only, so each listed file
        // gets a caption. The description has no such fallback.
        if (texts.name.isEmpty())
            texts.name = file.getFileNameWithoutExtension();

        return texts;
    }

    // Checks the stored type before any conversion, because a var would also turn the text "2" or
    // the number 2.7 into the integer 2.
    bool isJsonInteger (const juce::var& value) noexcept
    {
        return value.isInt() || value.isInt64();
    }
}

std::vector<juce::File> getSortedProjectFiles (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return {};

    // The false keeps the search out of subfolders, and the extension already carries its dot, so
    // the pattern is "*.json".
    const auto found = folder.findChildFiles (juce::File::findFiles, false, "*" + projectFileExtension);
    std::vector<juce::File> files (found.begin(), found.end());

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        // Natural order compares runs of digits as numbers: "Song 2" comes before "Song 10".
        return a.getFileNameWithoutExtension().compareNatural (b.getFileNameWithoutExtension()) < 0;
    });

    return files;
}

std::vector<ProjectLibraryOverlay::ProjectEntry> makeProjectEntries (const std::vector<juce::File>& files)
{
    std::vector<ProjectLibraryOverlay::ProjectEntry> entries;
    entries.reserve (files.size());

    for (const auto& file : files)
    {
        auto texts = readProjectFileTexts (file);
        entries.push_back ({ file, std::move (texts.name), std::move (texts.description) });
    }

    // Stable, so projects that share a display name keep the order in which their files were
    // passed in, and the list does not shuffle between refreshes.
    std::stable_sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b)
    {
        return a.displayName.compareNatural (b.displayName) < 0;
    });

    return entries;
}

juce::String getProjectDisplayName (const juce::File& file)
{
    return readProjectFileTexts (file).name;
}

juce::String getProjectDescription (const juce::File& file)
{
    return readProjectFileTexts (file).description;
}

juce::var createProjectEnvelope (const juce::String& projectId, const juce::String& name,
                                 const juce::String& description, const juce::var& project)
{
    // The object is reference-counted and has no owner until the var in the return statement takes
    // it, so an early return added in between would leak it. A project that is itself an object is
    // shared with the envelope, not deep-copied.
    auto* envelope = new juce::DynamicObject();
    envelope->setProperty ("format", projectFileFormat);
    envelope->setProperty ("version", projectFileVersion);
    envelope->setProperty ("projectId", projectId);
    envelope->setProperty ("plugin", projectFilePlugin);
    envelope->setProperty ("name", name);
    envelope->setProperty ("description", description);
    envelope->setProperty ("savedAt", varnik::toLocalIso8601 (juce::Time::getCurrentTime()));
    envelope->setProperty ("project", project);
    return juce::var (envelope);
}

bool isValidProjectId (const juce::String& text)
{
    const auto trimmed = varnik::blanks::trim (text);
    // The Uuid constructor is forgiving about what it parses, so the text is compared with its own
    // round trip. 36 is 32 hexadecimal digits plus 4 dashes; a text of that length with a dash in
    // the wrong place comes back with the dash moved and fails the comparison.
    return trimmed.length() == 36 && varnik::ascii::equalsIgnoreCase (juce::Uuid (trimmed).toDashedString(), trimmed);
}

juce::String makeProjectId()
{
    return varnik::ascii::toLowerCase (juce::Uuid().toDashedString());
}

juce::String makeLegalProjectFileName (const juce::String& name)
{
    // The extension's length is passed in bytes, 5 for ".json", along with the name.
    return varnik::fileNames::makeBase (name, (int) varnik::utf8::byteCount (projectFileExtension));
}

std::optional<juce::MemoryBlock> readProjectFileBytes (const juce::File& file)
{
    auto bytes = SharedFiles::readRegularFile (file, maxProjectFileBytes);

    // An empty file is reported like an unreadable one, so callers have a single failure to
    // handle.
    if (! bytes.has_value() || bytes->getSize() == 0)
        return std::nullopt;

    return bytes;
}

juce::var parseProjectFileBytes (const juce::MemoryBlock& bytes)
{
    const auto text = varnik::utf8::textFromBytes (bytes.getData(), bytes.getSize());
    return text.has_value() ? varnik::parseUntrustedJson (*text) : juce::var();
}

// The checks run from the general to the particular: a foreign file is told that it is foreign
// before any field is reported missing. Each later check relies on the earlier ones having
// returned.
juce::String checkProjectEnvelope (const juce::var& json)
{
    // A JSON array passes juce's isObject, but is no envelope.
    if (! json.isObject() || json.isArray())
        return "Invalid project file";

    if (json["format"].toString() != projectFileFormat)
        return "Not an VARNIK project";

    // The comparison is made in 64 bits: 4294967298 narrowed to a 32-bit int would become 2 and
    // pass as the current version. The reference points into json and lives as long as it does.
    if (const auto& version = json["version"]; ! isJsonInteger (version) || (juce::int64) version != projectFileVersion)
        return "Unsupported project version";

    if (json["plugin"].toString() != projectFilePlugin)
        return "Project belongs to another plugin";

    if (const auto& id = json["projectId"]; ! id.isString() || ! isValidProjectId (id.toString()))
        return "Project ID is missing or invalid";

    if (const auto& name = json["name"]; ! name.isString() || varnik::blanks::trim (name.toString()).isEmpty())
        return "Project name is missing";

    // An empty description is accepted, but the property must be present as a string.
    if (! json["description"].isString())
        return "Project description is invalid";

    if (const auto& savedAt = json["savedAt"]; ! savedAt.isString() || varnik::blanks::trim (savedAt.toString()).isEmpty())
        return "Project timestamp is missing";

    if (! json["project"].isObject())
        return "Project data is missing";

    return {};
}

// Looser than checkProjectEnvelope: name, description, timestamp and project data are not looked
// at, so an envelope damaged there can still give up its id.
juce::String getReusableProjectId (const juce::var& json)
{
    if (! json.isObject() || json["format"].toString() != projectFileFormat
        || (int) json["version"] != projectFileVersion || json["plugin"].toString() != projectFilePlugin)
        return {};

    // Trimmed here as well, because isValidProjectId accepts surrounding blanks but does not
    // remove them for its caller.
    const auto id = varnik::blanks::trim (json["projectId"].toString());
    return isValidProjectId (id) ? id : juce::String();
}

juce::String projectEnvelopeText (const juce::var& envelope)
{
    return varnik::json::write (envelope, varnik::json::Layout::oneLine);
}

// Any changed byte gives another hash, even a space that leaves the JSON's meaning alone.
juce::String projectBytesHash (const juce::MemoryBlock& bytes)
{
    return juce::SHA256 (bytes).toHexString();
}

juce::String projectFileHash (const juce::File& file)
{
    const auto bytes = readProjectFileBytes (file);
    // An empty result cannot be mistaken for a hash, which always has 64 digits.
    return bytes.has_value() ? projectBytesHash (*bytes) : juce::String();
}
