/*
 * Places the editor's controls on a canvas of fixed logical coordinates and paints the panels
 * behind them. resized settles the scale, gives contentWrapper a matching transform and calls
 * layoutChildren, which lays out the header, then the normal or the chord-edit arrangement, the
 * piano roll, the status panel and the overlays. The order matters, since later steps read bounds
 * set by earlier ones. The area rectangles stored on the way are what paintContent and
 * paintContentOverChildren draw from, and an area left empty is not drawn.
 */
#include "CadrelleEditor.h"
#include "CaptionRoom.h"

#include "kit/widgets/TextWidth.h"
#include "kit/theme/ThemeState.h"

#include <cmath>
#include <vector>

namespace
{
    constexpr int titleHeight = 30;
    constexpr int titleMaxWidth = 210;
    // In window pixels, not logical units: placeResizeCorner uses it directly and contentBottomFor
    // divides it by the scale.
    constexpr int resizeCornerSize = 18;
    constexpr int middleTop = 104;
    constexpr int statusPanelHeight = 28;
    constexpr int statusRowHeight = 24;
    constexpr int dockGap = 8;

    void place (juce::Component& child, juce::Rectangle<int> bounds)
    {
        child.setBounds (bounds);
        child.setVisible (true);
    }

    // Also drops the bounds, so a child made visible again without a new position stays at zero
    // size. hideAll below keeps the bounds.
    void hideEmpty (juce::Component& child)
    {
        child.setBounds ({});
        child.setVisible (false);
    }

    void hideAll (std::initializer_list<juce::Component*> children)
    {
        for (auto* child : children)
            child->setVisible (false);
    }

    // A knob cell: the caption overlaps the knob's top-left corner.
    void placeKnobCell (juce::Label& label, juce::Slider& knob, const juce::String& caption, juce::Rectangle<int> cell)
    {
        label.setText (caption, juce::dontSendNotification);
        label.setFont (juce::Font (11.5f));
        label.setJustificationType (juce::Justification::centredRight);
        place (label, { cell.getX(), cell.getY(), 50, juce::jmin (cell.getHeight(), 20) });
        place (knob, cell);
    }

    // A null or hidden child is left alone, and empty bounds mean "keep the present ones". Each
    // call puts its child above those raised before, so the order of calls in layoutOverlays is
    // the stacking order.
    void frontIfVisible (juce::Component* child, juce::Rectangle<int> bounds, bool focus = true)
    {
        if (child == nullptr || ! child->isVisible())
            return;

        if (! bounds.isEmpty())
            child->setBounds (bounds);

        child->toFront (focus);
    }

    void paintPanel (juce::Graphics& g, juce::Rectangle<int> area)
    {
        if (area.isEmpty())
            return;

        const auto& palette = varnik::theme::palette();
        // The half-unit inset centres the 1-unit outline inside the area. An area from x 10 with
        // width 350 gives a path from 10.5 to 359.5, so the stroke covers exactly 10 to 360.
        const auto r = juce::Rectangle<float> ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                                               (float) juce::jmax (area.getWidth() - 1, 0), (float) juce::jmax (area.getHeight() - 1, 0));
        g.setColour (palette.surface0);
        g.fillRoundedRectangle (r, 6.0f);
        g.setColour (palette.surface2);
        g.drawRoundedRectangle (r, 6.0f, 1.0f);
    }
}

// The lowest logical y the content may use: 850, or less where the resize corner would cover it.
// The corner takes more logical units as the scale shrinks: 36 at scale 0.5 and 15 at 1.25, where
// 14.4 is rounded up. The scale must be above zero.
int CadrelleEditor::contentBottomFor (double scale)
{
    return juce::jmin (850, logicalHeight - (int) std::ceil (resizeCornerSize / scale));
}

void CadrelleEditor::paint (juce::Graphics& g)
{
    g.fillAll (varnik::theme::palette().base);
}

