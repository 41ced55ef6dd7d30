#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class CadrelleProcessor;

/** The host's section selector "activeSection": one step per section of the song plus a last
    step "Auto-Advance". Not part of the parameter tree, and not saved with it.

    Threads: the value is an atomic the host writes from any thread and the audio thread reads;
    stepCount, stepForValue and selection are lock-free. The texts copy the section list under the state
    lock, so hosts ask for them off the audio thread.
*/
class CadrelleSectionParameter : public juce::RangedAudioParameter
{
public:
    explicit CadrelleSectionParameter (CadrelleProcessor& owner);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float value, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    juce::StringArray getAllValueStrings() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    /** n + 1 for n sections, but at least 2; lock-free. */
    int stepCount() const noexcept;

    /** The step nearest to value x (steps - 1), halves to the even neighbour, clamped. */
    static int stepForValue (float value, int steps) noexcept;

    /** The step of the value and the section count it was read against. */
    struct Selection
    {
        int step = 0;
        int sectionCount = 0;

        bool isAutoAdvance() const noexcept { return step >= sectionCount; }
    };

    /** Lock-free. The audio thread may still play the bank of an older section list, so it
        asks whether the value means Auto-Advance here, not by comparing the step with its bank.
    */
    Selection selection() const noexcept;

private:
    static float valueForStep (int step, int steps) noexcept;

    CadrelleProcessor& owner;
    std::atomic<float> value { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleSectionParameter)
};
