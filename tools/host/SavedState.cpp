/*
 * Moves a plug-in's state between a file and the block that JUCE's VST3 hosting uses. Saving
 * unwraps the component's part from the host block and writes it as an XML document when it is
 * one, else as raw bytes. Restoring detects which of the two forms the file has, rebuilds the
 * binary form if needed and wraps it again for the host. The restore can run on a separate thread
 * with a chosen stack size, while the calling thread keeps dispatching messages.
 */
#include "SavedState.h"

#include <functional>

namespace CadrelleHost
{
    namespace
    {
        // The block JUCE's VST3 hosting restores a plug-in from, holding only the component's
        // state: the inverse of getComponentState. The edit controller's part may be left out,
        // because the hosting hands the component's state to the controller as well.
        juce::MemoryBlock makeHostBlock (const juce::MemoryBlock& componentState)
        {
            // The two element names must be the same as those getComponentState looks for, or a
            // saved block could not be read back.
            juce::XmlElement document ("VST3PluginState");
            // This is JUCE's own base64 form, which starts with the byte count; fromBase64Encoding
            // is its counterpart.
            document.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());

            juce::MemoryBlock hostBlock;
            juce::AudioProcessor::copyXmlToBinary (document, hostBlock);
            return hostBlock;
        }

        // Decides by the first character that matters: past an optional UTF-8 byte order mark and
        // any whitespace it must be '<'. An empty file or one with only whitespace counts as raw.
        bool isXmlText (const juce::MemoryBlock& bytes)
        {
            const auto* text = static_cast<const char*> (bytes.getData());
            // The size is tested first, because the check for the mark reads three bytes.
            size_t i = bytes.getSize() >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text) ? 3 : 0;

            while (i < bytes.getSize() && juce::CharacterFunctions::isWhitespace (text[i]))
                ++i;

            return i < bytes.getSize() && text[i] == '<';
        }

        // The layout of JUCE's copyXmlToBinary, around text that is never parsed here.
        juce::MemoryBlock wrapXmlText (const juce::MemoryBlock& text)
        {
            juce::MemoryOutputStream out;
            out.writeInt (0x21324356);
            // The length counts the text alone, without the closing zero byte: 10 bytes of text
            // make a block of 4 + 4 + 10 + 1 = 19 bytes.
            out.writeInt ((int) text.getSize());
            out.write (text.getData(), text.getSize());
            out.writeByte (0);
            return out.getMemoryBlock();
        }

        // Returns only once the restore has finished, whichever thread it ran on.
        void setStateFromThread (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& hostBlock, size_t stackBytes)
        {
            // Captures by reference, so the plug-in and the block must outlive the call; waiting
            // for the thread below ensures that.
            const auto restore = [&] { plugin.setStateInformation (hostBlock.getData(), (int) hostBlock.getSize()); };

            if (stackBytes == 0)
            {
                restore();
                return;
            }

            struct RestoreThread : juce::Thread
            {
                // The stack size is handed to the base class because it has to be fixed before the
                // thread starts.
                RestoreThread (size_t stack, std::function<void()> job)
                    : juce::Thread ("host state restore", stack), work (std::move (job))
                {
                }

                void run() override { work(); }

                std::function<void()> work;
            };

            RestoreThread thread (stackBytes, restore);
            // From here this thread must keep dispatching: if it merely waited, the restoring
            // thread could not get the message manager lock, and both would hang.
            thread.startThread();

            // JUCE's VST3 hosting locks this thread's message manager while it restores.
            while (thread.isThreadRunning())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }
    }

    // Takes the component's bytes out of a host block. A block that is no such document, lacks the
    // component element or holds text that does not decode gives nothing.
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

        // Only the component's part is kept; an edit controller's part in the host block is not
        // written to the file.
        const auto componentState = getComponentState (hostBlock);

        if (! componentState.has_value())
            return juce::Result::fail ("the plug-in returned no VST3 component state");

        // A JUCE plug-in's state block carries the wrapper's private data after the document;
        // the document's own length header makes the reader stop before it.
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (componentState->getData(), (int) componentState->getSize()))
        {
            // Writes just the document, so the private data after it is not in the file. On
            // restore wrapXmlText puts a fresh header around the text.
            if (! xml->writeTo (file))
                return juce::Result::fail ("could not write " + file.getFullPathName());

            out << "state: wrote the XML document <" << xml->getTagName() << "> to " << file.getFullPathName() << '\n';
            return juce::Result::ok();
        }

        // The raw bytes go out unchanged, and restorePluginState hands them back the same way
        // unless they begin like XML.
        if (! file.replaceWithData (componentState->getData(), componentState->getSize()))
            return juce::Result::fail ("could not write " + file.getFullPathName());

        out << "state: the saved state is not XML; wrote its raw block as the host stores it ("
            << componentState->getSize() << " bytes) to " << file.getFullPathName() << '\n';
        return juce::Result::ok();
    }

    juce::Result restorePluginState (juce::AudioPluginInstance& plugin, const juce::File& file,
                                     size_t restoreThreadStackBytes, std::ostream& out)
    {
        juce::MemoryBlock bytes;

        if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
            return juce::Result::fail ("state file not found: " + file.getFullPathName());

        const auto xml = isXmlText (bytes);
        // XML text needs the binary header the plug-in's reader expects; a raw block already has
        // the form it was saved in.
        const auto hostBlock = makeHostBlock (xml ? wrapXmlText (bytes) : bytes);
        // setStateInformation returns no result, so success here means the state was handed over,
        // not that the plug-in accepted it.
        setStateFromThread (plugin, hostBlock, restoreThreadStackBytes);

        out << "state: handed " << file.getFullPathName() << " to the plug-in "
            << (xml ? "as an XML document" : "as its raw state block") << " (" << bytes.getSize() << " bytes)";

        if (restoreThreadStackBytes > 0)
            out << " from a thread with a " << restoreThreadStackBytes / 1024 << " KB stack";

        out << '\n';
        return juce::Result::ok();
    }
}
