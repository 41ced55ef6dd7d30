#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace CadrelleState
{
    /** What a host document holds that this version neither reads nor writes: its root's
        attributes, and its top-level elements other than the "PersistentState" node and the
        "PARAM" elements of the parameters this version has. A save writes them back untouched,
        so a document that a newer version saved keeps, through a restore and a save here, what
        only that version knows. Nothing of them is ever read as a value.

        A value type; pure, any thread.
    */
    class UnknownDocumentParts
    {
    public:
        UnknownDocumentParts() = default;

        /** The parts of document that are not this version's: knownParameterIds names the
            parameters whose "PARAM" elements this version writes itself. */
        static UnknownDocumentParts of (const juce::XmlElement& document, const juce::StringArray& knownParameterIds);

        /** Puts them into a document this version wrote: each attribute it does not set itself,
            and the elements after its own, in the order they came. */
        void addTo (juce::XmlElement& document) const;

    private:
        std::vector<std::pair<juce::String, juce::String>> rootAttributes;
        std::vector<juce::XmlElement> elements;
    };
}
