#include "MoodGeneratorComponent.h"

#include "engine/MusicTheory.h"
#include "mood/AmbientGenerator.h"

namespace
{
    const AmbientGenerator& moodCatalogue()
    {
        static const AmbientGenerator generator { 1u };
        return generator;
    }
}

MoodGeneratorComponent::MoodGeneratorComponent()
{
    int id = 1;
    for (const auto& [name, profile] : moodCatalogue().getProfiles())
        moodCombo.addItem (name, id++);

    id = 1;
    for (const auto& note : MusicTheory::noteNames())
        keyCombo.addItem (note, id++);

    for (auto* child : std::initializer_list<juce::Component*> { &moodCombo, &keyCombo, &fifthOfFifthToggle, &tritoneToggle, &chromaticMediantToggle, &slashChordsToggle })
        addAndMakeVisible (child);
}

void MoodGeneratorComponent::updateDescription()
{
    selectedBars = moodCatalogue().getSuggestedBars (moodCombo.getText());
}
