/*
 * Builds the panel's controls, keeps them in step with each other and turns their values into new
 * sections. A mood change passes through updateDescription, which also replaces the bar count,
 * before onSettingsChanged tells the owner; the other controls report straight away. Values set
 * from code are set without notification, so only the user's changes reach the owner.
 * generateSections reads the controls, calls the engine until it has enough different
 * progressions, and then calls onGenerate and onClose in that order.
 */
#include "MoodGeneratorComponent.h"

#include "MoodPanelTables.h"

#include "look/CadrelleUiColours.h"
#include "engine/MusicTheory.h"
#include "io/OutsideNumbers.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeState.h"

namespace
{
    constexpr int maxSections = 5;
    // Leaves room for repeated or empty results, and bounds how long one click can hold the
    // message thread when the engine keeps repeating itself.
    constexpr int maxAttempts = 20;
    constexpr int fallbackBars = 16;
    constexpr int maxBars = 128;

    // The combo box numbers these from 1 in this order, so adding a length in front of others
    // shifts their ids, including the one selected in the constructor.
    const std::array<const char*, 8> barItems { "4", "8", "12", "16", "24", "32", "48", "64" };
}

MoodGeneratorComponent::MoodGeneratorComponent()
{
    // The lambda keeps this panel's address, which stays right because the panel cannot be copied.
    generateSection = [this] (const juce::String& mood, const juce::String& key, int bars, const HarmonicSurpriseSettings& settings)
    {
        return generator.generateSection (mood, key, bars, settings);
    };

    for (auto* button : { &closeButton, &generateButton })
    {
        addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    }

    closeButton.onClick = [this]
    {
        if (onClose != nullptr)
            onClose();
    };

    generateButton.onClick = [this] { generateSections(); };

    const auto setUpLabel = [this] (juce::Label& label, const juce::String& text, float height)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (juce::Font (height));
        addAndMakeVisible (label);
    };

    setUpLabel (moodLabel, "Mood:", 16.0f);

    int id = 1;
    for (const auto* entry : MoodPanelTables::moodEntries())
    {
        // Compared as text, because two character pointers to equal text need not be equal
        // themselves.
        if (juce::String (entry) == MoodPanelTables::separatorEntry)
            moodCombo.addSeparator();
        else
            moodCombo.addItem (entry, id);

        // A separator uses up a number too, so ids can have gaps: two moods, a separator and a
        // third mood give the ids 1, 2 and 4. That is why moodIdToShow asks the combo box instead
        // of checking a range.
        ++id;
    }

    moodCombo.setSelectedId (1, juce::dontSendNotification);
    moodCombo.onChange = [this]
    {
        // Must come before the callback: it puts the mood's suggested length into barsCombo, and
        // the owner reads that box when it is told of the change.
        updateDescription();

        if (onSettingsChanged != nullptr)
            onSettingsChanged();
    };
    addAndMakeVisible (moodCombo);

    setUpLabel (keyLabel, "Key:", 16.0f);
    keyCombo.addItemList (MusicTheory::noteNames(), 1);
    keyCombo.setSelectedId (1, juce::dontSendNotification);

    // The repaint moves the highlight of the selected key in the reference table.
    const auto repaintAndStore = [this]
    {
        repaint();

        if (onSettingsChanged != nullptr)
            onSettingsChanged();
    };

    keyCombo.onChange = repaintAndStore;
    addAndMakeVisible (keyCombo);

    setUpLabel (barsLabel, "Bars:", 14.0f);
    id = 1;
    for (const auto* item : barItems)
        barsCombo.addItem (item, id++);

    // The fourth item is 16, the same as fallbackBars. It holds only until updateDescription, at
    // the end of the constructor, selects the first mood's suggested length.
    barsCombo.setSelectedId (4, juce::dontSendNotification);
    // The user may type a length that is not in the list, so readers of this box go by its text
    // through barsFromText and not by the selected id.
    barsCombo.setEditableText (true);
    barsCombo.onChange = repaintAndStore;
    addAndMakeVisible (barsCombo);

    descriptionLabel.setFont (juce::Font (13.0f));
    descriptionLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (descriptionLabel);

    addHarmonicOption (fifthOfFifthToggle, "Fifth of Fifth", InitialState::off);
    addHarmonicOption (tritoneSubToggle, "Tritone Sub", InitialState::off);
    addHarmonicOption (chromaticMediantToggle, "Chromatic Mediant", InitialState::off);
    addHarmonicOption (slashChordsToggle, "Slash Chords", InitialState::on);
    varnik::theme::applyStandardColours (harmonicLookAndFeel);

    applyThemeColours();
    // Comes last because it needs the mood already selected and the bars items already added.
    updateDescription();
}

