/*
 * Reads the section chain and the stored selection from the processor, repairs them when the chain
 * is empty or nothing is selected, and mirrors the result into the section row.
 * syncToActiveSection starts with that repair, then captures the working state over the selected
 * entry and hands the chain back to the processor. The row's copy of the chain and its
 * selectedIndex feed the labels, so the row has to be brought up to date before
 * updateSectionNameLabel runs. The scale popover goes straight to the processor's chain and keeps
 * only the index of its section.
 */
#include "CadrelleEditor.h"

#include "sync/InstanceSync.h"

#include <cmath>

// The selected section and the working state kept consistent from the window: the chain always
// has a selected section, edits of the working state are written back into it, and the two
// labels beside the section row say what is edited, playing and next.

using SectionMode::clampSelection;

// Takes the captured state as a base, then empties the progression and replaces key and scale with
// the song's. A caller that wants to keep the working progression has to put it back, as
// ensureSelectedSection does.
SectionMode::SectionData CadrelleEditor::makeDefaultSection() const
{
    auto section = processorRef.captureCurrentState();
    section.name = "A";
    section.progression = {};
    section.ownScale = false;
    processorRef.readStoredState ([&section] (const CadrelleProcessor::PersistentState& state)
    {
        section.rootKey = state.songRootKey;
        section.scale = state.songScaleName;
    });
    return section;
}

void CadrelleEditor::giveSectionRowChain (const SectionMode::SectionChain& chain)
{
    // A press on a chip selects its section and starts a drag at once: a refresh that brings
    // the same sections must leave that drag alone.
    if (sectionRow.sections == chain)
        return;

    // A different chain can give the chips other positions, so a drag index taken from the old one
    // might name another section. The drag ends before the chain is replaced.
    sectionRow.dragIndex = -1;
    sectionRow.dragMoved = false;
    sectionRow.sections = chain;
    sectionRow.repaint();
}

// With keep, only the chain and the selection are repaired. With takeSelectedSection, the selected
// section is also loaded over the working state, so edits not yet written back into the chain
// would be lost.
void CadrelleEditor::ensureSelectedSection (WorkingState workingState)
{
    auto chain = processorRef.getSectionChain();
    int selected = -1;
    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        selected = clampSelection (state.selectedSectionViewIndex, state.sections.size());
    });

    if (chain.isEmpty())
    {
        // A song without sections plays its working progression; its first section keeps it,
        // or opening the window would silence and hide it.
        auto first = makeDefaultSection();
        first.progression = processorRef.captureCurrentState().progression;
        chain.add (first);
        processorRef.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::markOnly);
        selected = 0;
    }
    else if (selected < 0)
    {
        processorRef.markSelectedSection (0);

        // On the selector's Auto-Advance step the host leads, so no section change is queued.
        const auto step = processorRef.getActiveSectionParameterIndex();
        // The step has to be read before the parameter is moved to 0 below, or it would read as 0.
        // In a chain of three sections, step 3 or above queues nothing (-1), while steps 0 to 2
        // queue the first section.
        processorRef.pendingNextSection = step >= chain.size() ? -1 : clampSelection (0, chain.size());
        processorRef.setActiveSectionParameterFromProcessor (0);
        processorRef.getInstanceSync().publishSharedState();
        selected = 0;
    }

    giveSectionRowChain (chain);

    // giveSectionRowChain returns early when the sections are the same, so a change of selection
    // alone needs its own repaint.
    if (sectionRow.selectedIndex != selected)
    {
        sectionRow.selectedIndex = selected;
        sectionRow.repaint();
    }

    updateSectionNameLabel();

    if (workingState == WorkingState::takeSelectedSection && juce::isPositiveAndBelow (selected, chain.size()))
    {
        processorRef.editStoredState ([&chain, selected] (CadrelleProcessor::PersistentState& state)
        {
            CadrelleProcessor::applySectionToState (state, chain[selected]);
        });
        processorRef.syncHostParametersFromProcessorState (CadrelleProcessor::HostParameterSync::discrete);
        processorRef.getInstanceSync().publishSharedState();
    }
}

