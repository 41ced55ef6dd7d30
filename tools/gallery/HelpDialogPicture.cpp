#include "HelpDialogPicture.h"

#include "kit/help/HelpDialog.h"
#include "kit/theme/ThemeState.h"

namespace CadrelleGallery
{
    namespace
    {
        varnik::HelpDialogConfig sampleConfig()
        {
            varnik::HelpDialogConfig config;
            config.productName = "Cadrelle Control";
            config.version = "1.3.7";
            config.guideUrl = "https://example.com/guide";
            config.sections = {
                { "Writing progressions",
                  "Type chords separated by spaces. A length after a colon is in bars; a chord without one takes the default length.",
                  { { "Cmaj7:1", "C major seventh for one bar" },
                    { "Am7:0.5", "A minor seventh for half a bar" },
                    { "G7{V/V}", "a secondary dominant, marked" },
                    { "R:1", "one bar of rest" } } },
                { "Layers", "Channel 1 carries the layers the output mode picks; channels 2, 3 and 4 carry Bass, Body and Shimmer.", {} },
            };
            config.mcpDescription = "An AI client can read and edit this project through Varnik MCP. Give it this instance's id.";
            config.noticesText = "VST is a registered trademark of Steinberg Media Technologies GmbH.";
            return config;
        }
    }

    juce::Image renderHelpDialog (varnik::theme::Selection theme, const juce::String& updateVersion)
    {
        varnik::theme::apply (theme, false);
        varnik::HelpDialog dialog (sampleConfig());
        dialog.content.instanceId = "cadrelle-7f3a2c91";
        dialog.content.instanceIdLabel.setText (dialog.content.instanceId, juce::dontSendNotification);
        dialog.content.usageToggle.setToggleState (true, juce::dontSendNotification);
        dialog.setVisible (true);
        dialog.setBounds (0, 0, 600, 860);
        if (updateVersion.isNotEmpty())
            dialog.setUpdateNotice (updateVersion, "https://example.com/download");

        juce::Image image (juce::Image::ARGB, 600, 860, true);
        juce::Graphics g (image);
        g.fillAll (varnik::theme::palette().base);
        dialog.paintEntireComponent (g, false);
        return image;
    }
}
