/*
 * Walks a parsed project from its root fields down to each section and returns the message of the
 * first fault, or an empty string. The root checks settle the scale, the section count, the active
 * index and the playback mode before validateSection sees the sections in order. Each section
 * passes its progression through the size limits and its scale and arrangement through the shared
 * validators. The size helpers take plain progression text, so they also work without a project.
 */
#include "PortableProjectStructure.h"

#include "PortableArrangement.h"
#include "SectionPlaybackModeValue.h"
#include "engine/MusicTheory.h"
#include "engine/ProgressionTokens.h"
#include "io/Blanks.h"

namespace CadrelleState
{
    namespace
    {
        constexpr size_t maxScaleBytes = 256, maxNameBytes = maxSectionNameBytes;

        const juce::StringArray projectProperties { "activeSectionIndex", "sectionPlaybackMode", "scale", "sections" };
        const juce::StringArray sectionProperties { "name", "progression", "scale", "bpm", "bass_voicing", "body_voicing", "shimmer_voicing", "arrangement" };

        // Empty text passes, which lets a section have no chords; the name check adds its own test
        // for emptiness. The limit counts UTF-8 bytes, not characters: 200 letters of two bytes
        // each are 400 bytes and do not fit a name.
        bool isTrimmedString (const juce::var& value, size_t maxBytes)
        {
            if (! value.isString())
                return false;

            // Only the ASCII blanks make a text untrimmed: earlier versions trimmed by the C
            // library's idea of a blank, which under the C locale leaves a no-break space at an
            // end, and a project they wrote so is still read.
            const auto text = value.toString();
            const auto isAsciiBlank = [] (juce::juce_wchar c) { return c < 0x80 && varnik::blanks::isBlank (c); };
            const auto trimmed = text.isEmpty() || ! (isAsciiBlank (text[0]) || isAsciiBlank (text.getLastCharacter()));
            return trimmed && text.getNumBytesAsUTF8() <= maxBytes;
        }

        // Text made of blanks alone passes here; what the text means is left to the caller's next
        // check.
        bool isNonEmptyString (const juce::var& value)
        {
            return value.isString() && value.toString().isNotEmpty();
        }

        // The position counts from 1 and identifies the section until its name has been checked;
        // later progression messages use the name instead. An empty result means that no fault was
        // found.
        juce::String validateSection (const juce::var& section, int position)
        {
            const auto number = juce::String (position);

            if (! hasOnlyPortableProperties (section, sectionProperties))
                return "Section " + number + " contains unsupported fields.";

            const auto& nameValue = section["name"];

            if (! isTrimmedString (nameValue, maxNameBytes) || nameValue.toString().isEmpty())
                return "Section " + number + " has an invalid name.";

            const auto name = nameValue.toString();
            const auto& progression = section["progression"];

            // The byte limit comes first, so the counting and the re-spelling below work on at
            // most 16384 bytes.
            if (! isTrimmedString (progression, maxProgressionBytes))
                return "Section " + name + " has an invalid progression.";

            // The byte limit alone does not bound the chords: one-letter tokens with single blanks
            // between them could reach 8192 in that space.
            if (countProgressionChords (progression.toString()) > maxChordsPerSection)
                return "Section " + name + " contains too many chords.";

            // A project is written with its progressions canonically spelled, which can be longer:
            // a project taken in must still be one that can be written out again.
            if (! fitsProjectLimitsOnceSpelled (progression.toString()))
                return "Section " + name + " has an invalid progression.";

            // The key may be missing, but once present it must hold a usable value: a null has the
            // key and is no string, so it fails. The tempo below follows the same rule.
            if (section.hasProperty ("scale"))
            {
                if (! isNonEmptyString (section["scale"]))
                    return "Section scale must be a non-empty string when provided.";

                if (const auto scale = validatePortableScale (section["scale"].toString()); scale.failed())
                    return scale.getErrorMessage();
            }

            if (section.hasProperty ("bpm"))
            {
                juce::int64 bpm = 0;

                if (! readPortableInteger (section["bpm"], bpm) || bpm < 1 || bpm > maxPortableBpm)
                    return "Section BPM must be an integer from 1 to 999.";
            }

            // All three voicings are required, since a missing one reads as void and fails the
            // string test.
            for (const auto* key : { "bass_voicing", "body_voicing", "shimmer_voicing" })
            {
                const auto& voicing = section[key];

                if (! isNonEmptyString (voicing) || ! MusicTheory::voicingNames().contains (voicing.toString()))
                    return juce::String ("Section ") + key + " is invalid.";
            }

            // Tested apart from the validator below, which would report a missing arrangement as
            // one with unsupported fields.
            if (section["arrangement"].getDynamicObject() == nullptr)
                return "Section arrangement is required.";

            if (const auto arrangement = validatePortableArrangement (section["arrangement"]); arrangement.failed())
                return arrangement.getErrorMessage();

            return {};
        }
    }

