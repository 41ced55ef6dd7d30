#include "PianoRollComponent.h"

namespace
{
    constexpr double ticksPerBar = 512.0;
    constexpr int minimumWidth = 580;
}

juce::String PianoRollComponent::formatBarsForDisplay (double bars)
{
    if (bars == 1.0)
        return "1 bar";

    auto number = juce::String (bars, 3);
    if (number.containsChar ('.'))
        number = number.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return number + " bars";
}

void PianoRollComponent::setChords (std::vector<ChordData> newChords)
{
    chords = std::move (newChords);
    recalculateSize();
}

juce::String PianoRollComponent::getHoveredChordTip() const
{
    return juce::isPositiveAndBelow (hoveredChordIndex, chords.size()) ? chords[(size_t) hoveredChordIndex].symbol : juce::String();
}

double PianoRollComponent::getTotalBars() const
{
    double ticks = 0.0;
    for (const auto& chord : chords)
        ticks += chord.lengthTicks;

    return ticks / ticksPerBar;
}

void PianoRollComponent::setOutputLayerMode (int mode)
{
    if (outputLayerMode == mode)
        return;

    outputLayerMode = mode;
    recalculateSize();
    repaint();
}

void PianoRollComponent::recalculateSize()
{
    setSize (juce::jmax (minimumWidth, getWidth()), juce::jmax (0, visibleHeight));
}
