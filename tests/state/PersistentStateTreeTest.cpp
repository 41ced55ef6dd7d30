/*
 * Tests the conversion between PersistentState and its ValueTree form in both directions. States
 * are written with makePersistentValueTree, often passed through XML text as a saved session would
 * be, and read back with persistentStateFromValueTree. The first tests fix the written layout and
 * the round trip, including ownership of the nested pre-follower tree. The later ones feed
 * hand-written XML to the reader to fix its limits, its fallbacks for older keys and the way it
 * settles the song's key. Many results are observed by writing the read state again, so those
 * checks depend on the writer as well.
 */
#include "ValueTreeTestSupport.h"
#include "state/PersistentStateTree.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace CadrelleState;

namespace
{
    using ValueTreeTestSupport::attributeNames;

    // XML that does not parse gives an invalid tree, and the reader turns that into a default
    // state. A typing mistake in a test's XML therefore shows up as unexpected defaults, not as a
    // parse error.
    PersistentState readTree (const char* xml)
    {
        return persistentStateFromValueTree (juce::ValueTree::fromXml (xml));
    }

    // The text covers attribute order, nested sections and the pre-follower tree, so comparing two
    // of these strings compares everything the writer stores.
    juce::String xmlOf (const PersistentState& state)
    {
        return makePersistentValueTree (state).toXmlString();
    }

    SectionMode::SectionData sectionNamed (const juce::String& name, bool ownScale)
    {
        SectionMode::SectionData section;
        section.name = name;
        section.rootKey = "C";
        section.scale = "Major";
        section.ownScale = ownScale;
        return section;
    }

    // Gives each written attribute a value that differs from its default while staying within what
    // the reader accepts, such as octaves between -5 and 5. A new field needs an entry here, or
    // the round-trip test fails on it. The inner pre-follower state keeps its generated sync id,
    // so two calls do not return identical states; compare against one saved instance.
    PersistentState nonDefaultState()
    {
        PersistentState preFollower;
        preFollower.progression = "Dm7 G7 Cmaj7";
        preFollower.sections.add (sectionNamed ("Saved", false));

        PersistentState state;
        state.progression = "Am F C G";
        // Must equal bodyVoicing, because the writer stores bodyVoicing under this key as well.
        state.inversionType = 6;
        state.bassVoicing = 5;
        state.bodyVoicing = 6;
        state.shimmerVoicing = 4;
        state.bassMotion = 2;
        state.baseOctave = 4;
        state.defaultDuration = "0.5";
        state.locked = true;
        state.arrangeBassAddOctave = true;
        state.arrangeBassAddFifth = true;
        state.arrangeBodyAddRoot = false;
        state.arrangeBodyAddFifth = false;
        state.arrangeBodyWithShimmer = true;
        state.arrangeShimmerTopNoteEnabled = true;
        state.arrangeShimmerColorNotesEnabled = true;
        state.bassOctave = -1;
        state.bodyOctave = 2;
        state.shimmerOctave = -3;
        state.outputLayerMode = 6;
        state.selectedArrangementVoiceTab = 2;
        state.bassLegato = true;
        state.bodyLegato = false;
        state.shimmerLegato = false;
        state.moodVisible = true;
        state.moodId = 7;
        state.moodKeyId = 4;
        state.moodFifthOfFifth = true;
        state.moodTritone = true;
        state.moodChromaticMediant = true;
        state.moodSlashChords = false;
        state.moodBars = 16;
        state.currentScaleName = "Dorian";
        state.currentRootKey = "D";
        state.currentOwnScale = true; // the selected section keeps its own key
        // With the song's key present, the reader keeps the stored scale switches instead of
        // working them out again.
        state.songScaleName = "Major";
        state.songRootKey = "C";
        state.currentSuggestedBpm = "120 BPM";
        // Index 1 is section "B", whose ownScale is true. The reader takes currentOwnScale from
        // the selected section, so the two have to agree for the round trip to hold.
        state.selectedSectionViewIndex = 1;
        state.sectionPlaybackMode = SectionMode::SectionPlaybackMode::advanceSections;
        state.syncMode = 2;
        state.syncInstanceId = "0123456789abcdef0123456789abcdef";
        state.preFollowerState = makePersistentValueTree (preFollower);
        state.sections.add (sectionNamed ("A - Intro", false));
        state.sections.add (sectionNamed ("B", true));
        return state;
    }

