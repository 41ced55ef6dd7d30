/*
 * Picks palette slots for the bass and body voices so that they stay distinct from each other and
 * from mauve, the third voice. colorVoiceBass and colorVoiceBody ask voiceSlots, which runs
 * chooseVoiceSlots again when the appearance index has changed; that walks the candidate pairs,
 * scoring them with voiceSeparation by way of deltaE2000. The slots are cached, not the colours,
 * which are read from the palette on each call.
 */
#include "CadrelleUiColours.h"

#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <array>
#include <cmath>
#include <numbers>

namespace CadrelleUiColours
{
    namespace detail
    {
        namespace
        {
            using varnik::theme::Slot;

            // Tried in order; the first that keeps every voice pair 16 apart wins.
            constexpr std::array<VoiceSlots, 7> candidates { {
                { Slot::teal, Slot::blue },
                { Slot::green, Slot::blue },
                { Slot::teal, Slot::sapphire },
                { Slot::teal, Slot::lavender },
                { Slot::teal, Slot::sky },
                { Slot::green, Slot::sapphire },
                { Slot::green, Slot::sky },
            } };

            constexpr double separationThreshold = 16.0;

            struct VoiceSlotCache
            {
                // No appearance has index -1, so the first call to voiceSlots finds a mismatch and
                // chooses before chosen is ever returned.
                std::int64_t chosenFor = -1;
                VoiceSlots chosen = candidates[0];
            };

            VoiceSlotCache& cache()
            {
                static VoiceSlotCache instance;
                return instance;
            }

            struct Lab
            {
                double l, a, b;
            };

            double radians (double degrees) { return degrees * std::numbers::pi / 180.0; }
            double degrees (double radians) { return radians * 180.0 / std::numbers::pi; }
        }

        double deltaE2000 (juce::Colour first, juce::Colour second)
        {
            const auto toLab = [] (juce::Colour colour)
            {
                const auto linear = [] (juce::uint8 byte)
                {
                    const auto c = byte / 255.0;
                    // Undoes the sRGB curve, which is a straight line near black: byte 10 (0.0392)
                    // is divided by 12.92, byte 11 (0.0431) takes the power.
                    return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
                };

                const auto r = linear (colour.getRed()), g = linear (colour.getGreen()), b = linear (colour.getBlue());
                // Each divisor is the sum of its row of factors, so white comes out as 1, 1, 1 and
                // ends up with no colour cast.
                const auto x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
                const auto y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / 1.0;
                const auto z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;

                const auto f = [] (double t)
                {
                    // The cube root is too steep near zero, so a line replaces it there. Both give
                    // 6/29 at the switch point, which leaves no jump.
                    return t > 216.0 / 24389.0 ? std::cbrt (t) : (t * (24389.0 / 27.0) + 16.0) / 116.0;
                };

                return Lab { 116.0 * f (y) - 16.0, 500.0 * (f (x) - f (y)), 200.0 * (f (y) - f (z)) };
            };

            const auto lab1 = toLab (first), lab2 = toLab (second);
            constexpr double pow25To7 = 6103515625.0;

            const auto c1 = std::hypot (lab1.a, lab1.b), c2 = std::hypot (lab2.a, lab2.b);
            const auto cMean7 = std::pow ((c1 + c2) / 2.0, 7.0);
            // Near grey g approaches 0.5 and stretches the a axis by half; for strongly coloured
            // pairs it falls toward 0 and changes little.
            const auto g = 0.5 * (1.0 - std::sqrt (cMean7 / (cMean7 + pow25To7)));

            const auto a1 = (1.0 + g) * lab1.a, a2 = (1.0 + g) * lab2.a;
            const auto cp1 = std::hypot (a1, lab1.b), cp2 = std::hypot (a2, lab2.b);

            const auto hueOf = [] (double a, double b)
            {
                if (a == 0.0 && b == 0.0)
                    return 0.0;

                const auto h = degrees (std::atan2 (b, a));
                return h < 0.0 ? h + 360.0 : h;
            };

            const auto h1 = hueOf (a1, lab1.b), h2 = hueOf (a2, lab2.b);
            const auto deltaL = lab2.l - lab1.l;
            const auto deltaC = cp2 - cp1;
            // A grey has no hue and hueOf reports 0 for it. The hue difference then stays 0, and
            // the sum h1 + h2 is simply the other colour's hue.
            const auto chromaZero = cp1 * cp2 == 0.0;

            auto deltaH = 0.0;

            if (! chromaZero)
            {
                deltaH = h2 - h1;
                // Takes the short way round the circle: from 350 to 10 the difference is -340,
                // which becomes 20.
                if (deltaH > 180.0)
                    deltaH -= 360.0;
                else if (deltaH < -180.0)
                    deltaH += 360.0;
            }

            const auto deltaBigH = 2.0 * std::sqrt (cp1 * cp2) * std::sin (radians (deltaH / 2.0));

            const auto lMean = (lab1.l + lab2.l) / 2.0;
            const auto cpMean = (cp1 + cp2) / 2.0;

            auto hMean = h1 + h2;

            if (! chromaZero)
            {
                // The mean must lie on the shorter arc too: 340 and 10 sum to 350, so 360 is added
                // and half of 710 gives 355, not 175.
                if (std::abs (h1 - h2) <= 180.0)
                    hMean = (h1 + h2) / 2.0;
                else if (h1 + h2 < 360.0)
                    hMean = (h1 + h2 + 360.0) / 2.0;
                else
                    hMean = (h1 + h2 - 360.0) / 2.0;
            }

            const auto t = 1.0 - 0.17 * std::cos (radians (hMean - 30.0)) + 0.24 * std::cos (radians (2.0 * hMean))
                         + 0.32 * std::cos (radians (3.0 * hMean + 6.0)) - 0.20 * std::cos (radians (4.0 * hMean - 63.0));
            // Largest at a mean hue of 275, with 30 degrees, and down to about 11 when 25 away, so
            // rt matters mainly among blues.
            const auto deltaTheta = 30.0 * std::exp (-std::pow ((hMean - 275.0) / 25.0, 2.0));
            const auto cpMean7 = std::pow (cpMean, 7.0);
            const auto rc = 2.0 * std::sqrt (cpMean7 / (cpMean7 + pow25To7));
            const auto lOffset = (lMean - 50.0) * (lMean - 50.0);
            const auto sl = 1.0 + 0.015 * lOffset / std::sqrt (20.0 + lOffset);
            const auto sc = 1.0 + 0.045 * cpMean;
            const auto sh = 1.0 + 0.015 * cpMean * t;
            const auto rt = -std::sin (radians (2.0 * deltaTheta)) * rc;

            const auto termL = deltaL / sl, termC = deltaC / sc, termH = deltaBigH / sh;
            return std::sqrt (termL * termL + termC * termC + termH * termH + rt * termC * termH);
        }

