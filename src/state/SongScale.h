#pragma once

#include "SectionChain.h"

/** Which sections follow the song's key and scale. Sections with `ownScale` on keep their own;
    the others carry the song's.
    Pure functions on values the caller owns: any thread.
*/
namespace SectionMode
{
    /** Every section whose ownScale is off gets the song's root key and scale. */
    void applySongScale (SectionChain& chain, const juce::String& songRootKey, const juce::String& songScaleName);

    /** What becomes of a section that has neither key nor scale when the sections choose the
        song's key and scale.
    */
    enum class BlankSections
    {
        followTheSong,
        ownScale // they keep having no key, provided a majority was found
    };

    /** Chooses the song's key and scale by majority among the sections that have a scale (on
        equal counts the pair that comes first in the chain wins; with no candidate the song's
        key and scale stay as they came in), then marks as own every section whose key or scale
        differs from the song's, and blank sections as `blankSections` says. The sections left
        following the song then get its key and scale. An empty chain changes nothing.
    */
    void adoptSongScaleFromSections (SectionChain& chain,
                                     juce::String& songRootKey,
                                     juce::String& songScaleName,
                                     BlankSections blankSections);
}