void CadrelleEditor::resized()
{
    // The isApplying check keeps a resize that happens while a scale is being applied from
    // applying one again.
    if (editorScaling != nullptr && editorScaling->isReady() && ! editorScaling->isApplying())
    {
        const auto& config = editorScaling->getConfig();
        const auto scale = editorScaling->getScale();

        if (config.resizableLogicalSize)
        {
            // Here the scale stays and the canvas changes: a window 1200 wide at scale 1.5 asks
            // for a logical width of 800, which is then held within the configured limits.
            editorScaling->setLogicalSize ({ juce::jlimit (config.minLogicalWidth, config.maxLogicalWidth, juce::roundToInt (getWidth() / scale)),
                                             juce::jlimit (config.minLogicalHeight, config.maxLogicalHeight, juce::roundToInt (getHeight() / scale)) });
            editorScaling->applyScale (scale);
        }
        else
        {
            // With a fixed canvas the width alone decides the scale, up to maxScale. The cast
            // avoids an integer division, which would drop the fraction.
            editorScaling->applyScale (juce::jmin ((double) getWidth() / logicalWidth, config.maxScale));
        }
    }

    // One factor, taken from the width, serves both directions, so the content is never stretched.
    contentWrapper.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) logicalWidth));
    contentWrapper.setBounds (0, 0, logicalWidth, logicalHeight);
    // setBounds triggers ContentWrapper::resized only when the logical size changes. The explicit
    // call covers a change of scale alone, which can still move the content bottom.
    layoutChildren();

    placeResizeCorner();

    // The layout and the resize corner have just raised other components, so the welcome dialog is
    // brought forward last.
    if (welcomeDialog != nullptr && welcomeDialog->isVisible())
        welcomeDialog->toFront (true);
}

void CadrelleEditor::placeResizeCorner()
{
    if (resizeCorner == nullptr)
        return;

    resizeCorner->setBounds (getWidth() - resizeCornerSize, getHeight() - resizeCornerSize, resizeCornerSize, resizeCornerSize);
    resizeCorner->toFront (false);
}

void CadrelleEditor::layoutChildren()
{
    // Each pass starts from empty areas. Chord-edit mode does not set the sections, outputs and
    // arrangement areas, and clearing them here is what makes those panels disappear.
    editFocusArea = arrangementPanelArea = sectionsPanelArea = outputsPanelArea = {};
    headerDividerArea = statusPanelArea = statusRowArea = statusLineArea = {};

    const auto bottom = editorScaling != nullptr ? contentBottomFor (editorScaling->getScale()) : 850;
    const auto popoverMode = chordEditPopover.isVisible();

    layoutHeader();

    if (popoverMode)
        layoutPopoverMode();
    else
        layoutNormalMode();

    // The roll starts 8 below whatever is above it. In normal mode the arrangement panel spans 198
    // to 286, so the roll starts at 294; under a chord popover of full height, which ends at 469,
    // it starts at 477.
    const auto pianoRollTop = popoverMode ? chordEditPopover.getBottom() + 8 : arrangementPanelArea.getBottom() + 8;
    layoutPianoRoll (pianoRollTop, bottom, popoverMode);

    if (popoverMode)
    {
        auto area = chordEditPopover.getBounds();
        const auto viewport = pianoRollViewport.getBounds();
        // The focus frame encloses the popover and the piano roll together. If one of them is
        // empty, the other alone is framed.
        area = area.isEmpty() ? viewport : (viewport.isEmpty() ? area : area.getUnion (viewport));
        editFocusArea = area.expanded (4);
    }

    layoutStatusPanel (bottom);
    layoutOverlays();
    // The panels are painted by the wrapper from the areas just computed, so it must repaint even
    // when no child moved.
    contentWrapper.repaint();
}

