#include "panels/MoodGeneratorComponent.h"
#include "TestWaits.h"
#include "kit/theme/ThemeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    /** A panel whose engine is a script: each call gets the next progression of the list, or
        the last one again once the list is used up; every call is recorded.
    */
    struct ScriptedPanel
    {
        // The lambdas hold this object's address, so a ScriptedPanel has to stay where it was
        // built. The list needs at least one entry, because the lookup in the engine's lambda
        // reads one whatever happens.
        explicit ScriptedPanel (std::vector<juce::String> progressionsToReturn = { "C:4" })
            : progressions (std::move (progressionsToReturn))
        {
            panel.setSize (480, 672);
            panel.generateSection = [this] (const juce::String& mood, const juce::String& key, int bars, const HarmonicSurpriseSettings& settings)
            {
                calls.push_back ({ mood, key, bars, settings });
                SectionMode::SectionData section;
                section.name = mood;
                // The call is already recorded, so the count is at least 1. With a script of two,
                // calls 1, 2 and 3 give min(1, 2) - 1 = 0, min(2, 2) - 1 = 1 and min(3, 2) - 1 =
                // 1: the last entry repeats from there on.
                section.progression = progressions[juce::jmin (calls.size(), progressions.size()) - 1];
                return section;
            };
            panel.onGenerate = [this] (const std::vector<SectionMode::SectionData>& sections)
            {
                generated = sections;
                events.add ("generate");
            };
            panel.onClose = [this] { events.add ("close"); };
        }

        juce::StringArray generatedProgressions() const
        {
            juce::StringArray texts;
            for (const auto& section : generated)
                texts.add (section.progression);
            return texts;
        }

        struct Call
        {
            juce::String mood, key;
            int bars;
            HarmonicSurpriseSettings settings;
        };

        // Declared before the panel, so the theme is in place while the panel is built and
        // outlives it on destruction.
        const ScopedTheme theme;
        std::vector<juce::String> progressions;
        MoodGeneratorComponent panel;
        std::vector<Call> calls;
        std::vector<SectionMode::SectionData> generated;
        juce::StringArray events;
    };
}

TEST (MoodGeneratorPanel, MoodsKeepTheirStoredNumbersAcrossTheSeparators)
{
    MoodGeneratorComponent panel;
    const AmbientGenerator engine { 1u };

    struct Case { int id; const char* mood; };
    // Numbers 7 and 13 belong to no mood, so the 16 items run 1 to 6, 8 to 12 and 14 to 18. A
    // stored id keeps its meaning as long as these numbers stay put.
    for (const auto& c : { Case { 1, "Space" }, Case { 6, "Aurora" }, Case { 8, "Tribal" }, Case { 12, "Sands" },
                           Case { 14, "Velvet" }, Case { 15, "Noir" }, Case { 18, "Ember" } })
    {
        panel.moodCombo.setSelectedId (c.id, juce::dontSendNotification);
        EXPECT_EQ (panel.moodCombo.getText(), c.mood) << c.id;
    }

    ASSERT_EQ (panel.moodCombo.getNumItems(), 16);
    for (int i = 0; i < panel.moodCombo.getNumItems(); ++i)
        EXPECT_TRUE (engine.getProfiles().count (panel.moodCombo.getItemText (i)) == 1) << "no profile named " << panel.moodCombo.getItemText (i);

    // A stored id that names nothing shows the first mood or key.
    struct Shown { int stored, mood, key; };
    // One number is judged separately as a mood and as a key: 7 is no mood but the seventh key, 13
    // is in a mood gap and past the twelve keys, and 12 is valid as both.
    for (const auto& c : { Shown { 15, 15, 1 }, Shown { 0, 1, 1 }, Shown { 7, 1, 7 }, Shown { 13, 1, 1 }, Shown { 19, 1, 1 },
                           Shown { -4, 1, 1 }, Shown { 12, 12, 12 } })
    {
        EXPECT_EQ (panel.moodIdToShow (c.stored), c.mood) << c.stored;
        EXPECT_EQ (MoodGeneratorComponent::keyIdToShow (c.stored), c.key) << c.stored;
    }
}