    // Builds Sections holding one SectionChain with sections named S0, S1 and so on. A count of 0
    // still yields the chain, only without children.
    juce::ValueTree sectionsTree (int count)
    {
        juce::ValueTree chain ("SectionChain");

        for (int i = 0; i < count; ++i)
            chain.appendChild (juce::ValueTree ("Section", { { "name", "S" + juce::String (i) } }), nullptr);

        juce::ValueTree sections ("Sections");
        sections.appendChild (chain, nullptr);
        return sections;
    }
}

// The attribute order is part of the check, since the list is compared position by position. Empty
// texts such as progression are still written.
TEST (PersistentStateTree, WritesTheAttributesInOrderThenTheSections)
{
    const auto tree = makePersistentValueTree (PersistentState());

    EXPECT_EQ (tree.getType().toString(), "PersistentState");
    EXPECT_EQ (attributeNames (tree),
               juce::StringArray ({ "progression", "inversionType", "bassVoicing", "bodyVoicing", "shimmerVoicing", "bassMotion", "baseOctave", "defaultDuration", "locked", "arrangeBassAddOctave", "arrangeBassAddFifth", "arrangeBodyAddRoot", "arrangeBodyAddFifth", "arrangeBodyWithShimmer", "arrangeShimmerTopNoteEnabled", "arrangeShimmerColorNotesEnabled", "bassOctave", "bodyOctave", "shimmerOctave", "outputLayerMode", "selectedArrangementVoiceTab", "bassLegato", "bodyLegato", "shimmerLegato", "moodVisible", "moodId", "moodKeyId", "moodFifthOfFifth", "moodTritone", "moodChromaticMediant", "moodSlashChords", "moodBars", "currentScaleName", "currentRootKey", "currentOwnScale", "songScaleName", "songRootKey", "currentSuggestedBpm", "selectedSectionViewIndex", "sectionPlaybackMode", "syncMode", "syncInstanceId" }));

    // A default state holds no pre-follower tree, and then no PreFollowerState child is written.
    // The chain is present even when there are no sections.
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "Sections");
    ASSERT_EQ (tree.getChild (0).getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0).getChild (0).getType().toString(), "SectionChain");
    EXPECT_EQ (tree.getChild (0).getChild (0).getNumChildren(), 0);
}

// Some attributes are not plain copies of their field. The inversionType attribute comes from
// bodyVoicing, so fields of 1 and 4 are written as "4".
TEST (PersistentStateTree, WritesDerivedValues)
{
    PersistentState state;
    state.inversionType = 1;
    state.bodyVoicing = 4;
    state.sectionPlaybackMode = SectionMode::SectionPlaybackMode::advanceSections;

    auto tree = makePersistentValueTree (state);
    EXPECT_EQ (tree["inversionType"].toString(), "4");
    EXPECT_EQ (tree["sectionPlaybackMode"].toString(), "advanceSections");

    // A value outside the enum is written as "loopSection", so the attribute still holds a name
    // the reader knows.
    state.sectionPlaybackMode = static_cast<SectionMode::SectionPlaybackMode> (5);
    EXPECT_EQ (makePersistentValueTree (state)["sectionPlaybackMode"].toString(), "loopSection");
}

