/*
 * Computes the whole geometry from the overlay's size and the question flag, then applies it to
 * the children and stacks the project rows inside the viewport. The list stands on the left and
 * the form on the right, with the lower part of the form measured up from the panel's bottom edge.
 * Rectangles of the state not asked for stay empty, so resized gives those controls no area.
 */
#include "ProjectLibraryOverlay.h"

namespace
{
    constexpr int projectRowPitch = 34;
    constexpr int projectRowHeight = 28;
    constexpr int scrollBarRoom = 18;
}

ProjectLibraryOverlay::Layout ProjectLibraryOverlay::layoutFor (int width, int height, bool withConfirmation)
{
    // The panel keeps a minimum of 320 x 300 and stays centred, so in a small overlay its edges
    // may lie outside.
    const auto pw = juce::jmin (juce::jmax (width, 400) - 80, 700);
    const auto ph = juce::jmin (juce::jmax (height, 380) - 80, 520);
    const auto px = (width - pw) / 2;
    const auto py = (height - ph) / 2;

    // From a width of 624 up the form column stays 260 wide and the list takes the growth: 1000
    // gives a panel of 700 and a list of 376. Below 624 the list stays at 220 and the form
    // shrinks, down to 36 in the narrowest panel.
    const auto lw = width < 624 ? 220 : pw - 324;
    const auto gap = juce::jmin (pw - lw - 44, 20);
    const auto fx = px + 22 + lw + gap;
    const auto fw = pw - lw - 44 - gap;
    const auto bottom = py + ph;

    Layout layout;
    layout.panel = { px, py, pw, ph };
    layout.listWidth = lw;
    layout.close = { px + pw - 95, py + 14, 70, 27 };

    // Room for four lines under the buttons: a refusal names what it refused and why.
    layout.message = { fx, bottom - 70, fw, 52 };
    layout.nameLabel = { fx, py + 77, fw, 18 };

    // The form's column shares what is left, top down: name field, gap, label, gap, description.
    const auto room = juce::jmax (ph - 301, 0);
    // Each part takes its full size before the next gets any. A panel 520 high leaves 219: 32 for
    // the name, 10, 18 and 4 for gap, label and gap, and 155 for the description. A panel of 300
    // leaves 0, so both fields have no height.
    const auto nameHeight = juce::jmin (room, 32);
    const auto nameGap = juce::jmin (room - nameHeight, 10);
    const auto below = room - nameHeight - nameGap;
    const auto labelHeight = juce::jmin (below, 18);
    const auto labelGap = juce::jmin (below - labelHeight, 4);
    const auto descriptionLabelY = py + 99 + nameHeight + nameGap;

    layout.nameField = { fx, py + 99, fw, nameHeight };
    layout.descriptionLabel = { fx, descriptionLabelY, fw, labelHeight };
    layout.descriptionField = { fx, descriptionLabelY + labelHeight + labelGap, fw, below - labelHeight - labelGap };

    const auto linkWidth = juce::jmin (lw, 126);
    layout.folderLink = { px + 22 + lw - linkWidth, py + 73, linkWidth, 24 };
    layout.list = { px + 22, py + 97, lw, ph - 115 };

    if (withConfirmation)
    {
        // A column of 260 gives two buttons of 125 with 10 between them.
        const auto half = juce::jmin ((fw - 10) / 2, fw);
        const auto between = juce::jmin (fw - half, 10);
        layout.question = { fx, bottom - 184, fw, 44 };
        layout.cancel = { fx, bottom - 132, juce::jmax (half, 0), 30 };
        layout.confirm = { fx + half + between, bottom - 132, fw - half - between, 30 };
    }
    else
    {
        layout.save = { fx, bottom - 184, fw, 30 };
        layout.load = { fx, bottom - 146, fw, 30 };
        layout.remove = { fx, bottom - 108, fw, 30 };
    }

    return layout;
}

void ProjectLibraryOverlay::resized()
{
    const auto layout = layoutFor (getWidth(), getHeight(), confirmationVisible);

    closeButton.setBounds (layout.close);
    messageLabel.setBounds (layout.message);
    nameLabel.setBounds (layout.nameLabel);
    nameEditor.setBounds (layout.nameField);
    descriptionLabel.setBounds (layout.descriptionLabel);
    descriptionEditor.setBounds (layout.descriptionField);
    openFolderLink.setBounds (layout.folderLink);
    projectViewport.setBounds (layout.list);
    emptyLabel.setBounds (layout.list);
    saveButton.setBounds (layout.save);
    loadButton.setBounds (layout.load);
    deleteButton.setBounds (layout.remove);
    confirmLabel.setBounds (layout.question);
    cancelButton.setBounds (layout.cancel);
    confirmButton.setBounds (layout.confirm);

    layoutProjectButtons();
}

void ProjectLibraryOverlay::layoutProjectButtons()
{
    const auto viewportWidth = projectViewport.getWidth();
    const auto rowWidth = viewportWidth < 20 ? 1 : viewportWidth - scrollBarRoom;

    for (int index = 0; index < projectButtons.size(); ++index)
        projectButtons[index]->setBounds (0, projectRowPitch * index, rowWidth, projectRowHeight);

    // The content is at least as high as the viewport, so a short list does not scroll: in a
    // viewport 405 high, 11 rows need 374 and fit, while 12 need 408 and scroll.
    projectListContent.setSize (rowWidth, juce::jmax (projectRowPitch * projectButtons.size(), projectViewport.getHeight()));
}
