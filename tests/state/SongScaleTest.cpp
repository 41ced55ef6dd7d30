/*
 * Checks how a song's key is derived from its sections and how it is spread back to them. Adopting
 * counts the root and scale pairs of the chain, makes the most frequent one the song's key and
 * sets each section's own-scale switch by whether it differs. Applying goes the other way and
 * writes the song's key into sections whose switch is off. Both change the chain in place, and
 * small key lists stand for chains so that input and result can be read side by side.
 */
#include "state/SongScale.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SectionMode;

namespace
{
    // Leaving out the last member means that the section follows the song, so { "C", "Major" }
    // expects ownScale to be false and does not skip the check.
    struct Key
    {
        const char* rootKey;
        const char* scale;
        bool ownScale = false;
    };

    SectionChain chainOf (const std::vector<Key>& keys)
    {
        SectionChain chain;

        for (const auto& key : keys)
        {
            SectionData section;
            section.rootKey = key.rootKey;
            section.scale = key.scale;
            section.ownScale = key.ownScale;
            chain.add (section);
        }

        return chain;
    }

    void expectKeys (const SectionChain& chain, const std::vector<Key>& expected, const char* label)
    {
        // A fatal assertion leaves this helper when the sizes differ, which keeps the indexing
        // below within the expected list. The calling test still goes on to its next case.
        ASSERT_EQ (chain.size(), static_cast<int> (expected.size())) << label;

        for (int i = 0; i < chain.size(); ++i)
        {
            EXPECT_EQ (chain[i].rootKey, expected[(size_t) i].rootKey) << label << ", section " << i;
            EXPECT_EQ (chain[i].scale, expected[(size_t) i].scale) << label << ", section " << i;
            EXPECT_EQ (chain[i].ownScale, expected[(size_t) i].ownScale) << label << ", section " << i;
        }
    }
}

// In the first case C Major occurs twice and A Minor once, so C Major replaces the incoming F
// Lydian and the A Minor section is marked as own. With equal counts the pair seen first wins: D
// Dorian and E Minor both occur twice, and D Dorian leads.
TEST (SongScale, AdoptsTheMajorityAndMarksOwnSections)
{
    const struct
    {
        const char* label;
        std::vector<Key> sections;
        // Decides what happens to a section with neither root nor scale once a majority exists: it
        // takes the song's key, or stays blank and is marked as own. Without a majority it takes
        // the incoming key under both settings.
        BlankSections blankSections;
        // Passed by reference and overwritten when a section has a scale; otherwise it must come
        // out unchanged. A root without a scale, such as { "G", "" }, does not count towards the
        // majority, yet keeps its root and becomes own.
        Key song; // incoming
        Key expectedSong;
        std::vector<Key> expected;
    } cases[] = {
        { "blank section follows the song",
          { { "C", "Major" }, { "A", "Minor" }, { "C", "Major" }, { "", "" } },
          BlankSections::followTheSong,
          { "F", "Lydian" },
          { "C", "Major" },
          { { "C", "Major" }, { "A", "Minor", true }, { "C", "Major" }, { "C", "Major" } } },
        { "blank section keeps having no key",
          { { "C", "Major" }, { "A", "Minor" }, { "C", "Major" }, { "", "" } },
          BlankSections::ownScale,
          { "F", "Lydian" },
          { "C", "Major" },
          { { "C", "Major" }, { "A", "Minor", true }, { "C", "Major" }, { "", "", true } } },
        { "equal counts: the first wins",
          { { "D", "Dorian" }, { "E", "Minor" }, { "E", "Minor" }, { "D", "Dorian" } },
          BlankSections::followTheSong,
          { "", "" },
          { "D", "Dorian" },
          { { "D", "Dorian" }, { "E", "Minor", true }, { "E", "Minor", true }, { "D", "Dorian" } } },
        { "a later pair with more sections wins",
          { { "D", "Dorian" }, { "E", "Minor" }, { "E", "Minor" } },
          BlankSections::followTheSong,
          { "", "" },
          { "E", "Minor" },
          { { "D", "Dorian", true }, { "E", "Minor" }, { "E", "Minor" } } },
        { "stored own switches are decided again",
          { { "C", "Major", true }, { "G", "Mixolydian", false } },
          BlankSections::followTheSong,
          { "", "" },
          { "C", "Major" },
          { { "C", "Major" }, { "G", "Mixolydian", true } } },
        { "no scale anywhere keeps the incoming song scale",
          { { "", "" }, { "G", "" } },
          BlankSections::followTheSong,
          { "F", "Lydian" },
          { "F", "Lydian" },
          { { "F", "Lydian" }, { "G", "", true } } },
        { "no scale anywhere, blank sections own only with a majority",
          { { "", "" } },
          BlankSections::ownScale,
          { "F", "Lydian" },
          { "F", "Lydian" },
          { { "F", "Lydian" } } },
        { "empty chain", {}, BlankSections::ownScale, { "F", "Lydian" }, { "F", "Lydian" }, {} },
    };

    for (const auto& c : cases)
    {
        auto chain = chainOf (c.sections);
        juce::String songRootKey (c.song.rootKey), songScaleName (c.song.scale);

        // Switches already stored in the chain have no say: the case that starts with C Major
        // marked as own ends with it following the song.
        adoptSongScaleFromSections (chain, songRootKey, songScaleName, c.blankSections);

        EXPECT_EQ (songRootKey, c.expectedSong.rootKey) << c.label;
        EXPECT_EQ (songScaleName, c.expectedSong.scale) << c.label;
        expectKeys (chain, c.expected, c.label);
    }
}

TEST (SongScale, ApplyingTheSongScaleLeavesOwnSectionsAlone)
{
    // The three sections cover a different key, an own key and no key. The blank one is filled as
    // well, since its switch is off.
    auto chain = chainOf ({ { "A", "Minor" }, { "D", "Dorian", true }, { "", "" } });

    applySongScale (chain, "C", "Major");

    expectKeys (chain, { { "C", "Major" }, { "D", "Dorian", true }, { "C", "Major" } }, "applySongScale");
}
