/*
 * Takes the JSON overlay through the user's path: the "{}" button, text typed or pasted, APPLY,
 * then undo, with the processor's section chain compared before and after. JUCE delivers
 * triggerClick as a message, so a click takes effect only once settle() has run the message loop.
 * The window's poll stops while the overlay is open and runs again after it closes, which the
 * tests use as a second sign beside visibility. Faults show in the overlay's error label and
 * outline colour and leave the overlay open.
 */
#include "EditorProbe.h"
#include "look/CadrelleUiColours.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"
#include "kit/theme/ThemeState.h"
#include "platform/PlatformRecorders.h"
#include "state/SectionChainNames.h"

#include <gtest/gtest.h>

// The "{}" overlay in the window: what opening shows, how APPLY replaces the song as one undo
// step, and that faults, followers and closing change nothing but the overlay.

namespace
{
    // Neighbouring sections get different chords, so a swapped order shows up. A count of 3 gives
    // S1 with Am7 Fmaj7, S2 with C G and S3 with Am7 Fmaj7 again; a count of 0 gives an empty
    // chain.
    SectionMode::SectionChain numberedChain (int count, const juce::String& prefix = "S")
    {
        SectionMode::SectionChain chain;

        for (int i = 0; i < count; ++i)
        {
            SectionMode::SectionData section;
            section.name = prefix + juce::String (i + 1);
            section.progression = i % 2 == 0 ? "Am7 Fmaj7" : "C G";
            chain.add (section);
        }

        return chain;
    }

    /** An open window on sections, with the overlay reached as a user reaches it. */
    struct JsonWindow : EditorOnSections
    {
        explicit JsonWindow (const SectionMode::SectionChain& chain) : EditorOnSections (chain) {}

        ChordJsonOverlay& overlay() { return probe->chordJsonOverlay(); }

        void clickJsonButton()
        {
            // The cast to a reference throws if the child is no button, which fails the test on
            // the spot. A disabled button ignores the click, so callers check the overlay's
            // visibility when it matters.
            dynamic_cast<juce::Button&> (*probe->child ("json")).triggerClick();
            settle();
        }

        void applyText (const juce::String& text)
        {
            overlay().jsonEditor.setText (text, false);
            overlay().applyButton.triggerClick();
            settle();
        }

        // Parses what the editor holds at the time of the call, so it checks the text on show and
        // not the chain behind it.
        juce::var shownJson() { return varnik::parseUntrustedJson (overlay().jsonEditor.getText()); }
        juce::Colour outline() { return overlay().jsonEditor.findColour (juce::TextEditor::outlineColourId); }
    };

    // The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
    juce::String presetText (const juce::String& name) { return R"({"name": ")" + name + R"(", "progression": "Dm7 G7 Cmaj7"})"; }
}

TEST (ChordJsonActions, OpeningShowsTheSelectedSectionAloneOrEverySectionAndStopsThePoll)
{
    JsonWindow one (numberedChain (1));
    one.clickJsonButton();
    ASSERT_TRUE (one.overlay().isVisible());
    EXPECT_EQ (one.overlay().getBounds(), juce::Rectangle<int> (0, 0, 600, 860));
    EXPECT_EQ (one.shownJson()["name"].toString(), "S1");
    // Both sides are written in the compact layout, so the line breaks of the text on show do not
    // count.
    EXPECT_EQ (varnik::json::write (one.shownJson(), varnik::json::Layout::compact),
               varnik::json::write (one.processor.getSectionChain()[0].toJson(), varnik::json::Layout::compact));
    EXPECT_FALSE (one.probe->isPollRunning());
    one.overlay().close();

    // One section but none selected: the working state, which carries the edits of the moment.
    one.probe->sectionRow().selectedIndex = -1;
    // Em7 A7 differs from the stored section's Am7 Fmaj7, which tells the working state from the
    // section as the source of the text.
    one.processor.setProgression ("Em7 A7");
    one.overlay().showError ("old fault");
    one.clickJsonButton();
    EXPECT_EQ (one.shownJson()["progression"].toString(), "Em7 A7");
    EXPECT_TRUE (one.overlay().errorLabel.getText().isEmpty()) << "an opening clears the last message";

    JsonWindow four (numberedChain (4));
    four.clickJsonButton();
    const auto shown = four.shownJson();
    // Several sections show as an array, while the lone section above showed as a bare object.
    ASSERT_TRUE (shown.isArray());
    juce::StringArray names;
    for (const auto& section : *shown.getArray())
        names.add (section["name"].toString());
    EXPECT_EQ (names, juce::StringArray ("S1", "S2", "S3", "S4"));
}

