#pragma once

#include "kit/widgets/MessageLabel.h"
#include "mood/AmbientGenerator.h"
#include "state/SectionData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

/** The mood generator panel: the user picks a mood, a key, a length in bars and four harmonic
    surprises, and "Generate 5" has the panel's own engine write up to five new sections, which
    it hands to its owner. Below its controls it paints a reference table of the moods, whose
    rows and keys pick a mood (and key) in one click.

    The panel keeps no saved state and never touches the processor: the owner reads and writes
    the combo boxes and switches directly and hears the panel through the three callbacks.

    Message thread only: construction, handlers, painting and generation (synchronous, up to 21
    calls of the engine).
*/
class MoodGeneratorComponent : public juce::Component
{
public:
    MoodGeneratorComponent();
    ~MoodGeneratorComponent() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The look of the four switches: a rounded fill with an indicator dot left of a bold
        caption, in the colours of the editor's Auto-Advance switch tinted by each switch's
        own option colour.
    */
    class HarmonicOptionButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
        void drawButtonText (juce::Graphics& g, juce::TextButton& button,
                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        /** The caption's area: clear of the indicator, never of negative width. */
        static juce::Rectangle<int> textArea (juce::Rectangle<int> bounds);
    };

    /** A switch's own colour, read by the switches' look. */
    static constexpr int optionColourId = 0x2001201;

    /** One clickable key of the reference table, in panel coordinates. */
    struct KeyHitZone
    {
        juce::Rectangle<int> area;
        juce::String mood;
        juce::String key;
    };

    /** Where the reference table's texts lie, top to bottom: each group's dividing line (none
        above the first), title, column headers and rows. Fixed arithmetic, shared by paint and
        the tests.
    */
    struct TableGeometry
    {
        std::array<int, 3> dividerY {}, titleY {}, headerY {};
        std::vector<int> rowY; // the text top of every row, in table order
        int end = 0; // the bottom of the last row
    };

    static TableGeometry tableGeometry();

    /** The bar count that Generate asks for and the owner stores: the leading integer of the
        text, 16 when below 1, 128 when above.
    */
    static int barsFromText (const juce::String& text);

    /** The ids to show for a stored mood or key: one that names no item shows the first. */
    int moodIdToShow (int storedMoodId) const;
    static int keyIdToShow (int storedKeyId);

    /** Up to five sections of new, different progressions, handed to onGenerate; then onClose. */
    void generateSections();

    /** Shows the selected mood's description, selects its suggested length and repaints. */
    void updateDescription();

    /** Selects the bars item of that value, or shows the number as custom text. */
    void setSelectedBars (int bars);

    void applyThemeColours();

    const std::vector<std::pair<juce::Rectangle<int>, juce::String>>& getRowZones() const noexcept { return rowZones; }
    const std::vector<KeyHitZone>& getKeyHitZones() const noexcept { return keyHitZones; }
    const juce::String& getHoveredMood() const noexcept { return hoveredMood; }
    const juce::String& getHoveredKey() const noexcept { return hoveredKey; }

    std::function<void (const std::vector<SectionMode::SectionData>&)> onGenerate;
    std::function<void()> onClose;
    std::function<void()> onSettingsChanged;

private:
    AmbientGenerator generator;

public:
    /** The one road to the engine; tests replace it to script what the engine returns. */
    std::function<SectionMode::SectionData (const juce::String& mood, const juce::String& key, int bars,
                                            const HarmonicSurpriseSettings& settings)> generateSection;

    juce::TextButton closeButton { "Close" };
    juce::TextButton generateButton { "Generate 5" };
    juce::Label moodLabel;
    juce::ComboBox moodCombo;
    juce::Label keyLabel;
    juce::ComboBox keyCombo;
    juce::Label barsLabel;
    juce::ComboBox barsCombo;
    varnik::MessageLabel descriptionLabel { 11.0f };

private:
    juce::String currentDescription;
    HarmonicOptionButtonLookAndFeel harmonicLookAndFeel;

public:
    juce::TextButton fifthOfFifthToggle;
    juce::TextButton tritoneSubToggle;
    juce::TextButton chromaticMediantToggle;
    juce::TextButton slashChordsToggle;

private:
    std::vector<std::pair<juce::Rectangle<int>, juce::String>> rowZones;
    std::vector<KeyHitZone> keyHitZones;
    juce::String hoveredMood, hoveredKey;

    enum class InitialState
    {
        off,
        on
    };

    void addHarmonicOption (juce::TextButton& toggle, const juce::String& text, InitialState initialState);
    juce::String profileDescription (const juce::String& mood) const;
    bool isHarmonicOption (const juce::Component* component) const;
    void setHover (const juce::String& mood, const juce::String& key);
    void drawMoodGroup (juce::Graphics& g, int groupIndex, const TableGeometry& geometry);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoodGeneratorComponent)
};
