/*
 * Tests the project library overlay from its owner's side. OpenLibrary opens one on a 600 by 860
 * canvas, fills it with made-up rows, and records the save, load, delete and folder requests that
 * come out through callbacks. A row click selects an entry and fills the name and description
 * fields; delete puts a question in the place of the form's buttons, and its action waits until it
 * is confirmed or dropped. Clicks are posted, so messages have to run before results are read. The
 * tests go from layout and keys to rows, actions, very long texts and colours.
 */
#include "HostLocale.h"
#include "look/CadrelleUiColours.h"
#include "look/LookPixels.h"
#include "kit/theme/ThemeContrast.h"
#include "TestWaits.h"
#include "kit/theme/ThemeTestSupport.h"
#include "panels/ProjectLibraryOverlay.h"
#include "platform/PlatformRecorders.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using Rect = juce::Rectangle<int>;
    using Entry = ProjectLibraryOverlay::ProjectEntry;

    /** Button clicks and a text field's Return and Escape arrive as posted messages. */

    void click (juce::Button& button)
    {
        button.triggerClick();
        TestWaits::runPostedMessages();
    }

    // Just a path to tell rows apart; no test here creates the file.
    juce::File projectFile (const juce::String& name) { return juce::File ("/tmp/cadrelle-library-test").getChildFile (name + ".json"); }

    std::vector<Entry> threeProjects()
    {
        return { { projectFile ("Alpha"), "Alpha", "first sketch" },
                 { projectFile ("Beta"), "Beta", "the chorus idea" },
                 { projectFile ("Gamma"), "Gamma", "" } };
    }

    std::vector<Entry> manyProjects (int count)
    {
        std::vector<Entry> entries;

        for (int index = 0; index < count; ++index)
            entries.push_back ({ projectFile ("Song " + juce::String (index)), "Song " + juce::String (index), {} });

        return entries;
    }

    /** The library on the editor's canvas, open, recording what it asks of its owner. */
    struct OpenLibrary
    {
        // The order matters: resetForOpening empties the name and description, so it has to come
        // before the list is set, whose selected path fills them again. The callbacks hold this
        // object's address, so it must not be moved.
        explicit OpenLibrary (std::vector<Entry> entries = threeProjects(), const juce::String& selectedPath = {})
        {
            overlay.onSave = [this] (const juce::String& name, const juce::String& description) { saves.push_back ({ name, description }); };
            overlay.onLoad = [this] (const juce::File& file) { loads.push_back (file); };
            overlay.onDelete = [this] (const juce::File& file) { deletes.push_back (file); };
            overlay.onOpenFolder = [this] { ++folderOpenings; };

            overlay.setBounds (0, 0, 600, 860);
            overlay.resetForOpening();
            overlay.setProjectsKeepingSelection (std::move (entries), selectedPath);
            overlay.setVisible (true);
        }

        void openDeleteQuestionOn (int row)
        {
            // Delete works on the selected row and its button is disabled without one, so the row
            // is clicked first.
            click (*overlay.projectButtons[row]);
            click (overlay.deleteButton);
        }

        ProjectLibraryOverlay overlay;
        std::vector<std::pair<juce::String, juce::String>> saves;
        std::vector<juce::File> loads, deletes;
        int folderOpenings = 0;
    };

    struct NamedBounds
    {
        const char* name;
        juce::Component* child;
        Rect expected;
    };

    void expectBounds (const std::vector<NamedBounds>& table)
    {
        for (const auto& c : table)
            EXPECT_EQ (c.child->getBounds(), c.expected) << c.name;
    }
}

//==============================================================================
TEST (ProjectLibraryOverlayLayout, EditorCanvasPlacesEveryChildAsTheWorkedExample)
{
    OpenLibrary library;
    auto& o = library.overlay;

    // The 520 by 520 panel is centred at (600 - 520) / 2 = 40 and (860 - 520) / 2 = 170. With 22
    // inside the left and right edges and 20 between the columns, the list runs from 62 to 282 and
    // the form from 302 to 538. Both columns end at 672: the list at 267 + 405, the message at 620
    // + 52. The question and its two buttons have empty bounds until one is asked.
    expectBounds ({ { "close", &o.closeButton, { 465, 184, 70, 27 } },
                    { "name label", &o.nameLabel, { 302, 247, 236, 18 } },
                    { "name field", &o.nameEditor, { 302, 269, 236, 32 } },
                    { "description label", &o.descriptionLabel, { 302, 311, 236, 18 } },
                    { "description field", &o.descriptionEditor, { 302, 333, 236, 155 } },
                    { "save", &o.saveButton, { 302, 506, 236, 30 } },
                    { "load", &o.loadButton, { 302, 544, 236, 30 } },
                    { "delete", &o.deleteButton, { 302, 582, 236, 30 } },
                    { "message", &o.messageLabel, { 302, 620, 236, 52 } },
                    { "folder link", &o.openFolderLink, { 156, 243, 126, 24 } },
                    { "list", &o.projectViewport, { 62, 267, 220, 405 } },
                    { "empty label", &o.emptyLabel, { 62, 267, 220, 405 } },
                    { "question", &o.confirmLabel, {} },
                    { "cancel", &o.cancelButton, {} },
                    { "confirm", &o.confirmButton, {} } });

    ASSERT_EQ (o.projectButtons.size(), 3);
    // Rows are 28 tall with 6 between them, so they start 34 apart; a width of 202 leaves 18 of
    // the list's 220 free.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ (o.projectButtons[row]->getBounds(), Rect (0, 34 * row, 202, 28)) << "row " << row;

    // Three rows need about 102 pixels, far less than the viewport's 405, so the viewport sets the
    // height of the content.
    EXPECT_EQ (o.projectListContent.getBounds(), Rect (0, 0, 202, 405)) << "a short list still fills the viewport";
}

