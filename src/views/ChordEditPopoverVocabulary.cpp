#include "ChordEditPopover.h"

#include "engine/MusicTheory.h"

#include <algorithm>

// Moves the draft between its token text and the hidden combo boxes, keeps their items in
// key-fit order, and brings the chord button and the bass chips in line with them. Every
// change to a combo box is silent, so the popover never hears its own model move.

namespace
{
    const juce::String majorFamily { "major" };
    const juce::String noBass { "None" };
    const juce::String noExtension { "None" };

    juce::String orDefault (const juce::String& text, const juce::String& fallback)
    {
        return text.isEmpty() ? fallback : text;
    }

    /** "/" and the bass note, or nothing while the root stays in the bass. */
    juce::String slashBass (const juce::ComboBox& bassCombo)
    {
        const auto bass = bassCombo.getText().trim();
        return bass.isEmpty() || bass == noBass ? juce::String() : "/" + bass;
    }

    juce::String noteAbove (int pitchClass, int semitones)
    {
        return ChordEditPopover::rootChoices()[(pitchClass + semitones) % 12];
    }

    /** Root, then the third, then the seventh or else the fifth, then the key's tonic when no
        chip offers it yet, then the note menu: never more than the five chips.
    */
    std::vector<ChordEditPopover::BassShortcut> bassShortcutsFor (const juce::String& root,
                                                                  const juce::String& quality,
                                                                  const juce::String& keyRoot)
    {
        const auto rootPitchClass = MusicTheory::pitchClassForNote (root);

        if (rootPitchClass < 0)
            return {};

        const auto tones = ScaleLens::intervalsForQuality (quality);
        const auto has = [&tones] (int semitones) { return std::find (tones.begin(), tones.end(), semitones) != tones.end(); };

        std::vector<ChordEditPopover::BassShortcut> shortcuts { { "Root", noBass, "Keep the root in the bass" } };

        if (has (4) || has (3))
        {
            const auto note = noteAbove (rootPitchClass, has (4) ? 4 : 3);
            shortcuts.push_back ({ "3rd " + note, note, "Third in the bass (first inversion)" });
        }

        // A seventh takes the fifth's place; an altered fifth gets no chip.
        if (has (10) || has (11))
        {
            const auto note = noteAbove (rootPitchClass, has (10) ? 10 : 11);
            shortcuts.push_back ({ "7th " + note, note, "Seventh in the bass" });
        }
        else if (has (7))
        {
            const auto note = noteAbove (rootPitchClass, 7);
            shortcuts.push_back ({ "5th " + note, note, "Fifth in the bass" });
        }

        if (const auto keyPitchClass = MusicTheory::pitchClassForNote (keyRoot); keyPitchClass >= 0)
        {
            const auto tonic = noteAbove (keyPitchClass, 0);
            const auto offered = std::any_of (shortcuts.begin(), shortcuts.end(), [&tonic] (const auto& s) { return s.bass == tonic; });

            if (tonic != root && ! offered)
                shortcuts.push_back ({ "Pedal " + tonic, tonic, "Hold the key's tonic in the bass" });
        }

        shortcuts.push_back ({ "Other", {}, "Choose any bass note" });
        return shortcuts;
    }
}

//==============================================================================
juce::String ChordEditPopover::normalisedQualityText (juce::String quality)
{
    return orDefault (ScaleLens::canonicalQualityName (std::move (quality)), majorFamily);
}

std::optional<ChordEditPopover::ChordQualityChoice> ChordEditPopover::findChordQualityChoice (const juce::String& quality)
{
    // The table never changes, so its rows are normalised once: ranking the chord ideas looks
    // up every candidate.
    static const auto normalisedRows = []
    {
        juce::StringArray names;

        for (const auto& row : chordQualityChoices())
            names.add (normalisedQualityText (row.quality));

        return names;
    }();

    const auto index = normalisedRows.indexOf (normalisedQualityText (quality));

    if (index < 0)
        return std::nullopt;

    return chordQualityChoices()[(size_t) index];
}

void ChordEditPopover::setQualityControls (const juce::String& quality)
{
    if (const auto row = findChordQualityChoice (quality))
    {
        setComboText (qualityCombo, row->baseQuality);
        rebuildExtensionItems (row->baseQuality, row->extension);
        return;
    }

    // Outside the table the quality stays as free text, with no extensions to offer.
    const auto name = normalisedQualityText (quality);
    setComboText (qualityCombo, name);
    rebuildExtensionItems (name, noExtension);
}

void ChordEditPopover::rebuildExtensionItems (const juce::String& family, const juce::String& extension)
{
    const juce::ScopedValueSetter<bool> rebuilding (rebuildingCombos, true);
    extensionCombo.clear (juce::dontSendNotification);
    int id = 1;

    for (const auto& row : chordQualityChoices())
        if (row.baseQuality == family)
            extensionCombo.addItem (row.extension, id++);

    setComboText (extensionCombo, extension);
}

