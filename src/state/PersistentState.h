#pragma once

#include "SectionChain.h"
#include "SectionPlaybackMode.h"

#include <juce_data_structures/juce_data_structures.h>

namespace CadrelleState
{
    /** Everything one plug-in instance saves. The member names are also the state document's
        attribute names, in this order.

        A plain value: the processor keeps the live record under its state lock, and every other
        thread works on a whole copy taken under that lock, never on pieces of the live one.
        Copies share the preFollowerState node; whoever needs an independent tree deep-copies it.
    */
    struct PersistentState
    {
        /** The defaults below, with a new random syncInstanceId. */
        PersistentState();

        PersistentState (const PersistentState&) = default;
        PersistentState& operator= (const PersistentState&) = default;
        PersistentState (PersistentState&&) = default;
        PersistentState& operator= (PersistentState&&) = default;

        // The "current" fields are the working copy of the selected section; between explicit
        // copies they may differ from that section in `sections`.
        juce::String progression;
        int inversionType = 2; // always equal to bodyVoicing
        int bassVoicing = 2; // positions in the voicing-name list, stored as read
        int bodyVoicing = 2;
        int shimmerVoicing = 2;
        int bassMotion = 1; // position in the bass-motion-name list, stored as read
        int baseOctave = 3;
        juce::String defaultDuration { "1" }; // bars, for chord tokens written without a length
        bool locked = false; // kept and restored; nothing in the state changes it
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
        int outputLayerMode = 0;
        int selectedArrangementVoiceTab = 1; // 0 Bass, 1 Body, 2 Shimmer
        bool bassLegato = false;
        bool bodyLegato = true;
        bool shimmerLegato = true;
        bool moodVisible = false;
        int moodId = 1;
        int moodKeyId = 1;
        bool moodFifthOfFifth = false;
        bool moodTritone = false;
        bool moodChromaticMediant = false;
        bool moodSlashChords = true;
        int moodBars = 0;
        juce::String currentScaleName;
        juce::String currentRootKey;
        bool currentOwnScale = false;
        juce::String songScaleName; // followed by sections without their own key and scale
        juce::String songRootKey;
        juce::String currentSuggestedBpm;
        int selectedSectionViewIndex = -1; // -1 when no section is selected
        SectionMode::SectionPlaybackMode sectionPlaybackMode = SectionMode::SectionPlaybackMode::loopSection;
        int syncMode = 0; // Off
        juce::String syncInstanceId; // 32 lower-case hex digits, no dashes
        juce::ValueTree preFollowerState; // invalid unless this instance is or was a follower
        SectionMode::SectionChain sections;
    };
}
