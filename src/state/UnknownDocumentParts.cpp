/*
 * Carries the foreign parts of a host document from a restore to the next save: of() copies them
 * out of the document read, addTo() copies them into the one being written. In between they are
 * held by value, so the source document may be gone by then.
 */
#include "UnknownDocumentParts.h"

#include "PersistentStateTree.h"

namespace CadrelleState
{
    namespace
    {
        const juce::String parameterTag { "PARAM" };

        bool isThisVersions (const juce::XmlElement& element, const juce::StringArray& knownParameterIds)
        {
            if (element.hasTagName (persistentStateType.toString()))
                return true;

            // A "PARAM" element with an id outside the known list counts as foreign and is kept.
            return element.hasTagName (parameterTag) && knownParameterIds.contains (element.getStringAttribute ("id"));
        }
    }

    UnknownDocumentParts UnknownDocumentParts::of (const juce::XmlElement& document, const juce::StringArray& knownParameterIds)
    {
        UnknownDocumentParts parts;

        for (int i = 0; i < document.getNumAttributes(); ++i)
            parts.rootAttributes.emplace_back (document.getAttributeName (i), document.getAttributeValue (i));

        for (const auto* element : document.getChildIterator())
            if (! element->isTextElement() && ! isThisVersions (*element, knownParameterIds))
                parts.elements.push_back (*element);

        return parts;
    }

    void UnknownDocumentParts::addTo (juce::XmlElement& document) const
    {
        for (const auto& [name, value] : rootAttributes)
            if (! document.hasAttribute (name))
                document.setAttribute (name, value);

        // The document takes ownership of the child it is given, so it gets a copy and the stored
        // elements can be added again at a later save.
        for (const auto& element : elements)
            document.addChildElement (new juce::XmlElement (element));
    }
}
