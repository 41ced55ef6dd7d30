/*
 * Checks that fitting a chain of sections to a portable project changes what the project validator
 * would refuse and leaves the rest alone. Each case alters one section of a two-section chain,
 * fits the chain, compares it with an expectation built from the same alteration, and then runs
 * the validator on the project made from it. Fitting the result again must change nothing. The
 * cases cover names, voicings, tempo text, keys, scales, and the count and byte length of chords.
 */
#include "state/PortableProjectStructure.h"
#include "state/SectionsForProject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace CadrelleState;

namespace
{
    using Section = SectionMode::SectionData;

    /** A section a project keeps: own scale, a tempo, voicings of every layer. */
    Section keptSection (const juce::String& name)
    {
        Section section;
        section.name = name;
        section.progression = "Am:1 F:1 C:0.5 G:0.5";
        // Both get the same value, as a section read back from storage would have, since voicing
        // is written from bodyVoicing there.
        section.voicing = section.bodyVoicing = "Pianist";
        section.bassVoicing = "Bassist";
        section.shimmerVoicing = "First Inversion";
        section.rootKey = "A";
        section.scale = "Minor";
        section.ownScale = true;
        section.suggestedBpm = "96 BPM";
        return section;
    }

    /** The portable project the chain's sections give, as the writer lays them out. */
    juce::var projectOf (const SectionMode::SectionChain& chain)
    {
        juce::Array<juce::var> sections;

        for (const auto& section : chain)
            sections.add (section.toJson());

        // The juce::var returned below takes a counted reference to this object, so there is no
        // delete here.
        auto* project = new juce::DynamicObject();
        project->setProperty ("activeSectionIndex", 0);
        project->setProperty ("sections", sections);
        return juce::var (project);
    }

    // The separator goes between pieces and not after the last one, so 256 chords joined by a
    // blank hold 255 blanks. The byte counts of the long cases depend on that.
    juce::String repeated (const juce::String& piece, int count, const juce::String& separator = {})
    {
        juce::StringArray pieces;

        for (int i = 0; i < count; ++i)
            pieces.add (piece);

        return pieces.joinIntoString (separator);
    }

    // A written length that makes 256 chords just fit a project until "C+" is spelled "Caug".
    const auto longLength = repeated ("0", 58) + "1";
}

