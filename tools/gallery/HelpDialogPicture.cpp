/*
 * Fills a help dialog with fixed sample values and paints it straight into an image, with no
 * editor or processor behind it.
 */
#include "HelpDialogPicture.h"

#include "panels/HelpComponent.h"

namespace CadrelleGallery
{
    juce::Image renderHelpDialog (varnik::theme::Selection theme, const juce::String& updateVersion)
    {
        varnik::theme::apply (theme, false);
        HelpComponent dialog;
        dialog.content.instanceId = "cadrelle-7f3a2c91";
        dialog.content.instanceIdLabel.setText (dialog.content.instanceId, juce::dontSendNotification);
        dialog.content.usageToggle.setToggleState (true, juce::dontSendNotification);
        dialog.setVisible (true);
        dialog.setBounds (0, 0, 600, 860);
        if (updateVersion.isNotEmpty())
            dialog.setUpdateNotice (updateVersion, "https://example.com/download");

        juce::Image image (juce::Image::ARGB, 600, 860, true);
        juce::Graphics g (image);
        // Goes down before the dialog, because the image starts transparent and this colour shows
        // wherever the dialog leaves pixels uncovered.
        g.fillAll (varnik::theme::palette().base);
        dialog.paintEntireComponent (g, false);
        return image;
    }
}
