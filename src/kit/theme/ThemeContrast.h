#pragma once

#include "ThemeCatalogue.h"

namespace varnik::theme
{
    /** Contrast and accent rules shared by every component that paints. They read the current
        theme (ThemeState.h) and keep nothing. Message thread, except contrastRatio and the
        three-argument ink, which are pure and safe on any thread.
    */

    /** The WCAG contrast ratio of two colours, 1 to 21; alpha is ignored. */
    float contrastRatio (juce::Colour first, juce::Colour second);

    /** colour itself when it reaches minRatio against background (less 0.015), otherwise the
        least blend toward black or white, in steps of 2.5 %, that does. Alpha is kept.
    */
    juce::Colour ink (juce::Colour colour, juce::Colour background, float minRatio);

    /** colour made readable at 4.5 on whichever of the palette's base and surface0 is harder. */
    juce::Colour ink (juce::Colour colour);

    /** A label colour for a surface filled with fill. */
    juce::Colour onAccent (juce::Colour fill, float minRatio);

    /** The slot the current family uses for slot; only teal, sky and lavender are remapped. */
    Slot familySlot (Slot slot);

    /** As familySlot, but mauve for the Retro, Cupertino and Redmond families. */
    Slot familyAccent (Slot slot);

    namespace roles
    {
        juce::Colour accentHover();

        /** Text on raised surfaces: highlighted menu rows, chips, tabs. */
        juce::Colour textOnRaised();
    }
}
