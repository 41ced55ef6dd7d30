/*
 * Reads a PersistentState out of one XML element in a fixed order: the settings, then the sections
 * from the JSON payload, then the values that depend on both. Those are the selected index, the
 * song's key and scale, and whether the current scale is its own. ElementAttributes leaves a field
 * alone when its attribute is missing, so the constructor's defaults show through and a later read
 * can override an earlier one.
 */
#include "AttributeFormState.h"

#include "ArrangementSwitchAttributes.h"
#include "ReaderOnlyArrangementKeys.h"
#include "SectionNames.h"
#include "SongScale.h"
#include "StateAttributes.h"
#include "StateRanges.h"
#include "io/AsciiCase.h"
#include "io/UntrustedJson.h"

#include <algorithm>

namespace CadrelleState
{
    namespace
    {
        constexpr int lastOutputLayerMode = 6;

        /** Reads the element's attributes by XmlElement's own rules; a missing attribute leaves
            the field unchanged.
        */
        class ElementAttributes
        {
        public:
            explicit ElementAttributes (const juce::XmlElement& elementToRead)
                : element (elementToRead)
            {
            }

            bool has (const char* key) const { return element.hasAttribute (key); }

            void read (const char* key, juce::String& field) const
            {
                if (has (key))
                    field = element.getStringAttribute (key);
            }

            void read (const char* key, int& field) const
            {
                if (has (key))
                    field = leadingNumber (element.getStringAttribute (key));
            }

            // The present value doubles as the fallback for a missing attribute. JUCE takes text
            // that begins with 1, t or y, in either case, as true and other text as false.
            void read (const char* key, bool& field) const { field = element.getBoolAttribute (key, field); }

            // The limit applies to whatever the field holds after the read, so a default is
            // clamped too when the attribute is missing.
            void readLimited (const char* key, int& field, int lowest, int highest) const
            {
                read (key, field);
                field = juce::jlimit (lowest, highest, field);
            }

        private:
            // A reference, so the element must outlive this reader.
            const juce::XmlElement& element;
        };

        void readAttributes (const juce::XmlElement& root, PersistentState& state)
        {
            const ElementAttributes attributes (root);

            attributes.read ("progression", state.progression);

            // This form has a single voicing for every layer.
            attributes.read ("inversionType", state.inversionType);
            // Runs after the read above, so a missing attribute gives the layers the default
            // voicing as well.
            state.bassVoicing = state.bodyVoicing = state.shimmerVoicing = state.inversionType;

            attributes.read ("bassMotionMode", state.bassMotion);

            // A recognised name overrides the number read from "bassMotionMode"; an unknown name
            // leaves that number in place.
            if (attributes.has ("bassMotion"))
                if (const auto named = varnik::ascii::indexOfIgnoreCase (SectionMode::kBassMotionNames, root.getStringAttribute ("bassMotion")); named >= 0)
                    state.bassMotion = named;

            // Held to the ranges of the other readers, so the live state never carries a number
            // the next save and load would change.
            attributes.readLimited ("baseOctave", state.baseOctave, lowestBaseOctave, highestBaseOctave);
            attributes.read ("defaultDuration", state.defaultDuration);
            attributes.read ("locked", state.locked);
            attributes.read ("moodVisible", state.moodVisible);
            attributes.read ("moodId", state.moodId);
            attributes.read ("moodKeyId", state.moodKeyId);

            // Read before the switches on purpose: both names fill the same field, and
            // "arrangeBassAddOctave" wins when the element has the two of them.
            attributes.read ("subOctaveBass", state.arrangeBassAddOctave);
            readArrangementSwitches (attributes, state);

            attributes.readLimited ("bassOctave", state.bassOctave, lowestOctaveOffset, highestOctaveOffset);
            attributes.readLimited ("bodyOctave", state.bodyOctave, lowestOctaveOffset, highestOctaveOffset);
            attributes.readLimited ("shimmerOctave", state.shimmerOctave, lowestOctaveOffset, highestOctaveOffset);

            attributes.read ("outputLayerMode", state.outputLayerMode);

            // An unknown mode is replaced, not clamped: 7 becomes 0 and not 6, since the nearest
            // mode number means nothing here.
            if (! juce::isPositiveAndNotGreaterThan (state.outputLayerMode, lastOutputLayerMode))
                state.outputLayerMode = 0;

            attributes.read ("moodFifthOfFifth", state.moodFifthOfFifth);
            attributes.read ("moodTritone", state.moodTritone);
            attributes.read ("moodChromaticMediant", state.moodChromaticMediant);
            attributes.read ("moodSlashChords", state.moodSlashChords);

            attributes.read ("currentScaleName", state.currentScaleName);
            attributes.read ("currentRootKey", state.currentRootKey);
            attributes.read ("currentSuggestedBpm", state.currentSuggestedBpm);
            attributes.read ("selectedSectionViewIndex", state.selectedSectionViewIndex);

            // Must follow the switch reads, so that it is handed this element's values and not the
            // defaults.
            applyReaderOnlyArrangementKeys (root, { state.arrangeBassAddFifth, state.arrangeBodyAddRoot, state.arrangeBodyAddFifth, state.arrangeShimmerTopNoteEnabled, state.arrangeShimmerColorNotesEnabled });
        }

