/*
 * Edits one progression token as a draft that lives in the controls: hidden combo boxes carry the
 * chord, the rest chip and durationValue the rest. Button handlers write the new value silently,
 * refresh the visible states and end in notifyDraftChanged, which rebuilds the token text, records
 * the previous one for undo and tells the owner. Opening fills the same controls under
 * openingGuard, so nothing is recorded or reported until the history is reset. Previews and
 * auditions are stopped before the draft is applied or cancelled, or a chord is added or removed.
 */
#include "ChordEditPopover.h"

#include "engine/MusicTheory.h"
#include "kit/widgets/PopupMenuPlacement.h"

// The popover as a whole: its children and their wiring, keys and clicks, the openings, and
// the draft's own history. Every programmatic change of the hidden combo boxes is made
// without a change message, so the popover never hears its own model move.

namespace
{
    const juce::String panelTitle { "Chord Progression Editor" };
    const juce::String applyCaption { "Apply & Close" };

    void pushTrimmed (std::vector<juce::String>& stack, const juce::String& text)
    {
        stack.push_back (text);

        // The back is the entry undone next and the front the oldest. Each call adds one entry, so
        // erasing one is enough to get back to the limit.
        if (stack.size() > ChordEditPopover::maxDraftHistory)
            stack.erase (stack.begin());
    }
}

ChordEditPopover::ChordEditPopover()
{
    title = panelTitle;
    setWantsKeyboardFocus (true);
    configureChildren();

    applyThemeColours();
    refreshScaleChordSuggestions();
    refreshPadStates();
    // Sent silently, because a notification would reach buttonClicked and run chooseMode in the
    // middle of construction.
    easyButton.setToggleState (! expertMode, juce::dontSendNotification);
    expertButton.setToggleState (expertMode, juce::dontSendNotification);
    setTokenControlsVisible (hasToken);
    refreshScaleChordSuggestions();
}

ChordEditPopover::~ChordEditPopover()
{
    // The children go before the callbacks could reach a half-gone owner.
    for (auto& button : suggestionButtons)
    {
        button.onHoldStart = nullptr;
        button.onHoldEnd = nullptr;
    }

    holdToPreviewButton.onPressStart = nullptr;
    holdToPreviewButton.onPressEnd = nullptr;
}

