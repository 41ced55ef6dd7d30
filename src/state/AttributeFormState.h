#pragma once

#include "PersistentState.h"

/** The second form of host state that a restore still reads but nothing writes: one element whose
    attributes hold the settings, and a "SectionChain" child whose "jsonPayload" attribute holds
    the sections as portable section JSON.
    Pure functions of their arguments: any thread.
*/
namespace CadrelleState
{
    /** True for a root tagged "Cadrelle" in any letter case. */
    bool isAttributeFormRoot (const juce::XmlElement& root);

    /** The state the element holds. Never fails: missing attributes take their defaults, and
        numbers are stored as read except the output layer mode, which falls back to All.
        Of the first SectionChain::maxSections elements of the sections array, every one that
        reads as a section is kept; a payload that cannot be read gives no sections. Everything
        this form does not carry (legato, playback mode, sync settings) keeps its default.
    */
    PersistentState persistentStateFromAttributeForm (const juce::XmlElement& root);
}
