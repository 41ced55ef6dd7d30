/*
 * Pins down how a chain picks the next free section name and what a move leaves behind. Candidates
 * run from A to Z and then from 27 to 32. One is taken when a section's label equals it, the label
 * being the trimmed text before a spaced hyphen or en dash, or the whole name if there is none.
 */
#include "state/SectionChain.h"

#include <gtest/gtest.h>

using SectionMode::SectionChain;

namespace
{
    SectionChain chainNamed (const juce::StringArray& names)
    {
        SectionChain chain;

        for (const auto& name : names)
        {
            SectionMode::SectionData section;
            section.name = name;
            chain.add (section);
        }

        return chain;
    }

    // Spells the candidates in the order they are tried: 0 to 25 give A to Z, then comes the
    // position counted from 1, so 26 gives "27".
    juce::StringArray candidateNames (int count)
    {
        juce::StringArray names;

        for (int n = 0; n < count; ++n)
            names.add (n < 26 ? juce::String::charToString (static_cast<juce::juce_wchar> ('A' + n)) : juce::String (n + 1));

        return names;
    }

    const juce::String enDash = juce::String::charToString (0x2013);
}

TEST (SectionChain, NextAutoName)
{
    // Where a name has an en dash and a later hyphen, the hyphen splits it. The label then still
    // contains the dash and the B, so A stays free.
    const struct
    {
        const char* description;
        juce::StringArray names;
        juce::String expected;
    } cases[] = {
        { "empty chain", {}, "A" },
        { "labels are trimmed and compared ignoring case", { "A - Intro", "b", " C " }, "D" },
        { "no-break and figure spaces are blanks", { juce::String (juce::CharPointer_UTF8 ("\u00a0A\u2007")), juce::String (juce::CharPointer_UTF8 ("\u202fB - Intro")) }, "C" },
        { "a gap is filled first", { "A", "C" }, "B" },
        { "numbers follow the letters", candidateNames (26), "27" },
        { "all candidates taken", candidateNames (32), "Section 33" },
        { "only a label counts, not a prefix", { "Aa", "A-B", "A -B" }, "A" },
        { "separator at the start does not split", { "- Verse" }, "A" },
        { "a leading separator is part of the trimmed name", { "  - A" }, "A" },
        { "en dash separates the label", { "A " + enDash + " Outro" }, "B" },
        { "hyphen form is looked for first", { "A " + enDash + " B - C" }, "A" },
        { "label is trimmed before the separator", { "A   - Intro", "B  " + enDash + " Outro" }, "C" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (chainNamed (c.names).nextAutoName(), c.expected) << c.description;
}

TEST (SectionChain, MovingLeavesTheSourceEmpty)
{
    auto source = chainNamed ({ "A", "B" });
    SectionChain constructed (std::move (source));
    EXPECT_EQ (constructed.size(), 2);
    EXPECT_TRUE (source.isEmpty()); // NOLINT(bugprone-use-after-move)

    // Starts with a section of its own, so a move that appended instead of replacing would give a
    // size of 3.
    auto assigned = chainNamed ({ "X" });
    assigned = std::move (constructed);
    EXPECT_EQ (assigned.size(), 2);
    EXPECT_EQ (assigned[1].name, "B");
    EXPECT_TRUE (constructed.isEmpty()); // NOLINT(bugprone-use-after-move)
}