void ChordEditPopover::configureChildren()
{
    // In member order: the four combo boxes are the draft's model and never show.
    for (auto* combo : { &rootCombo, &qualityCombo, &extensionCombo, &bassCombo })
        addChildComponent (combo);

    for (auto* child : std::initializer_list<juce::Component*> { &shorterButton, &durationEditor, &longerButton, &restChip })
        addAndMakeVisible (child);

    for (auto& button : suggestionButtons)
        addAndMakeVisible (button);

    for (auto* child : std::initializer_list<juce::Component*> { &moreIdeasButton, &addBeforeChip, &addAfterChip, &removeChip })
        addAndMakeVisible (child);

    for (auto& chip : bassChips)
        addAndMakeVisible (chip);
    for (auto& button : rootButtons)
        addAndMakeVisible (button);
    for (auto& button : qualityPadButtons)
        addAndMakeVisible (button);
    for (auto& button : extensionButtons)
        addAndMakeVisible (button);

    for (auto* child : std::initializer_list<juce::Component*> { &easyButton, &expertButton, &quickChordsButton, &holdToPreviewButton, &applyButton, &cancelButton })
        addAndMakeVisible (child);

    for (size_t i = 0; i < suggestionButtons.size(); ++i)
    {
        // The lambda captures the button's slot, not a chord. The chord is looked up through
        // suggestionOffset when the hold starts, so paging through the ideas needs no new wiring.
        suggestionButtons[i].onHoldStart = [this, i] { auditionSuggestion (i); };
        suggestionButtons[i].onHoldEnd = [this]
        {
            if (onAuditionStop != nullptr)
                onAuditionStop();
        };
        suggestionButtons[i].addListener (this);
    }

    moreIdeasButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("More ideas \xe2\x80\xba")));
    moreIdeasButton.setTooltip ("Show more chord ideas");
    addBeforeChip.setTooltip ("Add a chord before this one");
    addAfterChip.setTooltip ("Add a chord after this one");
    removeChip.setTooltip ("Remove this chord from the progression");

    for (auto* button : std::initializer_list<juce::Button*> { &moreIdeasButton, &addBeforeChip, &addAfterChip, &removeChip })
        button->addListener (this);

    for (auto& chip : bassChips)
    {
        // A click does not flip the chip by itself; its selected state is left to the popover's
        // refreshes, which follow the draft's bass.
        chip.setClickingTogglesState (false);
        chip.addListener (this);
    }

    for (auto& button : rootButtons)
        button.addListener (this);
    for (auto& button : qualityPadButtons)
        button.addListener (this);
    for (auto& button : extensionButtons)
        button.addListener (this);

    // Filled before the selection below, since an id can only select an item that is already in
    // the list.
    rebuildScaleFitComboItems ("C", "major", "None");
    qualityCombo.setEditableText (true);

    for (auto* combo : { &rootCombo, &qualityCombo, &extensionCombo, &bassCombo })
        combo->setSelectedId (1, juce::dontSendNotification);

    shorterButton.setTooltip ("Shorter chord; right-click for shortcuts");
    longerButton.setTooltip ("Longer chord; right-click for shortcuts");
    shorterButton.onClick = [this] { stepDuration (-1); };
    longerButton.onClick = [this] { stepDuration (1); };
    shorterButton.onShortcutMenu = [this] { showDurationMenu (shorterButton); };
    longerButton.onShortcutMenu = [this] { showDurationMenu (longerButton); };

    durationValue = "1";
    durationEditor.setText ("1 bar", false);
    // The restriction filters what the user enters, not setText, so the field can still show "1
    // bar". The readers of the field cut the text at the first space for that reason.
    durationEditor.setInputRestrictions (8, "0123456789.Tt");
    durationEditor.setJustification (juce::Justification::centred);
    // Otherwise the click that focuses the field puts the caret in the text it selected, and
    // a length typed after it joins the old one ("4" then "3" makes 43 bars).
    durationEditor.setSelectAllWhenFocused (true);
    durationEditor.setTooltip ("Type any positive bar length; right-click for shortcuts");
    durationEditor.onShortcutMenu = [this] { showDurationMenu (durationEditor); };

    // While the field has the focus it shows the raw length, ready to be typed over.
    durationEditor.onFocusGained = [this]
    {
        // Set without a change message, so that focusing the field does not count as an edit.
        // Replacing the text loses the selection made on focus, hence the selectAll after it.
        durationEditor.setText (currentDurationValue(), false);
        durationEditor.selectAll();
    };

    durationEditor.onTextChange = [this] { durationTextTyped(); };
    durationEditor.onFocusLost = [this] { commitDurationEditorText(); };
    durationEditor.onReturnKey = [this]
    {
        // Committing first settles the field on a valid length before the token is built and
        // handed over.
        commitDurationEditorText();
        applyCurrentToken();
    };

    restChip.setTooltip ("Turn this chord into a rest");
    // The chip flips before its listeners are called, so buttonClicked already reads the new
    // state.
    restChip.setClickingTogglesState (true);
    easyButton.setClickingTogglesState (true);
    expertButton.setClickingTogglesState (true);
    easyButton.setTooltip ("Guided chord suggestions");
    expertButton.setTooltip ("Detailed chord controls");
    easyButton.setConnectedEdges (juce::Button::ConnectedOnRight);
    expertButton.setConnectedEdges (juce::Button::ConnectedOnLeft);
    holdToPreviewButton.setTooltip ("Hold to hear this chord in context");
    holdToPreviewButton.onPressStart = [this] { holdToPreviewPressed(); };
    holdToPreviewButton.onPressEnd = [this] { holdToPreviewReleased(); };

    for (size_t i = 0; i < rootButtons.size(); ++i)
        rootButtons[i].setButtonText (rootChoices()[(int) i]);

    for (size_t i = 0; i < qualityPadButtons.size(); ++i)
        qualityPadButtons[i].setButtonText (qualityPadChoices()[i].label);

    // The 6 has to match the length of commonExtensionChoices(): applyExtensionButton compares the
    // index with that length to tell a value from the "More" button.
    for (size_t i = 0; i < extensionButtons.size(); ++i)
        extensionButtons[i].setButtonText (i < 6 ? commonExtensionChoices()[(int) i] : juce::String ("More"));

    for (auto* button : std::initializer_list<juce::Button*> { &restChip, &applyButton, &cancelButton, &easyButton, &expertButton, &quickChordsButton })
        button->addListener (this);
}

