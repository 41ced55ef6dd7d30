/*
 * Puts an editor into a known state for tests and maps short names to its components and layout
 * areas. The settings are written first, then sections are committed and compiled, and only then
 * does the window open and poll, so its first poll already reads finished sections. A wait that
 * runs out records a test failure and lets construction go on. The lookups read the editor's
 * fields anew on each call and own nothing they return.
 */
#include "EditorProbe.h"

#include "io/WelcomeSeen.h"
#include "kit/settings/SettingsStore.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

// The appData member is constructed before this body runs, so both writes land in the scratch
// folder. Build this fixture before any processor or editor that should find these settings.
EditorFixtureSettings::EditorFixtureSettings()
{
    varnik::SettingsStore ("VARNIK/Cadrelle").updateSection ("ui", [] (juce::DynamicObject& ui) { ui.setProperty ("openGL", false); });
    storeWelcomeAsSeen();
}

// Members are built in declaration order, so settings and theme are in place before the processor
// exists. Destruction runs backwards: the probe goes before the editor it refers to, and the
// editor before its processor.
EditorOnSections::EditorOnSections (const SectionMode::SectionChain& chain, const std::function<void (CadrelleProcessor&)>& prepare)
{
    processor.commitSectionChain (chain, 0, CadrelleProcessor::SelectedSection::apply);

    // The default argument is an empty function, and calling one would throw
    // std::bad_function_call.
    if (prepare != nullptr)
        prepare (processor);

    // ADD_FAILURE does not return, and gtest's fatal assertions do not compile in a constructor.
    // The editor and probe are therefore still created, and the test's own checks can run.
    if (! ProcessorTestSupport::waitForPublishedBank (processor))
        ADD_FAILURE() << "the sections never compiled";

    editor = openEditorOf (processor);
    probe = std::make_unique<CadrelleEditorProbe> (*editor);
    editor->setSize (600, 860);

    // The poll is a timer callback, so it only comes while the message loop is being run.
    if (! settleUntil ([this] { return probe->hasPolled(); }))
        ADD_FAILURE() << "the window's first poll never came";

    settle();
}

juce::Component* CadrelleEditorProbe::child (const juce::String& name)
{
    auto& e = editor;
    // Rebuilt on each call because the addresses belong to this editor. An entry read through
    // get() is null while its owner holds nothing, which callers see just like an unknown name.
    const std::pair<const char*, juce::Component*> children[] {
        { "brand", &e.brandTitle }, { "mood", &e.moodGeneratorButton }, { "projects", &e.projectsButton }, { "json", &e.chordJsonButton },
        { "help", &e.helpButton }, { "keyCaption", &e.keyCaptionLabel }, { "key", &e.keyCombo }, { "scaleCaption", &e.scaleCaptionLabel },
        { "scale", &e.scaleCombo }, { "bpmCaption", &e.bpmCaptionLabel }, { "bpm", &e.bpmContextLabel }, { "syncCaption", &e.syncCaptionLabel },
        { "syncOff", &e.syncOffButton }, { "syncLeader", &e.syncLeaderButton }, { "syncFollower", &e.syncFollowerButton },
        { "sectionsCaption", &e.sectionsLabel }, { "sectionName", &e.sectionNameLabel }, { "sectionRow", &e.sectionRow },
        { "summary", &e.playbackSummaryLabel }, { "autoAdvance", &e.autoAdvanceButton }, { "outputs", &e.outputsLabel },
        { "outputHint", &e.outputHintLabel }, { "pillAll", &e.outputAllPill }, { "pillBass", &e.outputBassPill },
        { "pillBody", &e.outputBodyPill }, { "pillShimmer", &e.outputShimmerPill }, { "exportAll", e.allExportButton.get() },
        { "exportBass", e.bassExportButton.get() }, { "exportBody", e.bodyExportButton.get() }, { "exportShimmer", e.shimmerExportButton.get() },
        { "tabShimmer", &e.shimmerTabButton }, { "tabBody", &e.bodyTabButton }, { "tabBass", &e.bassTabButton }, { "tabAll", &e.allTabButton },
        { "bassOctaveKnob", &e.bassOctaveKnob }, { "bassOctaveLabel", &e.bassOctaveLabel },
        { "bodyOctaveKnob", &e.bodyOctaveKnob }, { "bodyOctaveLabel", &e.bodyOctaveLabel },
        { "shimmerOctaveKnob", &e.shimmerOctaveKnob }, { "shimmerOctaveLabel", &e.shimmerOctaveLabel },
        { "bodyVoicingKnob", &e.bodyVoicingKnob }, { "bodyVoicingLabel", &e.bodyVoicingLabel }, { "bodyVoicingCombo", &e.bodyVoicingCombo },
        { "shimmerVoicingKnob", &e.shimmerVoicingKnob }, { "shimmerVoicingLabel", &e.shimmerVoicingLabel }, { "shimmerVoicingCombo", &e.shimmerVoicingCombo },
        { "addOctave", &e.bassAddOctaveButton }, { "addFifth", &e.bassAddFifthButton }, { "root", &e.bodyAddRootButton },
        { "fifth", &e.bodyAddFifthButton }, { "withShimmer", &e.bodyWithShimmerButton }, { "laneOff", &e.shimmerLaneOffButton },
        { "laneTop", &e.shimmerLaneTopButton }, { "laneColor", &e.shimmerLaneColorButton }, { "laneHalo", &e.shimmerLaneHaloButton },
        { "legato", &e.legatoButton }, { "popover", &e.chordEditPopover }, { "viewport", &e.pianoRollViewport },
        { "rollTitle", &e.pianoRollTitleLabel }, { "rollHint", &e.pianoRollHintLabel }, { "showPlaying", &e.showPlayingSectionButton },
        { "strip", &e.progressionStrip }, { "status", &e.statusLabel }, { "statusDetail", &e.statusDetailLabel }, { "dockTip", &e.dockTipLabel },
        { "channelOne", &e.channelOneLabel }, { "music", &e.musicLabel }, { "outputKnob", &e.outputLayerKnob }
    };

    for (const auto& [childName, component] : children)
        if (name == childName)
            return component;

    return nullptr;
}

juce::Rectangle<int> CadrelleEditorProbe::area (const juce::String& name) const
{
    if (name == "sectionsPanel") return editor.sectionsPanelArea;
    if (name == "outputsPanel") return editor.outputsPanelArea;
    if (name == "arrangementPanel") return editor.arrangementPanelArea;
    if (name == "statusPanel") return editor.statusPanelArea;
    if (name == "statusRow") return editor.statusRowArea;
    if (name == "divider") return editor.headerDividerArea;
    if (name == "editFocus") return editor.editFocusArea;
    // An unknown name gives the same empty rectangle as an area that was never laid out.
    return {};
}

// Entries read through get() are null if their owner is empty at the time of the call.
std::vector<juce::Component*> CadrelleEditorProbe::overlays()
{
    auto& e = editor;
    return { &e.progressionPanel, &e.chordEditScrim, &e.chordEditPopover, &e.confirmationDialog, &e.sectionRenameDialog,
             &e.sectionScalePopover, &e.helpPanel, e.supportDialog.get(), e.welcomeDialog.get(), &e.arrangementHelp,
             &e.moodGenerator, e.chordJsonOverlay.get(), &e.projectLibrary, &e.showPlayingSectionButton };
}