    juce::Result validatePortableScale (const juce::String& text)
    {
        // The length is limited before the text is split. Blanks at the ends are not refused here,
        // unlike in a section's name.
        if (text.getNumBytesAsUTF8() > maxScaleBytes)
            return juce::Result::fail ("Scale name is too long.");

        const auto [root, scale] = MusicTheory::splitKeyAndScale (text);

        // A single word lacks the root or the scale's name; two that do not read as a key are
        // a key this product does not know.
        if (root.isEmpty() && ! scale.containsAnyOf (MusicTheory::scaleWordBreaks()))
            return juce::Result::fail ("Scale must contain a root note and recognized scale name.");

        // A root alone is not enough: the table must also know the scale, and an empty table name
        // means that it does not.
        if (root.isEmpty() || MusicTheory::tableScaleName (scale).isEmpty())
            return juce::Result::fail ("Scale is not recognized by Cadrelle.");

        return juce::Result::ok();
    }

    int countProgressionChords (const juce::String& progression)
    {
        juce::StringArray tokens;
        // The empty last argument turns off quote handling, so a quotation mark cannot join
        // several tokens into one.
        tokens.addTokens (progression, " \t\r\n", {});
        // Neighbouring blanks leave empty tokens between them: "C  G" with two blanks splits into
        // three strings but counts as two chords.
        tokens.removeEmptyStrings();
        return tokens.size();
    }

    bool fitsProjectLimits (const juce::String& progression)
    {
        return progression.getNumBytesAsUTF8() <= maxProgressionBytes && countProgressionChords (progression) <= maxChordsPerSection;
    }

    // Re-spelling keeps the chords and at most doubles a token ("C+" is "Caug"), so only text
    // past half the byte limit is re-spelled to be sure: a palette of a thousand presets is not.
    bool fitsProjectLimitsOnceSpelled (const juce::String& progression)
    {
        // Checked on the text as given, because the short path below returns without counting
        // again.
        if (countProgressionChords (progression) > maxChordsPerSection)
            return false;

        // Half the limit is 8192 bytes, which doubled is exactly 16384 and still fits; from 8193
        // bytes on the spelled text itself is measured. The length of the given text is not
        // limited here, so validateSection tests that separately.
        return progression.getNumBytesAsUTF8() <= maxProgressionBytes / 2
            || fitsProjectLimits (serializeProgressionTokens (parseProgressionTokens (progression)));
    }

    juce::String validatePortableCadrelleProject (const juce::var& project)
    {
        if (! hasOnlyPortableProperties (project, projectProperties))
            return "Portable project contains unsupported fields.";

        if (project.hasProperty ("scale"))
        {
            if (! isNonEmptyString (project["scale"]))
                return "Portable project scale must be a non-empty string when provided.";

            if (const auto scale = validatePortableScale (project["scale"].toString()); scale.failed())
                return "Portable project scale: " + scale.getErrorMessage();
        }

        // A missing or non-array value gives a null pointer and shares the message for a wrong
        // count. This must precede the index check, which needs the number of sections.
        const auto* sections = project["sections"].getArray();

        if (sections == nullptr || sections->isEmpty() || sections->size() > maxPortableSections)
            return "Portable project must contain 1 to 32 sections.";

        juce::int64 activeIndex = -1;

        // With three sections, 0 to 2 pass and 3 fails. The -1 that clampSelection allows for no
        // selection is not accepted in a project.
        if (! readPortableInteger (project["activeSectionIndex"], activeIndex) || activeIndex < 0
            || activeIndex >= sections->size())
            return "Portable project activeSectionIndex is invalid.";

        // The parsed mode is dropped after the test; only whether the value parses matters here.
        if (auto mode = SectionMode::SectionPlaybackMode::loopSection;
            ! SectionMode::parseSectionPlaybackMode (project["sectionPlaybackMode"], mode))
            return "Portable project sectionPlaybackMode is invalid.";

        // Sections are numbered from 1 in messages, hence index + 1, and the first faulty one ends
        // the loop.
        for (int index = 0; index < sections->size(); ++index)
            if (auto fault = validateSection (sections->getReference (index), index + 1); fault.isNotEmpty())
                return fault;

        return {};
    }
}
