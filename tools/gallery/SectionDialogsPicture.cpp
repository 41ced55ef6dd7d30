/*
 * Places two dialogs and two scale popovers on one Sheet and takes a snapshot of it. The
 * components are first put into their sample states, then placed from top to bottom with a running
 * y, which finally gives the sheet its height. Sheet paints the background and captions; its
 * children are painted over that.
 */
#include "SectionDialogsPicture.h"

#include "look/CustomLookAndFeel.h"
#include "views/ConfirmationDialog.h"
#include "views/SectionRenameDialog.h"
#include "views/SectionScalePopover.h"

namespace CadrelleGallery
{
    namespace
    {
        constexpr int margin = 24, captionHeight = 24, rowGap = 20;

        /** The canvas the dialogs sit on, with a caption above each. */
        class Sheet : public juce::Component
        {
        public:
            // bounds is the child's own area; the caption takes the 24 px just above it, so the
            // caller must leave that room. The sheet does not own the child, which has to stay
            // alive until the snapshot.
            void place (juce::Component& child, const juce::String& caption, juce::Rectangle<int> bounds)
            {
                addAndMakeVisible (child);
                child.setBounds (bounds);
                captions.push_back ({ caption, bounds.withY (bounds.getY() - captionHeight).withHeight (captionHeight) });
            }

            void paint (juce::Graphics& g) override
            {
                const auto& palette = varnik::theme::palette();
                g.fillAll (palette.base);
                g.setColour (palette.subtext0);
                g.setFont (juce::Font (13.0f));

                for (const auto& [text, area] : captions)
                    g.drawText (text, area, juce::Justification::centredLeft, true);
            }

        private:
            std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
        };
    }

    juce::Image renderSectionDialogs (varnik::theme::Selection theme)
    {
        varnik::theme::apply (theme, false);

        // Declared first so it outlives every component drawn through it.
        CustomLookAndFeel look;
        Sheet sheet;
        // Children without a look of their own use their parent's, so setting it here reaches the
        // components once they are placed.
        sheet.setLookAndFeel (&look);

        ConfirmationDialog confirmation;
        // The empty callback means that confirming would do nothing.
        confirmation.open ("Delete Section", "Delete section \"B - Verse\"? Its chords and settings will be removed.", "Delete", [] {});

        SectionRenameDialog rename;
        rename.sectionIndex = 1;
        rename.nameEditor.setText ("B - Verse", false);
        rename.setVisible (true);

        SectionScalePopover following, ownScale;
        for (auto* popover : { &following, &ownScale })
        {
            popover->sectionIndex = 1;
            popover->titleText = "Section B scale";
            popover->setVisible (true);
        }
        // The flag says whether the section has its own scale. The first key and mode are the
        // section's, the last two the song's, so this popover follows A Minor and the next keeps D
        // Dorian.
        following.update (false, "C", "Major", "A", "Minor");
        ownScale.update (true, "D", "Dorian", "A", "Minor");

        // y is the top of a component, not of its caption: 48 for the confirmation, 262 for the
        // rename dialog and 476 for the popovers.
        auto y = margin + captionHeight;
        sheet.place (confirmation, "Confirmation", { margin, y, 500, 170 });
        y += 170 + rowGap + captionHeight;
        sheet.place (rename, "Rename", { margin, y, 420, 170 });
        y += 170 + rowGap + captionHeight;
        sheet.place (following, "Scale: following the song (A Minor)", { margin, y, 248, 112 });
        sheet.place (ownScale, "Scale: its own (D Dorian)", { margin + 248 + margin, y, 248, 112 });
        y += 112 + margin;

        // Sized last, when y has reached 612. The two popovers and three margins give a width of
        // 568, enough for the 500 px confirmation.
        sheet.setBounds (0, 0, margin + 248 + margin + 248 + margin, y);
        auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, 1.0f);
        sheet.setLookAndFeel (nullptr);
        return image;
    }
}