TEST (ChordJsonActions, OpeningWithNoSectionsShowsTheWorkingState)
{
    JsonWindow open (numberedChain (1));
    open.processor.setSectionChain ({});
    open.processor.setProgression ("Bm7 E7");
    open.clickJsonButton();

    ASSERT_TRUE (open.overlay().isVisible());
    // An empty chain must not come out as an empty array, which APPLY would refuse; it is one
    // object, like a single preset.
    EXPECT_TRUE (open.shownJson().getDynamicObject() != nullptr);
    EXPECT_EQ (open.shownJson()["progression"].toString(), "Bm7 E7");
}

TEST (ChordJsonActions, OnePresetReplacesTenSectionsAsOneUndoStep)
{
    JsonWindow open (numberedChain (10));
    // Index 4 does not exist in the new song of one section, so the selection has to move to 0 in
    // both the processor and the row.
    open.probe->sectionRow().selectedIndex = 4;
    const auto before = open.processor.getSectionChain();

    open.clickJsonButton();
    open.applyText (presetText ("Hook"));

    EXPECT_FALSE (open.overlay().isVisible());
    EXPECT_TRUE (open.probe->isPollRunning());
    EXPECT_EQ (namesOf (open.processor.getSectionChain()), juce::StringArray ("Hook"));
    EXPECT_EQ (open.processor.getSectionChain()[0].progression, "Dm7 G7 Cmaj7");
    EXPECT_EQ (open.processor.copyPersistentState().selectedSectionViewIndex, 0);
    EXPECT_EQ (open.probe->sectionRow().selectedIndex, 0);
    EXPECT_EQ (namesOf (open.probe->sectionRow().sections), juce::StringArray ("Hook"));
    EXPECT_EQ (open.status(), "Status: JSON preset applied");
    EXPECT_EQ (open.probe->statusLabel().findColour (juce::Label::textColourId), CadrelleUiColours::colorStatusSuccess());

    settle (100);
    EXPECT_TRUE (open.editor->keyPressed (undoKey));
    EXPECT_EQ (namesOf (open.processor.getSectionChain()), namesOf (before));
    // One undo brings all ten sections back. Names alone could match while chords differ, so the
    // chains are compared whole as well.
    EXPECT_TRUE (open.processor.getSectionChain() == before);
}

TEST (ChordJsonActions, APaletteKeepsTheFirst32PresetsAndAnEmptyOneIsRefused)
{
    JsonWindow open (numberedChain (3));
    juce::StringArray presets;
    for (int i = 1; i <= 40; ++i)
        presets.add (presetText ("P" + juce::String (i)));

    open.clickJsonButton();
    open.applyText ("[" + presets.joinIntoString (",") + "]");

    const auto chain = open.processor.getSectionChain();
    // Forty presets go in and P33 to P40 are dropped without an error, so the last one kept is P32
    // at index 31.
    ASSERT_EQ (chain.size(), 32);
    EXPECT_EQ (chain[0].name, "P1");
    EXPECT_EQ (chain[31].name, "P32");
    EXPECT_EQ (open.status(), "Status: Section Palette imported");

    open.clickJsonButton();
    // Valid JSON, but with no preset in it: applying it would leave a song without sections.
    open.applyText ("[]");
    EXPECT_TRUE (open.overlay().isVisible());
    EXPECT_EQ (open.overlay().errorLabel.getText(), "A Section Palette needs at least one preset.");
    EXPECT_EQ (open.outline(), varnik::theme::palette().red);
    EXPECT_EQ (open.processor.getSectionChain().size(), 32) << "the song is never emptied";
}

