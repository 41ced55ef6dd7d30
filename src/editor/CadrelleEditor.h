#pragma once

#include "kit/ThemeAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

class CadrelleProcessor;

/** The plug-in's window. Message thread.
    While open it receives the processor's notice that another instance's section selection was
    applied, and re-reads the processor's state then.
*/
class CadrelleEditor : public juce::AudioProcessorEditor
{
public:
    explicit CadrelleEditor (CadrelleProcessor& processor);
    ~CadrelleEditor() override;

    void paint (juce::Graphics& g) override;

    /** Re-reads the whole processor state into the window. */
    void refreshFromProcessor();

    /** How many times the window re-read the processor's state. */
    int getRefreshCount() const noexcept { return refreshCount; }

private:
    // First, so the stored theme is current before any child exists, and last to go.
    varnik::ThemeAttachment themeAttachment;
    CadrelleProcessor& cadrelleProcessor;
    int refreshCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleEditor)
};
