#pragma once

#include <juce_core/juce_core.h>

/** Projects the benchmarks share. */
namespace BenchProjects
{
    /** 32 sections, the most a project may hold, of the given number of chords: sixteenths of a
        bar from a mix of qualities. 256 chords per section is the largest project the validator
        lets through to the chord engine.
    */
    inline juce::var projectOf32Sections (int chordsPerSection)
    {
        const char* chords[] = { "Cmaj7", "Am7", "Dm9", "G13", "Em7b5", "A7b9", "Fmaj9#11", "G7sus4" };
        juce::StringArray tokens;

        for (int i = 0; i < chordsPerSection; ++i)
            tokens.add (juce::String (chords[i % 8]) + ":0.0625");

        juce::Array<juce::var> sections;

        for (int i = 0; i < 32; ++i)
        {
            auto* section = new juce::DynamicObject();
            section->setProperty ("name", "Section " + juce::String (i + 1));
            section->setProperty ("progression", tokens.joinIntoString (" "));
            section->setProperty ("scale", "C Major");
            section->setProperty ("bass_voicing", "Bassist");
            section->setProperty ("body_voicing", "Jazz");
            section->setProperty ("shimmer_voicing", "Guitarist");

            auto* arrangement = new juce::DynamicObject();

            for (const auto* key : { "bass_legato", "body_legato", "shimmer_legato", "bass_add_octave", "bass_add_fifth",
                                     "body_add_root", "body_add_fifth", "body_with_shimmer" })
                arrangement->setProperty (key, false);

            arrangement->setProperty ("bass_octave", 0);
            arrangement->setProperty ("body_octave", 0);
            arrangement->setProperty ("shimmer_mode", "Off");
            section->setProperty ("arrangement", juce::var (arrangement));
            sections.add (juce::var (section));
        }

        auto* project = new juce::DynamicObject();
        project->setProperty ("activeSectionIndex", 0);
        project->setProperty ("sections", sections);
        return juce::var (project);
    }
}