juce::String ChordEditPopover::selectedChordQuality() const
{
    const auto family = qualityCombo.getText().trim();
    const auto extension = extensionCombo.getText().trim();

    for (const auto& row : chordQualityChoices())
        if (row.baseQuality == family && row.extension == extension)
            return row.quality;

    return family == majorFamily ? juce::String() : family;
}

//==============================================================================
void ChordEditPopover::rebuildScaleFitComboItems (const juce::String& root, const juce::String& quality, const juce::String& bass)
{
    const juce::ScopedValueSetter<bool> rebuilding (rebuildingCombos, true);
    const auto noteFits = [this] (const juce::String& note) { return noteFitsScale (note); };

    rootCombo.clear (juce::dontSendNotification);
    addScaleOrderedItems (rootCombo, rootChoices(), 1, noteFits);
    setComboText (rootCombo, orDefault (root.trim(), "C"));

    bassCombo.clear (juce::dontSendNotification);
    bassCombo.addItem (noBass, 1);
    addScaleOrderedItems (bassCombo, rootChoices(), 2, noteFits);
    setComboText (bassCombo, orDefault (bass.trim(), noBass));

    // Families are judged on the root just selected, not the one the caller saw.
    const auto chordRoot = rootCombo.getText().trim();
    qualityCombo.clear (juce::dontSendNotification);
    addScaleOrderedItems (qualityCombo, baseQualityChoices(), 1, [this, chordRoot] (const juce::String& family)
    {
        return ScaleLens::qualityFitsScale (scaleRoot, scaleName, chordRoot, family);
    });
    setQualityControls (quality);
}

void ChordEditPopover::addScaleOrderedItems (juce::ComboBox& combo, const juce::StringArray& items, int firstId, const std::function<bool (const juce::String&)>& fits)
{
    juce::StringArray outside;

    for (const auto& item : items)
    {
        if (fits (item))
            combo.addItem (item, firstId++);
        else
            outside.add (item);
    }

    for (const auto& item : outside)
        combo.addItem (item, firstId++);
}

void ChordEditPopover::setComboText (juce::ComboBox& combo, const juce::String& text)
{
    // JUCE's setText already prefers the first item with exactly this text, and otherwise
    // shows the text with nothing selected.
    combo.setText (text, juce::dontSendNotification);
}

bool ChordEditPopover::noteFitsScale (const juce::String& note) const
{
    const auto keyPitchClass = MusicTheory::pitchClassForNote (scaleRoot);
    const auto notePitchClass = MusicTheory::pitchClassForNote (note);
    const auto* scale = MusicTheory::findScaleExact (MusicTheory::normaliseScaleName (scaleName));

    if (keyPitchClass < 0 || notePitchClass < 0 || scale == nullptr)
        return false;

    const auto degree = ((notePitchClass - keyPitchClass) % 12 + 12) % 12;
    return std::find (scale->intervals.begin(), scale->intervals.end(), degree) != scale->intervals.end();
}

//==============================================================================
juce::String ChordEditPopover::buildTokenWith (const juce::String& root, const juce::String& quality, bool rest) const
{
    const auto length = currentDurationValue();
    auto token = rest ? juce::String ("R") : root + quality + slashBass (bassCombo) + markerText;

    // One bar is the default length, written only when the opened token wrote it.
    if (explicitDuration || length != "1")
        token << ":" << length;

    return token;
}

juce::String ChordEditPopover::buildToken() const
{
    return buildTokenWith (rootCombo.getText().trim(), selectedChordQuality(), restChip.getToggleState());
}

void ChordEditPopover::refreshDraftControls()
{
    const auto rest = restChip.getToggleState();
    const auto root = rootCombo.getText().trim();
    const auto quality = selectedChordQuality();
    const auto chordText = rest ? juce::String ("REST") : root + quality + slashBass (bassCombo) + markerText;

    if (chordText != holdToPreviewButton.chordText)
    {
        holdToPreviewButton.chordText = chordText;
        holdToPreviewButton.repaint();
    }

    bassShortcuts = rest ? std::vector<BassShortcut>() : bassShortcutsFor (root, quality, scaleRoot);
    const auto bass = orDefault (bassCombo.getText().trim(), noBass);

    for (size_t i = 0; i < bassChips.size(); ++i)
    {
        auto& chip = bassChips[i];

        if (i >= bassShortcuts.size())
        {
            chip.setButtonText ({});
            chip.setToggleState (false, juce::dontSendNotification);
            continue;
        }

        const auto& shortcut = bassShortcuts[i];
        chip.setButtonText (shortcut.label);
        chip.setTooltip (shortcut.tooltip);

        // "Other" names no bass, so no bass can switch it on.
        if (shortcut.bass.isNotEmpty())
            chip.setToggleState (shortcut.bass == bass, juce::dontSendNotification);
    }

    resized();
    repaint();
}
