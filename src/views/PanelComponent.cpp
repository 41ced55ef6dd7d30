#include "PanelComponent.h"

void PanelComponent::paint (juce::Graphics&) {}