        // Gives the first matching child, or nullptr when there is none. The element still belongs
        // to root.
        const juce::XmlElement* sectionChainOf (const juce::XmlElement& root)
        {
            for (const auto* child : root.getChildIterator())
                if (varnik::ascii::equalsIgnoreCase (child->getTagName(), "SectionChain"))
                    return child;

            return nullptr;
        }

        // One unreadable section costs only itself, not the song around it.
        SectionMode::SectionChain readSections (const juce::XmlElement& root)
        {
            SectionMode::SectionChain sections;
            const auto* chain = sectionChainOf (root);

            if (chain == nullptr)
                return sections;

            // Anything but an object gives no member, and so no sections.
            const auto list = varnik::parseUntrustedJson (chain->getStringAttribute ("jsonPayload")).getProperty ("sections", {});
            const auto* elements = list.getArray();

            if (elements == nullptr)
                return sections;

            // Limits the elements looked at, not the sections kept, so an oversized payload costs
            // bounded work. An unreadable element inside the limit is not made up for by one
            // beyond it.
            const auto considered = std::min (elements->size(), SectionMode::SectionChain::maxSections);

            for (int index = 0; index < considered; ++index)
            {
                // A fresh section for each element, so nothing half read from a failed one can
                // carry over into the next.
                SectionMode::SectionData section;
                juce::String error;

                // The error text is dropped; the element is simply skipped, which moves later
                // sections one position down.
                if (SectionMode::SectionData::fromJson (elements->getReference (index), section, error))
                    sections.add (std::move (section));
            }

            return sections;
        }
    }

    bool isAttributeFormRoot (const juce::XmlElement& root)
    {
        return varnik::ascii::equalsIgnoreCase (root.getTagName(), "Cadrelle");
    }

    PersistentState persistentStateFromAttributeForm (const juce::XmlElement& root)
    {
        PersistentState state;
        readAttributes (root, state);
        state.sections = readSections (root);
        // Needs the sections to be in place. With three sections a stored 5 becomes 2, and without
        // sections both limits are -1, which means nothing is selected.
        state.selectedSectionViewIndex = juce::jlimit (-1, state.sections.size() - 1, state.selectedSectionViewIndex);

        // This form predates the song's own key and scale, so the sections decide them.
        state.songScaleName = state.currentScaleName;
        // The current key and scale are the starting values for the adoption below, so they have
        // to be copied first.
        state.songRootKey = state.currentRootKey;
        SectionMode::adoptSongScaleFromSections (state.sections, state.songRootKey, state.songScaleName,
                                                 SectionMode::BlankSections::ownScale);

        // Comes after the adoption, because without a selected section the flag is found by
        // comparing the current key and scale with the song's. An index of -1 takes that second
        // branch.
        const auto selected = state.selectedSectionViewIndex;
        state.currentOwnScale = juce::isPositiveAndBelow (selected, state.sections.size())
                                    ? state.sections[selected].ownScale
                                    : (state.currentRootKey != state.songRootKey || state.currentScaleName != state.songScaleName);
        return state;
    }
}