TEST (MoodGeneratorPanel, StartsOnSpaceInCWithItsLengthAndTheUsualSwitches)
{
    MoodGeneratorComponent panel;
    const AmbientGenerator engine { 1u };

    EXPECT_EQ (panel.moodCombo.getText(), "Space");
    EXPECT_EQ (panel.keyCombo.getText(), "C");
    EXPECT_EQ (panel.barsCombo.getText().getIntValue(), engine.getSuggestedBars ("Space"));
    EXPECT_EQ (panel.descriptionLabel.getText(), engine.getProfiles().at ("Space").description);
    EXPECT_FALSE (panel.fifthOfFifthToggle.getToggleState());
    EXPECT_FALSE (panel.tritoneSubToggle.getToggleState());
    EXPECT_FALSE (panel.chromaticMediantToggle.getToggleState());
    EXPECT_TRUE (panel.slashChordsToggle.getToggleState());
}

TEST (MoodGeneratorPanel, AMoodChangeMovesTheLengthToItsSuggestionAndStoresOnce)
{
    MoodGeneratorComponent panel;
    const AmbientGenerator engine { 1u };
    int stored = 0;
    panel.onSettingsChanged = [&stored] { ++stored; };
    // A custom length stands for the user's own choice, which the new mood overrides. The final
    // count of 1 also means that the length following the mood stores nothing by itself.
    panel.setSelectedBars (20);

    panel.moodCombo.setSelectedId (15, juce::sendNotificationSync);

    EXPECT_EQ (panel.barsCombo.getText().getIntValue(), engine.getSuggestedBars ("Noir"));
    EXPECT_EQ (panel.descriptionLabel.getText(), engine.getProfiles().at ("Noir").description);
    EXPECT_EQ (stored, 1);
}

TEST (MoodGeneratorPanel, SelectedBarsPickAnItemOrShowTheNumber)
{
    MoodGeneratorComponent panel;

    panel.setSelectedBars (32);
    EXPECT_EQ (panel.barsCombo.getSelectedId(), 6);
    EXPECT_EQ (panel.barsCombo.getText(), "32");

    // None of these is an item, so the combo has no selection, which JUCE reports as id 0, and
    // shows the number unclamped. The limits apply later, when the text is read for generating.
    for (const auto custom : { 20, 0, -3 })
    {
        panel.setSelectedBars (custom);
        EXPECT_EQ (panel.barsCombo.getSelectedId(), 0) << custom;
        EXPECT_EQ (panel.barsCombo.getText(), juce::String (custom));
    }
}

TEST (MoodGeneratorPanel, TheBarsTextGivesTheLengthAskedFor)
{
    struct Case { const char* text; int bars; };

    // A text without a positive number gives 16, a number above 128 gives 128, and words after the
    // number are ignored. The long run of nines ends at 128 too, so it must not wrap round in an
    // int on the way.
    for (const auto& c : { Case { "20", 20 }, Case { "0", 16 }, Case { "", 16 }, Case { "abc", 16 }, Case { "500", 128 },
                           Case { "-3", 16 }, Case { " 24 bars", 24 }, Case { "128", 128 }, Case { "1", 1 },
                           Case { "99999999999999999999999", 128 } })
    {
        ScriptedPanel scripted;
        scripted.panel.barsCombo.setText (c.text, juce::dontSendNotification);
        scripted.panel.generateSections();

        ASSERT_FALSE (scripted.calls.empty());
        EXPECT_EQ (scripted.calls.front().bars, c.bars) << "\"" << c.text << "\"";
        EXPECT_EQ (MoodGeneratorComponent::barsFromText (c.text), c.bars) << "\"" << c.text << "\"";
    }
}

TEST (MoodGeneratorPanel, GenerateAsksTheEngineWithThePanelsChoices)
{
    ScriptedPanel scripted;
    auto& panel = scripted.panel;
    panel.moodCombo.setSelectedId (17, juce::dontSendNotification);
    panel.keyCombo.setSelectedId (4, juce::dontSendNotification);
    // These two switches are turned away from their starting states, tritone off and slash chords
    // on, so settings that ignored the panel would be caught.
    panel.tritoneSubToggle.setToggleState (true, juce::dontSendNotification);
    panel.slashChordsToggle.setToggleState (false, juce::dontSendNotification);

    panel.generateSections();

    const auto& call = scripted.calls.front();
    EXPECT_EQ (call.mood, "Glass");
    EXPECT_EQ (call.key, "D#");
    EXPECT_FALSE (call.settings.fifthOfFifth);
    EXPECT_TRUE (call.settings.tritoneSubstitute);
    EXPECT_FALSE (call.settings.chromaticMediant);
    EXPECT_FALSE (call.settings.slashChords);
}

