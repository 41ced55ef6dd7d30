#include "MoodGeneratorComponent.h"

#include "MoodPanelTables.h"

// The pointer over the panel: the reference table's hover and clicks, read from the zones the
// last paint left, and the explanations shown while the pointer rests on a switch. Events that
// reach the panel from its switches (it listens to them) are told apart by their component.

namespace
{
    template <typename Zone, typename AreaOf>
    const Zone* firstZoneAt (const std::vector<Zone>& zones, juce::Point<int> position, AreaOf areaOf)
    {
        // Rectangle::contains is half-open: the right and bottom edges belong to the next zone.
        for (const auto& zone : zones)
            if (areaOf (zone).contains (position))
                return &zone;

        return nullptr;
    }

    const juce::Rectangle<int>& keyArea (const MoodGeneratorComponent::KeyHitZone& zone) { return zone.area; }
    const juce::Rectangle<int>& rowArea (const std::pair<juce::Rectangle<int>, juce::String>& zone) { return zone.first; }
}

void MoodGeneratorComponent::setHover (const juce::String& mood, const juce::String& key)
{
    if (mood == hoveredMood && key == hoveredKey)
        return;

    hoveredMood = mood;
    hoveredKey = key;
    descriptionLabel.setText (mood.isNotEmpty() ? profileDescription (mood) : currentDescription, juce::dontSendNotification);
    setMouseCursor (mood.isNotEmpty() ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void MoodGeneratorComponent::mouseMove (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;

    const auto position = e.getPosition();

    if (const auto* key = firstZoneAt (keyHitZones, position, keyArea))
        setHover (key->mood, key->key);
    else if (const auto* row = firstZoneAt (rowZones, position, rowArea))
        setHover (row->second, {});
    else
        setHover ({}, {});
}

void MoodGeneratorComponent::mouseEnter (const juce::MouseEvent& e)
{
    if (! isHarmonicOption (e.eventComponent))
        return;

    juce::String explanation;

    if (e.eventComponent == &fifthOfFifthToggle)
        explanation = MoodPanelTables::fifthOfFifthExplanation;
    else if (e.eventComponent == &tritoneSubToggle)
        explanation = MoodPanelTables::tritoneSubExplanation;
    else if (e.eventComponent == &chromaticMediantToggle)
        explanation = MoodPanelTables::chromaticMediantExplanation;
    else
        explanation = MoodPanelTables::slashChordsExplanation (moodCombo.getText());

    descriptionLabel.setText (explanation, juce::dontSendNotification);
}

void MoodGeneratorComponent::mouseExit (const juce::MouseEvent& e)
{
    if (isHarmonicOption (e.eventComponent))
    {
        descriptionLabel.setText (currentDescription, juce::dontSendNotification);
        return;
    }

    if (e.eventComponent == this && hoveredMood.isNotEmpty())
        setHover ({}, {});
}

void MoodGeneratorComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != this)
        return;

    const auto position = e.getPosition();

    if (const auto* zone = firstZoneAt (keyHitZones, position, keyArea))
    {
        // Copied: updateDescription repaints, and the next paint rebuilds the zones.
        const auto mood = zone->mood;
        const auto key = zone->key;

        for (auto* combo : { &moodCombo, &keyCombo })
        {
            const auto& wanted = combo == &moodCombo ? mood : key;

            for (int i = 0; i < combo->getNumItems(); ++i)
            {
                if (combo->getItemText (i) == wanted)
                {
                    combo->setSelectedItemIndex (i, juce::dontSendNotification);
                    break;
                }
            }
        }

        updateDescription();

        if (onSettingsChanged != nullptr)
            onSettingsChanged();

        return;
    }

    if (const auto* row = firstZoneAt (rowZones, position, rowArea))
    {
        // Asynchronous, so the combo's own handler runs, and only when the mood really changes.
        for (int i = 0; i < moodCombo.getNumItems(); ++i)
        {
            if (moodCombo.getItemText (i) == row->second)
            {
                moodCombo.setSelectedItemIndex (i, juce::sendNotificationAsync);
                break;
            }
        }
    }
}