//==============================================================================
bool ChordEditPopover::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto code = key.getKeyCode();

    if ((code == 'Z' || code == 'z') && mods.isCommandDown() && ! mods.isAltDown())
    {
        // An owner that handles undo takes over completely, and the draft's own stacks are then
        // left alone. The key counts as used even when there is nothing to undo, so it does not
        // travel on to a parent.
        if (onUndoRedo != nullptr)
            onUndoRedo (mods.isShiftDown());
        else if (mods.isShiftDown())
            popDraftHistory (draftRedoStack, draftUndoStack);
        else
            popDraftHistory (draftUndoStack, draftRedoStack);

        return true;
    }

    // Only a bare Return applies; with any modifier the key is passed on. The duration field has
    // its own Return handler, which commits the text first.
    if (code == juce::KeyPress::returnKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown())
    {
        applyCurrentToken();
        return true;
    }

    return false;
}

// Finds the sender by address: single buttons first, then the arrays, where the position in the
// array becomes the index for the handler.
void ChordEditPopover::buttonClicked (juce::Button* button)
{
    if (button == &easyButton || button == &expertButton)
        return chooseMode (button == &expertButton);

    if (button == &quickChordsButton)
        return showQuickChordsMenu();

    if (button == &moreIdeasButton)
        return showMoreIdeas();

    if (button == &addBeforeChip || button == &addAfterChip)
    {
        // Sound stops before the owner changes the progression, as editIndex may mean another
        // chord afterwards. Both calls do nothing when no hold is running.
        stopSuggestionAudition();
        endHoldPreview();

        if (onAddAt != nullptr)
            onAddAt (editIndex, button == &addBeforeChip);

        return;
    }

    if (button == &removeChip)
    {
        stopSuggestionAudition();
        endHoldPreview();

        if (onRemove != nullptr)
            onRemove (editIndex);

        return;
    }

    if (button == &restChip)
    {
        // The chip has already toggled, so this enables or disables the chord controls to match
        // before the draft is reported.
        updateControlState();
        repaint();
        return notifyDraftChanged();
    }

    if (button == &cancelButton)
    {
        endHoldPreview();
        stopSuggestionAudition();
        // Hidden before the callback, so the owner's code finds the popover already closed.
        // Applying differs: applyCurrentToken leaves the visibility to the owner.
        setVisible (false);

        if (onCancel != nullptr)
            onCancel();

        return;
    }

    if (button == &applyButton)
        return applyCurrentToken();

    const auto indexIn = [button] (auto& buttons) -> int
    {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (&buttons[i] == button)
                return (int) i;

        return -1;
    };

    if (const auto i = indexIn (suggestionButtons); i >= 0)
        return applyContextualSuggestion ((size_t) i);

    if (const auto i = indexIn (bassChips); i >= 0)
        return applyBassShortcut ((size_t) i);

    if (const auto i = indexIn (rootButtons); i >= 0)
        return applyRootButton ((size_t) i);

    if (const auto i = indexIn (qualityPadButtons); i >= 0)
        return applyQualityPad ((size_t) i);

    if (const auto i = indexIn (extensionButtons); i >= 0)
        return applyExtensionButton ((size_t) i);
}

void ChordEditPopover::chooseMode (bool expert)
{
    expertMode = expert;
    // Both buttons toggle on a click, so clicking the active mode switches its button off for a
    // moment. Setting both from expertMode puts that right and keeps exactly one lit.
    easyButton.setToggleState (! expertMode, juce::dontSendNotification);
    expertButton.setToggleState (expertMode, juce::dontSendNotification);
    setTokenControlsVisible (hasToken);
    refreshScaleChordSuggestions();
    resized();
    repaint();

    // Called last, so the owner meets a popover that is already laid out for the new mode.
    if (onLayoutChanged != nullptr)
        onLayoutChanged();
}

void ChordEditPopover::showMoreIdeas()
{
    // Besides having nothing to show, an empty list would make the modulo below divide by zero.
    if (contextualSuggestions.empty())
        return;

    stopSuggestionAudition();
    // Pages by five and wraps round: with 12 ideas the offset goes 0, 5, 10, 3. The audition is
    // stopped first, because the buttons are about to stand for other chords.
    suggestionOffset = (suggestionOffset + 5) % contextualSuggestions.size();
    updateContextualSuggestionButtons();
}

