#include "SavedState.h"

namespace CadrelleHost
{
    namespace
    {
        // The block JUCE's VST3 hosting restores a plug-in from, holding only the component's
        // state: the inverse of getComponentState. The edit controller's part may be left out,
        // because the hosting hands the component's state to the controller as well.
        juce::MemoryBlock makeHostBlock (const juce::MemoryBlock& componentState)
        {
            juce::XmlElement document ("VST3PluginState");
            document.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

            juce::MemoryBlock hostBlock;
            juce::AudioProcessor::copyXmlToBinary (document, hostBlock);
            return hostBlock;
        }
    }

    std::optional<juce::MemoryBlock> getComponentState (const juce::MemoryBlock& hostBlock)
    {
        const auto document = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), (int) hostBlock.getSize());

        if (document == nullptr || ! document->hasTagName ("VST3PluginState"))
            return std::nullopt;

        const auto* component = document->getChildByName ("IComponent");

        if (component == nullptr)
            return std::nullopt;

        juce::MemoryBlock state;

        if (! state.fromBase64Encoding (component->getAllSubText()))
            return std::nullopt;

        return state;
    }

    juce::Result savePluginState (juce::AudioPluginInstance& plugin, const juce::File& file, std::ostream& out)
    {
        juce::MemoryBlock hostBlock;
        plugin.getStateInformation (hostBlock);

        const auto componentState = getComponentState (hostBlock);

        if (! componentState.has_value())
            return juce::Result::fail ("the plug-in returned no VST3 component state");

        // A JUCE plug-in's state block carries the wrapper's private data after the document;
        // the document's own length header makes the reader stop before it.
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (componentState->getData(), (int) componentState->getSize()))
        {
            if (! xml->writeTo (file))
                return juce::Result::fail ("could not write " + file.getFullPathName());

            out << "state: wrote the XML document <" << xml->getTagName() << "> to " << file.getFullPathName() << '\n';
            return juce::Result::ok();
        }

        if (! file.replaceWithData (componentState->getData(), componentState->getSize()))
            return juce::Result::fail ("could not write " + file.getFullPathName());

        out << "state: the saved state is not XML; wrote its raw block as the host stores it ("
            << componentState->getSize() << " bytes) to " << file.getFullPathName() << '\n';
        return juce::Result::ok();
    }

    juce::Result restorePluginState (juce::AudioPluginInstance& plugin, const juce::File& file, std::ostream& out)
    {
        if (! file.existsAsFile())
            return juce::Result::fail ("state file not found: " + file.getFullPathName());

        juce::XmlDocument parser (file);
        const auto xml = parser.getDocumentElement();

        if (xml == nullptr)
            return juce::Result::fail ("the state file is not an XML document: " + file.getFullPathName()
                                       + (parser.getLastParseError().isNotEmpty() ? " (" + parser.getLastParseError() + ")" : juce::String()));

        juce::MemoryBlock componentState;
        juce::AudioProcessor::copyXmlToBinary (*xml, componentState);

        const auto hostBlock = makeHostBlock (componentState);
        plugin.setStateInformation (hostBlock.getData(), (int) hostBlock.getSize());

        out << "state: restored the XML document <" << xml->getTagName() << "> from " << file.getFullPathName() << '\n';
        return juce::Result::ok();
    }
}