MoodGeneratorComponent::~MoodGeneratorComponent()
{
    // The switches must let go of their look and of this listener before either is destroyed.
    for (auto* toggle : { &fifthOfFifthToggle, &tritoneSubToggle, &chromaticMediantToggle, &slashChordsToggle })
    {
        toggle->setLookAndFeel (nullptr);
        toggle->removeMouseListener (this);
    }
}

// Sets up one switch. A click flips the toggle state before onClick runs, so the owner already
// reads the new state inside onSettingsChanged.
void MoodGeneratorComponent::addHarmonicOption (juce::TextButton& toggle, const juce::String& text, InitialState initialState)
{
    addAndMakeVisible (toggle);
    toggle.setButtonText (text);
    toggle.setClickingTogglesState (true);
    toggle.setToggleState (initialState == InitialState::on, juce::dontSendNotification);
    toggle.setLookAndFeel (&harmonicLookAndFeel);
    toggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    toggle.onClick = [this]
    {
        if (onSettingsChanged != nullptr)
            onSettingsChanged();
    };

    // The switch itself, not its children: entering and leaving it shows its explanation.
    toggle.addMouseListener (this, false);
}

void MoodGeneratorComponent::resized()
{
    const auto w = getWidth();

    // The two buttons follow the right edge and stay inside the painted header band: they end at y
    // 42, the band at 55.
    closeButton.setBounds (w - 95, 14, 70, 28);
    generateButton.setBounds (w - 195, 14, 90, 28);
    moodLabel.setBounds (25, 68, 50, 30);
    moodCombo.setBounds (80, 68, 110, 30);
    keyLabel.setBounds (210, 68, 35, 30);
    keyCombo.setBounds (250, 68, 60, 30);
    slashChordsToggle.setBounds (322, 69, 130, 28);
    // Ends exactly where the bars label begins: at a panel width of 480 it runs from 25 to 358,
    // and 480 - 122 is 358. Changing one of the two offsets means changing the other.
    descriptionLabel.setBounds (25, 106, w - 147, 44);
    barsLabel.setBounds (w - 122, 107, 35, 20);
    barsCombo.setBounds (w - 85, 106, 58, 22);
    fifthOfFifthToggle.setBounds (25, 152, 127, 28);
    tritoneSubToggle.setBounds (160, 152, 123, 28);
    chromaticMediantToggle.setBounds (291, 152, 164, 28);
}

int MoodGeneratorComponent::barsFromText (const juce::String& text)
{
    const auto bars = varnik::outside::leadingInteger (text);
    // The limit is applied in 64 bits before the cast, so a number too large for int becomes 128
    // instead of wrapping. Text giving 0 or a negative number yields 16.
    return bars < 1 ? fallbackBars : (int) juce::jmin<juce::int64> (bars, maxBars);
}

int MoodGeneratorComponent::moodIdToShow (int storedMoodId) const
{
    return moodCombo.indexOfItemId (storedMoodId) >= 0 ? storedMoodId : 1;
}

int MoodGeneratorComponent::keyIdToShow (int storedKeyId)
{
    // Key ids have no gaps, unlike the mood ids: the note names are added as one list from 1, so a
    // range check is enough.
    return storedKeyId >= 1 && storedKeyId <= 12 ? storedKeyId : 1;
}