void ChordEditPopover::applyContextualSuggestion (size_t index)
{
    const auto count = contextualSuggestions.size();

    // With three ideas the fourth and fifth buttons do nothing, instead of wrapping round to an
    // idea already shown.
    if (index >= count)
        return;

    // With 12 ideas and offset 10, button 4 stands for idea 14 % 12 = 2. auditionSuggestion uses
    // the same sum, so a click takes the chord that a hold plays.
    const auto& suggestion = contextualSuggestions[(size_t) ((suggestionOffset + index) % count)];
    applyChordChoice (suggestion.root, suggestion.quality);
}

void ChordEditPopover::applyChordChoice (const juce::String& root, const juce::String& quality)
{
    setComboText (rootCombo, root);
    setQualityControls (quality);
    // Choosing a chord ends a rest. It is set silently, since a notification would go through
    // buttonClicked and report the draft a second time. It must precede updateControlState, which
    // reads the chip.
    restChip.setToggleState (false, juce::dontSendNotification);
    updateControlState();
    refreshScaleFitHighlights();
    notifyDraftChanged();
}

void ChordEditPopover::applyRootButton (size_t index)
{
    setComboText (rootCombo, rootChoices()[(int) index]);
    restChip.setToggleState (false, juce::dontSendNotification);
    updateControlState();
    refreshScaleFitHighlights();
    repaint();
    notifyDraftChanged();
}

void ChordEditPopover::applyQualityPad (size_t index)
{
    setComboText (qualityCombo, qualityPadChoices()[index].quality);
    // The extension list is rebuilt for the quality just set, so the box has to be written first.
    // The previous extension is not carried over; "None" is passed in its place.
    rebuildExtensionItems (qualityCombo.getText(), "None");
    restChip.setToggleState (false, juce::dontSendNotification);
    updateControlState();
    refreshScaleFitHighlights();
    repaint();
    notifyDraftChanged();
}

void ChordEditPopover::applyExtensionButton (size_t index)
{
    if (index >= (size_t) commonExtensionChoices().size())
        return showExtensionMenu();

    setComboText (extensionCombo, commonExtensionChoices()[(int) index]);
    restChip.setToggleState (false, juce::dontSendNotification);
    updateControlState();
    refreshScaleFitHighlights();
    repaint();
    notifyDraftChanged();
}

//==============================================================================
void ChordEditPopover::endHoldPreview()
{
    // Goes through the button, so that its pressed flag is cleared and holdToPreviewReleased runs
    // once. Without a press nothing happens.
    holdToPreviewButton.stopPreview();
}

void ChordEditPopover::applyCurrentToken()
{
    endHoldPreview();
    stopSuggestionAudition();

    // In the empty state the owner receives an empty text with index -1.
    if (onApply != nullptr)
        onApply (editIndex, hasToken ? buildToken() : juce::String());
}

void ChordEditPopover::stopSuggestionAudition()
{
    for (auto& button : suggestionButtons)
        button.stopHold();
}

void ChordEditPopover::updateControlState()
{
    if (! hasToken)
        return;

    // A rest has no chord to edit or hear, so its chord controls are disabled while the length
    // stays editable. Disabling the chord button also ends a preview still running on it, through
    // enablementChanged.
    const auto enabled = ! restChip.getToggleState();

    for (auto* control : std::initializer_list<juce::Component*> { &rootCombo, &qualityCombo, &extensionCombo, &bassCombo, &holdToPreviewButton })
        control->setEnabled (enabled);

    for (auto& chip : bassChips)
        chip.setEnabled (enabled);

    refreshPadStates();
}

