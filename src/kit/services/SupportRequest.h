#pragma once

#include <juce_core/juce_core.h>

namespace varnik
{
    /** One contact-support request as the support dialog fills it. Plain data. */
    struct SupportRequest
    {
        juce::String replyEmail;
        juce::String message;
        juce::String product;
        juce::String productName;
        juce::String version;
        juce::String platform;
        juce::String format;
        juce::String daw;
        juce::String dawVersion;
        juce::String projectJson;
    };

    /** What became of a support request, with the text to show the user. Plain data. */
    struct SupportResponse
    {
        bool ok = false;
        int statusCode = 0;     // 0 when no reply arrived
        juce::String message;
        juce::String requestId; // the service's reference, trimmed; empty when none
    };
}