void CadrelleEditor::layoutHeader()
{
    const auto titleWidth = juce::jmin (varnik::BrandTitle::naturalWidth ("Cadrelle", (float) titleHeight), titleMaxWidth) + 2;
    brandTitle.setBounds (10, 12, titleWidth, titleHeight);

    moodGeneratorButton.setBounds (238, 12, 142, 30);
    projectsButton.setBounds (388, 12, 98, 30);
    chordJsonButton.setBounds (494, 12, 44, 30);
    helpButton.setBounds (546, 12, 44, 30);

    keyCaptionLabel.setBounds (10, 64, 30, 24);
    keyCombo.setBounds (40, 64, 72, 24);
    scaleCaptionLabel.setBounds (120, 64, 42, 24);
    scaleCombo.setBounds (162, 64, 132, 24);

    // The BPM pair takes room only when there is a recommendation to show. The sync group then
    // starts further right and gets narrower, so its right edge stays put: 402 + 44 + 144 and 306
    // + 44 + 240 are both 590.
    const auto withBpm = recommendedBpmContextText (processorRef.copyPersistentState().currentSuggestedBpm).isNotEmpty();
    if (withBpm)
    {
        place (bpmCaptionLabel, { 306, 64, 34, 24 });
        place (bpmContextLabel, { 340, 64, 56, 24 });
    }
    else
    {
        hideEmpty (bpmCaptionLabel);
        hideEmpty (bpmContextLabel);
    }

    const auto syncX = withBpm ? 402 : 306;
    const auto segmentsWidth = withBpm ? 144 : 240;
    syncCaptionLabel.setBounds (syncX, 64, 38, 24);

    // Equal thirds, unless this platform's font needs another share to draw every caption whole.
    const std::vector<juce::TextButton*> segments { &syncOffButton, &syncLeaderButton, &syncFollowerButton };
    std::vector<int> needed;
    for (auto* segment : segments)
        needed.push_back (CaptionRoom::buttonWidthFor (*segment, 24));

    CaptionRoom::placeRow (segments, needed, { syncX + 44, 64, segmentsWidth, 24 });

    musicLabel.setVisible (false);
    headerDividerArea = { 10, 55, 580, 1 };
}

void CadrelleEditor::layoutNormalMode()
{
    sectionsPanelArea = { 10, middleTop, 350, 88 };
    outputsPanelArea = { 368, middleTop, 222, 88 };

    sectionsLabel.setText ("Sections", juce::dontSendNotification);
    sectionsLabel.setJustificationType (juce::Justification::centredLeft);
    place (sectionsLabel, { 20, 111, 72, 16 });
    updateSectionNameLabel();
    place (sectionNameLabel, { 92, 111, 258, 16 });
    place (sectionRow, { 20, 131, 330, 24 });
    place (playbackSummaryLabel, { 20, 161, 206, 24 });
    place (autoAdvanceButton, { 226, 161, 124, 24 });

    place (outputsLabel, { 378, 111, 70, 16 });
    place (outputHintLabel, { 448, 111, 132, 16 });

    // The panel is 222 wide, so inner is 202 and the pills start at 368 + 10 = 378.
    const auto inner = juce::jmin (outputsPanelArea.getWidth() - 20, 320);
    const auto innerX = outputsPanelArea.getX() + (outputsPanelArea.getWidth() - inner) / 2;
    // Equal quarters, unless a caption needs more to read unsqueezed and its neighbours can spare it.
    const std::vector<juce::TextButton*> pills { &outputAllPill, &outputBassPill, &outputBodyPill, &outputShimmerPill };
    CaptionRoom::placeRow (pills, CaptionRoom::naturalWidthsWhereTheyFit (pills, 24, inner), { innerX, 131, inner, 24 });
    // Chord-edit mode hides the pills, so they have to be shown again here as well as placed.
    for (auto* pill : pills)
        pill->setVisible (true);

    // A missing icon takes no width, but the gap before the next one stays.
    auto iconX = outputsPanelArea.getX() + 10 + (inner - 120) / 2;
    // The 120 is four icons of 24 and three gaps of 8. With inner at 202 the first icon starts at
    // 378 + 41 = 419 and the second at 451.
    for (auto* icon : { allExportButton.get(), bassExportButton.get(), bodyExportButton.get(), shimmerExportButton.get() })
    {
        if (icon != nullptr)
        {
            place (*icon, { iconX, 161, 24, 24 });
            iconX += 24;
        }

        iconX += 8;
    }

    hideEmpty (channelOneLabel);
    hideAll ({ &outputLayerKnob, &outputLayerKnobLabel });

    layoutArrangementPanel();
    setAddChordColumnShown (false);
}