void ChordEditPopover::notifyDraftChanged()
{
    // The visible controls are refreshed even under the guards below, which hold back only the
    // history and the report to the owner.
    if (hasToken)
        refreshDraftControls();

    if (openingGuard || applyingDraftHistory || ! hasToken)
        return;

    const auto token = buildToken();

    if (! hasDraftBaseline)
    {
        lastDraftToken = token;
        hasDraftBaseline = true;
    }
    else if (token != lastDraftToken)
    {
        // The text from before the edit is what gets stored: a draft going from A to B to C leaves
        // A and B on the undo stack and C in lastDraftToken. A new edit also empties the redo
        // stack, whose entries followed from a draft that has been left.
        pushTrimmed (draftUndoStack, lastDraftToken);
        draftRedoStack.clear();
        lastDraftToken = token;
    }

    // Reported even when the text is unchanged; only the history skips repeats.
    if (onDraftChanged != nullptr)
        onDraftChanged (editIndex, buildToken());
}

// Serves undo and redo alike, with the stacks swapped. With A and B on the undo stack and C as the
// draft, undo restores B, leaves A and moves C to the redo stack.
void ChordEditPopover::popDraftHistory (std::vector<juce::String>& from, std::vector<juce::String>& to)
{
    if (! hasToken || from.empty())
        return;

    // A copy, not a reference, because pop_back destroys the entry.
    const auto text = from.back();
    from.pop_back();

    if (buildToken() != text)
        pushTrimmed (to, buildToken());

    // Stays set until the function returns, the owner's callback included, so a notifyDraftChanged
    // on the way records nothing and keeps the redo entries.
    const juce::ScopedValueSetter<bool> applying (applyingDraftHistory, true);
    showToken (parseProgressionToken (text));
    updateControlState();
    refreshScaleChordSuggestions();
    refreshScaleFitHighlights();
    // The bass chips and the chord button follow the restored chord too.
    refreshDraftControls();

    if (onDraftChanged != nullptr)
        onDraftChanged (editIndex, buildToken());

    // The next edit is compared with the restored draft; with the old text kept here, that edit
    // would store the wrong step.
    lastDraftToken = buildToken();
    hasDraftBaseline = true;
}

void ChordEditPopover::durationTextTyped()
{
    // Drops the unit: "1.5 bar" becomes "1.5", and a text without a space is kept whole.
    const auto typed = durationEditor.getText().trim().upToFirstOccurrenceOf (" ", false, false);

    // A half-typed or empty text leaves the last valid length in place. Each valid state counts as
    // an edit, so typing "12" can leave one undo step for "1" and one for "12".
    if (! isValidDurationValue (typed))
        return;

    durationValue = typed;
    notifyDraftChanged();
}

// Ends the typing: an invalid text gives way to the last valid length, shown again with its unit.
// The draft is not reported here, since durationTextTyped did so while the text was being typed.
void ChordEditPopover::commitDurationEditorText()
{
    const auto typed = durationEditor.getText().trim().upToFirstOccurrenceOf (" ", false, false);

    if (isValidDurationValue (typed))
        durationValue = typed;

    durationEditor.setText (durationDisplayText (currentDurationValue()), false);
    refreshPerformanceControls();
}

//==============================================================================
void ChordEditPopover::holdToPreviewPressed()
{
    // Playing in context needs an owner that offers it, a token and a chord that is no rest;
    // otherwise the plain preview is asked for, if there is one.
    if (onAuditionInContext != nullptr && hasToken && ! restChip.getToggleState())
        onAuditionInContext (editIndex, buildToken());
    else if (onPreviewStart != nullptr)
        onPreviewStart();
}

void ChordEditPopover::holdToPreviewReleased()
{
    // Which of the two ways was started is not recorded, so both are stopped. An owner must accept
    // a stop that had no start.
    if (onAuditionStop != nullptr)
        onAuditionStop();

    if (onPreviewStop != nullptr)
        onPreviewStop();
}

void ChordEditPopover::auditionSuggestion (size_t index)
{
    // Tested before the running preview is ended, so holding a button without an idea does not cut
    // it off.
    if (index >= contextualSuggestions.size() || onAuditionInContext == nullptr)
        return;

    endHoldPreview();

    // Ending the preview runs the owner's code, which may have changed the list.
    const auto count = contextualSuggestions.size();

    if (count == 0)
        return;

    const auto& suggestion = contextualSuggestions[(size_t) ((index + suggestionOffset) % count)];
    // Auditions the idea as a chord even while the draft itself is a rest.
    constexpr auto suggestionIsARest = false;
    onAuditionInContext (editIndex, buildTokenWith (suggestion.root, suggestion.quality, suggestionIsARest));
}