        double voiceSeparation (VoiceSlots slots)
        {
            const auto& palette = varnik::theme::detail::state().palette;
            const auto bass = palette[slots.bass], body = palette[slots.body], shimmer = palette.mauve;
            const auto inked = [&palette] (juce::Colour c) { return varnik::theme::ink (c, palette.surface0, 3.0f); };

            // A pair is only as good as its closest two voices, so the smallest difference counts.
            // Inked colours are measured too, since fitting them to 3.0 on surface0 can bring two
            // distinct colours closer.
            return std::min ({ deltaE2000 (bass, shimmer), deltaE2000 (body, shimmer), deltaE2000 (bass, body),
                               deltaE2000 (inked (bass), inked (body)), deltaE2000 (inked (body), inked (shimmer)),
                               deltaE2000 (inked (bass), inked (shimmer)), 1000.0 });
        }

        VoiceSlots chooseVoiceSlots()
        {
            auto best = candidates[0];
            auto bestSeparation = -1.0;

            for (const auto& pair : candidates)
            {
                const auto separation = voiceSeparation (pair);

                if (separation >= separationThreshold)
                    return pair;

                // Strictly greater, so on a tie the earlier pair stays: with 12, 14 and 14 the
                // second wins. The start of -1 lets the first candidate in.
                if (separation > bestSeparation)
                {
                    best = pair;
                    bestSeparation = separation;
                }
            }

            return best;
        }

        VoiceSlots voiceSlots()
        {
            auto& cached = cache();
            // The index alone is the key: a palette altered under the same index keeps its old
            // pair until resetVoiceSlotCache is called.
            const auto appearance = (std::int64_t) varnik::theme::detail::state().appearanceIndex;

            if (appearance != cached.chosenFor)
            {
                cached.chosen = chooseVoiceSlots();
                cached.chosenFor = appearance;
            }

            return cached.chosen;
        }

        void resetVoiceSlotCache() { cache() = {}; }
    }

    juce::Colour colorVoiceBass() { return varnik::theme::detail::state().palette[detail::voiceSlots().bass]; }
    juce::Colour colorVoiceBody() { return varnik::theme::detail::state().palette[detail::voiceSlots().body]; }
}
