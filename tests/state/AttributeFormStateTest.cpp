/*
 * Checks how a state held as attributes on a Cadrelle root element, with its sections as JSON text
 * in a child's jsonPayload, is read into a PersistentState. XML literals go through parse and
 * read, while tests with odd payloads set the attribute directly through rootWithPayload. Many
 * results are observed by writing the state back with makePersistentValueTree, so the expected
 * keys are those of the written document and can differ from the input's. Unreadable values fall
 * back and unreadable sections are dropped, without failing the whole read. The last test repeats
 * the name matching under a Turkish locale.
 */
#include "HostLocale.h"
#include "engine/MusicTheory.h"
#include "state/AttributeFormState.h"
#include "state/PersistentStateTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace CadrelleState;

namespace
{
    std::unique_ptr<juce::XmlElement> parse (const juce::String& xml)
    {
        auto root = juce::parseXML (xml);

        // A mistyped literal throws with its own text, where dereferencing the null result in read
        // would crash the test binary.
        if (root == nullptr)
            throw std::invalid_argument ("not XML: " + xml.toStdString());

        return root;
    }

    // The parsed element is a temporary that lives until the call has returned, so the state must
    // not keep references into it.
    PersistentState read (const juce::String& xml)
    {
        return persistentStateFromAttributeForm (*parse (xml));
    }

    /** The written form of a state with the random sync id taken out, for whole-state comparisons. */
    juce::ValueTree comparable (const PersistentState& state)
    {
        auto tree = makePersistentValueTree (state);
        tree.removeProperty ("syncInstanceId", nullptr);
        return tree;
    }

    juce::var sectionJson (const juce::String& name, const juce::String& scale = {})
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("name", name);

        // An empty scale leaves the key out altogether, so the reader sees a section without a
        // scale and not one with an empty scale.
        if (scale.isNotEmpty())
            object->setProperty ("scale", scale);

        // The raw pointer becomes a juce::var here, which takes shared ownership of the
        // reference-counted object.
        return object;
    }

    /** A section object the section reader rejects. */
    juce::var unknownVoicing()
    {
        auto section = sectionJson ("Bad");
        // getDynamicObject gives the object that the var already holds, so the property set here
        // is part of the returned section.
        section.getDynamicObject()->setProperty ("body_voicing", "Harp");
        return section;
    }

    // The names carry running numbers, so the names that survive a read show which elements were
    // kept.
    void addValidSections (juce::Array<juce::var>& elements, int firstNumber, int count)
    {
        for (int i = firstNumber; i < firstNumber + count; ++i)
            elements.add (sectionJson ("S" + juce::String (i)));
    }

    juce::String payloadOf (const juce::Array<juce::var>& elements)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("sections", elements);
        return juce::JSON::toString (juce::var (object), true);
    }

    // Setting the attribute on the element skips XML text, so payloads with quotes or broken JSON
    // need no escaping. The root owns the child it creates.
    std::unique_ptr<juce::XmlElement> rootWithPayload (const juce::String& payload)
    {
        auto root = std::make_unique<juce::XmlElement> ("Cadrelle");
        root->createNewChildElement ("SectionChain")->setAttribute ("jsonPayload", payload);
        return root;
    }

    juce::StringArray namesOf (const PersistentState& state)
    {
        juce::StringArray names;

        for (const auto& section : state.sections)
            names.add (section.name);

        return names;
    }

    // Gives the names that addValidSections writes for the same start and count, so sectionNames
    // (5, 27) is S5 to S31.
    juce::StringArray sectionNames (int first, int count)
    {
        juce::StringArray names;

        for (int i = first; i < first + count; ++i)
            names.add ("S" + juce::String (i));

        return names;
    }
}

TEST (AttributeFormState, TheRootTagIgnoresLetterCase)
{
    // The whole tag has to match: a longer name that starts with Cadrelle fails, and so does one
    // with a namespace prefix.
    const std::pair<const char*, bool> cases[] = {
        { "<Cadrelle/>", true },
        { "<CADRELLE/>", true },
        { "<cadrelle/>", true },
        { "<CadrelleState/>", false },
        { "<PersistentState/>", false },
        { "<ns:Cadrelle/>", false },
    };

    for (const auto& [xml, expected] : cases)
        EXPECT_EQ (isAttributeFormRoot (*parse (xml)), expected) << xml;
}

