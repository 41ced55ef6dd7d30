#include "TelemetryHostContext.h"
#include "io/AsciiCase.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wunused-parameter")
#include <pluginterfaces/vst/ivsthostapplication.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace varnik
{
    namespace
    {
        juce::String askHostForName (Steinberg::FUnknown* host)
        {
            if (host == nullptr)
                return {};

            void* found = nullptr;

            if (host->queryInterface (Steinberg::Vst::IHostApplication_iid, &found) != Steinberg::kResultOk || found == nullptr)
                return {};

            auto* application = static_cast<Steinberg::Vst::IHostApplication*> (found);
            Steinberg::Vst::String128 name {};
            juce::String result;

            if (application->getName (name) == Steinberg::kResultOk)
            {
                // A host that fills all 128 characters leaves no terminator of its own.
                name[127] = 0;
                result = juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)));
            }

            application->release();
            return result;
        }

        // The name becomes part of heartbeat payloads and of settings keys, so only plain
        // printable characters survive, and a name that looks like a path is not used at all.
        juce::String cleanHostName (const juce::String& name)
        {
            if (name.containsAnyOf ("/\\\r\n\t"))
                return {};

            const auto cleaned = name.retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ._()+-")
                                     .trim()
                                     .trimCharactersAtStart ("._()+-")
                                     .trim()
                                     .substring (0, 64);

            return ascii::equalsIgnoreCase (cleaned, "Unknown") ? juce::String() : cleaned;
        }
    }

    void TelemetryHostContext::setIHostApplication (Steinberg::FUnknown* host)
    {
        const auto name = askHostForName (host);

        const juce::ScopedLock sl (lock);
        hostName = cleanHostName (name);
    }

    juce::String TelemetryHostContext::getHostName() const
    {
        const juce::ScopedLock sl (lock);
        return hostName;
    }
}
