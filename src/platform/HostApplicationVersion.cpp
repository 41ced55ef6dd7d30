/*
 * Reads the main bundle's version through CoreFoundation on Apple systems; elsewhere the answer is
 * an empty string.
 */
#include "HostApplicationVersion.h"

#if JUCE_MAC || JUCE_IOS
 #include <CoreFoundation/CoreFoundation.h>
#endif

namespace varnik::platform
{
   #if JUCE_MAC || JUCE_IOS
    namespace
    {
        juce::String bundleString (CFBundleRef bundle, CFStringRef key)
        {
            // Borrowed from the bundle under CoreFoundation's Get rule, so it must not be released
            // here.
            const auto value = CFBundleGetValueForInfoDictionaryKey (bundle, key);

            // An Info.plist value can be of another type, such as a number; casting that to a
            // string would be invalid, so it counts as absent.
            if (value == nullptr || CFGetTypeID (value) != CFStringGetTypeID())
                return {};

            return juce::String::fromCFString (static_cast<CFStringRef> (value));
        }
    }

    juce::String hostApplicationVersion()
    {
        // Inside a plug-in host the main bundle is the host application's.
        const auto bundle = CFBundleGetMainBundle();

        if (bundle == nullptr)
            return {};

        const auto shortVersion = bundleString (bundle, CFSTR ("CFBundleShortVersionString"));
        return shortVersion.isNotEmpty() ? shortVersion : bundleString (bundle, kCFBundleVersionKey);
    }
   #else
    juce::String hostApplicationVersion()
    {
        return {};
    }
   #endif
}
