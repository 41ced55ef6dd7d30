/*
 * Turns text for notes, keys, scales and voicing styles into pitch classes, table entries and enum
 * values, and back into the tables' own spelling. The lookups share function-local static tables
 * whose positions carry meaning: a note's index is its pitch class, and a voicing name's index is
 * its InversionType. Unknown text never raises an error but gives -1, an empty string, nullptr or
 * a default, depending on the function.
 */
#include "MusicTheory.h"
#include "ScaleTable.h"
#include "io/AsciiCase.h"

#include <array>
#include <utility>

const juce::StringArray& MusicTheory::noteNames()
{
    static const juce::StringArray names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names;
}

// voicingTypeFromName casts the index straight to InversionType, so the order here must follow
// that enum.
const juce::StringArray& MusicTheory::voicingNames()
{
    static const juce::StringArray names { "None", "First Inversion", "Smooth", "Guitarist", "Pianist", "Bassist", "Jazz" };
    return names;
}

bool MusicTheory::isVoicingName (const juce::String& name)
{
    return varnik::ascii::indexOfIgnoreCase (voicingNames(), name) >= 0;
}

const std::vector<MusicTheory::ScaleDefinition>& MusicTheory::scales()
{
    static const std::vector<ScaleDefinition> table = makeScaleTable();
    return table;
}

int MusicTheory::pitchClassForNote (const juce::String& name)
{
    // Indexed by letter - 'A', so it starts at A = 9 and not at C.
    static constexpr std::array<int, 7> kNaturalPitchClasses { 9, 11, 0, 2, 4, 5, 7 }; // A .. G

    const auto trimmed = varnik::blanks::trim (name);

    if (trimmed.isEmpty() || trimmed.length() > 2)
        return -1;

    const auto letter = varnik::ascii::toUpper (trimmed[0]);

    if (letter < 'A' || letter > 'G')
        return -1;

    auto pitchClass = kNaturalPitchClasses[(size_t) (letter - 'A')];

    if (trimmed.length() == 2)
    {
        const auto accidental = trimmed[1];

        if (accidental == '#')
            ++pitchClass;
        else if (accidental == 'b' || accidental == 'B')
            --pitchClass;
        else
            return -1;
    }

    // Wraps both ends of the octave: "Cb" gives -1 + 12 = 11, and "B#" gives 24 % 12 = 0.
    return (pitchClass + 12) % 12;
}

juce::String MusicTheory::canonicalNoteName (const juce::String& name)
{
    const auto pitchClass = pitchClassForNote (name);
    return pitchClass >= 0 ? noteNames()[pitchClass] : juce::String();
}

// The pointer refers into the static table, so it stays valid and the caller must not delete it.
const MusicTheory::ScaleDefinition* MusicTheory::findScaleExact (const juce::String& name)
{
    for (const auto& scale : scales())
        if (scale.name == name)
            return &scale;

    return nullptr;
}

juce::String MusicTheory::tableScaleName (const juce::String& name)
{
    // Each short name has to match a row of the scale table exactly, since it is returned without
    // a further lookup.
    static const std::array<std::pair<const char*, const char*>, 7> longNames { {
        { "Natural Minor", "Minor" },
        { "Pentatonic Minor", "Pent. Minor" },
        { "Pentatonic Major", "Pent. Major" },
        { "Harmonic Minor", "Harm. Minor" },
        { "Melodic Minor", "Melodic Min." },
        { "Lydian Dominant", "Lydian Dom." },
        { "Hungarian Minor", "Hungarian Min." },
    } };

    // The names the product writes itself are read on every paint of the chord views, so
    // they are found before any other spelling is put together.
    if (const auto* scale = findScaleExact (name))
        return scale->name;

    // Splitting and rejoining turns any run of blanks into one space, so the comparisons below
    // only have to ignore letter case.
    auto wordList = juce::StringArray::fromTokens (name, scaleWordBreaks(), {});
    wordList.removeEmptyStrings();
    const auto words = wordList.joinIntoString (" ");

    for (const auto& [longName, shortName] : longNames)
        if (varnik::ascii::equalsIgnoreCase (words, longName))
            return shortName;

    for (const auto& scale : scales())
        if (varnik::ascii::equalsIgnoreCase (words, scale.name))
            return scale.name;

    return {};
}

juce::String MusicTheory::normaliseScaleName (const juce::String& name)
{
    const auto known = tableScaleName (name);
    return known.isNotEmpty() ? known : juce::String ("Major");
}

MusicTheory::KeyAndScale MusicTheory::splitKeyAndScale (const juce::String& text)
{
    const auto trimmed = varnik::blanks::trim (text);
    const auto wordEnd = trimmed.indexOfAnyOf (scaleWordBreaks());

    if (wordEnd <= 0 || pitchClassForNote (trimmed.substring (0, wordEnd)) < 0)
        return { {}, trimmed };

    // The second part still begins with the blank that ended the first word, hence the trim.
    return { trimmed.substring (0, wordEnd), varnik::blanks::trim (trimmed.substring (wordEnd)) };
}

InversionType MusicTheory::voicingTypeFromName (const juce::String& name)
{
    // The index is -1 for an unknown name, which must not reach the cast.
    const auto index = varnik::ascii::indexOfIgnoreCase (voicingNames(), name);
    return index >= 0 ? static_cast<InversionType> (index) : InversionType::smooth;
}
