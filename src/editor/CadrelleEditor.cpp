#include "CadrelleEditor.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProductInfo.h"

namespace
{
    constexpr int logicalWidth = 600;
    constexpr int logicalHeight = 860;
}

CadrelleEditor::CadrelleEditor (CadrelleProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , themeAttachment (*this, ProductInfo::settingsFolder)
    , cadrelleProcessor (processorToEdit)
{
    cadrelleProcessor.onSharedSelectionApplied = [this] { refreshFromProcessor(); };
    setSize (logicalWidth, logicalHeight);
}

CadrelleEditor::~CadrelleEditor()
{
    cadrelleProcessor.onSharedSelectionApplied = nullptr;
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