TEST (PersistentStateTree, RoundTripsANonDefaultStateThroughXml)
{
    const auto original = nonDefaultState();
    const auto written = makePersistentValueTree (original);
    const auto defaults = makePersistentValueTree (PersistentState());

    // Every attribute must differ from the default, or a field the reader skips would go unnoticed.
    for (int i = 0; i < written.getNumProperties(); ++i)
    {
        const auto key = written.getPropertyName (i);
        EXPECT_NE (written[key].toString(), defaults[key].toString()) << key.toString();
    }

    // Going through text turns each property into a string, as happens in a saved session, so the
    // reader has to parse numbers and flags instead of receiving typed values.
    const auto read = persistentStateFromValueTree (juce::ValueTree::fromXml (written.toXmlString()));

    EXPECT_EQ (xmlOf (read), written.toXmlString());
    EXPECT_EQ (read.inversionType, 6);
    ASSERT_EQ (read.sections.size(), 2);
    EXPECT_EQ (read.sections[0].name, "A - Intro");
    // The state holds the inner PersistentState tree itself, not the PreFollowerState element that
    // wraps it in the document.
    EXPECT_EQ (read.preFollowerState.getType().toString(), "PersistentState");
    EXPECT_EQ (read.preFollowerState["progression"].toString(), "Dm7 G7 Cmaj7");
}

// A ValueTree is a handle to shared, reference-counted data, so plain assignment would leave the
// state and the written tree editing the same node. Each step below changes one side and checks
// that the other stays as it was.
TEST (PersistentStateTree, PreFollowerStateIsDeepCopiedBothWays)
{
    const auto original = nonDefaultState();
    const auto originalXml = original.preFollowerState.toXmlString();

    auto written = makePersistentValueTree (original);
    // This handle still refers to the node inside the written tree, so the edits below really
    // change that tree.
    auto writtenCopy = written.getChildWithName ("PreFollowerState").getChild (0);
    writtenCopy.setProperty ("progression", "changed", nullptr);
    // Emptying the nested chain shows that the copy reaches the children too, not just the top
    // node's properties.
    writtenCopy.getChildWithName ("Sections").getChild (0).removeAllChildren (nullptr);
    EXPECT_EQ (original.preFollowerState.toXmlString(), originalXml);

    auto read = persistentStateFromValueTree (makePersistentValueTree (original));
    read.preFollowerState.setProperty ("progression", "changed", nullptr);
    EXPECT_EQ (original.preFollowerState.toXmlString(), originalXml);

    // Reads from a tree that is kept, so the reader's own copy is tested without help from the
    // writer's. The one child expected at the end is the nested Sections element.
    const auto source = makePersistentValueTree (original);
    auto readFromSource = persistentStateFromValueTree (source);
    readFromSource.preFollowerState.removeAllChildren (nullptr);
    EXPECT_EQ (source.getChildWithName ("PreFollowerState").getChild (0).getNumChildren(), 1);
}

// Runs the default state through JUCE's binary wrapper, with the same kind of CadrelleState root
// around it. Since the texts are compared in full, the sync id has to be restored and not
// generated anew, and empty attributes must survive as empty.
TEST (PersistentStateTree, DefaultStateRoundTripsThroughTheHostBlock)
{
    const PersistentState state;

    juce::ValueTree root ("CadrelleState");
    root.appendChild (makePersistentValueTree (state), nullptr);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*root.createXml(), block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    ASSERT_NE (xml, nullptr);

    const auto restored = persistentStateFromValueTree (juce::ValueTree::fromXml (*xml).getChildWithName ("PersistentState"));

    EXPECT_EQ (xmlOf (restored), xmlOf (state));
    EXPECT_FALSE (restored.preFollowerState.isValid());
}

// Both sides generate their own sync id, so it is checked for being fresh and then removed;
// otherwise the trees could never be equivalent.
TEST (PersistentStateTree, InvalidTreeGivesTheDefaultState)
{
    auto read = makePersistentValueTree (persistentStateFromValueTree (juce::ValueTree()));
    auto defaults = makePersistentValueTree (PersistentState());

    EXPECT_NE (read["syncInstanceId"], defaults["syncInstanceId"]);
    EXPECT_EQ (read["syncInstanceId"].toString().length(), 32);

    read.removeProperty ("syncInstanceId", nullptr);
    defaults.removeProperty ("syncInstanceId", nullptr);
    EXPECT_TRUE (read.isEquivalentTo (defaults));
}