TEST (ChordJsonActions, AFaultChangesNeitherTheSongNorTheTextNorTheStatus)
{
    JsonWindow open (numberedChain (2));
    const auto before = open.processor.getSectionChain();
    open.clickJsonButton();
    // Read after opening, so that only what APPLY does to the status is measured.
    const auto statusBefore = open.status();

    // The array has two good presets before the one without a progression. It must be refused
    // whole, not applied up to the point where it goes wrong.
    for (const auto* text : { "", "null", "42", "[{\"progression\": \"C\"}, {\"progression\": \"D\"}, {\"name\": \"x\"}]", "{\"voicing\": 3}" })
    {
        SCOPED_TRACE (text);
        open.applyText (text);
        EXPECT_TRUE (open.overlay().isVisible());
        EXPECT_EQ (open.overlay().jsonEditor.getText(), text);
        EXPECT_TRUE (open.processor.getSectionChain() == before);
        EXPECT_FALSE (open.probe->isPollRunning());
        EXPECT_EQ (open.status(), statusBefore);
    }

    // The label holds the message of the last text tried, the object that has a voicing but no
    // progression.
    EXPECT_EQ (open.overlay().errorLabel.getText(), "Missing required field: \"progression\".");
}

TEST (ChordJsonActions, CloseEscapeAndApplyEachRestartThePoll)
{
    JsonWindow open (numberedChain (2));

    // The three run in turn on one window, so each also has to leave it able to open again. APPLY
    // comes last because the status checked after the loop is the one it sets.
    const std::vector<std::pair<const char*, std::function<void()>>> closers {
        { "Close", [&] { open.overlay().closeButton.triggerClick(); } },
        { "Escape", [&] { open.overlay().jsonEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); } },
        { "APPLY", [&] { open.overlay().applyButton.triggerClick(); } },
    };

    for (const auto& [name, closeIt] : closers)
    {
        SCOPED_TRACE (name);
        open.clickJsonButton();
        ASSERT_FALSE (open.probe->isPollRunning());

        // Escape goes straight to the key handler, while the two buttons act only when settle()
        // runs their messages.
        closeIt();
        settle();

        EXPECT_FALSE (open.overlay().isVisible());
        EXPECT_TRUE (open.probe->isPollRunning());
    }

    EXPECT_EQ (open.status(), "Status: Section Palette imported") << "the text shown was the song itself";
}

TEST (ChordJsonActions, AFollowerNeitherOpensNorApplies)
{
    JsonWindow open (numberedChain (2));
    open.processor.setSyncMode (InstanceSync::Mode::follower);
    open.clickJsonButton();
    // Goes past the button, so the refusal has to come from the opening itself and not just from a
    // disabled control.
    open.probe->openChordJsonOverlay(); // as "{}" would, were it not dimmed
    EXPECT_FALSE (open.overlay().isVisible());

    // The poll enables the header's buttons again once it sees the mode.
    open.processor.setSyncMode (InstanceSync::Mode::off);
    // Needed before the next click, which a button still disabled would ignore.
    ASSERT_TRUE (settleUntil ([&] { return open.probe->child ("json")->isEnabled(); }));
    open.clickJsonButton();
    ASSERT_TRUE (open.overlay().isVisible());

    // The mode changed while the overlay was open.
    open.processor.setSyncMode (InstanceSync::Mode::follower);
    open.applyText (presetText ("Hook"));

    EXPECT_FALSE (open.overlay().isVisible());
    EXPECT_TRUE (open.probe->isPollRunning());
    EXPECT_EQ (namesOf (open.processor.getSectionChain()), juce::StringArray ("S1", "S2"));
    // A lone preset that went through would report "JSON preset applied", so this is the word to
    // look for.
    EXPECT_FALSE (open.status().contains ("applied")) << open.status();
}

TEST (ChordJsonActions, PasteTakesOnlyRecognisedTextAndAppliesNothing)
{
    JsonWindow open (numberedChain (2));
    RecordingClipboard clipboard;
    open.clickJsonButton();
    const auto shown = open.overlay().jsonEditor.getText();

    // The second and third texts are valid JSON and still refused: recognising a text takes at
    // least one preset with a progression, not just correct syntax.
    for (const auto* text : { "Just some prose.", "[]", "{\"name\": \"no progression\"}", "" })
    {
        SCOPED_TRACE (text);
        clipboard.text = text;
        open.overlay().pasteButton.triggerClick();
        settle();
        EXPECT_EQ (open.overlay().jsonEditor.getText(), shown);
        EXPECT_EQ (open.overlay().errorLabel.getText(), "Clipboard JSON is not recognized by Cadrelle.");
    }

    clipboard.text = "[" + presetText ("A") + "," + presetText ("B") + "]";
    open.overlay().pasteButton.triggerClick();
    settle();

    // The text arrives exactly as it was on the clipboard, not rewritten in the overlay's own
    // layout.
    EXPECT_EQ (open.overlay().jsonEditor.getText(), clipboard.text);
    EXPECT_TRUE (open.overlay().errorLabel.getText().isEmpty());
    // The refused pastes came before this on the same overlay, so a good paste also has to clear
    // their message and leave the normal outline.
    EXPECT_EQ (open.outline(), varnik::theme::palette().surface2);
    EXPECT_EQ (namesOf (open.processor.getSectionChain()), juce::StringArray ("S1", "S2")) << "the user applies with APPLY";
    EXPECT_TRUE (open.overlay().isVisible());
}

