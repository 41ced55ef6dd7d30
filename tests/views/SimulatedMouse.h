#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event on a component at a point of its own, for driving its handlers without a window. */
inline juce::MouseEvent pressOn (juce::Component& target, juce::ModifierKeys mods, juce::Point<float> position = { 5.0f, 5.0f })
{
    const auto time = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &target, &target, time, position, time, 1, false };
}