// The repair must use keep: the working state holds the very edits that are about to be written
// back, and loading the selected section first would discard them.
void CadrelleEditor::syncToActiveSection()
{
    ensureSelectedSection (WorkingState::keep);

    auto chain = processorRef.getSectionChain();
    const auto index = sectionRow.selectedIndex;

    if (! juce::isPositiveAndBelow (index, chain.size()))
        return;

    auto edited = processorRef.captureCurrentState();
    // The captured state replaces the whole entry, so the section's name is carried over from the
    // chain first.
    edited.name = chain[index].name;
    chain[index] = edited;

    processorRef.setSectionChain (chain);
    giveSectionRowChain (chain);
    updateSectionNameLabel();
}

// Counts bars of four beats, rounded up, with a slack of 0.001 bar so that a hair over a bar line
// does not add a bar: 8.002 beats give ceil(1.9995) = 2, while 8.1 beats give ceil(2.024) = 3.
// Negative or non-finite input gives -1.
int CadrelleEditor::barsUntilNextSection (double beats)
{
    return beats >= 0.0 && std::isfinite (beats) ? (int) std::ceil (beats / 4.0 - 0.001) : -1;
}

void CadrelleEditor::updateSectionNameLabel()
{
    const auto& sections = sectionRow.sections;
    const auto hover = sectionRow.hoverCode;
    const auto hint = juce::isPositiveAndBelow (hover, sections.size()) ? SectionRowComponent::fullDisplayName (sections[hover].name, hover)
                    : hover == SectionRowComponent::overflowChipCode ? juce::String ("More sections")
                    : hover == SectionRowComponent::addChipCode      ? juce::String ("Add empty section")
                                                                     : juce::String();
    playbackSummaryLabel.setText (hint, juce::dontSendNotification);

    const auto selected = sectionRow.selectedIndex;
    auto text = juce::isPositiveAndBelow (selected, sections.size()) ? SectionRowComponent::fullDisplayName (sections[selected].name, selected)
                                                                     : juce::String();

    if (processorRef.hostPlaying.load())
    {
        // The playing and upcoming indices come from the processor, so they are checked against
        // its current chain and not against the row's copy. With A playing, B due in 6 beats and C
        // selected, the text becomes "Playing A, B in 2 bars, editing C".
        const auto chain = processorRef.getSectionChain();
        const auto playing = processorRef.getActiveSectionIndex();

        if (juce::isPositiveAndBelow (playing, chain.size()))
        {
            text = "Playing " + chain[playing].name;

            const auto next = processorRef.upcomingSectionIndex.load();
            const auto beats = processorRef.beatsUntilSectionEnd.load();

            if (juce::isPositiveAndBelow (next, chain.size()) && beats >= 0.0)
            {
                const auto bars = barsUntilNextSection (beats);
                // At 0 beats the count is 0, which is shown as 1 bar.
                text << ", " << chain[next].name << " in " << juce::jmax (bars, 1) << (bars < 2 ? " bar" : " bars");
            }

            if (selected != playing && selected != next && juce::isPositiveAndBelow (selected, chain.size()))
                text << ", editing " << chain[selected].name;
        }
    }

    if (sectionNameLabel.getText() != text)
        sectionNameLabel.setText (text, juce::dontSendNotification);
}

void CadrelleEditor::refreshSectionScalePopover()
{
    if (! sectionScalePopover.isVisible())
        return;

    // The popover knows its section only by index. If the chain shrinks while it is open, the
    // index can fall past the end, and the popover closes instead of showing another section's
    // scale.
    const auto index = sectionScalePopover.sectionIndex;
    const auto chain = processorRef.getSectionChain();

    if (isFollower() || ! juce::isPositiveAndBelow (index, chain.size()))
        return closeSectionScalePopover();

    juce::String songRoot, songScale;
    processorRef.readStoredState ([&] (const CadrelleProcessor::PersistentState& state)
    {
        songRoot = state.songRootKey;
        songScale = state.songScaleName;
    });

    const auto& section = chain[index];
    sectionScalePopover.update (section.ownScale, section.rootKey, section.scale, songRoot, songScale);
}

void CadrelleEditor::closeSectionScalePopover()
{
    sectionScalePopover.close();
}