void CadrelleEditor::layoutArrangementPanel()
{
    arrangementPanelArea = { 10, sectionsPanelArea.getBottom() + 6, 580, 88 };
    const auto y0 = arrangementPanelArea.getY() + 8;
    const auto innerHeight = arrangementPanelArea.getHeight() - 16;
    // The panel is 88 high, which leaves 72 inside and 24 for each of the three tabs.
    const auto tabHeight = innerHeight / 3;

    place (shimmerTabButton, { 18, y0, 74, tabHeight });
    place (bodyTabButton, { 18, y0 + tabHeight, 74, tabHeight });
    place (bassTabButton, { 18, y0 + 2 * tabHeight, 74, tabHeight });

    hideEmpty (allTabButton);
    for (auto* label : { &bassHeaderLabel, &bodyHeaderLabel, &shimmerHeaderLabel })
        hideEmpty (*label);
    hideAll ({ &bassOctaveCombo, &bodyOctaveCombo, &shimmerOctaveCombo, &bodyVoicingCombo, &shimmerVoicingCombo });
    // Every tab's controls are hidden first, and the switch then shows those of the selected tab.
    // A control added to one case must be added to this list too, or it stays visible on the other
    // tabs.
    hideAll ({ &bassOctaveLabel, &bassOctaveKnob, &bodyOctaveLabel, &bodyOctaveKnob, &shimmerOctaveLabel, &shimmerOctaveKnob,
               &bodyVoicingLabel, &bodyVoicingKnob, &shimmerVoicingLabel, &shimmerVoicingKnob,
               &bassAddOctaveButton, &bassAddFifthButton, &bodyAddRootButton, &bodyAddFifthButton, &bodyWithShimmerButton,
               &shimmerLaneOffButton, &shimmerLaneTopButton, &shimmerLaneColorButton, &shimmerLaneHaloButton });

    const juce::Rectangle<int> octaveCell { 100, y0, 116, innerHeight };
    const juce::Rectangle<int> voicingCell { 224, y0, 116, innerHeight };
    // The 54 is two rows of 24 with a gap of 6, centred in the panel. With y0 at 206 the toggles
    // sit at 215 and the legato button at 246.
    const auto toggleY = y0 + (innerHeight - 54) / 2;

    switch (selectedVoiceTab)
    {
        case ArrangementVoiceTab::bass:
            placeKnobCell (bassOctaveLabel, bassOctaveKnob, "Octave", octaveCell);
            place (bassAddOctaveButton, { 224, toggleY, 176, 24 });
            place (bassAddFifthButton, { 406, toggleY, 176, 24 });
            break;

        case ArrangementVoiceTab::body:
            placeKnobCell (bodyOctaveLabel, bodyOctaveKnob, "Octave", octaveCell);
            placeKnobCell (bodyVoicingLabel, bodyVoicingKnob, "Voicing", voicingCell);
            place (bodyAddRootButton, { 348, toggleY, 74, 24 });
            place (bodyAddFifthButton, { 428, toggleY, 74, 24 });
            place (bodyWithShimmerButton, { 508, toggleY, 74, 24 });
            break;

        case ArrangementVoiceTab::shimmer:
            placeKnobCell (shimmerOctaveLabel, shimmerOctaveKnob, "Octave", octaveCell);
            placeKnobCell (shimmerVoicingLabel, shimmerVoicingKnob, "Voicing", voicingCell);
            place (shimmerLaneOffButton, { 348, toggleY, 58, 24 });
            place (shimmerLaneTopButton, { 406, toggleY, 58, 24 });
            place (shimmerLaneColorButton, { 464, toggleY, 58, 24 });
            place (shimmerLaneHaloButton, { 522, toggleY, 60, 24 });
            break;
    }

    // The next row, 6 below the toggles, inset by 1 at top and bottom.
    if (chordEditDraftActive)
        legatoButton.setVisible (false);
    else
        place (legatoButton, { 512, toggleY + 24 + 6 + 1, 70, 22 });
}

