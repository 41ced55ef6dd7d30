/*
 * Shows the support dialog over a scratch editor and puts it into one named state. The dialog is
 * added to the editor's content in the arrange step, opened, filled with sample text and then
 * driven by hand through the calls that set its status or finish a request. The outcomes are made
 * up here, so the sent and failed pictures need no server.
 */
#include "KitDialogsPicture.h"

#include "ScratchEditor.h"
#include "editor/CadrelleEditor.h"
#include "kit/services/SupportDialog.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProductInfo.h"

namespace CadrelleGallery
{
    // The comparison is case-sensitive, so "Form" is refused. Callers should ask this first, as
    // renderSupportDialog draws any name it does not know as "failed".
    bool isSupportDialogState (const juce::String& state)
    {
        return juce::StringArray { "form", "invalid", "sending", "sent", "failed" }.contains (state);
    }

    juce::Image renderSupportDialog (varnik::theme::Selection theme, const juce::String& state)
    {
        // Its own dialog with a stand-in endpoint: the picture sends nothing. It outlives the
        // editor it is drawn over.
        varnik::SupportDialog dialog ({ ProductInfo::productId, ProductInfo::productName, ProductInfo::version, "vst3",
                                        "Include current project JSON", "https://support.example.invalid/api/plugin-support",
                                        [] { return juce::String ("Reaper"); } });

        return drawScratchEditor (theme, nullptr, [&dialog, &state] (CadrelleEditor& editor)
        {
            // The content does not own the dialog, and addChildComponent adds it without making it
            // visible.
            editor.getContent().addChildComponent (dialog);
            dialog.setBounds (0, 0, CadrelleEditor::logicalWidth, CadrelleEditor::logicalHeight);
            dialog.open ({});

            const auto fill = [&dialog] (const juce::String& address)
            {
                // The false keeps the text editors from sending change messages for this sample
                // text.
                dialog.getReplyEmailEditor().setText (address, false);
                dialog.getMessageEditor().setText ("After the second section the Bass layer stops, while Body and Shimmer go on playing.", false);
            };

            if (state == "form")
            {
                fill ("you@example.com");
                dialog.getIncludeProjectToggle().setToggleState (true, juce::dontSendNotification);
            }
            else if (state == "invalid")
            {
                fill ("you@example");
                // The refusal is shown directly, without an attempt to send, so its wording here
                // has to be kept in step with the dialog's own by hand.
                dialog.showStatus ("Enter a valid reply email.", varnik::SupportDialog::StatusKind::error);
            }
            else if (state == "sending")
            {
                fill ("you@example.com");
                dialog.setSending (true);
                dialog.showStatus ("Sending securely...", varnik::SupportDialog::StatusKind::info);
            }
            else if (state == "sent")
            {
                fill ("you@example.com");
                dialog.finishRequest ({ true, 200, "Message sent.", "R1" });
            }
            else
            {
                fill ("you@example.com");
                // Same path as "sent", but with a failure result: status 503 and an empty last
                // field.
                dialog.finishRequest ({ false, 503, "VARNIK support is temporarily unavailable. Please try again.", {} });
            }
        });
    }
}
