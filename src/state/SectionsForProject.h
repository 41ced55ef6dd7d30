#pragma once

#include "SectionChain.h"

/** Songs that come from files and other instances made into songs a project can keep. What
    the user types is refused past a project's limits where it is typed; what a preset, a
    palette, the mood generator or a leader brings is fitted here instead, so every song the
    plug-in plays can also be saved.
    Pure functions on values the caller owns: any thread.
*/
namespace CadrelleState
{
    /** Changes only what a project would refuse, and only as far as needed:
        - a name loses its outer white space and is cut to maxSectionNameBytes at a character
          boundary; a name left empty becomes the chain's next automatic name;
        - a voicing name becomes the list's spelling of the one it matches ignoring letter case,
          and any other the Smooth it plays as;
        - a key and scale are fitted as fitKeyToProject fits them;
        - a tempo past maxPortableBpm becomes that tempo;
        - a progression too long for a project keeps its first chords that fit, canonically
          spelled.
        A section a project already keeps is left exactly as it is, but for the spelling of its
        root and scale.
    */
    void fitSectionsToProject (SectionMode::SectionChain& chain);

    /** A key and scale made into the ones the window reads them as: the table's name for any
        spelling MusicTheory::tableScaleName reads (an unknown one Major), with the root note
        spelled as MusicTheory::noteNames() spells it ("a" gives "A", "Bb" gives "A#"), or C
        when it names no note ("h minor" gives C Minor, "a minorish" A Major). A blank scale
        means no scale: it becomes empty and the root stays as it is. Sections and the song
        key a leader brings are fitted alike.
    */
    void fitKeyToProject (juce::String& rootKey, juce::String& scale);
}
