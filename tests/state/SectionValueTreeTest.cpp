
/*
 * Checks how a section is written to a juce::ValueTree and read back, directly and through XML
 * text. The writer is pinned first, by attribute names, order and the source of the legacy
 * voicing; the later tests then observe what was read mainly by writing it again and comparing
 * attributes. The reading tests cover absent values, limits, unreadable numbers and older keys
 * that stand in for newer ones.
 */
#include "ValueTreeTestSupport.h"
#include "state/SectionData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace SectionMode;

namespace
{
    using ValueTreeTestSupport::attributeNames;

    // Going through text turns each property into a string, so the reader is tested on what a
    // stored document gives it and not on the typed values the writer set.
    juce::ValueTree throughXml (const juce::ValueTree& tree)
    {
        return juce::ValueTree::fromXml (tree.toXmlString());
    }

    // Gives each written attribute a value other than its default, which the round trip relies on.
    // A new field needs a line here, or the comparison with the defaults fails.
    SectionData nonDefaultSection()
    {
        SectionData section;
        section.name = "B - Chorus";
        section.progression = "Am:2 F G:T480";
        section.voicing = "Jazz";
        section.bassVoicing = "Bassist";
        // Must equal voicing above: the writer takes the legacy attribute from bodyVoicing, so a
        // different voicing would be lost in the round trip.
        section.bodyVoicing = "Jazz";
        section.shimmerVoicing = "Pianist";
        section.bassMotion = "Moving";
        section.baseOctave = 5;
        section.bassLegato = true;
        section.bodyLegato = false;
        section.shimmerLegato = false;
        section.bassAddOctave = true;
        section.bassAddFifth = true;
        section.bodyAddRoot = false;
        section.bodyAddFifth = false;
        section.bodyWithShimmer = true;
        section.shimmerTopNote = true;
        section.shimmerColorNotes = true;
        section.bassOctave = -2;
        section.bodyOctave = 1;
        section.shimmerOctave = 3;
        section.scale = "Dorian";
        section.rootKey = "D";
        section.ownScale = true;
        section.suggestedBpm = "90-110 BPM";
        return section;
    }
}

TEST (SectionValueTree, WritesEveryFieldInOrder)
{
    const auto tree = SectionData().toValueTree();

    EXPECT_EQ (tree.getType().toString(), "Section");
    EXPECT_EQ (tree.getNumChildren(), 0);
    // Compares the whole list, so an added, missing, renamed or moved attribute fails. Several
    // names differ from the member they store, such as arrangeBassLegato for bassLegato.
    EXPECT_EQ (attributeNames (tree),
               juce::StringArray ({ "name", "progression", "voicing", "bassVoicing", "bodyVoicing", "shimmerVoicing", "bassMotion", "baseOctave", "arrangeBassLegato", "arrangeBodyLegato", "arrangeShimmerLegato", "arrangeBassAddOctave", "arrangeBassAddFifth", "arrangeBodyAddRoot", "arrangeBodyAddFifth", "arrangeBodyWithShimmer", "arrangeShimmerTopNoteEnabled", "arrangeShimmerColorNotesEnabled", "bassOctave", "bodyOctave", "shimmerOctave", "scale", "rootKey", "ownScale", "suggestedBpm" }));
}

TEST (SectionValueTree, LegacyVoicingIsWrittenFromTheBodyVoicing)
{
    auto section = SectionData();
    section.voicing = "Pianist";
    section.bodyVoicing = "Jazz";

    // The section's own voicing, Pianist, is ignored: what goes out under the old key is the body
    // layer's value.
    EXPECT_EQ (section.toValueTree()["voicing"].toString(), "Jazz");
}

TEST (SectionValueTree, RoundTripsEveryFieldThroughXml)
{
    const auto written = nonDefaultSection().toValueTree();
    const auto defaults = SectionData().toValueTree();

    // Every attribute must differ from the default, or a field the reader skips would go unnoticed.
    for (int i = 0; i < written.getNumProperties(); ++i)
    {
        const auto key = written.getPropertyName (i);
        EXPECT_NE (written[key].toString(), defaults[key].toString()) << key.toString();
    }

    const auto read = SectionData::fromValueTree (throughXml (written));

    // Comparing the second writing with the first covers all attributes at once, including ones
    // added later.
    EXPECT_EQ (read.toValueTree().toXmlString(), written.toXmlString());
    EXPECT_EQ (read.voicing, "Jazz");
}

TEST (SectionValueTree, InvalidTreeGivesTheDefaultSection)
{
    // A tree without a type has no attributes to read, so each field must end at its default.
    EXPECT_TRUE (SectionData::fromValueTree (juce::ValueTree()).toValueTree().isEquivalentTo (SectionData().toValueTree()));
}

