/*
 * Maps the host's 0..1 value to section steps and texts, and back. The value is stored just as the
 * host sends it and becomes a step only when read, so one stored value can mean another section
 * after the section count changes. Step arithmetic uses the owner's cached count, while texts are
 * made and parsed from the section list itself.
 */
#include "CadrelleSectionParameter.h"
#include "CadrelleProcessor.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/OutsideNumbers.h"

#include <cmath>

namespace
{
    const juce::String autoAdvanceText { "Auto-Advance" };

    juce::String displayNameOf (const SectionMode::SectionData& section, int index)
    {
        const auto name = varnik::blanks::trim (section.name);
        return name.isNotEmpty() ? name : "Section " + juce::String (index + 1);
    }
}

CadrelleSectionParameter::CadrelleSectionParameter (CadrelleProcessor& ownerToUse)
    : juce::RangedAudioParameter (juce::ParameterID { "activeSection", 1 }, "Section")
    , owner (ownerToUse)
{
}

float CadrelleSectionParameter::getValue() const { return value.load(); }
void CadrelleSectionParameter::setValue (float newValue) { value.store (newValue); }
float CadrelleSectionParameter::getDefaultValue() const { return 0.0f; }
int CadrelleSectionParameter::getNumSteps() const { return stepCount(); }
bool CadrelleSectionParameter::isDiscrete() const { return true; }
bool CadrelleSectionParameter::isBoolean() const { return false; }

int CadrelleSectionParameter::stepCount() const noexcept
{
    // With no sections this still gives 2 steps, so the divisor steps - 1 in valueForStep stays
    // above zero.
    return juce::jmax (2, owner.sectionCountCache.load() + 1);
}

CadrelleSectionParameter::Selection CadrelleSectionParameter::selection() const noexcept
{
    // The count is loaded once, so step and count belong together even if it changes meanwhile;
    // calling stepCount() here would load it a second time.
    const auto sectionCount = owner.sectionCountCache.load();
    return { stepForValue (value.load(), juce::jmax (2, sectionCount + 1)), sectionCount };
}

int CadrelleSectionParameter::stepForValue (float v, int steps) noexcept
{
    if (steps < 2)
        return 0;

    // nearbyint rounds halves to the even neighbour in the default rounding mode; a value the
    // host sends outside 0..1, or no number at all, is held to the steps.
    return varnik::outside::toInt (std::nearbyint ((double) v * (double) (steps - 1)), 0, steps - 1);
}

float CadrelleSectionParameter::valueForStep (int step, int steps) noexcept
{
    // Inverse of stepForValue: with 3 sections there are 4 steps, step 2 gives 0.667, and 0.667 x
    // 3 rounds back to 2. A step past the end becomes the last one.
    return steps < 2 ? 0.0f : (float) juce::jmin (step, steps - 1) / (float) (steps - 1);
}

juce::String CadrelleSectionParameter::getText (float v, int) const
{
    const auto sections = owner.getSectionChain();
    const auto step = stepForValue (v, stepCount());

    return step >= sections.size() ? autoAdvanceText : displayNameOf (sections[step], step);
}

float CadrelleSectionParameter::getValueForText (const juce::String& text) const
{
    const auto trimmed = varnik::blanks::trim (text);
    const auto sections = owner.getSectionChain();
    const auto steps = stepCount();

    if (varnik::ascii::equalsIgnoreCase (trimmed, autoAdvanceText))
        return valueForStep (sections.size(), steps);

    // Given names go before the numbered fallback: if the first section is named "Section 2" and
    // the second has no name, "Section 2" picks the first.
    for (int i = 0; i < sections.size(); ++i)
        if (varnik::ascii::equalsIgnoreCase (varnik::blanks::trim (sections[i].name), trimmed))
            return valueForStep (i, steps);

    // Every text getText produces reads back: an unnamed section shows as "Section N".
    for (int i = 0; i < sections.size(); ++i)
        if (varnik::ascii::equalsIgnoreCase (displayNameOf (sections[i], i), trimmed))
            return valueForStep (i, steps);

    // A bare number counts from 1: with 3 sections, "2" gives step 1 and "9" is held to the last
    // step, Auto-Advance.
    const auto number = varnik::outside::toInt (juce::var (trimmed));
    return number <= 0 ? 0.0f : valueForStep (number - 1, steps);
}

juce::StringArray CadrelleSectionParameter::getAllValueStrings() const
{
    const auto sections = owner.getSectionChain();
    juce::StringArray names;

    for (int i = 0; i < sections.size(); ++i)
        names.add (displayNameOf (sections[i], i));

    names.add (autoAdvanceText);

    // Without sections stepCount is still 2, so the text appears twice to give each step one.
    if (sections.isEmpty())
        names.add (autoAdvanceText);

    return names;
}

const juce::NormalisableRange<float>& CadrelleSectionParameter::getNormalisableRange() const
{
    static const juce::NormalisableRange<float> range { 0.0f, 1.0f };
    return range;
}
