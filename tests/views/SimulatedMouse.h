#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A mouse event on a component, for driving its handlers without a window. */
inline juce::MouseEvent pressOn (juce::Component& target, juce::ModifierKeys mods)
{
    const auto time = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &target, &target, time, { 5.0f, 5.0f }, time, 1, false };
}