TEST (ChordJsonActions, EachFaultTurnsTheOutlineRedForHalfASecond)
{
    JsonWindow open (numberedChain (1));
    open.clickJsonButton();
    const auto red = varnik::theme::palette().red;
    const auto surface = varnik::theme::palette().surface2;

    // When each fault's reset comes is FaultResetSchedule's to tell, on a clock of its test's own.
    const auto first = juce::Time::getMillisecondCounter();
    open.applyText ("not json");
    EXPECT_EQ (open.outline(), red);

    open.applyText ("still not json");
    EXPECT_EQ (open.outline(), red);

    ASSERT_TRUE (settleUntil ([&] { return open.outline() == surface; }));
    // The limit sits 5 ms under 500 to leave room for the rounding of timers and clock.
    EXPECT_GE (juce::Time::getMillisecondCounter() - first, 495u) << "not before half a second";
}

TEST (ChordJsonActions, AWindowClosedRightAfterAFaultLeavesNothingBehind)
{
    JsonWindow closing (numberedChain (1));
    // The second window serves as a clock: it is still there to show when the closed window's
    // reset must have come due.
    JsonWindow staying (numberedChain (1));
    closing.clickJsonButton();
    staying.clickJsonButton();

    // No message runs between the fault and the close, so its reset is still to come.
    closing.overlay().jsonEditor.setText ("not json", false);
    // Called directly because a button click would need the message loop, which could let time
    // pass before the window closes.
    closing.overlay().apply();
    ASSERT_EQ (closing.outline(), varnik::theme::palette().red);
    closing.probe.reset();
    closing.editor.reset();

    // A later fault's reset falls due no earlier, and timers come in the order they fall due:
    // once the other window's outline is back, the closed one's reset has had its turn, which
    // must have gone with its overlay rather than reach into it.
    staying.applyText ("not json");
    ASSERT_EQ (staying.outline(), varnik::theme::palette().red);
    EXPECT_TRUE (settleUntil ([&staying] { return staying.outline() == varnik::theme::palette().surface2; }));
    // Runs what is still queued, so that a late callback into the closed overlay would happen
    // inside this test.
    settle();
}

TEST (ChordJsonActions, TheDemoSongGoesOutAndBackAsOneUndoableReplacement)
{
    juce::MemoryBlock state;
    const auto document = juce::parseXML (juce::File (CADRELLE_DEMO_STATE));
    ASSERT_NE (document, nullptr);
    // Wraps the XML in JUCE's binary form, the form in which setStateInformation receives a saved
    // state here.
    juce::AudioProcessor::copyXmlToBinary (*document, state);

    // Uses the base window because JsonWindow takes only a chain; the callback loads the saved
    // state into the processor instead.
    EditorOnSections open ({}, [&] (CadrelleProcessor& processor) { processor.setStateInformation (state.getData(), (int) state.getSize()); });
    const auto before = open.processor.getSectionChain();
    // With two or more sections the overlay shows an array, so the trip covers a whole song and
    // not a single preset.
    ASSERT_GE (before.size(), 2);

    dynamic_cast<juce::Button&> (*open.probe->child ("json")).triggerClick();
    settle();
    auto& overlay = open.probe->chordJsonOverlay();
    const auto shown = overlay.jsonEditor.getText();
    overlay.applyButton.triggerClick();
    settle (100);

    const auto after = open.processor.getSectionChain();
    ASSERT_EQ (after.size(), before.size());

    for (int i = 0; i < after.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (after[i].name, before[i].name);
        EXPECT_EQ (after[i].progression, before[i].progression);
        EXPECT_EQ (after[i].bodyVoicing, before[i].bodyVoicing);
        EXPECT_EQ (after[i].scale, before[i].scale);
        EXPECT_EQ (after[i].rootKey, before[i].rootKey);
    }

    dynamic_cast<juce::Button&> (*open.probe->child ("json")).triggerClick();
    settle();
    // Writing, applying and writing again must settle on the same text, or each trip through the
    // overlay would alter the song a little.
    EXPECT_EQ (overlay.jsonEditor.getText(), shown) << "the song shows the same JSON after its trip";
    overlay.close();

    EXPECT_TRUE (open.editor->keyPressed (undoKey));
    EXPECT_TRUE (open.processor.getSectionChain() == before);
}