TEST (ProjectLibraryOverlayLayout, AQuestionTakesThePlaceOfSaveLoadAndDelete)
{
    OpenLibrary library;
    auto& o = library.overlay;
    o.openConfirmation ("Overwrite existing project \"Alpha\"?", "Overwrite", [] {}, ProjectLibraryOverlay::ConfirmButton::normal);

    // The question takes 44 pixels from y = 506, where save stood. Its buttons follow 8 below and
    // share the form's width: 113 + 10 + 113 = 236. The message line keeps its place either way.
    expectBounds ({ { "question", &o.confirmLabel, { 302, 506, 236, 44 } },
                    { "cancel", &o.cancelButton, { 302, 558, 113, 30 } },
                    { "confirm", &o.confirmButton, { 425, 558, 113, 30 } },
                    { "save", &o.saveButton, {} },
                    { "load", &o.loadButton, {} },
                    { "delete", &o.deleteButton, {} },
                    { "message", &o.messageLabel, { 302, 620, 236, 52 } } });

    o.cancelConfirmation();
    EXPECT_EQ (o.saveButton.getBounds(), Rect (302, 506, 236, 30)) << "the form returns when the question goes";
    EXPECT_TRUE (o.confirmLabel.getBounds().isEmpty());
}

TEST (ProjectLibraryOverlayLayout, PanelKeepsItsMinimumAndCentresInAnyOverlay)
{
    struct Case
    {
        int width, height;
        Rect panel;
        int listWidth;
        Rect nameField, descriptionField;
    };

    // The panel is 80 smaller than the overlay each way, held between 320 x 300 and 700 x 520.
    // Margins of 22 and a gap of 20 take 64 off its width; the list gets at least 220 and the form
    // at most 260. At 520 the form is left 456 - 220 = 236, at 320 it is left 256 - 220 = 36, and
    // at 700 the list gets 636 - 260 = 376.
    const Case cases[] = {
        { 600, 860, { 40, 170, 520, 520 }, 220, { 302, 269, 236, 32 }, { 302, 333, 236, 155 } },
        // Smaller than 400 x 380: a 320 x 300 panel whose edges lie outside, the form squeezed to nothing.
        { 300, 200, { -10, -50, 320, 300 }, 220, { 252, 49, 36, 0 }, { 252, 49, 36, 0 } },
        // Centring divides toward zero.
        { 301, 201, { -9, -49, 320, 300 }, 220, { 253, 50, 36, 0 }, { 253, 50, 36, 0 } },
        // Wide: the list takes what the 260-wide form leaves; the panel stops at 700 x 520.
        { 1000, 1000, { 150, 240, 700, 520 }, 376, { 568, 339, 260, 32 }, { 568, 403, 260, 155 } },
    };

    for (const auto& c : cases)
    {
        // layoutFor works from numbers alone, so sizes can be tried without building an overlay.
        const auto layout = ProjectLibraryOverlay::layoutFor (c.width, c.height, false);
        const auto where = juce::String (c.width) + " x " + juce::String (c.height);
        EXPECT_EQ (layout.panel, c.panel) << where;
        EXPECT_EQ (layout.listWidth, c.listWidth) << where;
        EXPECT_EQ (layout.nameField, c.nameField) << where;
        EXPECT_EQ (layout.descriptionField, c.descriptionField) << where;
        // The close button hangs on the panel's top right corner; its right edge is 95 - 70 = 25
        // in from the panel's.
        EXPECT_EQ (layout.close, Rect (c.panel.getRight() - 95, c.panel.getY() + 14, 70, 27)) << where;
    }
}

//==============================================================================
TEST (ProjectLibraryOverlayKeys, ReturnAnswersOnlyAQuestionAndEscapeCancelsBeforeItCloses)
{
    const auto plain = juce::ModifierKeys();
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);

    struct Case
    {
        const char* name;
        int keyCode;
        juce::ModifierKeys modifiers;
        bool withQuestion;
        // used is what keyPressed returns. JUCE offers an unused key to the parent component next,
        // so a false return matters as much as the state left behind.
        bool used, actionRan, questionAfter, openAfter;
    };

    // Escape works in two steps: with a question up it just drops that, and without one it closes
    // the library. A modifier turns Return or Escape into a key the overlay does not take.
    const Case cases[] = {
        { "Return answers the question", juce::KeyPress::returnKey, plain, true, true, true, false, true },
        { "Return without a question passes", juce::KeyPress::returnKey, plain, false, false, false, false, true },
        { "Escape drops the question only", juce::KeyPress::escapeKey, plain, true, true, false, false, true },
        { "Escape without a question closes", juce::KeyPress::escapeKey, plain, false, true, false, false, false },
        { "Shift+Return passes", juce::KeyPress::returnKey, shift, true, false, false, true, true },
        { "Command+Escape passes", juce::KeyPress::escapeKey, command, false, false, false, false, true },
        { "Option+Escape passes", juce::KeyPress::escapeKey, alt, true, false, false, true, true },
        { "another key passes", 'a', plain, true, false, false, true, true },
    };

    for (const auto& c : cases)
    {
        OpenLibrary library;
        auto& o = library.overlay;
        auto ran = false;

        if (c.withQuestion)
            o.openConfirmation ("Sure?", "Do it", [&ran] { ran = true; }, ProjectLibraryOverlay::ConfirmButton::normal);

        EXPECT_EQ (o.keyPressed (juce::KeyPress (c.keyCode, c.modifiers, 0)), c.used) << c.name;
        EXPECT_EQ (ran, c.actionRan) << c.name;
        EXPECT_EQ (o.confirmationVisible, c.questionAfter) << c.name;
        // The flag and the action have to change together: one without the other would be a
        // question that does nothing or an action nobody sees.
        EXPECT_EQ (o.pendingConfirmAction != nullptr, c.questionAfter) << c.name << ": a dropped question keeps no action";
        EXPECT_EQ (o.isVisible(), c.openAfter) << c.name;
    }
}