// The inversionType attribute is the fallback for each layer's voicing that is missing. With 5
// there and bodyVoicing at 9, bass and shimmer become 5 and body stays 9, and the inversionType
// field then follows the body to 9.
TEST (PersistentStateTree, OnlyTheLegacyVoicingGivesAllFourVoicings)
{
    const auto onlyLegacy = readTree (R"(<PersistentState inversionType="5"/>)");

    for (const auto voicing : { onlyLegacy.inversionType, onlyLegacy.bassVoicing, onlyLegacy.bodyVoicing, onlyLegacy.shimmerVoicing })
        EXPECT_EQ (voicing, 5);

    const auto withBody = readTree (R"(<PersistentState inversionType="5" bodyVoicing="9"/>)");

    EXPECT_EQ (withBody.inversionType, 9);
    EXPECT_EQ (withBody.bassVoicing, 5);
    EXPECT_EQ (withBody.shimmerVoicing, 5);
}

// Out-of-range values are handled in two ways. The three layer octaves are limited to -5 to 5, so
// 9 becomes 5, while outputLayerMode, selectedArrangementVoiceTab and syncMode return to their
// defaults, so an outputLayerMode of 7 becomes 0 and not 6. The values given for baseOctave,
// bassMotion and moodBars pass through unlimited.
TEST (PersistentStateTree, ReadingLimitsAndOlderKeys)
{
    // Each read state is observed through its written attributes.
    const struct
    {
        // Parsing is lenient: " 7x" reads as 7, while "abc" and an empty text read as 0. An
        // attribute that is present but empty does not bring back the default: moodSlashChords
        // becomes false although it starts true, and an empty syncInstanceId stays empty.
        const char* xml;
        // Older keys count only where the newer key is absent, decided field by field. The "No"
        // keys are inverted: arrangeBodyNoRootFifth="1" clears both root and fifth, but an added
        // arrangeBodyAddRoot="1" restores the root alone. The key arrangeShimmerColorEnabled
        // switches on the top note, or the color notes instead when
        // arrangeShimmerColorExtensionsOnly is also set.
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        { R"(<PersistentState sectionPlaybackMode="AdvanceSections"/>)", { { "sectionPlaybackMode", "loopSection" } } },
        { R"(<PersistentState sectionPlaybackMode="advanceSections"/>)", { { "sectionPlaybackMode", "advanceSections" } } },
        { R"(<PersistentState bassOctave="9" bodyOctave="-9" shimmerOctave=" 7x" baseOctave="12"/>)",
          { { "bassOctave", "5" }, { "bodyOctave", "-5" }, { "shimmerOctave", "5" }, { "baseOctave", "12" } } },
        { R"(<PersistentState outputLayerMode="7" selectedArrangementVoiceTab="3" syncMode="3"/>)",
          { { "outputLayerMode", "0" }, { "selectedArrangementVoiceTab", "1" }, { "syncMode", "0" } } },
        { R"(<PersistentState outputLayerMode="-1" selectedArrangementVoiceTab="-1" syncMode="-1"/>)",
          { { "outputLayerMode", "0" }, { "selectedArrangementVoiceTab", "1" }, { "syncMode", "0" } } },
        { R"(<PersistentState outputLayerMode="6" selectedArrangementVoiceTab="0" syncMode="2"/>)",
          { { "outputLayerMode", "6" }, { "selectedArrangementVoiceTab", "0" }, { "syncMode", "2" } } },
        { R"(<PersistentState moodId="abc" moodBars=" 7x" moodKeyId="" baseOctave="-40" bassMotion="9"/>)",
          { { "moodId", "0" }, { "moodBars", "7" }, { "moodKeyId", "0" }, { "baseOctave", "-40" }, { "bassMotion", "9" } } },
        { R"(<PersistentState locked=" Yes " moodSlashChords="" bodyLegato="abc" moodTritone="true"/>)",
          { { "locked", "1" }, { "moodSlashChords", "0" }, { "bodyLegato", "0" }, { "moodTritone", "1" } } },
        { R"(<PersistentState syncInstanceId="" defaultDuration=""/>)", { { "syncInstanceId", "" }, { "defaultDuration", "" } } },
        { R"(<PersistentState subOctaveBass="true"/>)", { { "arrangeBassAddOctave", "1" } } },
        { R"(<PersistentState subOctaveBass="1" arrangeBassAddOctave="0"/>)", { { "arrangeBassAddOctave", "0" } } },
        { R"(<PersistentState subOctave="1"/>)", { { "arrangeBassAddOctave", "0" } } },
        { R"(<PersistentState arrangeBassNoFifth="0"/>)", { { "arrangeBassAddFifth", "1" } } },
        { R"(<PersistentState arrangeBassNoFifth="0" arrangeBassAddFifth="0"/>)", { { "arrangeBassAddFifth", "0" } } },
        { R"(<PersistentState arrangeBodyNoRootFifth="1"/>)",
          { { "arrangeBodyAddRoot", "0" }, { "arrangeBodyAddFifth", "0" } } },
        { R"(<PersistentState arrangeBodyNoRootFifth="1" arrangeBodyAddRoot="1"/>)",
          { { "arrangeBodyAddRoot", "1" }, { "arrangeBodyAddFifth", "0" } } },
        { R"(<PersistentState arrangeShimmerColorEnabled="1" arrangeShimmerColorExtensionsOnly="1"/>)",
          { { "arrangeShimmerTopNoteEnabled", "0" }, { "arrangeShimmerColorNotesEnabled", "1" } } },
        { R"(<PersistentState arrangeShimmerColorEnabled="1"/>)",
          { { "arrangeShimmerTopNoteEnabled", "1" }, { "arrangeShimmerColorNotesEnabled", "0" } } },
        { R"(<PersistentState arrangeShimmerColorEnabled="1" arrangeShimmerTopNoteEnabled="0"/>)",
          { { "arrangeShimmerTopNoteEnabled", "0" }, { "arrangeShimmerColorNotesEnabled", "0" } } },
    };

    for (const auto& c : cases)
    {
        const auto rewritten = makePersistentValueTree (readTree (c.xml));

        // Just the listed attributes are compared, so a row says nothing about the other fields.
        for (const auto& [key, value] : c.expected)
            EXPECT_EQ (rewritten[key].toString(), value) << c.xml << ": " << key;
    }
}