void MoodGeneratorComponent::generateSections()
{
    const auto mood = moodCombo.getText();
    const auto key = keyCombo.getText();

    // Read once before the loop, so each attempt of this click works with the same surprises.
    HarmonicSurpriseSettings settings;
    settings.fifthOfFifth = fifthOfFifthToggle.getToggleState();
    settings.tritoneSubstitute = tritoneSubToggle.getToggleState();
    settings.chromaticMediant = chromaticMediantToggle.getToggleState();
    settings.slashChords = slashChordsToggle.getToggleState();

    std::vector<SectionMode::SectionData> sections;
    juce::StringArray accepted;

    // Repeats are told apart within one click only; the engine's own memory of recent plans is
    // what makes the next click differ.
    for (int attempt = 0; attempt < maxAttempts && (int) sections.size() < maxSections; ++attempt)
    {
        auto section = generateSection (mood, key, barsFromText (barsCombo.getText()), settings);
        // A trimmed copy for comparison; the section keeps its own text. If the engine returns P,
        // P, Q, the second P is dropped and costs an attempt, leaving P and Q after three. Being a
        // copy, it also stays valid when the section is moved below.
        const auto progression = section.progression.trim();

        if (progression.isEmpty() || accepted.contains (progression))
            continue;

        accepted.add (progression);
        sections.push_back (std::move (section));
    }

    // The owner always receives something, even from an engine that only repeats itself.
    if (sections.empty())
        sections.push_back (generateSection (mood, key, barsFromText (barsCombo.getText()), settings));

    // The sections go out before the panel asks to be closed. The vector lives only as long as
    // this call, so the owner must copy what it wants to keep.
    if (onGenerate != nullptr)
        onGenerate (sections);

    if (onClose != nullptr)
        onClose();
}

juce::String MoodGeneratorComponent::profileDescription (const juce::String& mood) const
{
    const auto& profiles = generator.getProfiles();
    const auto found = profiles.find (mood);
    // A mood without a profile gives an empty description, not an error.
    return found != profiles.end() ? found->second.description : juce::String();
}

void MoodGeneratorComponent::updateDescription()
{
    const auto mood = moodCombo.getText();
    currentDescription = profileDescription (mood);
    descriptionLabel.setText (currentDescription, juce::dontSendNotification);
    // Overwrites whatever length was chosen or typed before. A caller that wants to keep a certain
    // length has to set it after this call.
    setSelectedBars (generator.getSuggestedBars (mood));
    repaint();
}

void MoodGeneratorComponent::setSelectedBars (int bars)
{
    for (int i = 0; i < barsCombo.getNumItems(); ++i)
    {
        // Compares numbers, not text, and stops at the first match.
        if (barsCombo.getItemText (i).getIntValue() == bars)
        {
            barsCombo.setSelectedId (barsCombo.getItemId (i), juce::dontSendNotification);
            return;
        }
    }

    // Reached for a length outside the list, such as 20. The box then has no selected item and its
    // id is 0, but barsFromText still reads 20 from the text.
    barsCombo.setText (juce::String (bars), juce::dontSendNotification);
}

bool MoodGeneratorComponent::isHarmonicOption (const juce::Component* component) const
{
    // Compares addresses, so a child inside a switch does not count as the switch, and a null
    // pointer gives false.
    return component == &fifthOfFifthToggle || component == &tritoneSubToggle
        || component == &chromaticMediantToggle || component == &slashChordsToggle;
}

// The controls store copies of these colours, so this has to run again after each theme change;
// what paint draws reads the palette afresh.
void MoodGeneratorComponent::applyThemeColours()
{
    const auto& palette = varnik::theme::palette();
    varnik::theme::applyStandardColours (harmonicLookAndFeel);

    closeButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    closeButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonText());
    generateButton.setColour (juce::TextButton::buttonColourId, palette.surface0);
    generateButton.setColour (juce::TextButton::textColourOffId, CadrelleUiColours::colorButtonPrimaryText());

    for (auto* label : std::initializer_list<juce::Label*> { &moodLabel, &keyLabel, &barsLabel, &descriptionLabel })
        label->setColour (juce::Label::textColourId, CadrelleUiColours::colorMoodPanelSecondaryText());

    for (auto* combo : { &moodCombo, &keyCombo, &barsCombo })
    {
        combo->setColour (juce::ComboBox::backgroundColourId, palette.base);
        combo->setColour (juce::ComboBox::outlineColourId, palette.overlay2);
        combo->setColour (juce::ComboBox::textColourId, palette.text);
        combo->setColour (juce::ComboBox::arrowColourId, palette.mauve);
    }

    // Each switch's tint, which its look reads back for both the fill and the outline.
    fifthOfFifthToggle.setColour (optionColourId, CadrelleUiColours::colorWarningText());
    tritoneSubToggle.setColour (optionColourId, palette.mauve);
    chromaticMediantToggle.setColour (optionColourId, palette.mauve);
    slashChordsToggle.setColour (optionColourId, CadrelleUiColours::colorVoiceBass());

    repaint();
}
