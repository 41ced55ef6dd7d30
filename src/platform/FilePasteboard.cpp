#include "FilePasteboard.h"

#include "FileSelectionForms.h"
#include "X11ClipboardOwner.h"

namespace varnik::platform
{
    namespace
    {
        FilePasteboardBackend* installedPasteboard = nullptr;

        unsigned long nativeWindowOf (const juce::Component& component)
        {
            auto* peer = component.getPeer();
            return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
        }

        /** The clipboard's one file, offered for a component's window. The X server ends the
            offer when the window goes; this ends it, thread and connection too, when the
            component goes or moves to another window.
        */
        class WindowFileOffer : private juce::ComponentListener
        {
        public:
            WindowFileOffer (juce::Component& source, const juce::String& url)
                : component (source), window (nativeWindowOf (source)), owner (window, fileSelectionForms (url))
            {
                component.addComponentListener (this);
            }

            ~WindowFileOffer() override { component.removeComponentListener (this); }

            bool isOffered() const noexcept { return owner.tookClipboard(); }

        private:
            void componentBeingDeleted (juce::Component&) override { end(); }

            void componentParentHierarchyChanged (juce::Component&) override
            {
                if (nativeWindowOf (component) != window)
                    end();
            }

            void end();

            juce::Component& component;
            const unsigned long window;
            X11ClipboardOwner owner;

            JUCE_DECLARE_NON_COPYABLE (WindowFileOffer)
        };

        std::unique_ptr<WindowFileOffer> offer;

        void WindowFileOffer::end()
        {
            offer.reset(); // deletes this; JUCE's listener calls allow a listener to leave during its call
        }
    }

    bool publishFileUrl (const juce::String& url, juce::Component* window)
    {
        if (installedPasteboard != nullptr)
            return installedPasteboard->publishFileUrl (url);

        // The old offer ends first, so a refused copy never leaves an older file of ours to paste.
        offer.reset();

        if (window == nullptr || nativeWindowOf (*window) == 0)
            return false;

        offer = std::make_unique<WindowFileOffer> (*window, url);

        if (! offer->isOffered())
            offer.reset();

        return offer != nullptr;
    }

    void setFilePasteboardBackend (FilePasteboardBackend* backend)
    {
        installedPasteboard = backend;
    }
}