TEST (SectionValueTree, OnlyTheLegacyVoicingGivesAllFourVoicings)
{
    const auto onlyVoicing = SectionData::fromValueTree (juce::ValueTree::fromXml (R"(<Section voicing="Jazz"/>)"));

    for (const auto& voicing : { onlyVoicing.voicing, onlyVoicing.bassVoicing, onlyVoicing.bodyVoicing, onlyVoicing.shimmerVoicing })
        EXPECT_EQ (voicing, "Jazz");

    // A layer's own attribute wins over the legacy one. Here bodyVoicing is Pianist, so voicing
    // follows it, while the bass and shimmer layers have no attribute and still take Jazz from the
    // old key.
    const auto withBody = SectionData::fromValueTree (juce::ValueTree::fromXml (R"(<Section voicing="Jazz" bodyVoicing="Pianist"/>)"));

    EXPECT_EQ (withBody.voicing, "Pianist");
    EXPECT_EQ (withBody.bassVoicing, "Jazz");
    EXPECT_EQ (withBody.shimmerVoicing, "Jazz");
}

// An older key counts where the newer attribute is absent: subOctave="1" switches
// arrangeBassAddOctave on, but an explicit 0 beside it wins. Keys with "No" in them are inverted,
// so arrangeBassNoFifth="0" gives arrangeBassAddFifth 1. The combined arrangeBodyNoRootFifth="1"
// switches root and fifth off, and a written arrangeBodyAddRoot overrides its own half alone.
TEST (SectionValueTree, ReadingLimitsAndOlderKeys)
{
    // Each read section is observed through its written attributes.
    const struct
    {
        // Numbers are read first and then clamped: baseOctave 12 becomes 8, and bassOctave " 7x"
        // reads as 7 and becomes 5. Present but unreadable text counts as 0 and not as the
        // default, so baseOctave "abc" gives 0 instead of 3.
        const char* xml;
        // Lists just the attributes a row is about; the others are not checked.
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        { R"(<Section baseOctave="12" bassOctave="9" bodyOctave="-9" shimmerOctave="5"/>)",
          { { "baseOctave", "8" }, { "bassOctave", "5" }, { "bodyOctave", "-5" }, { "shimmerOctave", "5" } } },
        { R"(<Section baseOctave="-1"/>)", { { "baseOctave", "0" } } },
        { R"(<Section baseOctave="abc" bassOctave=" 7x" shimmerOctave=""/>)",
          { { "baseOctave", "0" }, { "bassOctave", "5" }, { "shimmerOctave", "0" } } },
        { R"(<Section name="" ownScale=" TRUE " arrangeBodyLegato="abc" arrangeBassLegato="yes"/>)",
          { { "name", "" }, { "ownScale", "1" }, { "arrangeBodyLegato", "0" }, { "arrangeBassLegato", "1" } } },
        { R"(<Section subOctave="1"/>)", { { "arrangeBassAddOctave", "1" } } },
        { R"(<Section subOctave="1" arrangeBassAddOctave="0"/>)", { { "arrangeBassAddOctave", "0" } } },
        { R"(<Section subOctaveBass="1"/>)", { { "arrangeBassAddOctave", "0" } } },
        { R"(<Section arrangeBassNoFifth="0"/>)", { { "arrangeBassAddFifth", "1" } } },
        { R"(<Section arrangeBodyNoRootFifth="1"/>)", { { "arrangeBodyAddRoot", "0" }, { "arrangeBodyAddFifth", "0" } } },
        { R"(<Section arrangeBodyNoRootFifth="1" arrangeBodyAddRoot="1"/>)",
          { { "arrangeBodyAddRoot", "1" }, { "arrangeBodyAddFifth", "0" } } },
        { R"(<Section arrangeShimmerColorEnabled="1"/>)",
          { { "arrangeShimmerTopNoteEnabled", "1" }, { "arrangeShimmerColorNotesEnabled", "0" } } },
        { R"(<Section arrangeShimmerColorEnabled="1" arrangeShimmerColorExtensionsOnly="1"/>)",
          { { "arrangeShimmerTopNoteEnabled", "0" }, { "arrangeShimmerColorNotesEnabled", "1" } } },
        { R"(<Section arrangeShimmerColorEnabled="1" arrangeShimmerColorNotesEnabled="0"/>)",
          { { "arrangeShimmerTopNoteEnabled", "0" }, { "arrangeShimmerColorNotesEnabled", "0" } } },
    };

    // The old shimmer switch chooses one of two new ones: alone it sets the top note, and with
    // arrangeShimmerColorExtensionsOnly it sets the colour notes. Once
    // arrangeShimmerColorNotesEnabled is written, even as 0, the old switch no longer turns the
    // top note on.
    for (const auto& c : cases)
    {
        const auto rewritten = SectionData::fromValueTree (juce::ValueTree::fromXml (c.xml)).toValueTree();

        for (const auto& [key, value] : c.expected)
            EXPECT_EQ (rewritten[key].toString(), value) << c.xml << ": " << key;
    }
}