TEST (MoodGeneratorPanel, GenerateKeepsUpToFiveDifferentProgressions)
{
    struct Case
    {
        const char* name;
        std::vector<juce::String> script;
        size_t expectedCalls;
        juce::StringArray expected;
    };

    // A run stops at five kept progressions or after 20 calls. Blank results are passed over, and
    // repeats are compared trimmed. When 20 calls leave nothing, a 21st is made and its result
    // taken as it is, which is why the blank script ends with one blank section. In the fourth
    // case a repeat and a blank cost two calls, so the fifth progression arrives at call 7.
    const std::vector<Case> cases {
        { "always the same", { "Am:4" }, 20, { "Am:4" } },
        { "always empty", { "  " }, 21, { "  " } },
        { "five at the fifth call", { "A:4", "B:4", "C:4", "D:4", "E:4", "F:4" }, 5, { "A:4", "B:4", "C:4", "D:4", "E:4" } },
        { "spaces around count as equal, letter case does not", { "A:4", " A:4  ", "a:4", "", "B:4", "C:4", "D:4" }, 7, { "A:4", "a:4", "B:4", "C:4", "D:4" } },
        { "two among repeats", { "A:4", "A:4", "B:4" }, 20, { "A:4", "B:4" } },
    };

    for (const auto& c : cases)
    {
        ScriptedPanel scripted (c.script);
        // triggerClick just posts the click, so nothing has been generated until the messages run.
        scripted.panel.generateButton.triggerClick();
        TestWaits::runPostedMessages();

        EXPECT_EQ (scripted.calls.size(), c.expectedCalls) << c.name;
        EXPECT_EQ (scripted.generatedProgressions(), c.expected) << c.name;
        // The sections have to be handed over before the panel asks to be closed, and both happen
        // once however many calls were needed.
        EXPECT_EQ (scripted.events, juce::StringArray ("generate", "close")) << c.name;
    }
}

TEST (MoodGeneratorPanel, GenerateWithoutCallbacksOnlyGenerates)
{
    ScriptedPanel scripted ({ "A:4", "B:4" });
    scripted.panel.onGenerate = nullptr;
    scripted.panel.onClose = nullptr;

    scripted.panel.generateSections();
    // Two different progressions cannot fill the five places, so the run uses up its 20 calls.
    EXPECT_EQ (scripted.calls.size(), 20u);
}

TEST (MoodGeneratorPanel, SwitchesExplainThemselvesWhileThePointerRestsOnThem)
{
    MoodGeneratorComponent panel;
    panel.setSize (480, 672);
    // A mood other than the starting one, so the text restored on exit has to come from the
    // current selection.
    panel.moodCombo.setSelectedId (17, juce::sendNotificationSync);
    const auto glass = panel.descriptionLabel.getText();

    const auto pointerOn = [] (juce::Component& target)
    {
        const auto time = juce::Time::getCurrentTime();
        return juce::MouseEvent { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &target, &target, time, { 5.0f, 5.0f }, time, 1, false };
    };

    struct Case { juce::TextButton* toggle; const char* starts; };
    for (const auto& c : { Case { &panel.fifthOfFifthToggle, "Fifth of Fifth: Creates an exciting 'lift'" },
                           Case { &panel.tritoneSubToggle, "Tritone Sub: Smooth jazz tension" },
                           Case { &panel.chromaticMediantToggle, "Chromatic Mediant: Cinematic color shift" },
                           Case { &panel.slashChordsToggle, "Slash Chords: Contrary Motion - bass dissolves whole-tone symmetry." } })
    {
        panel.mouseEnter (pointerOn (*c.toggle));
        EXPECT_TRUE (panel.descriptionLabel.getText().startsWith (c.starts)) << panel.descriptionLabel.getText();

        panel.mouseExit (pointerOn (*c.toggle));
        EXPECT_EQ (panel.descriptionLabel.getText(), glass);
    }

    // Other children change nothing.
    panel.mouseEnter (pointerOn (panel.generateButton));
    EXPECT_EQ (panel.descriptionLabel.getText(), glass);
}

TEST (MoodGeneratorPanel, ASwitchClickFlipsItAndStores)
{
    MoodGeneratorComponent panel;
    int stored = 0;
    panel.onSettingsChanged = [&stored] { ++stored; };

    panel.chromaticMediantToggle.triggerClick();
    TestWaits::runPostedMessages();

    EXPECT_TRUE (panel.chromaticMediantToggle.getToggleState());
    EXPECT_EQ (stored, 1);
}