//==============================================================================
void ChordEditPopover::open (int index, const EditableProgressionToken& token, Opening mode)
{
    // Held through the whole opening: the refreshes may pass through notifyDraftChanged, and
    // filling the controls must not look like an edit by the user.
    const juce::ScopedValueSetter<bool> opening (openingGuard, true);
    hasToken = true;
    editIndex = index;
    insertMode = mode == Opening::insertion;
    title = panelTitle;
    applyButton.setButtonText (applyCaption);
    applyButton.setVisible (true);
    setTokenControlsVisible (true);
    // The token goes into the controls before the refreshes below, which work from the draft held
    // there.
    showToken (token);
    updateControlState();
    refreshScaleChordSuggestions();
    refreshContextualSuggestions();
    refreshScaleFitHighlights();
    refreshDraftControls();

    setVisible (true);
    toFront (false);

    // JUCE allows a focus grab only for a component that is really on screen; a visible popover in
    // a hidden parent is not.
    if (isShowing())
        grabKeyboardFocus();

    // Comes last, so the baseline is the token as the controls give it back, not as it was passed
    // in. A difference between the two would otherwise turn up as a first undo step.
    resetDraftHistory();
}

void ChordEditPopover::showToken (const EditableProgressionToken& token)
{
    // These two have no control of their own here and are kept aside. Undo comes through here as
    // well, so every part of the draft has to be restored in this method.
    explicitDuration = token.explicitDuration;
    markerText = token.marker;
    restChip.setToggleState (token.isRest, juce::dontSendNotification);
    setComboText (rootCombo, token.root);
    setQualityControls (token.quality);
    // An empty bass becomes the list's "None" entry, and an empty duration becomes one bar.
    setComboText (bassCombo, token.bass.isEmpty() ? juce::String ("None") : token.bass);
    durationValue = token.duration.isEmpty() ? juce::String ("1") : token.duration;
    durationEditor.setText (durationDisplayText (durationValue), false);
}

void ChordEditPopover::openEmptyState()
{
    const juce::ScopedValueSetter<bool> opening (openingGuard, true);
    // Cleared before resetDraftHistory, which then stores an empty text and no baseline. While it
    // is false, notifyDraftChanged and popDraftHistory return without touching the history.
    hasToken = false;
    editIndex = -1;
    insertMode = false;
    explicitDuration = false;
    markerText = {};
    title = panelTitle;
    applyButton.setButtonText (applyCaption);
    applyButton.setVisible (true);
    setTokenControlsVisible (false);
    setVisible (true);
    toFront (false);
    resetDraftHistory();
    resized();
    repaint();
}

void ChordEditPopover::resetDraftHistory()
{
    draftUndoStack.clear();
    draftRedoStack.clear();
    lastDraftToken = hasToken ? buildToken() : juce::String();
    hasDraftBaseline = hasToken;
}

void ChordEditPopover::setScaleLensDefaults (const juce::String& root, const juce::String& scale)
{
    // A root without a pitch class is replaced by C, so the suggestions start from a known note.
    scaleRoot = MusicTheory::pitchClassForNote (root) >= 0 ? root : juce::String ("C");
    scaleName = MusicTheory::normaliseScaleName (scale);
    refreshScaleChordSuggestions();
    refreshContextualSuggestions();
    refreshScaleFitHighlights();
}

//==============================================================================
std::function<void (int)> ChordEditPopover::menuResultHandler (std::function<void (ChordEditPopover&, int)> apply)
{
    // The result may arrive after the popover has been deleted, so the handler holds a SafePointer
    // and tests it first. A result of 0 means the menu was closed without a choice, and apply is
    // skipped.
    return [safePopover = juce::Component::SafePointer<ChordEditPopover> (this), apply = std::move (apply)] (int result)
    {
        if (safePopover != nullptr && result > 0)
            apply (*safePopover, result);
    };
}

// The menu and the handler are taken by value and moved on, so neither depends on the caller's
// locals while the menu is open. The target only tells the menu where to appear.
void ChordEditPopover::showMenuAt (juce::PopupMenu menu, juce::Component& target, std::function<void (ChordEditPopover&, int)> apply)
{
    varnik::PopupMenuPlacement::showWithinEditor (std::move (menu), juce::PopupMenu::Options().withTargetComponent (&target),
                                                  menuResultHandler (std::move (apply)));
}
