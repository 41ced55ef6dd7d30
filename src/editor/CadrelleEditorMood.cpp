/*
 * Connects the mood generator panel with the processor in both directions. configureMoodGenerator
 * fills the panel from the stored state, mirrorMoodGenerator brings later changes in during a
 * refresh, and storeMoodGeneratorSettings writes the user's changes back. Generated sections
 * arrive through onGenerate and pass a confirmation dialog when the song already has sections.
 * applyGeneratedMoodSections then swaps the chain between two history snapshots and refreshes the
 * window from the processor.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"

// The mood generator panel's glue: its settings live in the processor's state, and its generated
// sections replace the song as one undo step.

namespace
{
    // The platform's own undo key: on a Mac, Ctrl+Z undoes nothing.
    juce::String replaceAllSectionsMessage()
    {
       #if JUCE_MAC
        const juce::String undoKey { "Cmd+Z" };
       #else
        const juce::String undoKey { "Ctrl+Z" };
       #endif

        return "Generate 5 replaces every section with new mood ideas. " + undoKey + " undoes it.";
    }
}

void CadrelleEditor::configureMoodGenerator()
{
    configureTextButton (moodGeneratorButton, "Mood Generator", "Open mood-based chord generator", ButtonClick::presses);
    // addChildComponent does not make the panel visible; the stored flag below decides that.
    addChildComponent (moodGenerator, -1);

    // A stored id that names nothing shows the first item but is not written back: the state
    // changes only when the user changes a setting.
    const auto state = processorRef.copyPersistentState();
    moodGenerator.setVisible (state.moodVisible);
    moodGenerator.moodCombo.setSelectedId (moodGenerator.moodIdToShow (state.moodId), juce::dontSendNotification);
    // The silent selection above runs no change handler, so the description has to be refreshed by
    // hand.
    moodGenerator.updateDescription();
    moodGenerator.keyCombo.setSelectedId (MoodGeneratorComponent::keyIdToShow (state.moodKeyId), juce::dontSendNotification);
    moodGenerator.repaint();
    moodGenerator.fifthOfFifthToggle.setToggleState (state.moodFifthOfFifth, juce::dontSendNotification);
    moodGenerator.tritoneSubToggle.setToggleState (state.moodTritone, juce::dontSendNotification);
    moodGenerator.chromaticMediantToggle.setToggleState (state.moodChromaticMediant, juce::dontSendNotification);
    moodGenerator.slashChordsToggle.setToggleState (state.moodSlashChords, juce::dontSendNotification);

    // After the mood, whose change moves the length to its suggestion: a stored length wins.
    if (state.moodBars > 0)
        moodGenerator.setSelectedBars (state.moodBars);
}

// Compares the panel with the id to show, not with the stored id. A stored id that names nothing
// would otherwise differ on each refresh and cause the same update again.
void CadrelleEditor::mirrorMoodGenerator (const CadrelleProcessor::PersistentState& state)
{
    if (moodGenerator.isVisible() != state.moodVisible)
    {
        moodGenerator.setVisible (state.moodVisible);
        layoutChildren();
    }

    if (const auto moodId = moodGenerator.moodIdToShow (state.moodId); moodGenerator.moodCombo.getSelectedId() != moodId)
    {
        moodGenerator.moodCombo.setSelectedId (moodId, juce::dontSendNotification);
        moodGenerator.updateDescription();
    }

    if (const auto keyId = MoodGeneratorComponent::keyIdToShow (state.moodKeyId); moodGenerator.keyCombo.getSelectedId() != keyId)
    {
        moodGenerator.keyCombo.setSelectedId (keyId, juce::dontSendNotification);
        moodGenerator.repaint();
    }
}

void CadrelleEditor::connectMoodGeneratorCallbacks()
{
    // Hides the panel and stores the flag together; if only the panel were hidden, the next
    // mirrorMoodGenerator would find the stored flag still set and open it again.
    moodGenerator.onClose = [this]
    {
        moodGenerator.setVisible (false);
        processorRef.setMoodGeneratorVisible (false);
        layoutChildren();
    };

    moodGenerator.onSettingsChanged = [this] { storeMoodGeneratorSettings(); };

    moodGenerator.onGenerate = [this] (const std::vector<SectionMode::SectionData>& sections)
    {
        // applyGeneratedMoodSections asks this again, because the window can become a follower
        // while the dialog waits for an answer.
        if (isFollower())
            return;

        // An empty song has nothing to lose, so no question is asked.
        if (processorRef.getSectionChain().isEmpty())
        {
            applyGeneratedMoodSections (sections);
            return;
        }

        // The answer comes later, perhaps after the editor is gone: the SafePointer is null by
        // then. The sections are captured by copy, since the reference passed to onGenerate need
        // not last that long.
        confirmationDialog.open ("Replace All Sections", replaceAllSectionsMessage(), "Replace",
                                 [safeEditor = juce::Component::SafePointer<CadrelleEditor> (this), sections]
                                 {
                                     if (safeEditor != nullptr)
                                         safeEditor->applyGeneratedMoodSections (sections);
                                 });
        layoutChildren();
    };
}

// Sends the key and then the other settings together, whichever control changed, so the stored
// values match the panel as a whole.
void CadrelleEditor::storeMoodGeneratorSettings()
{
    auto& panel = moodGenerator;
    processorRef.setMoodGeneratorKeyId (panel.keyCombo.getSelectedId());
    processorRef.setMoodGeneratorSettings (panel.moodCombo.getSelectedId(),
                                           panel.fifthOfFifthToggle.getToggleState(),
                                           panel.tritoneSubToggle.getToggleState(),
                                           panel.chromaticMediantToggle.getToggleState(),
                                           panel.slashChordsToggle.getToggleState(),
                                           MoodGeneratorComponent::barsFromText (panel.barsCombo.getText()));
}

void CadrelleEditor::applyGeneratedMoodSections (const std::vector<SectionMode::SectionData>& sections)
{
    if (isFollower())
        return;

    // Read before the guard below is made. When a caller already holds the history, that caller
    // does the commit and this method leaves it out.
    const auto guardWasSet = applyingProgressionHistory;

    // The song as it is now becomes the step that one undo brings back.
    progressionHistory.current = captureProgressionHistorySnapshot();
    progressionHistory.hasCurrent = true;

    SectionMode::SectionChain chain;

    // Each section is copied because its name is replaced. The name is asked of the growing chain,
    // so a section has to be added before the next one is named. Sections beyond maxSections are
    // dropped.
    for (auto section : sections)
    {
        if (chain.size() >= SectionMode::SectionChain::maxSections)
            break;

        section.name = chain.nextAutoName();
        chain.add (section);
    }

    // With no sections to place, the song stays as it is.
    if (chain.isEmpty())
        return;

    processorRef.commitImportedSectionChain (chain, 0);
    // A drag in progress holds an index into the replaced chain, so it is dropped before the row
    // takes the new one. The row's copy comes back from the processor, so it shows what was
    // stored.
    sectionRow.dragIndex = -1;
    sectionRow.dragMoved = false;
    giveSectionRowChain (processorRef.getSectionChain());

    if (sectionRow.selectedIndex != 0)
    {
        sectionRow.selectedIndex = 0;
        sectionRow.repaint();
    }

    // Has to come before the new chords can show: feedTimelineViews holds them back as long as a
    // chord draft is active.
    closeChordProgressionEditorForAcceptedState();

    {
        const ScopedHistoryGuard guard (*this);
        syncFromProcessor (Refresh::full);
    }

    // Taken after the guard has ended and the refresh is complete, so the snapshot describes the
    // new song and is compared with the one captured at the start.
    if (! guardWasSet)
        progressionHistory.commitIfChanged (captureProgressionHistorySnapshot());

    // Counts the sections that were kept, which can be fewer than were generated.
    showStatus ("Status: " + juce::String (chain.size()) + " mood sections generated", CadrelleUiColours::colorStatusSuccess());
}
