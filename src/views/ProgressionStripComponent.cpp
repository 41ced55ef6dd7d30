#include "ProgressionStripComponent.h"

#include "PianoRollComponent.h"
#include "MenuClick.h"

#include <cmath>
#include <cstdint>

namespace
{
    constexpr int chipMargin = 5; // above and below the chips
    constexpr double ticksPerBar = 512.0;
    constexpr float shortestTickLength = 0.25f;

    /** Half away from zero, whatever the rounding mode, so chips land where the roll's columns do. */
    int roundedPixels (float value)
    {
        return (int) std::lround (value);
    }

    /** The number at the start of text, 0 when there is none, as JUCE reads it. JUCE's reader
        goes through the C library and dominates a long strip's layout, so the plain decimals
        people write are read here; signs of anything else (an exponent, inf, more digits than
        a double holds exactly) hand the text to it.
    */
    double readLeadingNumber (juce::String::CharPointerType text)
    {
        static constexpr double powersOfTen[] { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
        constexpr int exactDigits = 15;

        auto p = text;
        const auto negative = *p == '-';

        if (negative || *p == '+')
            ++p;

        std::int64_t mantissa = 0;
        int digits = 0, decimals = 0;
        bool afterPoint = false;

        for (;; ++p)
        {
            const auto c = *p;

            if (c >= '0' && c <= '9')
            {
                if (++digits > exactDigits)
                    return juce::CharacterFunctions::readDoubleValue (text);

                mantissa = mantissa * 10 + (c - '0');
                decimals += afterPoint ? 1 : 0;
            }
            else if (c == '.' && ! afterPoint)
            {
                afterPoint = true;
            }
            else
            {
                break;
            }
        }

        if (digits == 0 || *p == 'e' || *p == 'E')
            return juce::CharacterFunctions::readDoubleValue (text);

        // Both exact, so the one rounding of the division matches a full reader's.
        const auto value = (double) mantissa / powersOfTen[decimals];
        return negative ? -value : value;
    }
}

ProgressionStripComponent::ProgressionStripComponent()
{
    setWantsKeyboardFocus (true);
}

std::vector<ProgressionStripComponent::ChordTiming> ProgressionStripComponent::timingsOf (const std::vector<ChordData>& chords)
{
    std::vector<ChordTiming> timings;
    timings.reserve (chords.size());

    for (const auto& chord : chords)
        timings.push_back ({ (float) (chord.startTick / ticksPerBar), (float) (chord.lengthTicks / ticksPerBar) });

    return timings;
}

juce::String ProgressionStripComponent::labelForToken (const EditableProgressionToken& token)
{
    const auto label = token.isRest ? juce::String ("Rest") : token.text.upToFirstOccurrenceOf (":", false, false);
    return token.structured ? label : "!" + label;
}

juce::String ProgressionStripComponent::lengthTextForBars (float bars)
{
    // The roll writes a count just above one as "1.0004 bar"; a chip rounds it to one bar.
    if (std::abs (bars - 1.0f) < 0.001f)
        return "1 bar";

    return PianoRollComponent::formatBarsForDisplay (bars);
}

float ProgressionStripComponent::durationBarsForToken (int index) const
{
    return juce::isPositiveAndBelow (index, tokens.size()) ? barsForDuration (tokens[(size_t) index].duration) : 1.0f;
}

float ProgressionStripComponent::barsForDuration (const juce::String& duration)
{
    // Read in place: the layout asks for every token on every paint and mouse event.
    const auto text = duration.getCharPointer().findEndOfWhitespace();

    if (*text != 'T' && *text != 't')
    {
        const auto bars = (float) readLeadingNumber (text);
        return std::isfinite (bars) && bars > 0.0f ? bars : 1.0f;
    }

    const auto bars = (float) (readLeadingNumber (text + 1) / ticksPerBar);
    return std::isfinite (bars) ? juce::jmax (bars, shortestTickLength) : shortestTickLength;
}

void ProgressionStripComponent::recalculateLayout() const
{
    const auto chipHeight = juce::jmax (getHeight() - 2 * chipMargin, 0);
    const auto layoutWidth = timelineWidth > 0 ? juce::jmin (getWidth(), timelineWidth) : getWidth();
    layoutArea = { 0, chipMargin, layoutWidth, chipHeight };
    chipBounds.clear();

    if (tokens.empty())
    {
        pixelsPerBar = (float) layoutWidth;
        return;
    }

    const auto timed = chordTimings.size() == tokens.size();
    float totalBars = 0.0f;

    if (timed)
    {
        for (const auto& timing : chordTimings)
            totalBars = juce::jmax (totalBars, timing.startBars + timing.lengthBars);
    }
    else
    {
        writtenSpans.clear();

        for (int i = 0; i < (int) tokens.size(); ++i)
        {
            const auto length = durationBarsForToken (i);
            writtenSpans.push_back ({ totalBars, length });
            totalBars += length;
        }
    }

    pixelsPerBar = (float) layoutWidth / (totalBars > 0.0f ? totalBars : 1.0f);

    for (const auto& span : timed ? chordTimings : writtenSpans)
        chipBounds.push_back ({ roundedPixels (span.startBars * pixelsPerBar), chipMargin, roundedPixels (span.lengthBars * pixelsPerBar), chipHeight });
}

void ProgressionStripComponent::setLaneWidth (int width)
{
    if (timelineWidth == width)
        return;

    timelineWidth = width;
    repaint();
}

int ProgressionStripComponent::chipIndexAt (juce::Point<int> position) const
{
    for (size_t i = 0; i < chipBounds.size(); ++i)
        if (chipBounds[i].contains (position))
            return (int) i;

    return -1;
}

//==============================================================================
void ProgressionStripComponent::mouseMove (const juce::MouseEvent& e)
{
    if (! editingEnabled)
        return;

    recalculateLayout();
    const auto index = chipIndexAt (e.getPosition());

    if (index == hoveredChordIndex)
        return;

    // The editor mirrors a hover into the roll as well and writes it back here.
    if (onHoverChanged != nullptr)
    {
        onHoverChanged (index);
        return;
    }

    hoveredChordIndex = index;
    repaint();
}

void ProgressionStripComponent::mouseExit (const juce::MouseEvent&)
{
    // Reported even when nothing was hovered, so the roll's mirrored hover ends too.
    if (onHoverChanged != nullptr)
    {
        onHoverChanged (-1);
        return;
    }

    if (hoveredChordIndex != -1)
    {
        hoveredChordIndex = -1;
        repaint();
    }
}

void ProgressionStripComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! editingEnabled)
        return;

    grabKeyboardFocus();
    recalculateLayout();
    const auto index = chipIndexAt (e.getPosition());

    if (isMenuClick (e.mods))
    {
        if (onContextMenuRequested != nullptr)
            onContextMenuRequested (index, this, e.getScreenPosition());

        repaint();
        return;
    }

    if (index < 0)
    {
        // A gap between chips is no place to add a chord; only a strip without any is.
        if (tokens.empty() && onEmptyStripClicked != nullptr)
            onEmptyStripClicked();

        return;
    }

    // Selected before it is reported, so the editor's handler may still change it.
    selectedChordIndex = index;

    if (onChordPressed != nullptr)
        onChordPressed (index, this, e.getPosition());

    repaint();
}

void ProgressionStripComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! editingEnabled)
        return;

    recalculateLayout();

    if (onChordDragged != nullptr)
        onChordDragged (chipIndexAt (e.getPosition()), this, e.getPosition());
}

void ProgressionStripComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! editingEnabled)
        return;

    recalculateLayout();

    if (onChordReleased != nullptr)
        onChordReleased (chipIndexAt (e.getPosition()), this, e.getPosition());
}

juce::MouseCursor ProgressionStripComponent::getMouseCursor()
{
    return editingEnabled ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

bool ProgressionStripComponent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto plainReturn = key.getKeyCode() == juce::KeyPress::returnKey
                             && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());

    if (! plainReturn || selectedChordIndex < 0)
        return false;

    // A follower's Return is still taken, so it never reaches the host as a transport key.
    if (editingEnabled && onChordActivated != nullptr)
        onChordActivated (selectedChordIndex);

    return true;
}
