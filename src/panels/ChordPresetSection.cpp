/*
 * Builds a song section from a chord preset and leaves the preset unchanged. Voicings and
 * arrangement switches are copied as they are, while the name, chord text, octaves, tempo and
 * scale are checked or converted on the way.
 */
#include "ChordPreset.h"

#include "engine/MusicTheory.h"
#include "engine/ProgressionTokens.h"
#include "io/Blanks.h"

SectionMode::SectionData chordPresetToSection (const ChordPreset& preset)
{
    SectionMode::SectionData section;
    // A blank name is no name; the song trims the others when the section joins it.
    section.name = varnik::blanks::trim (preset.name).isNotEmpty() ? preset.name : juce::String ("Custom");
    // Parsing and writing back gives the section the serializer's own spelling of the chords.
    section.progression = serializeProgressionTokens (parseProgressionTokens (preset.progression));

    // The body voicing fills two fields, here and in bodyVoicing below.
    section.voicing = preset.bodyVoicing;
    section.bassVoicing = preset.bassVoicing;
    section.bodyVoicing = preset.bodyVoicing;
    section.shimmerVoicing = preset.shimmerVoicing;

    section.bassLegato = preset.arrangeBassLegato;
    section.bodyLegato = preset.arrangeBodyLegato;
    section.shimmerLegato = preset.arrangeShimmerLegato;
    section.bassAddOctave = preset.arrangeBassAddOctave;
    section.bassAddFifth = preset.arrangeBassAddFifth;
    section.bodyAddRoot = preset.arrangeBodyAddRoot;
    section.bodyAddFifth = preset.arrangeBodyAddFifth;
    section.bodyWithShimmer = preset.arrangeBodyWithShimmer;
    section.shimmerTopNote = preset.arrangeShimmerTopNoteEnabled;
    section.shimmerColorNotes = preset.arrangeShimmerColorNotesEnabled;

    // A stored octave of 7 becomes 5, and -9 becomes -5.
    section.bassOctave = juce::jlimit (-5, 5, preset.bassOctave);
    section.bodyOctave = juce::jlimit (-5, 5, preset.bodyOctave);
    section.shimmerOctave = juce::jlimit (-5, 5, preset.shimmerOctave);

    // Zero or less leaves suggestedBpm unset; 72 gives "72 BPM".
    if (preset.bpm > 0)
        section.suggestedBpm = juce::String (preset.bpm) + " BPM";

    const auto [root, scale] = MusicTheory::splitKeyAndScale (preset.scale);
    section.rootKey = root;
    section.scale = scale;

    return section;
}