// The 40 sections offered must exceed maxSections for the limit to be exercised. Surplus ones are
// dropped from the end, and the names prove that the order is kept.
TEST (PersistentStateTree, ReadsAtMostTheMaximumNumberOfSections)
{
    juce::ValueTree tree ("PersistentState");
    tree.appendChild (sectionsTree (40), nullptr);

    const auto state = persistentStateFromValueTree (tree);

    ASSERT_EQ (state.sections.size(), SectionMode::SectionChain::maxSections);
    for (int i = 0; i < state.sections.size(); ++i)
        EXPECT_EQ (state.sections[i].name, "S" + juce::String (i));
}

// Position decides, not the element name: the first child of Sections supplies the sections
// whatever it and its children are called, and the later SectionChain with "Z" is ignored.
TEST (PersistentStateTree, TheChainIsTheFirstChildWhateverTheTypes)
{
    const auto state = readTree (R"(<PersistentState><Sections><Chain><Foo name="X"/><Bar name="Y"/></Chain>)"
                             R"(<SectionChain><Section name="Z"/></SectionChain></Sections></PersistentState>)");

    ASSERT_EQ (state.sections.size(), 2);
    EXPECT_EQ (state.sections[0].name, "X");
    EXPECT_EQ (state.sections[1].name, "Y");

    EXPECT_TRUE (readTree (R"(<PersistentState><Sections/></PersistentState>)").sections.isEmpty());
    // An empty wrapper counts as having no pre-follower state.
    EXPECT_FALSE (readTree (R"(<PersistentState><PreFollowerState/></PersistentState>)").preFollowerState.isValid());
}