// Stands in for layoutNormalMode while the chord popover is open. The two modes share the same
// child controls, so each has to hide what only the other one uses.
void CadrelleEditor::layoutPopoverMode()
{
    const auto placeVoicingRow = [] (juce::Label& label, const juce::String& text, juce::Rectangle<int> labelBounds)
    {
        label.setText (text, juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredLeft);
        place (label, labelBounds);
    };

    // The normal layout uses these same two voicing labels as knob captions. Text, justification
    // and bounds are therefore set on each switch, here and in placeKnobCell.
    placeVoicingRow (bodyVoicingLabel, "Body:", { 10, middleTop, 40, 24 });
    place (bodyVoicingCombo, { 50, middleTop, 245, 24 });
    placeVoicingRow (shimmerVoicingLabel, "Shimmer:", { 305, middleTop, 62, 24 });
    place (shimmerVoicingCombo, { 367, middleTop, 223, 24 });

    const auto bottom = editorScaling != nullptr ? contentBottomFor (editorScaling->getScale()) : 850;
    // At most 335 high, so it ends at 469; a content bottom above that shortens it.
    chordEditPopover.setBounds (10, 134, 580, juce::jmin (bottom - 134, 335));

    hideAll ({ &allTabButton, &bassTabButton, &bodyTabButton, &shimmerTabButton,
               &bassOctaveKnob, &bodyOctaveKnob, &shimmerOctaveKnob, &bodyVoicingKnob, &shimmerVoicingKnob, &outputLayerKnob,
               &bassOctaveLabel, &bodyOctaveLabel, &shimmerOctaveLabel,
               &bassOctaveCombo, &bodyOctaveCombo, &shimmerOctaveCombo,
               &bassAddOctaveButton, &bassAddFifthButton, &bodyAddRootButton, &bodyAddFifthButton, &bodyWithShimmerButton,
               &shimmerLaneOffButton, &shimmerLaneTopButton, &shimmerLaneColorButton, &shimmerLaneHaloButton,
               &outputLayerKnobLabel, &outputBassPill, &outputBodyPill, &outputShimmerPill, &autoAdvanceButton,
               &bassHeaderLabel, &bodyHeaderLabel, &shimmerHeaderLabel });

    for (auto* icon : { allExportButton.get(), bassExportButton.get(), bodyExportButton.get(), shimmerExportButton.get() })
        if (icon != nullptr)
            icon->setVisible (false);

    for (auto* child : std::initializer_list<juce::Component*> { &sectionsLabel, &sectionNameLabel, &playbackSummaryLabel, &sectionRow,
                                                                 &channelOneLabel, &outputsLabel, &outputHintLabel, &legatoButton, &outputAllPill })
        hideEmpty (*child);

    // A follower takes its progression from the leader, so it gets no column for adding chords.
    setAddChordColumnShown (processorRef.getSyncMode() != InstanceSync::Mode::follower);
}

void CadrelleEditor::setAddChordColumnShown (bool shown)
{
    // Layout runs often; an unchanged setting returns before the repaint.
    if (pianoRoll.showAddChordColumn == shown)
        return;

    pianoRoll.showAddChordColumn = shown;

    // Clears the hover along with the column, so that it does not come back highlighted.
    if (! shown)
        pianoRoll.setAddChordColumnHovered (false);

    pianoRoll.repaint();
}

void CadrelleEditor::layoutPianoRoll (int top, int bottom, bool popoverMode)
{
    // The 34 is the status panel's 28 and a gap of 6. With top at 294 and bottom at 850 the
    // viewport is 522 high; when there is no room the height stops at 0.
    const juce::Rectangle<int> viewport { 10, top, 580, juce::jmax (0, bottom - 34 - top) };
    pianoRollViewport.setBounds (viewport);

    pianoRollTitleLabel.setText ("Piano Roll | " + PianoRollComponent::formatBarsForDisplay (pianoRoll.getTotalBars()), juce::dontSendNotification);

    const auto rowY = viewport.getY() + 8;
    const auto rowHeight = juce::jmin (viewport.getHeight() - 8, 24);
    const auto usable = juce::jmax (0, viewport.getWidth() - 20);
    const auto rowX = viewport.getX() + 10;
    // Normally 220 of the usable 560, which leaves 340 for the hint. A narrower row is split in
    // half.
    const auto titleWidth = juce::jmin (usable / 2, 220);

    pianoRollTitleLabel.setBounds (rowX, rowY, titleWidth, rowHeight);
    pianoRollHintLabel.setBounds (rowX + titleWidth, rowY, usable - titleWidth, rowHeight);

    const auto captionWidth = juce::roundToInt (varnik::textWidth (juce::Font (11.5f), showPlayingSectionButton.getButtonText()));
    // The button lies over the right end of the hint label and is never wider than that label.
    const auto buttonWidth = juce::jmin (captionWidth + 24, pianoRollHintLabel.getWidth());
    showPlayingSectionButton.setBounds (rowX + usable - buttonWidth, rowY, buttonWidth, rowHeight);

    // These three share the viewport's top strip, so they must be in front of it to be seen.
    for (auto* child : std::initializer_list<juce::Component*> { &pianoRollTitleLabel, &pianoRollHintLabel, &showPlayingSectionButton })
        child->toFront (false);

    // Must come before the lane width is worked out below, which depends on the roll's new height.
    // The comparison avoids recalculating when the height is unchanged.
    if (pianoRoll.fitHeight != viewport.getHeight())
    {
        pianoRoll.fitHeight = viewport.getHeight();
        pianoRoll.recalculateSize();
    }

    hideEmpty (progressionStrip);
    auto laneWidth = viewport.getWidth();
    // A roll taller than the viewport needs a vertical scroll bar, which takes its thickness from
    // the lane.
    if (pianoRoll.getHeight() > viewport.getHeight())
        laneWidth -= pianoRollViewport.getScrollBarThickness();
    if (popoverMode)
        laneWidth -= PianoRollComponent::addColumnWidth;
    progressionStrip.setLaneWidth (juce::jmax (0, laneWidth));
}