TEST (ProjectLibraryOverlayKeys, ReturnInTheNameSavesWhileEscapeInEitherFieldCloses)
{
    {
        OpenLibrary library;
        library.overlay.nameEditor.setText ("Verse ideas");
        library.overlay.descriptionEditor.setText ("slow");
        // The key goes straight to the field, so the test needs no window and no keyboard focus.
        library.overlay.nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        TestWaits::runPostedMessages();
        ASSERT_EQ (library.saves.size(), 1u);
        EXPECT_EQ (library.saves[0].first, "Verse ideas");
        EXPECT_EQ (library.saves[0].second, "slow");
        EXPECT_TRUE (library.overlay.isVisible());
    }
    {
        OpenLibrary library;
        auto& description = library.overlay.descriptionEditor;
        description.setText ("one");
        description.moveCaretToEnd();
        TestWaits::runPostedMessages(); // the field's own echo of setText would otherwise undo the key
        description.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        TestWaits::runPostedMessages();
        EXPECT_EQ (description.getText(), "one\n") << "Return starts a line in the description";
        EXPECT_TRUE (library.saves.empty());
    }

    for (const auto inDescription : { false, true })
    {
        OpenLibrary library;
        juce::TextEditor& field = inDescription ? library.overlay.descriptionEditor : library.overlay.nameEditor;
        // A focused field sees the key before the overlay does, so closing depends on both fields
        // reporting it.
        field.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        TestWaits::runPostedMessages();
        EXPECT_FALSE (library.overlay.isVisible());
        EXPECT_TRUE (library.saves.empty());
    }
}

//==============================================================================
TEST (ProjectLibraryOverlayRows, SelectionFollowsTheExactPathAndFillsTheFields)
{
    const auto beta = projectFile ("Beta").getFullPathName();

    struct Case
    {
        const char* name;
        juce::String selectedPath;
        int selectedIndex;
    };

    // Paths are compared exactly, letter case included, even where the file system might not tell
    // two spellings apart. A path that matches nothing leaves no row selected and both fields
    // empty.
    const Case cases[] = {
        { "exact path", beta, 1 },
        { "path in another case", beta.toUpperCase(), -1 },
        { "empty path", {}, -1 },
        { "unknown path", projectFile ("Delta").getFullPathName(), -1 },
    };

    for (const auto& c : cases)
    {
        OpenLibrary library (threeProjects(), c.selectedPath);
        auto& o = library.overlay;
        EXPECT_EQ (o.selectedIndex, c.selectedIndex) << c.name;
        EXPECT_EQ (o.nameEditor.getText(), c.selectedIndex < 0 ? "" : "Beta") << c.name;
        EXPECT_EQ (o.descriptionEditor.getText(), c.selectedIndex < 0 ? "" : "the chorus idea") << c.name;
        // Load and delete act on the selected row, so they are enabled with one and disabled
        // without; save needs no selection.
        EXPECT_EQ (o.loadButton.isEnabled(), c.selectedIndex >= 0) << c.name;
        EXPECT_EQ (o.deleteButton.isEnabled(), c.selectedIndex >= 0) << c.name;
    }

    // Two rows on one path: the first is taken.
    auto twice = threeProjects();
    twice.push_back ({ projectFile ("Beta"), "Beta copy", "" });
    OpenLibrary library (twice, beta);
    EXPECT_EQ (library.overlay.selectedIndex, 1);
    // Two rows sharing a path both stay in the list; it is the selection that has to settle for
    // one.
    ASSERT_EQ (library.overlay.projectButtons.size(), 4);
    EXPECT_EQ (library.overlay.projectButtons[3]->getButtonText(), "Beta copy");
}

TEST (ProjectLibraryOverlayRows, ARowClickDropsTheQuestionAndFillsTheFieldsFromThatRow)
{
    OpenLibrary library;
    auto& o = library.overlay;
    // The question is about Alpha, row 0. Choosing Beta must drop it, or a later confirm would
    // delete a project other than the one the fields show.
    library.openDeleteQuestionOn (0);
    ASSERT_TRUE (o.confirmationVisible);

    click (*o.projectButtons[1]);

    EXPECT_FALSE (o.confirmationVisible);
    EXPECT_EQ (o.pendingConfirmAction, nullptr);
    EXPECT_EQ (o.selectedIndex, 1);
    EXPECT_EQ (o.nameEditor.getText(), "Beta");
    EXPECT_EQ (o.descriptionEditor.getText(), "the chorus idea");
    // The question had disabled the fields and taken the form's buttons away; dropping it has to
    // undo both.
    EXPECT_TRUE (o.nameEditor.isEnabled());
    EXPECT_TRUE (o.deleteButton.isVisible());
    EXPECT_EQ (o.deleteButton.getBounds(), Rect (302, 582, 236, 30));
    EXPECT_FALSE (o.confirmButton.isVisible());
    EXPECT_TRUE (library.deletes.empty()) << "the dropped question never runs";
}

TEST (ProjectLibraryOverlayRows, AnEmptyLibraryShowsItsLabelAndStillSaves)
{
    OpenLibrary library (std::vector<Entry> {});
    auto& o = library.overlay;

    EXPECT_FALSE (o.projectViewport.isVisible());
    EXPECT_TRUE (o.emptyLabel.isVisible());
    EXPECT_EQ (o.emptyLabel.getText(), "No saved projects");
    EXPECT_FALSE (o.loadButton.isEnabled());
    EXPECT_FALSE (o.deleteButton.isEnabled());

    o.nameEditor.setText ("First");
    click (o.saveButton);
    ASSERT_EQ (library.saves.size(), 1u);
    EXPECT_EQ (library.saves[0].first, "First");

    // The refreshed list comes with the path of the project just saved, so the new row arrives
    // selected and load becomes usable at once.
    o.setProjectsKeepingSelection ({ { projectFile ("First"), "First", "" } }, projectFile ("First").getFullPathName());
    EXPECT_TRUE (o.projectViewport.isVisible());
    EXPECT_FALSE (o.emptyLabel.isVisible());
    EXPECT_TRUE (o.loadButton.isEnabled());
}

