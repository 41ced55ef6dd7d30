#include "CadrelleEditor.h"

#include "io/AsciiCase.h"
#include "look/CadrelleUiColours.h"

#include <limits>

// Two presentation rules: an available update shows on the help button, in the help dialog
// and, once no held message needs the line, on the status line, which then opens the download
// page; and a section's suggested tempo text becomes the small hint beside "BPM:".

namespace
{
    /** The ASCII digits of text, in their order; everything else is dropped. */
    juce::String digitsFromText (const juce::String& text)
    {
        juce::String digits;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (*p >= '0' && *p <= '9')
                digits += *p;

        return digits;
    }

    /** A run of digits as a positive tempo; nothing for zero or for a run no int holds. */
    std::optional<int> tempoOf (const juce::String& digits)
    {
        if (digits.isEmpty())
            return std::nullopt;

        juce::int64 value = 0;

        for (auto p = digits.getCharPointer(); ! p.isEmpty(); ++p)
        {
            value = value * 10 + (*p - '0');

            if (value > std::numeric_limits<int>::max())
                return std::nullopt;
        }

        return value > 0 ? std::optional<int> ((int) value) : std::nullopt;
    }
}

juce::String recommendedBpmContextText (const juce::String& text)
{
    auto t = text.trim();

    if (varnik::ascii::endsWithIgnoreCase (t, "BPM"))
        t = t.dropLastCharacters (3).trim();

    t = t.replace (juce::CharPointer_UTF8 ("\xe2\x80\x93"), "-")
         .replace (juce::CharPointer_UTF8 ("\xe2\x80\x94"), "-");

    for (auto to = varnik::ascii::indexOfIgnoreCase (t, " to "); to >= 0; to = varnik::ascii::indexOfIgnoreCase (t, " to "))
        t = t.replaceSection (to, 4, "-");

    std::vector<int> values;

    for (const auto& token : juce::StringArray::fromTokens (t, "-", {}))
        if (const auto value = tempoOf (digitsFromText (token)))
            values.push_back (*value);

    if (values.empty())
        if (const auto value = tempoOf (digitsFromText (t)))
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
