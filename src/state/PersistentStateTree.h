#pragma once

#include "PersistentState.h"

/** The "PersistentState" node of the host state document, written from and read into a state.
    Pure functions of their arguments: any thread, on values the caller owns.
*/
namespace CadrelleState
{
    /** The root of the host state document (the parameter tree's type) and its state child. */
    inline const juce::Identifier stateDocumentType { "CadrelleState" };
    inline const juce::Identifier persistentStateType { "PersistentState" };

    /** A new node: the state's attributes, then "Sections" > "SectionChain" > one "Section" per
        section, then, when the state has one, "PreFollowerState" holding a deep copy of it.
    */
    juce::ValueTree makePersistentValueTree (const PersistentState& state);

    /** The state a node holds, whatever its type. An invalid tree gives the default state (with
        a new random sync id). Missing attributes take the defaults, values outside their ranges
        are limited or replaced, and at most the first SectionChain::maxSections sections are read.
    */
    PersistentState persistentStateFromValueTree (const juce::ValueTree& tree);

    /** Puts node into the document as its only state node (a document that is no tree becomes
        a new one). A restored document may carry several; keeping exactly the new one means the
        next save cannot hand an older one back to the reader, which takes the first.
    */
    void replacePersistentNodes (juce::ValueTree& document, const juce::ValueTree& node);
}