TEST (AttributeFormState, ABareRootGivesTheDefaults)
{
    const auto state = read ("<Cadrelle/>");

    // Sync ids are random for each state, so both sides are compared without them and the id is
    // checked separately below.
    EXPECT_TRUE (comparable (state).isEquivalentTo (comparable (PersistentState())));
    EXPECT_EQ (state.syncInstanceId.length(), 32);
    // Reading the same text twice must give two different ids.
    EXPECT_NE (state.syncInstanceId, read ("<Cadrelle/>").syncInstanceId);
    EXPECT_FALSE (state.preFollowerState.isValid());
}

// A newer or more specific key beats the older one: arrangeBassAddOctave overrides subOctaveBass,
// and arrangeBassAddFifth overrides the inverted arrangeBassNoFifth. A bassMotion word beats the
// bassMotionMode number, but only if it is recognised: "Walking" leaves the 2 standing, and "
// Moving" with its leading space leaves the 0. arrangeShimmerColorEnabled switches on the top
// note, or the colour notes when arrangeShimmerColorExtensionsOnly is on as well, and an explicit
// arrangeShimmerTopNoteEnabled wins over that.
TEST (AttributeFormState, ReadingRules)
{
    // Each read state is observed through the attributes the normal document would write for it.
    const struct
    {
        // Switches are on for 1, t, true, y and yes, with letter case and leading spaces ignored;
        // "2", "on" and "no" are off. Numbers are read up to the first character that does not
        // fit, so " -3x" is -3 and "abc" is 0. Octaves are clamped, even from text too large for
        // an int, while an outputLayerMode out of range becomes 0. A selected index of 12 becomes
        // -1 because there are no sections.
        const char* xml;
        // Only the keys listed in a row are compared. The last row gives keys that this form does
        // not read, with values unlike the defaults, so reading one by mistake would show.
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        { R"(<CADRELLE inversionType="3"/>)",
          { { "inversionType", "3" }, { "bassVoicing", "3" }, { "bodyVoicing", "3" }, { "shimmerVoicing", "3" } } },
        { R"(<Cadrelle inversionType="4" bodyVoicing="6" bassVoicing="1"/>)", // keys of the other form mean nothing here
          { { "bassVoicing", "4" }, { "bodyVoicing", "4" }, { "shimmerVoicing", "4" } } },
        { R"(<Cadrelle bassMotionMode="2" bassMotion="strict"/>)", { { "bassMotion", "0" } } },
        { R"(<Cadrelle bassMotionMode="2" bassMotion="Walking"/>)", { { "bassMotion", "2" } } },
        { R"(<Cadrelle bassMotionMode="0" bassMotion=" Moving"/>)", { { "bassMotion", "0" } } },
        { R"(<Cadrelle bassMotion="MOVING"/>)", { { "bassMotion", "2" } } },
        { R"(<Cadrelle bassMotionMode="9"/>)", { { "bassMotion", "9" } } },
        { R"(<Cadrelle subOctaveBass="true"/>)", { { "arrangeBassAddOctave", "1" } } },
        { R"(<Cadrelle subOctaveBass="1" arrangeBassAddOctave="0"/>)", { { "arrangeBassAddOctave", "0" } } },
        { R"(<Cadrelle arrangeBassNoFifth="0"/>)", { { "arrangeBassAddFifth", "1" } } },
        { R"(<Cadrelle arrangeBassNoFifth="2"/>)", { { "arrangeBassAddFifth", "1" } } }, // "2" is no switch-on here
        { R"(<Cadrelle arrangeBassNoFifth="0" arrangeBassAddFifth="0"/>)", { { "arrangeBassAddFifth", "0" } } },
        { R"(<Cadrelle arrangeBodyNoRootFifth="yes"/>)", { { "arrangeBodyAddRoot", "0" }, { "arrangeBodyAddFifth", "0" } } },
        { R"(<Cadrelle arrangeBodyNoRootFifth="1" arrangeBodyAddRoot="1"/>)",
          { { "arrangeBodyAddRoot", "1" }, { "arrangeBodyAddFifth", "0" } } },
        { R"(<Cadrelle arrangeShimmerColorEnabled="T" arrangeShimmerColorExtensionsOnly="y"/>)",
          { { "arrangeShimmerTopNoteEnabled", "0" }, { "arrangeShimmerColorNotesEnabled", "1" } } },
        { R"(<Cadrelle arrangeShimmerColorEnabled="1"/>)",
          { { "arrangeShimmerTopNoteEnabled", "1" }, { "arrangeShimmerColorNotesEnabled", "0" } } },
        { R"(<Cadrelle arrangeShimmerColorEnabled="1" arrangeShimmerTopNoteEnabled="0"/>)",
          { { "arrangeShimmerTopNoteEnabled", "0" }, { "arrangeShimmerColorNotesEnabled", "0" } } },
        { R"(<Cadrelle outputLayerMode="9"/>)", { { "outputLayerMode", "0" } } },
        { R"(<Cadrelle outputLayerMode="-1"/>)", { { "outputLayerMode", "0" } } },
        { R"(<Cadrelle outputLayerMode="6"/>)", { { "outputLayerMode", "6" } } },
        // Octaves and the selection are held to the ranges the state document's reader keeps.
        { R"(<Cadrelle bassOctave="9" bodyOctave="-9" shimmerOctave="3" baseOctave="12"/>)",
          { { "bassOctave", "5" }, { "bodyOctave", "-5" }, { "shimmerOctave", "3" }, { "baseOctave", "8" } } },
        { R"(<Cadrelle bassOctave="-2147483648" bodyOctave="99999999999" baseOctave="-1"/>)",
          { { "bassOctave", "-5" }, { "bodyOctave", "5" }, { "baseOctave", "0" } } },
        { R"(<Cadrelle moodId=" -3x" moodKeyId="abc" selectedSectionViewIndex="12" baseOctave="99999999999"/>)",
          { { "moodId", "-3" }, { "moodKeyId", "0" }, { "selectedSectionViewIndex", "-1" }, { "baseOctave", "8" } } },
        { R"(<Cadrelle locked="t" moodVisible="Y" moodFifthOfFifth=" 1" moodTritone="2" moodChromaticMediant="on" moodSlashChords="no"/>)",
          { { "locked", "1" }, { "moodVisible", "1" }, { "moodFifthOfFifth", "1" }, { "moodTritone", "0" }, { "moodChromaticMediant", "0" }, { "moodSlashChords", "0" } } },
        { R"(<Cadrelle progression=" Am  F " defaultDuration="" currentScaleName="Dorian" currentRootKey="D" currentSuggestedBpm="90-110 BPM"/>)",
          { { "progression", " Am  F " }, { "defaultDuration", "" }, { "currentScaleName", "Dorian" }, { "currentRootKey", "D" }, { "currentSuggestedBpm", "90-110 BPM" } } },
        { R"(<Cadrelle bassLegato="1" bodyLegato="0" moodBars="8" selectedArrangementVoiceTab="0" sectionPlaybackMode="advanceSections" syncMode="2" songScaleName="Lydian" currentOwnScale="1"/>)",
          { { "bassLegato", "0" }, { "bodyLegato", "1" }, { "moodBars", "0" }, { "selectedArrangementVoiceTab", "1" }, { "sectionPlaybackMode", "loopSection" }, { "syncMode", "0" }, { "songScaleName", "" }, { "currentOwnScale", "0" } } },
    };

    for (const auto& c : cases)
    {
        // Going through the written document lets one loop check numbers, switches and texts
        // alike, all as strings.
        const auto written = makePersistentValueTree (read (c.xml));

        for (const auto& [key, value] : c.expected)
            EXPECT_EQ (written[key].toString(), value) << c.xml << ": " << key;
    }

    // An id in the input is not taken over; the state gets a new one.
    EXPECT_NE (read (R"(<Cadrelle syncInstanceId="0123456789abcdef0123456789abcdef"/>)").syncInstanceId,
               "0123456789abcdef0123456789abcdef");
}

