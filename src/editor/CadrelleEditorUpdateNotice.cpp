#include "CadrelleEditor.h"

#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/TextReplace.h"
#include "look/CadrelleUiColours.h"

#include <limits>

// Two presentation rules: an available update shows on the help button, in the help dialog
// and, once no held message needs the line, on the status line, which then opens the download
// page; and a section's suggested tempo text becomes the small hint beside "BPM:".

namespace
{
    /** The ASCII digits of text, in their order, as a positive tempo; nothing when they make
        zero or a number no int holds, or when there are none.
    */
    std::optional<int> tempoOfDigitsIn (const juce::String& text)
    {
        juce::int64 value = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            if (*p < '0' || *p > '9')
                continue;

            value = value * 10 + (*p - '0');

            if (value > std::numeric_limits<int>::max())
                return std::nullopt;
        }

        return value > 0 ? std::optional<int> ((int) value) : std::nullopt;
    }
}

juce::String recommendedBpmContextText (const juce::String& text)
{
    auto t = varnik::blanks::trim (text);

    if (varnik::ascii::endsWithIgnoreCase (t, "BPM"))
        t = varnik::blanks::trim (t.dropLastCharacters (3));

    // Only the digits and what separates them are read, so " to " is found in any case by
    // folding the letters first.
    t = varnik::ascii::toLowerCase (t);

    for (const auto* separator : { "\xe2\x80\x93", "\xe2\x80\x94", " to " })
        t = varnik::text::replaceEvery (t, juce::CharPointer_UTF8 (separator), "-");

    std::vector<int> values;

    for (const auto& token : juce::StringArray::fromTokens (t, "-", {}))
        if (const auto value = tempoOfDigitsIn (token))
            values.push_back (*value);

    if (values.empty())
        return {};

    if (values.size() == 1 || values[0] == values[1])
        return juce::String (values[0]);

    return juce::String (std::min (values[0], values[1])) + "-" + juce::String (std::max (values[0], values[1]));
}

void CadrelleEditor::refreshUpdateStatus()
{
    auto& updates = processorRef.getUpdateChecker();
    const auto available = updates.isUpdateAvailable();
    const auto helpText = available ? juce::String ("!") : juce::String ("?");

    if (helpButton.getButtonText() != helpText)
        helpButton.setButtonText (helpText);

    applyHelpButtonColours();

    if (! available)
    {
        helpButton.setTooltip ("Show help, privacy & tips");
        helpPanel.setUpdateNotice ({}, {});
        statusLabel.setMouseCursor (juce::MouseCursor::NormalCursor);
        statusLabel.setTooltip ({});
        return;
    }

    const auto version = updates.getLatestVersion();
    helpButton.setTooltip ("Update available - show details");
    helpPanel.setUpdateNotice (version, updates.getDownloadUrl());

    // A held message is never cut short; without a hold the notice stands until a newer message.
    if (statusHoldHasPassed())
    {
        writeStatusLine ("Update available: v" + version, CadrelleUiColours::colorAccentText());
        statusLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        statusLabel.setTooltip ("Open Cadrelle download page");
    }
}