//==============================================================================
TEST (ProjectLibraryOverlayActions, SaveSendsTrimmedTextsAndRefusesABlankName)
{
    OpenLibrary library;
    auto& o = library.overlay;

    // Spaces and a tab count as blank. A description alone is not enough to save, and the refusal
    // goes to the message line instead of to the owner.
    o.nameEditor.setText ("  \t ");
    o.descriptionEditor.setText ("kept anyway");
    click (o.saveButton);
    EXPECT_TRUE (library.saves.empty());
    EXPECT_EQ (o.messageLabel.getText(), "Name cannot be empty.");
    EXPECT_TRUE (o.messageIsError);
    EXPECT_EQ (o.messageLabel.findColour (juce::Label::textColourId), CadrelleUiColours::colorDangerText());

    // Both texts are trimmed at either end, line breaks included, before they reach the owner.
    o.nameEditor.setText ("  Demo  ");
    o.descriptionEditor.setText ("\nbridge first \n");
    click (o.saveButton);
    ASSERT_EQ (library.saves.size(), 1u);
    EXPECT_EQ (library.saves[0].first, "Demo");
    EXPECT_EQ (library.saves[0].second, "bridge first");

    // The outcome of a save is shown this way; a success must not keep the error flag or its
    // colour.
    o.showMessage ("Saved: Demo", ProjectLibraryOverlay::MessageKind::success);
    EXPECT_FALSE (o.messageIsError);
    EXPECT_EQ (o.messageLabel.findColour (juce::Label::textColourId), CadrelleUiColours::colorStatusSuccess());
}

using ProjectLibraryOverlayInATurkishHost = InATurkishHost<>;

