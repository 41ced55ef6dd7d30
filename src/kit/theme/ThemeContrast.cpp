/*
 * Measures how well two colours can be told apart and picks or adjusts colours until a wanted
 * ratio is met. Everything rests on contrastRatio, which compares relative luminances; ink walks
 * one colour toward black or white, while onAccent tries the palette's own colours first. The slot
 * functions choose by the id prefix of the current appearance. Nothing is cached, so results
 * follow the theme in force at the call and must be fetched again after a change.
 */
#include "ThemeContrast.h"

#include "ThemeState.h"

#include <cmath>

namespace varnik::theme
{
    namespace
    {
        // Undoes the sRGB curve, giving 0 to 1. Byte 10 is 0.0392 and takes the straight part;
        // byte 11 is 0.0431 and takes the power curve.
        double linearChannel (juce::uint8 byte)
        {
            const auto c = byte / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
        }

        // The weights add up to 1, so black gives 0 and white gives 1.
        double relativeLuminance (juce::Colour colour)
        {
            return 0.2126 * linearChannel (colour.getRed())
                 + 0.7152 * linearChannel (colour.getGreen())
                 + 0.0722 * linearChannel (colour.getBlue());
        }

        bool appearanceStartsWith (std::initializer_list<const char*> prefixes)
        {
            const juce::String id (juce::CharPointer_UTF8 (currentAppearance().id));

            for (const auto* prefix : prefixes)
                if (id.startsWith (prefix))
                    return true;

            return false;
        }

        const juce::Colour opaqueWhite { 0xffffffff };
        const juce::Colour opaqueBlack { 0xff000000 };
    }

    float contrastRatio (juce::Colour first, juce::Colour second)
    {
        const auto a = relativeLuminance (first);
        const auto b = relativeLuminance (second);
        // Sorting by luminance makes the argument order irrelevant, and the 0.05 keeps the divisor
        // above zero: white on black is 1.05 / 0.05 = 21.
        return static_cast<float> ((std::max (a, b) + 0.05) / (std::min (a, b) + 0.05));
    }

    juce::Colour ink (juce::Colour colour, juce::Colour background, float minRatio)
    {
        // The slack lets near misses through unchanged: a minRatio of 4.5 accepts 4.485.
        const auto threshold = minRatio - 0.015f;

        if (contrastRatio (colour, background) >= threshold)
            return colour;

        // The better of white and black reaches at least about 4.58 on any background, so a
        // request for 4.5 can be met.
        const auto towardWhite = contrastRatio (opaqueWhite, background) >= contrastRatio (opaqueBlack, background);
        const auto target = (towardWhite ? opaqueWhite : opaqueBlack).withAlpha (colour.getAlpha());

        // Steps 1 to 39 blend 2.5 % to 97.5 %; the full 100 % is the target returned after the
        // loop.
        for (int step = 1; step < 40; ++step)
        {
            const auto candidate = colour.interpolatedWith (target, 0.025f * (float) step);

            if (contrastRatio (candidate, background) >= threshold)
                return candidate;
        }

        return target;
    }

    juce::Colour ink (juce::Colour colour)
    {
        const auto& current = palette();
        const auto onBase = contrastRatio (colour, current.base);
        const auto onSurface = contrastRatio (colour, current.surface0);
        return ink (colour, onSurface >= onBase ? current.base : current.surface0, 4.5f);
    }

    juce::Colour onAccent (juce::Colour fill, float minRatio)
    {
        // These families label their accent buttons white, as their platforms do, and accept
        // the lower ratio of large bold text for it.
        if (appearanceStartsWith ({ "cupertino", "redmond" }) && contrastRatio (opaqueWhite, fill) >= 3.0f)
            return opaqueWhite;

        const auto& current = palette();

        if (contrastRatio (current.base, fill) >= minRatio)
            return current.base;

        if (contrastRatio (current.text, fill) >= minRatio)
            return current.text;

        // The lighter of text and base goes toward white and the darker toward black, so the same
        // code serves dark and light appearances.
        const auto textIsLighter = relativeLuminance (current.text) >= relativeLuminance (current.base);
        const auto lightStart = textIsLighter ? current.text : current.base;
        const auto darkStart = textIsLighter ? current.base : current.text;

        const auto pushToward = [&] (juce::Colour start, juce::Colour target)
        {
            auto pushed = start;

            // Each blend starts again from start, not from the last result, so step 5 is exactly
            // the target.
            for (int step = 1; step <= 5 && contrastRatio (pushed, fill) < minRatio; ++step)
                pushed = start.interpolatedWith (target, 0.2f * (float) step);

            return pushed;
        };

        const auto light = pushToward (lightStart, opaqueWhite);
        const auto dark = pushToward (darkStart, opaqueBlack);
        return contrastRatio (light, fill) >= contrastRatio (dark, fill) ? light : dark;
    }

    Slot familySlot (Slot slot)
    {
        if (slot != Slot::teal && slot != Slot::sky && slot != Slot::lavender)
            return slot;

        struct Remap { Slot teal, sky, lavender; };

        // The first matching row wins and the last one maps each slot to itself. Under a gruvbox
        // id, sky becomes blue and teal stays teal.
        const auto remap = [&]() -> Remap
        {
            if (appearanceStartsWith ({ "cupertino", "redmond" }))  return { Slot::mauve, Slot::mauve, Slot::mauve };
            if (appearanceStartsWith ({ "retro" }))                 return { Slot::blue, Slot::sky, Slot::lavender };
            if (appearanceStartsWith ({ "dracula", "alucard" }))    return { Slot::sky, Slot::sky, Slot::lavender };
            if (appearanceStartsWith ({ "rose-pine" }))             return { Slot::sky, Slot::sky, Slot::mauve };
            if (appearanceStartsWith ({ "solarized" }))             return { Slot::teal, Slot::teal, Slot::blue };
            if (appearanceStartsWith ({ "gruvbox", "everforest" })) return { Slot::teal, Slot::blue, Slot::blue };
            return { Slot::teal, Slot::sky, Slot::lavender };
        }();

        if (slot == Slot::teal)
            return remap.teal;

        return slot == Slot::sky ? remap.sky : remap.lavender;
    }

    Slot familyAccent (Slot slot)
    {
        if (appearanceStartsWith ({ "retro", "cupertino", "redmond" }))
            return Slot::mauve;

        return familySlot (slot);
    }

    juce::Colour roles::accentHover()
    {
        const auto& state = detail::state();

        // Lavender serves as the hover colour only where the family leaves it alone. Where it maps
        // to mauve, hover would look the same as the mauve accent, so the blend toward text is
        // used.
        if (state.accentSlot == Slot::mauve && familyAccent (Slot::lavender) == Slot::lavender)
            return state.palette.lavender;

        return state.accent.interpolatedWith (state.palette.text, 0.2f);
    }

    juce::Colour roles::textOnRaised()
    {
        const auto& current = palette();
        return ink (current.text, current.surface1, 4.5f);
    }
}