void CadrelleEditor::layoutStatusPanel (int bottom)
{
    // With bottom at 850 the panel spans 822 to 850 and the row inside it 824 to 848.
    statusPanelArea = { 10, bottom - statusPanelHeight, 580, statusPanelHeight };
    statusRowArea = { 22, bottom - 26, 556, statusRowHeight };
    auto row = statusRowArea;

    // The block uses editorScaling, themeMenu and openGLRendering without checking them, so a
    // display menu may exist only together with all three.
    if (displayMenu != nullptr)
    {
        // The display menu stands in for the size, OpenGL and theme-menu buttons.
        displayMenu->compact = true;
        editorScaling->setVisible (false);
        themeMenu->setVisible (false);
        openGLRendering->setVisible (false);

        auto& themeButton = displayMenu->themeButton;
        auto* parent = displayMenu->getParentComponent();
        // The theme button belongs to the display menu object but is placed beside it in the row,
        // so it has to become a sibling. This happens once; later passes find the parent already
        // right.
        if (parent != nullptr && themeButton.getParentComponent() != parent)
            parent->addAndMakeVisible (themeButton);

        const auto font = displayMenu->getLookAndFeel().getTextButtonFont (*displayMenu, statusRowHeight);
        const auto height = juce::jmin (row.getHeight(), statusRowHeight);

        // Cuts the control's width and then a gap off the right end of row. The display menu,
        // placed first, is therefore rightmost, and the status line gets what remains. Both cuts
        // are limited to the width still left.
        const auto placeAtRightEnd = [&row, height] (juce::Component& control, int wantedWidth)
        {
            const auto width = juce::jmin (wantedWidth, row.getWidth());
            control.setBounds (row.removeFromRight (width).withSizeKeepingCentre (width, height));
            row.removeFromRight (juce::jmin (dockGap, row.getWidth()));
        };

        placeAtRightEnd (*displayMenu, juce::roundToInt (varnik::textWidth (font, displayMenu->getButtonText())) + 8);

        if (parent != nullptr)
            placeAtRightEnd (themeButton, juce::roundToInt (varnik::textWidth (font, themeButton.getButtonText())) + 39);
    }

    // Every outcome is reported on the status line, so it shares the row with the dock tip.
    const auto tipY = row.getY() + (row.getHeight() - (statusPanelHeight - 2)) / 2;
    // Two units higher than the row and centred on it: (24 - 26) / 2 is -1, so it runs from 823 to
    // 849, one unit inside the panel at top and bottom.
    statusLineArea = { row.getX(), tipY, row.getWidth(), statusPanelHeight - 2 };
    statusLabel.setVisible (true);
    placeStatusLine();
    dockTipLabel.toFront (false);
    statusDetailLabel.setBounds ({});
}

// Needs only statusLineArea from the last layout and moves just the two labels, so the line can be
// divided anew without a full layout pass.
void CadrelleEditor::placeStatusLine()
{
    // A hint comes and goes with the pointer and takes what it needs, up to half the line. A
    // message the user just caused wins the room over it: the message keeps what it needs on
    // one line, or all of the line, and the hint has what is left.
    auto line = statusLineArea;
    const auto hintRoom = statusHoldHasPassed() ? line.getWidth() / 2
                                                : line.getWidth() - juce::jmin (varnik::oneLineWidth (statusLabel, statusLabel.getFont()), line.getWidth());
    const auto tipWidth = juce::jmin (dockTipLabel.wantedWidth(), hintRoom);
    dockTipLabel.setBounds (line.removeFromRight (tipWidth));
    statusLabel.setBounds (line);
}