TEST_F (ProjectLibraryOverlayInATurkishHost, SaveTrimsEveryUnicodeBlankThatTheLocaleDoesNot)
{
    // No-break, figure and narrow no-break spaces and the next-line character: blanks to
    // Unicode, none to the C library under this locale.
    const struct { const char* name; const char* description; const char* savedName; const char* savedDescription; } cases[] {
        { "\u00a0Demo\u2007", "\u202fbridge first\u0085", "Demo", "bridge first" },
        { "\u2007 \u00a0", "kept anyway", nullptr, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OpenLibrary library;
        auto& o = library.overlay;

        // juce::String takes a bare char pointer for ASCII, so these blanks have to be passed as
        // UTF-8.
        o.nameEditor.setText (juce::CharPointer_UTF8 (c.name));
        o.descriptionEditor.setText (juce::CharPointer_UTF8 (c.description));
        click (o.saveButton);

        // A null savedName marks the case whose name is nothing but blanks.
        if (c.savedName == nullptr)
        {
            EXPECT_TRUE (library.saves.empty());
            EXPECT_EQ (o.messageLabel.getText(), "Name cannot be empty.");
            continue;
        }

        ASSERT_EQ (library.saves.size(), 1u);
        EXPECT_EQ (library.saves[0].first, c.savedName);
        EXPECT_EQ (library.saves[0].second, c.savedDescription);
    }
}

TEST (ProjectLibraryOverlayActions, LoadAndDeleteWithoutASelectionOnlyAskForOne)
{
    // A refreshed list that lost the selected file, and a stale index, both count as none.
    for (const auto staleIndex : { -1, 3, 42 })
    {
        // The handlers are called directly, as the buttons are disabled without a selected row and
        // a click would not get through.
        for (auto action : { &ProjectLibraryOverlay::handleLoad, &ProjectLibraryOverlay::handleDelete })
        {
            OpenLibrary library;
            auto& o = library.overlay;
            // Set without the overlay's own selection code. With three rows, 3 is just past the
            // end, where a bounds check off by one would read a row that is not there.
            o.selectedIndex = staleIndex;
            (o.*action)();

            EXPECT_EQ (o.messageLabel.getText(), "Choose a project first.") << staleIndex;
            EXPECT_EQ (o.messageLabel.findColour (juce::Label::textColourId), CadrelleUiColours::colorDangerText());
            EXPECT_FALSE (o.confirmationVisible);
            EXPECT_TRUE (o.isVisible());
            EXPECT_TRUE (library.loads.empty());
            EXPECT_TRUE (library.deletes.empty());
        }
    }
}

TEST (ProjectLibraryOverlayActions, LoadHidesTheLibraryAndAsksForTheSelectedFile)
{
    OpenLibrary library (threeProjects(), projectFile ("Gamma").getFullPathName());
    click (library.overlay.loadButton);

    // Load closes the library at once, unlike delete, whose outcome is shown in it.
    EXPECT_FALSE (library.overlay.isVisible());
    ASSERT_EQ (library.loads.size(), 1u);
    EXPECT_EQ (library.loads[0], projectFile ("Gamma"));
}

TEST (ProjectLibraryOverlayActions, DeleteAsksADangerousQuestionAndLocksTheForm)
{
    // Set before the library is built, because the danger colour below is compared with this
    // theme's red.
    ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
    OpenLibrary library;
    auto& o = library.overlay;
    // Puts a message on the line, so that its clearing below means something.
    o.showMessage ("Saved: Beta", ProjectLibraryOverlay::MessageKind::success);
    library.openDeleteQuestionOn (1);

    EXPECT_EQ (o.confirmLabel.getText(), "Delete \"Beta\" from the local project library?");
    EXPECT_EQ (o.confirmButton.getButtonText(), "Delete");
    EXPECT_TRUE (o.confirmationIsDanger);
    // 0x5C is 92 of 255, so the danger fill is the palette's red at about 36 percent.
    EXPECT_EQ (o.confirmButton.findColour (juce::TextButton::buttonColourId), varnik::theme::palette().red.withAlpha ((juce::uint8) 0x5C));
    EXPECT_EQ (o.messageLabel.getText(), "") << "a question clears the message line";

    EXPECT_TRUE (o.confirmLabel.isVisible() && o.confirmButton.isVisible() && o.cancelButton.isVisible());
    EXPECT_FALSE (o.loadButton.isVisible());
    EXPECT_FALSE (o.deleteButton.isVisible());
    EXPECT_TRUE (o.saveButton.getBounds().isEmpty());
    EXPECT_FALSE (o.saveButton.isEnabled());
    EXPECT_FALSE (o.nameEditor.isEnabled());
    EXPECT_FALSE (o.descriptionEditor.isEnabled());

    // While the question shows, the form's own actions do nothing.
    o.handleSave();
    // Called directly, because the locked buttons would not pass a click on. Beta is still
    // selected, so it is the open question that holds load back.
    o.handleLoad();
    o.handleDelete();
    EXPECT_TRUE (library.saves.empty());
    EXPECT_TRUE (library.loads.empty());
    EXPECT_EQ (o.confirmLabel.getText(), "Delete \"Beta\" from the local project library?");

    click (o.cancelButton);
    EXPECT_FALSE (o.confirmationVisible);
    EXPECT_TRUE (library.deletes.empty()) << "Cancel only dismisses";

    // Cancel leaves the row selected, so delete can ask about Beta again.
    click (o.deleteButton);
    click (o.confirmButton);
    ASSERT_EQ (library.deletes.size(), 1u);
    EXPECT_EQ (library.deletes[0], projectFile ("Beta"));
    EXPECT_FALSE (o.confirmationVisible);
    EXPECT_TRUE (o.isVisible()) << "the outcome arrives in the open library";
}

TEST (ProjectLibraryOverlayActions, EachQuestionCarriesItsOwnActionAndStyle)
{
    OpenLibrary library;
    auto& o = library.overlay;
    juce::StringArray ran;

    // The second question replaces this one, whose action is dropped without running: the first
    // entry in ran further down is go.
    o.openConfirmation ("first?", "Delete", [&] { ran.add ("first"); }, ProjectLibraryOverlay::ConfirmButton::danger);
    o.openConfirmation ("Overwrite existing project \"Alpha\"?", "Overwrite", [&] { ran.add ("overwrite"); }, ProjectLibraryOverlay::ConfirmButton::normal);

    EXPECT_EQ (o.confirmButton.getButtonText(), "Overwrite");
    EXPECT_FALSE (o.confirmationIsDanger);
    EXPECT_EQ (o.confirmButton.findColour (juce::TextButton::buttonColourId), varnik::theme::palette().surface0);

    // An action may ask the next question; that one must stay armed.
    o.openConfirmation ("then?", "Go", [&]
    {
        ran.add ("go");
        o.openConfirmation ("and then?", "Again", [&] { ran.add ("again"); }, ProjectLibraryOverlay::ConfirmButton::normal);
    }, ProjectLibraryOverlay::ConfirmButton::normal);
    // Confirming has to take the action out and close the question before running it. The other
    // way round, closing afterwards would wipe the question that the action has just asked.
    o.handleConfirm();
    EXPECT_EQ (ran, juce::StringArray ("go"));
    EXPECT_TRUE (o.confirmationVisible);
    EXPECT_EQ (o.confirmLabel.getText(), "and then?");

    o.handleConfirm();
    EXPECT_EQ (ran, juce::StringArray ("go", "again"));
    EXPECT_FALSE (o.confirmationVisible);
}

TEST (ProjectLibraryOverlayActions, FolderLinkAsksTheOwnerAndAnOpeningStartsClean)
{
    OpenLibrary library;
    auto& o = library.overlay;
    click (o.openFolderLink);
    EXPECT_EQ (library.folderOpenings, 1);
    EXPECT_TRUE (o.isVisible());

    // The state is made dirty first, with both texts, a message and an open question, so that the
    // reset has something to clear.
    o.nameEditor.setText ("draft");
    o.descriptionEditor.setText ("notes");
    o.showMessage ("Could not save project", ProjectLibraryOverlay::MessageKind::error);
    o.openConfirmation ("Sure?", "Overwrite", [] {}, ProjectLibraryOverlay::ConfirmButton::normal);
    // Closing with a question open must drop its action as well, or it would still be waiting at
    // the next opening.
    click (o.closeButton);
    EXPECT_FALSE (o.isVisible());
    EXPECT_EQ (o.pendingConfirmAction, nullptr);

    o.resetForOpening();
    EXPECT_EQ (o.nameEditor.getText(), "");
    EXPECT_EQ (o.descriptionEditor.getText(), "");
    EXPECT_EQ (o.messageLabel.getText(), "");
    EXPECT_FALSE (o.confirmationVisible);
    // The question had disabled save and hidden load, so these two show that the form is unlocked
    // again.
    EXPECT_TRUE (o.saveButton.isEnabled());
    EXPECT_TRUE (o.loadButton.isVisible());
}

//==============================================================================
TEST (ProjectLibraryOverlayLongTexts, ALongNameOrDescriptionShowsItsStartAndSavesWholeAndNoEditMakesOneThatLong)
{
    // The first message answers an edit to a field that shows just the start of its text. The
    // other two refuse an edit that would make a text shown whole too long.
    const auto startOnly = juce::String ("Too long to edit; only its start shows. Save keeps it all.");
    const auto nameTooLong = juce::String ("Too long to edit; the name stays as it was.");
    const auto descriptionTooLong = juce::String ("Too long to edit; the description stays as it was.");
    const auto lyrics = "Lyrics pasted as one line: " + juce::String::repeatedString ("la", 50'000);
    // One character short of too long for a single word: typing one more, the 1,300th, is refused
    // in the cases below.
    const auto wordAtTheLimit = juce::String::repeatedString ("W", 1'299);
    // 19 x 5,000 less the trimmed blank is 94,999 characters. Save trims its texts, so a trailing
    // blank would make the comparison fail.
    const auto setList = juce::String::repeatedString ("Intro Verse Chorus ", 5'000).trimEnd();
    // As large as a project file may be: a line this long once made JUCE draw outside the image.
    const auto hugeName = juce::String::repeatedString ("W", 8'000'000);
    // 84 x 12 = 1,008 characters cut to 1,000, the most a row shows before it shortens a name.
    const auto longestNameShownWhole = juce::String::repeatedString ("Sunday hymn ", 84).substring (0, 1'000);

    using Field = varnik::AnyLengthTextBox ProjectLibraryOverlay::*;
    const Field name = &ProjectLibraryOverlay::nameEditor, description = &ProjectLibraryOverlay::descriptionEditor;

    // Typing sends one key press per character, while pasting inserts the text in one piece, so
    // refusals are tried both ways.
    enum class Edit
    {
        typedAtTheEnd,
        pastedAtTheEnd,
        typedOverAll
    };

    const struct
    {
        const char* what;
        Field field;
        juce::String inTheFile;
        std::vector<std::pair<Edit, juce::String>> edits;
        // startOnly, message and saved describe the state after the whole list of edits, not after
        // a single one.
        bool startOnly;
        juce::String message, saved;
    } cases[] {
        { "a long word from a file", description, lyrics, {}, true, {}, lyrics },
        { "a key typed into its start", description, lyrics, { { Edit::typedAtTheEnd, "x" } }, true, startOnly, lyrics },
        { "a key typed onto a word at the limit", description, wordAtTheLimit, { { Edit::typedAtTheEnd, "W" } }, false, descriptionTooLong, wordAtTheLimit },
        { "a long word pasted", description, "the chorus idea", { { Edit::pastedAtTheEnd, " " + lyrics } }, false, descriptionTooLong, "the chorus idea" },
        { "keys typed into a short text", description, "the chorus idea", { { Edit::typedAtTheEnd, ", louder" } }, false, {}, "the chorus idea, louder" },
        { "a short text pasted", description, "the chorus idea", { { Edit::pastedAtTheEnd, " in D" } }, false, {}, "the chorus idea in D" },
        { "all of a start replaced after a key refused", description, lyrics, { { Edit::typedAtTheEnd, "x" }, { Edit::typedOverAll, "new" } }, false, {}, "new" },
        { "a name of many words from a file", name, setList, {}, true, {}, setList },
        { "a name of one word as large as a file", name, hugeName, {}, true, {}, hugeName },
        { "a key typed into a name's start", name, setList, { { Edit::typedAtTheEnd, "x" } }, true, startOnly, setList },
        { "a long name pasted", name, "Hymn", { { Edit::pastedAtTheEnd, " " + setList } }, false, nameTooLong, "Hymn" },
        { "keys typed into a name", name, "Hymn", { { Edit::typedAtTheEnd, " II" } }, false, {}, "Hymn II" },
        { "the longest name a row shows whole", name, longestNameShownWhole, {}, false, {}, longestNameShownWhole },
        { "all of a name's start replaced", name, setList, { { Edit::typedOverAll, "Set list" } }, false, {}, "Set list" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto inName = c.field == name;
        const juce::String otherText = inName ? "the chorus idea" : "Hymn";
        // Row 1 carries the text under test in one field and a short one in the other; row 0 is
        // there to be clicked at the end.
        OpenLibrary library ({ { projectFile ("Alpha"), "Alpha", "first sketch" },
                               { projectFile ("Hymn"), inName ? c.inTheFile : otherText, inName ? otherText : c.inTheFile } });
        auto& o = library.overlay;
        auto& box = o.*c.field;
        click (*o.projectButtons[1]);

        // The samples have at most 1,299 characters or at least 94,999, so 10,000 merely sorts
        // them; it is not a limit of the overlay.
        const auto isLong = c.inTheFile.length() > 10'000;
        const auto fromTheFile = box.getText();
        EXPECT_EQ (box.showsStartOnly(), isLong);
        // getText returns what the box holds for display, which for a long text is just its start.
        // The whole text is kept apart from it and comes out on save.
        EXPECT_EQ (fromTheFile.length() < c.inTheFile.length(), isLong);
        EXPECT_TRUE (fromTheFile.startsWith (c.inTheFile.substring (0, 40))) << "its start";

        // A row shows no more of a name than a line holds, and paints with the fields at once.
        const auto row = o.projectButtons[1]->getButtonText();

        if (inName && isLong)
        {
            // The row keeps the first 1,000 characters and adds three dots, which makes 1,003.
            EXPECT_TRUE (row.length() == 1'003 && row.endsWith ("...") && c.inTheFile.startsWith (row.dropLastCharacters (3))) << row.length() << " characters";
        }
        else
        {
            EXPECT_EQ (row, inName ? c.inTheFile : otherText);
        }

        // The image is thrown away: what counts is that the painting returns, even with a word of
        // 8,000,000 letters in a one-line field.
        juce::Image image (juce::Image::ARGB, 600, 860, true);
        juce::Graphics g (image);
        o.paintEntireComponent (g, false);

        for (const auto& [edit, text] : c.edits)
        {
            // With the whole text selected, the first key replaces it and the others follow, which
            // is how a start-only field becomes an ordinary one.
            if (edit == Edit::typedOverAll)
                box.selectAll();
            else
                box.moveCaretToEnd();

            if (edit == Edit::pastedAtTheEnd)
                box.insertTextAtCaret (text);
            else
                for (auto key : text)
                    box.keyPressed (juce::KeyPress (key, 0, key));
        }

        // The field posts its change notices, so the message line is up to date after this and not
        // before.
        TestWaits::runPostedMessages();
        EXPECT_EQ (box.showsStartOnly(), c.startOnly);
        EXPECT_EQ (o.messageLabel.getText(), c.message);
        EXPECT_EQ (o.messageIsError, c.message.isNotEmpty());

        click (o.saveButton);
        ASSERT_EQ (library.saves.size(), 1u);
        const auto& [savedName, savedDescription] = library.saves[0];
        // Compared inside EXPECT_TRUE, so a failure prints two lengths instead of up to millions
        // of characters.
        EXPECT_TRUE ((inName ? savedName : savedDescription) == c.saved) << "saved " << (inName ? savedName : savedDescription).length() << " characters of " << c.saved.length();
        EXPECT_EQ (inName ? savedDescription : savedName, otherText);

        // The note goes with the row it was about.
        click (*o.projectButtons[0]);
        // A refusal stays on the line through the save and the change of row; the note about a
        // start-only field goes once the field shows a text in full.
        EXPECT_EQ (o.messageLabel.getText(), c.message == startOnly ? juce::String() : c.message);
    }
}

TEST (ProjectLibraryOverlayLongTexts, ALongNameOrDescriptionCutAndPastedBackOrReplacedAndUndoneIsSavedWhole)
{
    const auto startOnly = juce::String ("Too long to edit; only its start shows. Save keeps it all.");
    const auto chart = "Chord chart pasted from a web page: " + juce::String::repeatedString ("Am-F-C-G-", 11'000);
    const auto setList = juce::String::repeatedString ("Intro Verse Chorus ", 5'000).trimEnd();

    using juce::KeyPress;
    constexpr auto ctrl = juce::ModifierKeys::ctrlModifier;
    // The shortcuts carry no text character, while the plain k does, which is what makes it
    // typing.
    const KeyPress ctrlA ('a', ctrl, 0), ctrlX ('x', ctrl, 0), ctrlV ('v', ctrl, 0), ctrlZ ('z', ctrl, 0), letter ('k', 0, 'k');

    const struct
    {
        const char* what;
        std::vector<KeyPress> keys;
    } edits[] {
        { "cut and pasted back", { ctrlA, ctrlX, ctrlV } },
        { "cut and undone", { ctrlA, ctrlX, ctrlZ } },
        { "a key typed over all of it and undone", { ctrlA, letter, ctrlZ } },
        { "a short text pasted over all of it and undone", { ctrlA, ctrlV, ctrlZ } },
    };

    for (const auto inName : { true, false })
    {
        for (const auto& edit : edits)
        {
            SCOPED_TRACE (juce::String (edit.what) + (inName ? ", name" : ", description"));
            OpenLibrary library ({ { projectFile ("Alpha"), "Alpha", "first sketch" },
                                   { projectFile ("Long"), inName ? setList : "Hymn", inName ? "the chorus idea" : chart } });
            auto& o = library.overlay;
            auto& box = inName ? o.nameEditor : o.descriptionEditor;
            RecordingClipboard clipboard;
            // Cutting replaces this text, so a paste after a cut brings back the long text;
            // without a cut the same Ctrl+V brings this short one.
            clipboard.text = "a short note";
            click (*o.projectButtons[1]);

            // The box displays just the start, so cut, paste and undo must carry the whole text
            // along with it, or save would write the start alone.
            for (const auto& key : edit.keys)
                box.keyPressed (key);

            TestWaits::runPostedMessages();
            // The sequences end where they began, with a long text shown by its start.
            EXPECT_TRUE (box.showsStartOnly());
            EXPECT_EQ (o.messageLabel.getText(), startOnly) << "the note follows the field";

            click (o.saveButton);
            ASSERT_EQ (library.saves.size(), 1u);
            const auto& [savedName, savedDescription] = library.saves[0];
            EXPECT_TRUE (savedName == (inName ? setList : "Hymn")) << "saved a name of " << savedName.length() << " characters";
            EXPECT_TRUE (savedDescription == (inName ? "the chorus idea" : chart)) << "saved a description of " << savedDescription.length() << " characters";
        }
    }
}

//==============================================================================
TEST (ProjectLibraryOverlayLook, SelectedRowKeepsMochasOwnMauveAndEveryThemeReadsOnItsRows)
{
    {
        ScopedTheme mocha (ScopedTheme::selectionOf ("catppuccin-mocha"));
        OpenLibrary library (threeProjects(), projectFile ("Alpha").getFullPathName());
        const auto& palette = varnik::theme::palette();
        const auto& selected = *library.overlay.projectButtons[0];
        EXPECT_EQ (selected.findColour (juce::TextButton::buttonColourId), palette.surface1);
        // Mocha's mauve already reads on surface1, so the selected row shows it unchanged.
        EXPECT_EQ (selected.findColour (juce::TextButton::textColourOffId), palette.mauve);
        // Pins the palette's own value, so the comparison above cannot pass on a mauve that was
        // changed in the palette.
        EXPECT_EQ (palette.mauve, juce::Colour (0xFFCBA6F7));
    }

    for (int index = 0; index < varnik::theme::numAppearances; ++index)
    {
        // The index is split into a pair: 5 gives { 5 / 2, 5 % 2 } = { 2, 1 }, so the second
        // number alternates between 0 and 1 while the first goes up at every other step.
        ScopedTheme theme ({ index / 2, index % 2 });
        const auto id = juce::String (varnik::theme::currentAppearance().id);
        OpenLibrary library (threeProjects(), projectFile ("Alpha").getFullPathName());
        const auto& palette = varnik::theme::palette();

        for (int row = 0; row < 3; ++row)
        {
            const auto& button = *library.overlay.projectButtons[row];
            const auto fill = row == 0 ? palette.surface1 : palette.surface0;
            EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), fill) << id << " row " << row;
            // A little under the 4.5 that WCAG asks for normal text.
            EXPECT_GE (varnik::theme::contrastRatio (button.findColour (juce::TextButton::textColourOffId), fill), 4.4f) << id << " row " << row;
        }

        // Mocha's unchanged mauve is settled above; in the other themes the label must be the
        // mauve as buttonLabel adapts it to surface1.
        if (id != "catppuccin-mocha")
        {
            EXPECT_EQ (library.overlay.projectButtons[0]->findColour (juce::TextButton::textColourOffId),
                       CadrelleUiColours::buttonLabel (palette.mauve, palette.surface1, { palette.surface1 }, 1.0f)) << id;
        }
    }
}

TEST (ProjectLibraryOverlayLook, AThemeChangeRecoloursRowsButtonsAndMessage)
{
    ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    OpenLibrary library (threeProjects(), projectFile ("Beta").getFullPathName());
    auto& o = library.overlay;
    o.showMessage ("Could not save project", ProjectLibraryOverlay::MessageKind::error);

    varnik::theme::apply (ScopedTheme::selectionOf ("catppuccin-latte"), false);
    // The colours are stored in the child components, so after a change of theme they have to be
    // set again, which this call does.
    o.applyThemeColours();
    const auto& latte = varnik::theme::palette();

    EXPECT_EQ (o.projectButtons[1]->findColour (juce::TextButton::buttonColourId), latte.surface1);
    EXPECT_EQ (o.projectButtons[0]->findColour (juce::TextButton::buttonColourId), latte.surface0);
    EXPECT_EQ (o.deleteButton.findColour (juce::TextButton::buttonColourId), latte.red.withAlpha ((juce::uint8) 0x5C));
    EXPECT_EQ (o.saveButton.findColour (juce::TextButton::buttonColourId), latte.surface0);
    // The message keeps its kind through the change: an error stays an error, now in Latte's
    // colour.
    EXPECT_EQ (o.messageLabel.findColour (juce::Label::textColourId), CadrelleUiColours::colorDangerText());
    EXPECT_EQ (o.nameEditor.findColour (juce::TextEditor::backgroundColourId), latte.base);
    EXPECT_EQ (o.openFolderLink.findColour (juce::HyperlinkButton::textColourId), CadrelleUiColours::colorAccentText());
}

TEST (ProjectLibraryOverlayLook, PaintsBackdropPanelHeaderAndDivider)
{
    for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte" })
    {
        ScopedTheme theme (ScopedTheme::selectionOf (appearance));
        const auto& palette = varnik::theme::palette();
        OpenLibrary library;
        LookCanvas canvas (600, 860, juce::Colours::black);
        juce::Graphics g (canvas.image);
        library.overlay.paint (g);

        // A dark theme dims with its mantle at 217 of 255, about 85 percent. A light theme's
        // mantle would not darken, so there the text colour is used at 107 of 255, about 42
        // percent.
        const auto backdrop = palette.dark ? palette.mantle.withAlpha ((juce::uint8) 0xD9) : palette.text.withAlpha ((juce::uint8) 0x6B);
        EXPECT_TRUE (coloursNear (canvas.at (10, 10), canvas.seen (backdrop))) << appearance << " backdrop";
        // The points come from the layout: y = 210 lies in the header above the form, y = 680
        // between the columns' end at 672 and the panel's at 690, x = 292 midway between the
        // list's end at 282 and the form's start at 302, and x = 40 on the panel's left edge.
        EXPECT_TRUE (coloursNear (canvas.at (40 + 300, 170 + 40), palette.base)) << appearance << " header band";
        EXPECT_TRUE (coloursNear (canvas.at (100, 680), palette.mantle)) << appearance << " panel body";
        EXPECT_TRUE (coloursNear (canvas.at (292, 400), palette.mantle.overlaidWith (palette.surface2.withAlpha ((juce::uint8) 0x6B))))
            << appearance << " divider";
        EXPECT_TRUE (coloursNear (canvas.at (40, 400), palette.overlay2)) << appearance << " outline";
    }
}

TEST (ProjectLibraryOverlayLook, FadesShowWhereRowsContinue)
{
    ScopedTheme theme (ScopedTheme::selectionOf ("catppuccin-mocha"));
    const auto mantle = varnik::theme::palette().mantle;

    struct Case
    {
        const char* name;
        int rows, viewY;
        bool topFade, bottomFade;
    };

    // 20 rows are 680 tall in a 405-tall list: the end is at 275.
    const Case cases[] = {
        { "all rows fit", 3, 0, false, false },
        { "at the top of a long list", 20, 0, false, true },
        { "in the middle", 20, 100, true, true },
        { "at the end", 20, 275, true, false },
    };

    for (const auto& c : cases)
    {
        OpenLibrary library (manyProjects (c.rows));
        auto& o = library.overlay;
        // Set once the rows exist, because a viewport limits the position to what its content
        // allows.
        o.projectViewport.setViewPosition (0, c.viewY);

        juce::Image image (juce::Image::ARGB, 600, 860, true);
        juce::Graphics g (image);
        // Painting just what goes over the children, onto a transparent image, leaves the fades by
        // themselves, so alpha alone tells whether one is there.
        o.paintOverChildren (g);

        // The list covers y = 267 to 671, so the two samples are its second and its last line of
        // pixels, at or next to the edge where a fade is strongest.
        const auto topEdge = image.getPixelAt (70, 267 + 1);
        const auto bottomEdge = image.getPixelAt (70, 267 + 405 - 1);
        // The limit of 192 out of 255 asks for a nearly opaque edge, so a faint trace would count
        // as no fade.
        EXPECT_EQ (topEdge.getAlpha() > 0xC0, c.topFade) << c.name << ": top " << topEdge.toDisplayString (true);
        EXPECT_EQ (bottomEdge.getAlpha() > 0xC0, c.bottomFade) << c.name << ": bottom " << bottomEdge.toDisplayString (true);

        if (c.topFade)
        {
            EXPECT_TRUE (coloursNear (topEdge, mantle)) << c.name;
        }

        EXPECT_EQ (image.getPixelAt (70, 267 + 12).getAlpha(), 0) << c.name << ": the fade stops 8 pixels in";
    }
}