// The limit counts elements, not readable sections: the first 32 are looked at, unreadable ones
// among them are dropped, and later elements do not move up to fill the gaps.
TEST (AttributeFormState, KeepsEveryReadableSectionOfTheFirst32Elements)
{
    const auto valid = [] (int count)
    {
        juce::Array<juce::var> elements;
        addValidSections (elements, 0, count);
        return payloadOf (elements);
    };

    // validBefore sections S0.., then the odd element, then validAfter sections numbered on past it.
    const auto oddAmong = [] (int validBefore, const juce::var& odd, int validAfter)
    {
        juce::Array<juce::var> elements;
        addValidSections (elements, 0, validBefore);
        elements.add (odd);
        // The odd element uses up a number, so each section's number equals its place in the
        // array, counted from 0.
        addValidSections (elements, validBefore + 1, validAfter);
        return payloadOf (elements);
    };

    // With the fifth element rejected, elements 0 to 31 leave S0 to S3 and S5 to S31. That is 31
    // names, although S32 to S39 are readable.
    auto withoutFifth = sectionNames (0, 4);
    withoutFifth.addArray (sectionNames (5, 27));

    const struct
    {
        const char* label;
        juce::String payload;
        juce::StringArray expected;
    } cases[] = {
        { "empty array", R"({"sections": []})", {} },
        { "40 valid sections", valid (40), sectionNames (0, 32) },
        { "a number first", oddAmong (0, 7, 3), sectionNames (1, 3) },
        { "a rejected object fifth of 40", oddAmong (4, unknownVoicing(), 35), withoutFifth },
        { "a number 35th after 34 valid", oddAmong (34, 7, 2), sectionNames (0, 32) },
        { "only unreadable elements", R"({"sections": [1, "A", null, [], {"shimmer_voicing": "x"}]})", {} },
        { "sections not an array", R"({"sections": {"name": "A"}})", {} },
        { "no sections member", R"({"section": [{"name": "A"}]})", {} },
        { "a top-level array", R"([{"sections": [{"name": "A"}]}])", {} },
        { "not JSON", "sections: A", {} },
        { "empty text", "", {} },
        { "nested too deep to parse safely", R"({"sections": )" + juce::String::repeatedString ("[", 100000) + "}", {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (namesOf (persistentStateFromAttributeForm (*rootWithPayload (c.payload))), c.expected) << c.label;
}

// The closing brace of the outer object is the payload's last character, so any shorter piece is
// incomplete JSON. Sections that were already complete before the cut must not be kept.
TEST (AttributeFormState, EveryCutOfAPayloadReadsAsNoSectionsOrAllOfThem)
{
    juce::Array<juce::var> elements;
    addValidSections (elements, 0, 3);
    const auto payload = payloadOf (elements);

    for (int length = 0; length < payload.length(); ++length)
        EXPECT_TRUE (persistentStateFromAttributeForm (*rootWithPayload (payload.substring (0, length))).sections.isEmpty())
            << payload.substring (0, length);

    // The uncut payload is the counterpart: without it, a reader that never found sections would
    // pass the loop.
    EXPECT_EQ (persistentStateFromAttributeForm (*rootWithPayload (payload)).sections.size(), 3);
}

TEST (AttributeFormState, TheFirstSectionChainChildInAnyLetterCaseHoldsTheSections)
{
    // This payload is pasted into XML text, inside an attribute in double quotes, so its own
    // quotes must be written as entities.
    const auto payload = juce::String (R"({"sections": [{"name": "Verse", "progression": " Am F ", "scale": "D Dorian", "body_voicing": "Jazz"}]})")
                             .replace ("\"", "&quot;");

    const auto lowerCase = read ("<Cadrelle><Other/><sectionchain jsonPayload=\"" + payload + "\"/></Cadrelle>");
    ASSERT_EQ (lowerCase.sections.size(), 1);
    EXPECT_EQ (lowerCase.sections[0].name, "Verse");
    // A section's progression is trimmed, unlike the root's progression attribute, which keeps its
    // spaces.
    EXPECT_EQ (lowerCase.sections[0].progression, "Am F");
    EXPECT_EQ (lowerCase.sections[0].rootKey, "D");
    EXPECT_EQ (lowerCase.sections[0].scale, "Dorian");
    EXPECT_EQ (lowerCase.sections[0].bodyVoicing, "Jazz");
    // The body_voicing value also fills the section's general voicing.
    EXPECT_EQ (lowerCase.sections[0].voicing, "Jazz");

    // The first matching child decides even when it has no payload; the second one is not tried.
    EXPECT_TRUE (read ("<Cadrelle><SectionChain/><SectionChain jsonPayload=\"" + payload + "\"/></Cadrelle>").sections.isEmpty());
    // A payload on the root itself, or a child with another name, is not a source of sections.
    EXPECT_TRUE (read ("<Cadrelle jsonPayload=\"" + payload + "\"><Sections/></Cadrelle>").sections.isEmpty());
}

// With sections present, the song's scale comes from them and the root attributes only describe
// the current one. The sections are C Major, A Minor and C Major, so the song is in C Major and
// only B has a scale of its own. Without sections, the root attributes become the song's scale and
// currentOwnScale is false.
TEST (AttributeFormState, TheSectionsDecideTheSongScale)
{
    const auto payload = payloadOf ({ sectionJson ("A", "C Major"), sectionJson ("B", "A Minor"), sectionJson ("C", "C Major") });

    const struct
    {
        const char* attributes;
        bool withSections;
        const char* songRootKey;
        const char* songScaleName;
        // A selected section decides this flag: index 1 gives true though the attributes say C
        // Major, and index 0 gives false though they say D Dorian. Index 3 is held to 2, the last
        // section, hence false. With no selection, the attributes are compared with the song's
        // scale, so D Dorian gives true.
        bool currentOwnScale;
    } cases[] = {
        { R"(currentRootKey="E" currentScaleName="Minor")", false, "E", "Minor", false },
        { R"(currentRootKey="E" currentScaleName="Minor" selectedSectionViewIndex="0")", false, "E", "Minor", false },
        { R"(currentRootKey="D" currentScaleName="Dorian")", true, "C", "Major", true },
        { R"(currentRootKey="C" currentScaleName="Major")", true, "C", "Major", false },
        { R"(currentRootKey="C" currentScaleName="Major" selectedSectionViewIndex="1")", true, "C", "Major", true },
        { R"(currentRootKey="D" currentScaleName="Dorian" selectedSectionViewIndex="0")", true, "C", "Major", false },
        // An index past the sections is held to the last one first, as the state document's reader does.
        { R"(currentRootKey="D" currentScaleName="Dorian" selectedSectionViewIndex="3")", true, "C", "Major", false },
        { R"(currentRootKey="C" currentScaleName="Major" selectedSectionViewIndex="-4")", true, "C", "Major", false },
    };

    for (const auto& c : cases)
    {
        auto root = parse (juce::String ("<Cadrelle ") + c.attributes + "/>");

        if (c.withSections)
            root->createNewChildElement ("SectionChain")->setAttribute ("jsonPayload", payload);

        const auto state = persistentStateFromAttributeForm (*root);
        EXPECT_EQ (state.songRootKey, c.songRootKey) << c.attributes;
        EXPECT_EQ (state.songScaleName, c.songScaleName) << c.attributes;
        EXPECT_EQ (state.currentOwnScale, c.currentOwnScale) << c.attributes;

        if (c.withSections)
        {
            // The size has to be asserted first, since the checks below index three sections.
            ASSERT_EQ (state.sections.size(), 3);
            EXPECT_FALSE (state.sections[0].ownScale);
            EXPECT_TRUE (state.sections[1].ownScale);
            EXPECT_FALSE (state.sections[2].ownScale);
        }
    }
}

namespace
{
    using AttributeFormStateInATurkishHost = InATurkishHost<>;
}

TEST_F (AttributeFormStateInATurkishHost, NamesInCapitalsReadAsInTheCLocale)
{
    const struct
    {
        const char* xml;
        const char* key;
        const char* value;
    } cases[] = {
        { R"(<Cadrelle bassMotion="MOVING"/>)", "bassMotion", "2" },
        { R"(<Cadrelle bassMotionMode="2" bassMotion="STRICT"/>)", "bassMotion", "0" },
        { R"(<CADRELLE inversionType="3"/>)", "inversionType", "3" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (makePersistentValueTree (read (c.xml))[c.key].toString(), c.value) << c.xml << ": " << c.key;

    const auto payload = juce::String (R"({"sections": [{"name": "Intro", "progression": "Am", "scale": "F# DORIAN", "body_voicing": "PIANIST"}]})")
                             .replace ("\"", "&quot;");
    const auto state = read ("<Cadrelle><SECTIONCHAIN jsonPayload=\"" + payload + "\"/></Cadrelle>");

    ASSERT_EQ (state.sections.size(), 1) << "the sections' element and a voicing in capitals";
    // The scale is normalised before comparing, so the test does not depend on the letter case in
    // which the reader stores it.
    EXPECT_EQ (state.sections[0].rootKey + " " + MusicTheory::normaliseScaleName (state.sections[0].scale), "F# Dorian");
    EXPECT_EQ (MusicTheory::voicingTypeFromName (state.sections[0].bodyVoicing), InversionType::pianist);
}