// While one of these is open, layoutOverlays does not raise the progression panel or the chord
// popover. The confirmation, rename and section scale popups are not counted.
bool CadrelleEditor::anyFullOverlayVisible() const
{
    return helpPanel.isVisible() || (supportDialog != nullptr && supportDialog->isVisible()) || moodGenerator.isVisible()
        || arrangementHelp.isVisible() || (chordJsonOverlay != nullptr && chordJsonOverlay->isVisible()) || projectLibrary.isVisible();
}

void CadrelleEditor::layoutOverlays()
{
    const juce::Rectangle<int> canvas { 0, 0, logicalWidth, logicalHeight };
    const auto supportVisible = supportDialog != nullptr && supportDialog->isVisible();
    const auto dimmed = helpPanel.isVisible() || supportVisible || moodGenerator.isVisible() || arrangementHelp.isVisible() || progressionPanel.isVisible();
    // The confirmation, rename and section scale popups need the scrim but do not darken it; the
    // components in dimmed do both.
    const auto scrimNeeded = dimmed || confirmationDialog.isVisible() || sectionRenameDialog.isVisible() || sectionScalePopover.isVisible();

    if (scrimNeeded)
    {
        if (chordEditScrim.dimmed != dimmed)
        {
            chordEditScrim.dimmed = dimmed;
            chordEditScrim.repaint();
        }

        chordEditScrim.setVisible (true);
        chordEditScrim.setBounds (canvas);
        // Raised before the overlays, so each one brought forward afterwards ends up above it.
        chordEditScrim.toFront (true);
    }
    else
    {
        chordEditScrim.setVisible (false);
    }

    frontIfVisible (&helpPanel, canvas);
    frontIfVisible (supportDialog.get(), canvas);
    frontIfVisible (&moodGenerator, { 60, 94, 480, 672 });
    frontIfVisible (&arrangementHelp, { 90, 240, 420, 380 });
    frontIfVisible (chordJsonOverlay.get(), canvas);
    frontIfVisible (&projectLibrary, canvas);

    if (progressionPanel.isVisible())
    {
        progressionPanel.setBounds (30, 102, 540, 112);
        progressionEditor.setBounds (25, 68, progressionPanel.getWidth() - 120, 28);
        progressionPanelCloseButton.setBounds (progressionPanel.getWidth() - 95, 14, 70, 28);
        if (! anyFullOverlayVisible())
            progressionPanel.toFront (true);
    }

    // Lifts the chord popover back over the scrim, but not when a full overlay or a question is
    // meant to cover it.
    if (chordEditPopover.isVisible() && ! anyFullOverlayVisible() && ! confirmationDialog.isVisible() && ! sectionRenameDialog.isVisible())
        chordEditPopover.toFront (true);

    layoutSectionScalePopover();

    frontIfVisible (&confirmationDialog, { 50, 345, 500, 170 });
    frontIfVisible (&sectionRenameDialog, { 90, 345, 420, 170 });
    frontIfVisible (welcomeDialog.get(), canvas);
    // Raised a second time so that it ends above everything raised since, the welcome dialog
    // included.
    frontIfVisible (supportDialog.get(), canvas);
}

