/*
 * Feeds a TelemetryHostContext with VST3 host objects and checks the host name it settles on. A
 * fake host on the stack reports a chosen string through getName and counts addRef against
 * release. Each test passes it to setIHostApplication and reads the result through getHostName.
 * The fake's count starts at zero, so it ends at zero only if the context gives back what it took.
 */
#include "kit/services/TelemetryHostContext.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wunused-parameter")
#include <pluginterfaces/vst/ivsthostapplication.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <gtest/gtest.h>

namespace
{
    using namespace Steinberg;

    /** A VST3 host application that answers with a fixed name and counts its references. */
    class FakeHostApplication : public Vst::IHostApplication
    {
    public:
        explicit FakeHostApplication (const juce::String& nameToReport, bool offersInterface = true)
            : name (nameToReport)
            , offersHostApplication (offersInterface)
        {
        }

        // Success hands the caller one counted reference, which it must release. Only
        // IHostApplication itself is recognised: asking for any other interface, the base one
        // included, yields a null pointer and kNoInterface.
        tresult PLUGIN_API queryInterface (const TUID requested, void** obj) override
        {
            if (offersHostApplication && FUnknownPrivate::iidEqual (requested, Vst::IHostApplication_iid))
            {
                addRef();
                *obj = static_cast<Vst::IHostApplication*> (this);
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return static_cast<uint32> (++references); }
        // Reaching zero destroys nothing, as the tests own the object on the stack, so references
        // can still be read afterwards.
        uint32 PLUGIN_API release() override { return static_cast<uint32> (--references); }

        tresult PLUGIN_API getName (Vst::String128 out) override
        {
            // The limit is in bytes, 256 for the 128 UTF-16 units of String128. It is taken from
            // the type because the array parameter has decayed to a pointer.
            name.copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (out), sizeof (Vst::String128));
            return kResultOk;
        }

        tresult PLUGIN_API createInstance (TUID, TUID, void**) override { return kNotImplemented; }

        int references = 0;

    private:
        juce::String name;
        bool offersHostApplication;
    };
}

TEST (TelemetryHostContext, KeepsACleanedHostName)
{
    const auto eighty = juce::String::repeatedString ("a", 80);

    // Leading dots and brackets go, but a closing bracket stays, so "..(Ardour) 8" becomes
    // "Ardour) 8". A slash, backslash or control character rejects the whole name instead of being
    // cut out of it.
    const struct
    {
        juce::String reported;
        juce::String expected;
    } cases[] = {
        { "Bitwig Studio", "Bitwig Studio" },
        { "  REAPER (x64)  ", "REAPER (x64)" },
        { "..(Ardour) 8", "Ardour) 8" },
        { juce::String::fromUTF8 ("Studio One\xe2\x84\xa2 6"), "Studio One 6" },
        { "unknown", "" },
        { " UNKNOWN ", "" },
        { "C:/Hosts/Host", "" },
        { "Host\\Name", "" },
        { "Host\nName", "" },
        { "Host\tName", "" },
        { eighty, eighty.substring (0, 64) },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        FakeHostApplication host (c.reported);
        varnik::TelemetryHostContext context;

        context.setIHostApplication (&host);

        EXPECT_EQ (context.getHostName(), c.expected) << "reported: '" << c.reported << "'";
        EXPECT_EQ (host.references, 0) << "the host interface must be released";
    }
}

TEST (TelemetryHostContext, NoUsableHostLeavesTheNameEmpty)
{
    FakeHostApplication named ("Bitwig Studio");
    // Carries a usable name, so an empty result comes from the refused query and not from the
    // name.
    FakeHostApplication withoutInterface ("Bitwig Studio", false);
    varnik::TelemetryHostContext context;

    EXPECT_TRUE (context.getHostName().isEmpty());

    context.setIHostApplication (&withoutInterface);
    EXPECT_TRUE (context.getHostName().isEmpty());

    // Without a usable host first, the null call would have nothing to clear.
    context.setIHostApplication (&named);
    context.setIHostApplication (nullptr);
    EXPECT_TRUE (context.getHostName().isEmpty()) << "a later null host clears the name";
}