// Name limits are counted in UTF-8 bytes: 100 characters of 3 bytes make 300, and 85 of them make
// 255, since an 86th would reach 258 and pass 256. In the cut that ends in a blank, 255 letters
// and the blank fill 256 bytes, and trimming leaves 255. A blank name at index 1 becomes "B".
TEST (SectionsForProject, WhatAProjectRefusesIsFittedAndNothingElseChanges)
{
    // In the last case longLength is 59 characters, so a chord grows from 62 to 64 bytes when "C+"
    // is spelled "Caug". With separators, 256 chords grow from 16127 to 16639 bytes. The 252 that
    // are kept take 16379, and 253 would take 16444.
    const struct
    {
        const char* what;
        // The first function breaks a section. The second states what fitting should make of the
        // broken section, and sets just the fields expected to change. Where it does nothing, as
        // for "0 BPM" or "999-1200 BPM", the altered value must survive.
        std::function<void (Section&)> spoil, fitted;
    } cases[] {
        { "a section a project keeps", [] (Section&) {}, [] (Section&) {} },
        { "untrimmed name", [] (Section& s) { s.name = " \tVerse  "; }, [] (Section& s) { s.name = "Verse"; } },
        { "blank name", [] (Section& s) { s.name = "   "; }, [] (Section& s) { s.name = "B"; } },
        { "name past 256 bytes, cut between characters",
          [] (Section& s) { s.name = repeated (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 100); }, // 300 bytes
          [] (Section& s) { s.name = repeated (juce::String::fromUTF8 ("\xe9\x9f\xb3"), 85); } },
        { "name whose cut ends in a blank",
          [] (Section& s) { s.name = repeated ("a", 255) + " " + repeated ("b", 9); },
          [] (Section& s) { s.name = repeated ("a", 255); } },
        { "voicings in other letter case",
          [] (Section& s) { s.bassVoicing = "jazz"; s.bodyVoicing = s.voicing = "FIRST INVERSION"; },
          [] (Section& s) { s.bassVoicing = "Jazz"; s.bodyVoicing = s.voicing = "First Inversion"; } },
        { "unknown voicing", [] (Section& s) { s.shimmerVoicing = " Jazz"; }, [] (Section& s) { s.shimmerVoicing = "Smooth"; } },
        { "bpm 1000", [] (Section& s) { s.suggestedBpm = "1000 BPM"; }, [] (Section& s) { s.suggestedBpm = "999 BPM"; } },
        { "bpm past every integer", [] (Section& s) { s.suggestedBpm = "99999999999999 BPM"; }, [] (Section& s) { s.suggestedBpm = "999 BPM"; } },
        { "bpm 999 and a range", [] (Section& s) { s.suggestedBpm = "999-1200 BPM"; }, [] (Section& s) { s.suggestedBpm = "999-1200 BPM"; } },
        { "bpm 0, which no project carries", [] (Section& s) { s.suggestedBpm = "0 BPM"; }, [] (Section& s) { s.suggestedBpm = "0 BPM"; } },
        { "scale in other letter case", [] (Section& s) { s.rootKey = "d"; s.scale = "harm. minor"; },
          [] (Section& s) { s.rootKey = "D"; s.scale = "Harm. Minor"; } },
        { "a minor", [] (Section& s) { s.rootKey = "a"; s.scale = "minor"; }, [] (Section& s) { s.rootKey = "A"; s.scale = "Minor"; } },
        { "bb dorian", [] (Section& s) { s.rootKey = "bb"; s.scale = "dorian"; }, [] (Section& s) { s.rootKey = "A#"; s.scale = "Dorian"; } },
        { "f# major", [] (Section& s) { s.rootKey = "f#"; s.scale = "major"; }, [] (Section& s) { s.rootKey = "F#"; s.scale = "Major"; } },
        { "F# kept", [] (Section& s) { s.rootKey = "F#"; s.scale = "Lydian"; }, [] (Section& s) { s.rootKey = "F#"; s.scale = "Lydian"; } },
        { "flats as the sharps the key box lists", [] (Section& s) { s.rootKey = "DB"; s.scale = "Mixolydian"; },
          [] (Section& s) { s.rootKey = "C#"; s.scale = "Mixolydian"; } },
        { "flats across the octave", [] (Section& s) { s.rootKey = "cb"; s.scale = "Major"; }, [] (Section& s) { s.rootKey = "B"; s.scale = "Major"; } },
        { "sharps across the octave", [] (Section& s) { s.rootKey = "E#"; s.scale = "Major"; }, [] (Section& s) { s.rootKey = "F"; s.scale = "Major"; } },
        { "scale name alone", [] (Section& s) { s.rootKey = {}; s.scale = "Dorian"; }, [] (Section& s) { s.rootKey = "C"; s.scale = "Dorian"; } },
        { "long scale name with blanks around", [] (Section& s) { s.rootKey = " Eb "; s.scale = " Natural Minor "; },
          [] (Section& s) { s.rootKey = "D#"; s.scale = "Minor"; } },
        { "unknown scale and root", [] (Section& s) { s.rootKey = "H"; s.scale = "Jazzy"; }, [] (Section& s) { s.rootKey = "C"; s.scale = "Major"; } },
        { "no scale at all", [] (Section& s) { s.rootKey = "zz"; s.scale = {}; }, [] (Section& s) { s.rootKey = "zz"; s.scale = {}; } },
        { "blank scale", [] (Section& s) { s.scale = " \t"; }, [] (Section& s) { s.scale = {}; } },
        { "257 chords", [] (Section& s) { s.progression = repeated ("C:0.25", 257, " "); },
          [] (Section& s) { s.progression = repeated ("C:0.25", 256, " "); } },
        { "too many bytes once spelled", [] (Section& s) { s.progression = repeated ("C+:" + longLength, 256, " "); },
          [] (Section& s) { s.progression = repeated ("Caug:" + longLength, 252, " "); } },
    };

    // Roots end as sharps or naturals, so "bb" becomes A# and "cb" becomes B. A missing or unknown
    // root becomes C when there is a scale text, but with an empty scale the root is left as it
    // is, even "zz".
    for (const auto& c : cases)
    {
        SectionMode::SectionChain chain;
        chain.add (keptSection ("A"));
        chain.add (keptSection ("Verse"));
        // The second section is altered so that the first can show that fitting one section does
        // not touch its neighbour.
        c.spoil (chain[1]);

        // Starts from the same altered section and lays the expected changes on top, so a field
        // that fitting changes without being asked to makes the comparison fail.
        auto expected = keptSection ("Verse");
        c.spoil (expected);
        c.fitted (expected);

        fitSectionsToProject (chain);
        EXPECT_EQ (chain[0], keptSection ("A")) << c.what;
        // Compared apart from the whole section because a failed EXPECT_TRUE prints no values,
        // while this prints both names.
        EXPECT_EQ (chain[1].name, expected.name) << c.what;
        EXPECT_TRUE (chain[1] == expected) << c.what;
        // An empty text means that the validator found nothing to refuse. This ties the
        // expectations above to the validator's own limits, so a change to either side alone shows
        // up here.
        EXPECT_EQ (validatePortableCadrelleProject (projectOf (chain)), "") << c.what;

        const auto once = chain;
        fitSectionsToProject (chain);
        EXPECT_TRUE (chain == once) << c.what << ": a fitted song fits as it is";
    }
}