TEST (ChordJsonActions, ASongOf32SectionsOf256ChordsOpensWholeAndEditable)
{
    auto chain = numberedChain (32);

    for (auto& section : chain)
        section.progression = juce::String::repeatedString ("Am7 Fmaj7 C G ", 64).trim();

    JsonWindow open (chain);
    open.clickJsonButton();

    EXPECT_FALSE (open.overlay().jsonEditor.showsStartOnly());
    EXPECT_TRUE (open.overlay().errorLabel.getText().isEmpty());
    ASSERT_TRUE (open.shownJson().isArray());
    EXPECT_EQ (open.shownJson().size(), 32);

    open.overlay().jsonEditor.setCaretPosition (0);
    open.overlay().jsonEditor.insertTextAtCaret (" ");
    // The blank lands before the array's bracket only if the editor accepts input, which a text
    // shown in part would not prove.
    EXPECT_TRUE (open.overlay().jsonEditor.getText().startsWith (" [")) << "and it edits";
}

TEST (ChordJsonActions, APaletteWrittenAsOneLongWordIsPastedShownInPartAndAppliedWhole)
{
    JsonWindow open (numberedChain (2));
    RecordingClipboard clipboard;
    juce::StringArray presets;

    // As a program that writes JSON without blanks writes it, one chord each: a single word of
    // some 10,000 characters.
    for (int i = 1; i <= 32; ++i)
        presets.add (R"({"name":"Part)" + juce::String (i) + R"(","progression":"Dm7:2","bpm":96,"body_voicing":"Pianist",)"
                     R"("arrangement":{"bass_octave":-1,"body_octave":0,"bass_legato":true,"body_legato":true,"shimmer_legato":true,)"
                     R"("bass_add_octave":false,"bass_add_fifth":true,"body_add_root":true,"body_add_fifth":true,"body_with_shimmer":false,"shimmer_mode":"Halo"}})");

    clipboard.text = "[" + presets.joinIntoString (",") + "]";
    // Guards the setup: a blank or line break would split the text into several words, and the
    // test would no longer cover one long word.
    ASSERT_FALSE (clipboard.text.containsAnyOf (" \n"));

    open.clickJsonButton();
    open.overlay().pasteButton.triggerClick();
    settle();

    EXPECT_TRUE (open.overlay().jsonEditor.showsStartOnly());
    // The note uses the same label as the faults, so the outline colour is what tells the two
    // apart.
    EXPECT_EQ (open.overlay().errorLabel.getText(), "Too long to edit; only its start shows. APPLY reads it all.");
    EXPECT_EQ (open.outline(), varnik::theme::palette().surface2) << "a note, not a fault";

    open.overlay().applyButton.triggerClick();
    settle();
    const auto chain = open.processor.getSectionChain();
    // The palette holds exactly the 32 presets that are kept, so nothing is dropped for number.
    // Part32 stands at the very end of the text, which proves that APPLY read past the part on
    // show.
    ASSERT_EQ (chain.size(), 32);
    EXPECT_EQ (chain[31].name, "Part32");
    EXPECT_EQ (chain[31].bodyVoicing, "Pianist");
    EXPECT_EQ (open.status(), "Status: Section Palette imported");

    // The song shows again in the writer's lines, short enough to edit.
    open.clickJsonButton();
    EXPECT_FALSE (open.overlay().jsonEditor.showsStartOnly());
    EXPECT_TRUE (open.overlay().errorLabel.getText().isEmpty());
    EXPECT_EQ (open.shownJson().size(), 32);
}