// The index is limited to the range from -1, no selection, to the section count minus one. With
// three sections 12 becomes 2, and with none even 0 becomes -1. Text without a number reads as 0
// and so selects the first section.
TEST (PersistentStateTree, SelectedIndexIsLimitedToTheSections)
{
    const struct
    {
        const char* index;
        int sections;
        int expected;
    } cases[] = {
        { "12", 3, 2 },
        { "-7", 3, -1 },
        { "1", 3, 1 },
        { "0", 0, -1 },
        { "abc", 3, 0 },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree tree ("PersistentState", { { "selectedSectionViewIndex", c.index } });
        tree.appendChild (sectionsTree (c.sections), nullptr);

        EXPECT_EQ (persistentStateFromValueTree (tree).selectedSectionViewIndex, c.expected) << c.index << ", " << c.sections;
    }
}

// When neither song attribute is present, the reader chooses a song key and works out each
// own-scale switch by comparing with it. One of the two attributes is enough to prevent that, and
// the stored values then stand.
TEST (PersistentStateTree, SongScaleIsAdoptedOnlyWhenBothSongKeysAreMissing)
{
    const auto sections = R"(<Sections><SectionChain>)"
                          R"(<Section rootKey="C" scale="Major" ownScale="0"/>)"
                          R"(<Section rootKey="A" scale="Minor" ownScale="0"/>)"
                          R"(<Section rootKey="C" scale="Major" ownScale="1"/>)"
                          R"(<Section/>)"
                          R"(</SectionChain></Sections>)";
    // Each document has D Dorian as its current key, which matches none of the sections, so a song
    // key taken from there would be noticed.
    const auto document = [sections] (const juce::String& attributes)
    {
        return persistentStateFromValueTree (
            juce::ValueTree::fromXml ("<PersistentState currentRootKey=\"D\" currentScaleName=\"Dorian\" "
                                      + attributes + ">" + sections + "</PersistentState>"));
    };

    const auto adopted = document ("");
    // The song takes C Major, the key of the first section, ahead of the current D Dorian.
    EXPECT_EQ (adopted.songRootKey, "C");
    EXPECT_EQ (adopted.songScaleName, "Major");
    EXPECT_TRUE (adopted.currentOwnScale); // D Dorian differs from the song's C Major
    // The stored switches are replaced: A Minor differs from the song and turns on, while the
    // third section's C Major matches and turns off despite its stored 1.
    EXPECT_EQ (adopted.sections[1].ownScale, true);
    EXPECT_EQ (adopted.sections[2].ownScale, false);
    EXPECT_EQ (adopted.sections[3].ownScale, true); // sections without a key keep having none
    EXPECT_EQ (adopted.sections[3].scale, "");

    const auto adoptedWithSelection = document (R"(selectedSectionViewIndex="1" currentOwnScale="0")");
    // The stored 0 gives way here as well, since both D Dorian and the selected section's A Minor
    // differ from C Major.
    EXPECT_TRUE (adoptedWithSelection.currentOwnScale);

    const auto kept = document (R"(songScaleName="Lydian" selectedSectionViewIndex="2" currentOwnScale="0")");
    EXPECT_EQ (kept.songScaleName, "Lydian");
    // The missing half stays empty and is not filled in from the sections.
    EXPECT_EQ (kept.songRootKey, "");
    EXPECT_TRUE (kept.currentOwnScale); // the selected section's own switch
    EXPECT_EQ (kept.sections[0].ownScale, false);
    EXPECT_EQ (kept.sections[0].rootKey, "C");
    EXPECT_EQ (kept.sections[3].rootKey, "");

    const auto keptRootOnly = document (R"(songRootKey="E" currentOwnScale="1")");
    EXPECT_EQ (keptRootOnly.songRootKey, "E");
    EXPECT_EQ (keptRootOnly.songScaleName, "");
    EXPECT_TRUE (keptRootOnly.currentOwnScale); // no selection: stored as read

    // Without sections the current key itself becomes the song's key. The two then match, so the
    // stored currentOwnScale of 1 is turned off.
    const auto noSections = persistentStateFromValueTree (
        juce::ValueTree::fromXml (R"(<PersistentState currentRootKey="E" currentScaleName="Minor" currentOwnScale="1"/>)"));
    EXPECT_EQ (noSections.songRootKey, "E");
    EXPECT_EQ (noSections.songScaleName, "Minor");
    EXPECT_FALSE (noSections.currentOwnScale);
}
