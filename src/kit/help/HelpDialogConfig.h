#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace varnik
{
    /** One help section: a heading, a paragraph and a two-column table; empty parts draw nothing. */
    struct HelpSection
    {
        juce::String title;
        juce::String body;
        std::vector<std::pair<juce::String, juce::String>> rows;
    };

    /** Everything product-specific that the help dialog shows. */
    struct HelpDialogConfig
    {
        juce::String productName;
        juce::String version;
        juce::String guideUrl;                ///< empty hides the guide icon
        std::vector<HelpSection> sections;
        juce::String mcpDescription;          ///< empty hides the whole MCP block
        juce::String noticesText;             ///< follows "Built with JUCE. "
        juce::String extraLinkText;
        juce::String extraLinkUrl;            ///< empty hides the extra link
    };
}
