#pragma once

#include "kit/theme/ThemeCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <initializer_list>

/** The product's colour roles: each function returns the colour of one purpose, computed from
    the current theme palette at the moment of the call, so callers ask again whenever they
    paint or re-apply colours. Nothing is cached except the voice slots, which are chosen once
    per appearance. Shared by the editor, the views and the panels; nothing here knows the
    editor. Message thread only: the theme state they read has no lock.
*/
namespace CadrelleUiColours
{
    struct ButtonStateFills
    {
        juce::Colour normal, hover, down;
    };

    struct AutoAdvanceColours
    {
        juce::Colour fill;      // resting fill
        juce::Colour hoverFill; // fill under the mouse
        juce::Colour stateFill; // the fill actually painted for the given state
        juce::Colour text;
        juce::Colour mark;
    };

    /** For a voice's toggle: buttonColourId, buttonOnColourId, textColourOffId, textColourOnId. */
    struct VoiceParameterColours
    {
        juce::Colour offFill, onFill, offText, onText;
    };

    juce::Colour colorAccentText();
    juce::Colour colorStatusSuccess();
    juce::Colour colorWarningText();
    juce::Colour colorDangerText();
    juce::Colour colorHarmonyOutsideScale();
    juce::Colour colorHarmonyOutsideScaleBorder();
    juce::Colour colorOutputAllBg();
    juce::Colour colorOutputShimmerBg();
    juce::Colour colorButtonText();
    juce::Colour colorButtonRaisedText();
    juce::Colour colorButtonDimText (float alpha);
    juce::Colour colorPadOutsideScaleText();
    juce::Colour colorButtonPrimaryText();
    juce::Colour colorMoodPanelSecondaryText();
    juce::Colour colorMoodPanelMutedText();
    juce::Colour colorTextOnAccent (juce::Colour fill);
    juce::Colour colorOutputSelectedText (juce::Colour fill);

    /** colour made readable at minRatio on the background it contrasts least with (ties keep
        the earlier); backgrounds must not be empty.
    */
    juce::Colour textOn (juce::Colour colour, std::initializer_list<juce::Colour> backgrounds, float minRatio);

    /** colour at alpha, adjusted (as seen over background) only when it falls short of minRatio. */
    juce::Colour readableOn (juce::Colour colour, juce::Colour background, float minRatio, float alpha);

    ButtonStateFills buttonStateFills (juce::Colour fill, juce::Colour backdrop);

    /** A label that stays readable on every state of a button whose fill may be translucent
        over any of the backdrops.
    */
    juce::Colour buttonLabel (juce::Colour label, juce::Colour fill, std::initializer_list<juce::Colour> backdrops,
                              float alpha, float minRatio = 4.5f);

    AutoAdvanceColours autoAdvanceColours (bool on, bool highlighted, bool down, juce::Colour accent);
    VoiceParameterColours voiceParameterColours (juce::Colour accent);

    /** Colours one segment of a segmented control. */
    void styleSegment (juce::TextButton& button, juce::Colour accent);

    juce::Colour quietChipFill (bool selected, bool highlighted, bool down);
    juce::Colour previewChipFill (bool active, bool highlighted);

    juce::Colour colorVoiceBass();
    juce::Colour colorVoiceBody();

    namespace detail
    {
        struct VoiceSlots
        {
            varnik::theme::Slot bass;
            varnik::theme::Slot body;

            bool operator== (const VoiceSlots&) const = default;
        };

        /** The cached pair for the current appearance, chosen afresh when the appearance changed. */
        VoiceSlots voiceSlots();

        /** The first candidate pair keeping all three voices at least 16 apart, else the best. */
        VoiceSlots chooseVoiceSlots();

        /** The smallest difference among the three voice colours, plain and inked on surface0. */
        double voiceSeparation (VoiceSlots slots);

        /** CIEDE2000 difference of two sRGB colours; alpha is ignored. Any thread. */
        double deltaE2000 (juce::Colour a, juce::Colour b);

        /** Forgets the cached choice, as at start-up; for tests. */
        void resetVoiceSlotCache();
    }
}
