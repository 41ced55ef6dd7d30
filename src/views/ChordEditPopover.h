#pragma once

#include "ChordEditChips.h"
#include "ChordEditHoldButtons.h"
#include "PanelComponent.h"

#include "engine/ProgressionTokens.h"
#include "engine/ScaleLens.h"
#include "mood/AmbientGenerator.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

/** Edits one chord of the active section as a draft. The chord lives in four combo boxes that
    are never shown; every visible control changes them and the token text is read back from
    them. Nothing is edited here: each step reaches the owner through the callbacks, which the
    owner sets once and which are skipped while empty. Message thread.
*/
class ChordEditPopover : public PanelComponent
                       , public juce::Button::Listener
{
public:
    ChordEditPopover();
    ~ChordEditPopover() override;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    // The index passed is always editIndex; a token text is one token in progression-text form.
    std::function<void (int, const juce::String&)> onApply;
    std::function<void()> onCancel;
    std::function<void (int, const juce::String&)> onDraftChanged;
    std::function<void (bool)> onUndoRedo;
    std::function<void()> onLayoutChanged;
    std::function<void()> onPreviewStart;
    std::function<void()> onPreviewStop;
    std::function<void (int, const juce::String&)> onAuditionInContext;
    std::function<void()> onAuditionStop;
    std::function<void (int, bool)> onAddAt; // true: before the edited chord
    std::function<void (int)> onRemove;

    //==============================================================================
    // Opening (ChordEditPopover.cpp)
    /** Whether the popover edits a chord in its place or one being inserted beside another,
        which has no chips to add or remove chords around it.
    */
    enum class Opening
    {
        inPlace,
        insertion
    };

    /** Opens on one token; fills the controls without recording a draft step. */
    void open (int index, const EditableProgressionToken& token, Opening mode);

    /** Opens with no token: only Apply and Cancel act, and Apply sends an empty text. */
    void openEmptyState();

    /** Starts the popover's own draft history at the current token. */
    void resetDraftHistory();

    /** The key and scale the suggestions and fit colours are judged against. */
    void setScaleLensDefaults (const juce::String& root, const juce::String& scale);

    void applyCurrentToken();
    void stopSuggestionAudition();
    void updateControlState();

    /** After every draft edit: records a step of the own history and tells the owner. */
    void notifyDraftChanged();
    void popDraftHistory (std::vector<juce::String>& from, std::vector<juce::String>& to);
    void commitDurationEditorText();

    //==============================================================================
    // The chord vocabulary (ChordEditPopoverVocabulary.cpp)
    struct ChordQualityChoice
    {
        juce::String quality, baseQuality, extension;
    };

    struct QualityPadChoice
    {
        juce::String label, quality;
    };

    /** One bass chip: the bass it selects ("None" keeps the root, empty opens the note menu). */
    struct BassShortcut
    {
        juce::String label, bass, tooltip;
    };

    static const std::vector<ChordQualityChoice>& chordQualityChoices();
    static const juce::StringArray& baseQualityChoices();
    static const std::vector<QualityPadChoice>& qualityPadChoices();
    static const juce::StringArray& commonExtensionChoices();
    static const juce::StringArray& rootChoices();

    static juce::String normalisedQualityText (juce::String quality);
    static std::optional<ChordQualityChoice> findChordQualityChoice (const juce::String& quality);

    void setQualityControls (const juce::String& quality);
    void rebuildExtensionItems (const juce::String& family, const juce::String& extension);
    juce::String selectedChordQuality() const;
    void rebuildScaleFitComboItems (const juce::String& root, const juce::String& quality, const juce::String& bass);
    static void addScaleOrderedItems (juce::ComboBox& combo, const juce::StringArray& items, int firstId, const std::function<bool (const juce::String&)>& fits);
    static void setComboText (juce::ComboBox& combo, const juce::String& text);

    /** True when the note lies in the popover's key; false for any key that names no scale. */
    bool noteFitsScale (const juce::String& note) const;

    juce::String buildTokenWith (const juce::String& root, const juce::String& quality, bool rest) const;
    juce::String buildToken() const;
    void refreshDraftControls();
    void applyBassShortcut (size_t index);
    void showSlashChordMenu (juce::Component& target);
    void applyScaleChordSuggestion (size_t index);
    void showQuickChordsMenu();
    void showExtensionMenu();

    // The menus, built fresh for each request, and what a chosen item does; the show
    // functions place and open them.
    juce::PopupMenu makeSlashChordMenu() const;
    void applySlashChordMenuResult (int result);
    juce::PopupMenu makeQuickChordsMenu() const;
    juce::StringArray otherExtensionsOfFamily() const;
    juce::PopupMenu makeExtensionMenu (const juce::StringArray& extensions) const;
    void applyExtensionMenuResult (const juce::StringArray& extensions, int result);

    /** What a menu's result does: apply, only while the popover still exists and only for a
        chosen item (0 is a dismissed menu). Menus answer after any number of other events.
    */
    std::function<void (int)> menuResultHandler (std::function<void (ChordEditPopover&, int)> apply);

    /** Places a row of seven pads: six of one width with 4 px gaps, the last takes the rest. */
    static std::array<juce::Rectangle<int>, 7> padRowBounds (int x, int y, int width);

    //==============================================================================
    // Fit to the key (ChordEditPopoverScaleFit.cpp): the key's own chords, and whether each
    // root, family and extension on screen fits the key, in tooltips, text and menu colours.
    // The ideas for the slot (ChordEditPopoverIdeas.cpp) are ranked for the context the owner
    // wrote before opening and followed by the key's chords, five to a page.

    /** Marks the menu items the predicate rejects; "None", headings and separators never. */
    static void colourComboItemsForScaleFit (juce::ComboBox& combo, const std::function<bool (const juce::String&)>& fits);
    static void colourComboTextForScaleFit (juce::ComboBox& combo);

    /** The key as the user reads it: root, one blank, the scale's name ("C Major"). */
    juce::String currentScaleDisplayName() const;

    /** One of the six extensions with a chip of their own, spelt exactly. */
    static bool isCommonExtension (const juce::String& extension);

    //==============================================================================
    // The chord's length (ChordEditPopoverLength.cpp): bars ("2", "0.5") or "T" and ticks
    // ("T256"), never converted between the two; stepped, typed or picked from six shortcuts.
    struct DurationShortcut
    {
        juce::String label, value;
    };

    static const std::vector<DurationShortcut>& durationShortcuts();
    static bool isValidDurationValue (const juce::String& text);
    static bool durationValuesMatch (const juce::String& a, const juce::String& b);
    static juce::String durationDisplayText (const juce::String& value);

    /** The draft's length: the field's when it holds one, else the stored one, else "1". */
    juce::String currentDurationValue() const;
    void stepDuration (int direction);
    void setDurationValue (const juce::String& value);
    void refreshPerformanceControls();
    juce::PopupMenu makeDurationMenu() const;
    void showDurationMenu (juce::Component& target);

    //==============================================================================
    // Look, scale fit and suggestions. Which children show (ChordEditPopoverLook.cpp), where
    // they sit (ChordEditPopoverLayout.cpp), what the popover draws (ChordEditPopoverPainting.cpp)
    // and the colours its children take (ChordEditPopoverColours.cpp). The rows lie at fixed
    // heights made for the editor's 580 x 335 and never move with the height.
    struct ContextualChordSuggestion
    {
        juce::String label, chordSymbol, root, quality, reason;
        bool outsideKey = false;
    };

    /** The centred column the content lies in: at most 880 wide, with margins of 25. */
    struct ContentColumn
    {
        int left, width;
    };

    static ContentColumn contentColumn (int popoverWidth);

    /** The chord button's width for a chord text textWidth wide in a column columnWidth wide:
        room around the text, at least 120, at most half the column.
    */
    static int chordButtonWidth (int textWidth, int columnWidth);

    /** Cuts row into cells.size() cells: each but the last cell wide, followed by a gap of
        gap, both cut to the width left; the last cell takes what remains.
    */
    static void splitRow (juce::Rectangle<int> row, int cell, int gap, std::span<juce::Rectangle<int>> cells);

    /** The neighbours drawn beside the chord button, and the connectors toward and away from
        it; a connector leads to a neighbour (with an arrowhead) or to a visible "+" chip.
    */
    struct ContextLine
    {
        juce::String previousText, nextText;
        bool leftConnector = false, leftArrow = false, rightConnector = false, rightArrow = false;
    };

    ContextLine contextLine() const;

    /** Expert mode's line above the grid: the chord in words and whether it fits the key. */
    struct ChordSummary
    {
        juce::String summary, verdict;
        bool fits = true;
    };

    ChordSummary chordSummary() const;


    void setTokenControlsVisible (bool visible);
    void drawContextLine (juce::Graphics& g) const;
    void applyThemeColours();
    void refreshScaleChordSuggestions();
    void refreshScaleFitHighlights();
    void refreshPadStates();
    void refreshContextualSuggestions();
    void updateContextualSuggestionButtons();

    static constexpr size_t maxDraftHistory = 64;

    //==============================================================================
    // Children, in the order they are built and added.
    juce::ComboBox rootCombo, qualityCombo, extensionCombo, bassCombo;
    ShortcutTextButton shorterButton { juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) };
    ShortcutTextEditor durationEditor;
    ShortcutTextButton longerButton { "+" };
    QuietChipButton restChip { "Rest" };
    std::array<ContextualChordSuggestionButton, 5> suggestionButtons;
    juce::TextButton moreIdeasButton;
    QuietChipButton addBeforeChip { "+" }, addAfterChip { "+" }, removeChip { "Remove" };
    std::array<QuietChipButton, 5> bassChips;
    std::array<juce::TextButton, 12> rootButtons;
    std::array<juce::TextButton, 7> qualityPadButtons;
    std::array<juce::TextButton, 7> extensionButtons;
    juce::TextButton easyButton { "Easy" }, expertButton { "Expert" };
    juce::TextButton quickChordsButton { "Quick chords in C Major" };
    HoldToPreviewButton holdToPreviewButton;
    juce::TextButton applyButton { "Apply & Close" }, cancelButton { "Cancel" };

    // State
    std::vector<BassShortcut> bassShortcuts;
    std::vector<ContextualChordSuggestion> contextualSuggestions;
    std::vector<ScaleLens::ChordSuggestion> scaleChordSuggestions;
    AmbientGenerator moodGenerator;
    std::vector<EditableProgressionToken> contextTokens;
    juce::String moodName { "Space" };
    juce::String scaleRoot { "C" };
    juce::String scaleName { "Major" };
    int editIndex = -1;
    int contextIndex = 0;
    juce::uint64 suggestionOffset = 0;
    juce::Rectangle<int> lengthLabelBounds, durationGroupBounds; // the last layout with a token
    bool insertMode = false;
    bool contextReplacesChord = false;
    bool expertMode = false;
    bool hasToken = true;
    bool explicitDuration = false;
    bool openingGuard = false;
    juce::String durationValue { "1" };
    juce::String markerText;
    bool rebuildingCombos = false;
    std::vector<juce::String> draftUndoStack;
    std::vector<juce::String> draftRedoStack;
    juce::String lastDraftToken;
    bool hasDraftBaseline = false;
    bool applyingDraftHistory = false;

private:
    void configureChildren();
    void endHoldPreview();
    void applyRootButton (size_t index);
    void applyQualityPad (size_t index);
    void applyExtensionButton (size_t index);
    void applyContextualSuggestion (size_t index);

    /** A chord picked whole (an idea, a chord of the key): its root and quality, Rest off. */
    void applyChordChoice (const juce::String& root, const juce::String& quality);

    /** Puts a token's parts into the controls, silently. */
    void showToken (const EditableProgressionToken& token);
    void auditionSuggestion (size_t index);
    void showMoreIdeas();
    void chooseMode (bool expert);
    void durationTextTyped();
    void holdToPreviewPressed();
    void holdToPreviewReleased();

    /** Opens a menu placed over the editor, its result going to menuResultHandler (apply). */
    void showMenuAt (juce::PopupMenu menu, juce::Component& target, std::function<void (ChordEditPopover&, int)> apply);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordEditPopover)
};
