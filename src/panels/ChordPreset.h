#pragma once

#include "state/SectionData.h"

#include <vector>

/** One section's musical settings as chord preset JSON carries them. A plain record: any
    thread may use its own copy.
*/
struct ChordPreset
{
    juce::String name { "Custom" };
    juce::String scale; // a root, one blank and a scale name, or a scale name alone
    int bpm = 0;
    juce::String progression;
    juce::String voicing { "Smooth" }; // always equal to bodyVoicing once read
    juce::String bassVoicing { "Smooth" };
    juce::String bodyVoicing { "Smooth" };
    juce::String shimmerVoicing { "Smooth" };
    bool arrangeBassLegato = false;
    bool arrangeBodyLegato = true;
    bool arrangeShimmerLegato = true;
    bool arrangeBassAddOctave = false;
    bool arrangeBassAddFifth = false;
    bool arrangeBodyAddRoot = true;
    bool arrangeBodyAddFifth = true;
    bool arrangeBodyWithShimmer = false;
    bool arrangeShimmerTopNoteEnabled = false;
    bool arrangeShimmerColorNotesEnabled = false;
    int bassOctave = 0;
    int bodyOctave = 0;
    int shimmerOctave = 1;
};

/** A Section Palette: a whole list of sections, in order. */
using ChordPalette = std::vector<ChordPreset>;

/** The song section a preset makes: its progression in canonical spelling, its scale split
    into root key and scale name when it starts with a note name, its tempo as "N BPM" when
    above 0. What the format has no key for (bass motion, base octave, own scale) keeps the
    new section's value. Pure: any thread.
*/
SectionMode::SectionData chordPresetToSection (const ChordPreset& preset);
