#include "CadrelleEditor.h"
#include "sync/InstanceSync.h"
#include "processor/CadrelleProcessor.h"

namespace
{
    constexpr int logicalWidth = 600;
    constexpr int logicalHeight = 860;
}

CadrelleEditor::CadrelleEditor (CadrelleProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , cadrelleProcessor (processorToEdit)
{
    cadrelleProcessor.onSharedSelectionApplied = [this] { refreshFromProcessor(); };
    setSize (logicalWidth, logicalHeight);
}

CadrelleEditor::~CadrelleEditor()
{
    cadrelleProcessor.onSharedSelectionApplied = nullptr;
    // A change made just before the window closed is not left to the publish timer.
    cadrelleProcessor.getInstanceSync().flushPendingPublish();
}

void CadrelleEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void CadrelleEditor::refreshFromProcessor()
{
    ++refreshCount;
    repaint();
}