void CadrelleEditor::layoutSectionScalePopover()
{
    if (! sectionScalePopover.isVisible())
        return;

    const auto rowLayout = sectionRow.getLayout();
    const auto chipHeight = sectionRow.getChipHeight();
    const auto& chips = rowLayout.visibleIndices;

    // Fallback for a section whose chip is not among the visible ones: the popover then hangs from
    // the whole row.
    juce::Rectangle<int> anchor { 0, 0, sectionRow.getWidth(), chipHeight };
    const auto position = std::find (chips.begin(), chips.end(), sectionScalePopover.sectionIndex);
    if (position != chips.end())
    {
        const auto i = (float) std::distance (chips.begin(), position);
        // Chips repeat every chipWidth + 4. At a width of 60 the third visible chip, position 2,
        // starts at 128.
        anchor = { juce::roundToInt ((rowLayout.chipWidth + 4.0f) * i), 0, juce::roundToInt (rowLayout.chipWidth), chipHeight };
    }

    // The anchor is in the row's coordinates, while setBounds expects those of the popover's
    // parent.
    if (auto* parent = sectionScalePopover.getParentComponent())
        anchor = parent->getLocalArea (&sectionRow, anchor);

    // The popover is 248 wide, so a left edge between 8 and 344 keeps its right edge at 592 or
    // less.
    const auto x = juce::jlimit (8, 344, anchor.getX());
    // Opens 6 below the chip, or above it when the chip sits too low; 118 is the popover's height
    // of 112 plus the same gap of 6.
    const auto y = anchor.getBottom() < 735 ? anchor.getBottom() + 6 : anchor.getY() - 118;
    sectionScalePopover.setBounds (x, y, 248, 112);
    sectionScalePopover.toFront (false);

    // Takes the focus only if neither the popover nor a child of it has it, so a layout pass does
    // not pull the keys away from a control in use.
    if (! sectionScalePopover.hasKeyboardFocus (true))
        sectionScalePopover.grabKeyboardFocus();
}

void CadrelleEditor::paintContent (juce::Graphics& g)
{
    const auto& palette = varnik::theme::palette();
    g.fillAll (palette.base);

    if (! headerDividerArea.isEmpty())
    {
        // One physical pixel thick at every scale.
        const auto dividerY = (float) headerDividerArea.getY();
        g.setColour (palette.base);
        g.fillRect (0.0f, 0.0f, (float) logicalWidth, dividerY);
        g.setColour (palette.surface2);
        // At a pixel factor of 2 the line is half a logical unit thick. Factors below 1 count as
        // 1, so it is never thicker than one unit.
        g.fillRect (0.0f, dividerY, (float) logicalWidth, 1.0f / juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f));
    }

    for (const auto& area : { sectionsPanelArea, outputsPanelArea, statusPanelArea, arrangementPanelArea })
        paintPanel (g, area);
}

// Draws the frame around the chord popover and the piano roll. It has to run after the children,
// which would otherwise cover it, and it stays away while help, support, a confirmation or the
// rename dialog is open.
void CadrelleEditor::paintContentOverChildren (juce::Graphics& g)
{
    const auto supportVisible = supportDialog != nullptr && supportDialog->isVisible();
    if (! chordEditPopover.isVisible() || helpPanel.isVisible() || supportVisible
        || confirmationDialog.isVisible() || sectionRenameDialog.isVisible() || editFocusArea.isEmpty())
        return;

    const auto r = juce::Rectangle<float> ((float) editFocusArea.getX() + 0.5f, (float) editFocusArea.getY() + 0.5f,
                                           (float) juce::jmax (editFocusArea.getWidth() - 1, 0), (float) juce::jmax (editFocusArea.getHeight() - 1, 0));
    const auto mauve = varnik::theme::palette().mauve;

    const auto outer = r.expanded (1.0f);
    // A faint, wider stroke one unit outside forms the glow, and the stronger stroke goes on top.
    // The cast selects the withAlpha overload that counts from 0 to 255 (0x0F is about 6 percent,
    // 0x52 about 32) rather than the one that takes a fraction.
    g.setColour (mauve.withAlpha ((juce::uint8) 0x0F));
    g.drawRoundedRectangle (outer.withWidth (juce::jmax (outer.getWidth(), 0.0f)).withHeight (juce::jmax (outer.getHeight(), 0.0f)), 11.0f, 2.0f);
    g.setColour (mauve.withAlpha ((juce::uint8) 0x52));
    g.drawRoundedRectangle (r, 10.0f, 1.25f);
}

void CadrelleEditor::ContentWrapper::paint (juce::Graphics& g)
{
    if (owner != nullptr)
        owner->paintContent (g);
}

void CadrelleEditor::ContentWrapper::paintOverChildren (juce::Graphics& g)
{
    if (owner != nullptr)
        owner->paintContentOverChildren (g);
}

// Runs when the wrapper's logical size changes, including from the setBounds call in
// CadrelleEditor::resized. Without an owner there is nothing to lay out.
void CadrelleEditor::ContentWrapper::resized()
{
    if (owner != nullptr)
        owner->layoutChildren();
}
