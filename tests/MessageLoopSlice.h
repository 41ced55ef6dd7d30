#pragma once

#include <juce_events/juce_events.h>

/** Runs the message loop for a moment, so that what a component posted to itself is handled. */
inline void runMessagesBriefly()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
