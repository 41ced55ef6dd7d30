/*
 * Turns the current palette into colours for labels, fills, borders and marks, and fits text to
 * the surfaces it will sit on. Fills come from blend and lift; labels then go through ink, textOn,
 * readableOn or buttonLabel, which work from contrast ratios. Palette and appearance index are
 * read from the shared theme state on each call, so a returned colour goes stale when the
 * appearance changes. The catppuccin-mocha appearance takes shorter paths: some labels are checked
 * on fewer button states, others are returned uncorrected.
 */
#include "CadrelleUiColours.h"

#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

#include <array>
#include <cmath>

namespace CadrelleUiColours
{
    namespace
    {
        using varnik::theme::contrastRatio;
        using varnik::theme::ink;

        const varnik::theme::Palette& pal() { return varnik::theme::detail::state().palette; }

        // Only the dark Catppuccin keeps its own label colours even below 4.5, by design.
        bool isMocha()
        {
            const auto& state = varnik::theme::detail::state();
            return juce::String (varnik::theme::appearances[(size_t) state.appearanceIndex].id) == "catppuccin-mocha";
        }

        juce::String appearanceId()
        {
            return varnik::theme::appearances[(size_t) varnik::theme::detail::state().appearanceIndex].id;
        }

        juce::Colour blend (juce::Colour a, juce::Colour b, float k) { return a.interpolatedWith (b, k); }

        // Moves c toward the text colour, so it lightens on a dark theme and darkens on a light
        // one. The text takes on c's alpha first, which keeps a translucent fill as translucent as
        // it was.
        juce::Colour lift (juce::Colour c, float k) { return c.interpolatedWith (pal().text.withAlpha (c.getAlpha()), k); }

        juce::Colour over (juce::Colour surface, juce::Colour c)
        {
            return surface.isTransparent() ? c : surface.overlaidWith (c);
        }

        juce::Colour lavenderRole() { return pal()[varnik::theme::familySlot (varnik::theme::Slot::lavender)]; }
    }

    juce::Colour colorAccentText()           { return ink (pal().mauve, pal().surface0, 4.5f); }
    juce::Colour colorStatusSuccess()        { return ink (pal().green, pal().surface0, 4.5f); }
    juce::Colour colorWarningText()          { return ink (pal().yellow, pal().surface0, 4.5f); }
    juce::Colour colorDangerText()           { return ink (pal().red, pal().surface0, 4.5f); }
    juce::Colour colorHarmonyOutsideScale()  { return ink (pal().peach, pal().surface0, 4.5f); }
    juce::Colour colorHarmonyOutsideScaleBorder() { return blend (pal().peach, pal().text, 0.06f); }
    juce::Colour colorOutputAllBg()          { return blend (pal().surface0, lavenderRole(), 0.16f); }
    juce::Colour colorOutputShimmerBg()      { return blend (pal().surface0, pal().mauve, 0.16f); }
    juce::Colour colorButtonText()           { return buttonLabel (pal().text, pal().surface0, { pal().surface0 }, 1.0f); }
    juce::Colour colorButtonRaisedText()     { return buttonLabel (pal().text, pal().surface1, { pal().surface1 }, 1.0f); }
    juce::Colour colorButtonDimText (float alpha) { return buttonLabel (pal().text, pal().surface0, { pal().surface0 }, alpha); }

    juce::Colour colorPadOutsideScaleText()
    {
        // The label is inked at full strength first, then measured again at 0.86 alpha, because
        // dimming brings it nearer to the fill and can cost contrast.
        return buttonLabel (colorHarmonyOutsideScale(), pal().surface0, { pal().surface0 }, 0.86f);
    }

    juce::Colour colorButtonPrimaryText()
    {
        if (isMocha())
            return ink (pal().mauve, pal().surface0, 4.5f);

        return buttonLabel (pal().mauve, pal().surface0, { pal().surface0 }, 1.0f);
    }

    juce::Colour colorMoodPanelSecondaryText() { return textOn (pal().subtext1, { pal().mantle }, 4.5f); }
    juce::Colour colorMoodPanelMutedText()     { return textOn (pal().subtext0, { pal().mantle }, 4.5f); }

    juce::Colour colorTextOnAccent (juce::Colour fill)
    {
        const auto id = appearanceId();

        // These two families go straight to onAccent, even where mantle would reach 4.5. For the
        // others mantle comes first, and onAccent is the fallback when, say, mantle gives only
        // 4.4.
        if (id.startsWith ("cupertino") || id.startsWith ("redmond"))
            return varnik::theme::onAccent (fill, 4.5f);

        if (contrastRatio (pal().mantle, fill) >= 4.5f)
            return pal().mantle;

        return varnik::theme::onAccent (fill, 4.5f);
    }

    juce::Colour colorOutputSelectedText (juce::Colour fill)
    {
        if (isMocha())
            return textOn (pal().text, { fill }, 4.5f);

        // 0.16 is the step buttonStateFills uses for down, so the label is fitted to the pressed
        // fill as well as the resting one.
        return textOn (pal().text, { fill, lift (fill, 0.16f) }, 4.5f);
    }

    juce::Colour textOn (juce::Colour colour, std::initializer_list<juce::Colour> backgrounds, float minRatio)
    {
        jassert (backgrounds.size() > 0);
        // The first background seeds the search, which is why the list must not be empty. ink then
        // works against the single worst one: with ratios 7.0, 4.1 and 5.2, the second.
        auto worst = *backgrounds.begin();

        for (auto background : backgrounds)
            if (contrastRatio (colour, background) < contrastRatio (colour, worst))
                worst = background;

        // ink forgives 0.015, so this lands exactly on minRatio.
        return ink (colour, worst, minRatio + 0.015f);
    }

    juce::Colour readableOn (juce::Colour colour, juce::Colour background, float minRatio, float alpha)
    {
        const auto c = colour.withMultipliedAlpha (alpha);
        const auto seen = background.isTransparent() ? c : background.overlaidWith (c);

        if (isMocha() || contrastRatio (seen, background) >= minRatio)
            return c;

        // Starts from the mixed colour, so the dimming by alpha is already in the result and must
        // not be applied again by the caller.
        return ink (seen, background, minRatio + 0.015f);
    }

    ButtonStateFills buttonStateFills (juce::Colour fill, juce::Colour backdrop)
    {
        // Hover lifts by 0.08 and press by 0.16, the amounts
        // CustomLookAndFeel::drawButtonBackground passes to towardText. Each lift comes before the
        // fill is laid over the backdrop, so a translucent fill lets the backdrop through in all
        // three states.
        return { over (backdrop, fill), over (backdrop, lift (fill, 0.08f)), over (backdrop, lift (fill, 0.16f)) };
    }

    // Finds the surface where the label reads worst, over each backdrop and button state, and
    // corrects the label once against it. One colour then serves the whole button, with no change
    // as the mouse moves.
    juce::Colour buttonLabel (juce::Colour label, juce::Colour fill, std::initializer_list<juce::Colour> backdrops,
                              float alpha, float minRatio)
    {
        const auto l = label.withMultipliedAlpha (alpha);
        const auto contrastOf = [&l] (juce::Colour surface) { return contrastRatio (over (surface, l), surface); };

        bool first = true;
        juce::Colour worst;
        float worstRatio = 0.0f;

        for (auto backdrop : backdrops)
        {
            const auto fills = buttonStateFills (fill, backdrop);
            const auto rested = over (backdrop, fill);

            // Five surfaces for each backdrop: the three state fills, lifted before compositing,
            // and the resting result lifted afterwards. The two orders agree for an opaque fill
            // but can differ for a translucent one.
            for (auto surface : { fills.normal, fills.hover, fills.down, lift (rested, 0.08f), lift (rested, 0.16f) })
            {
                const auto ratio = contrastOf (surface);

                // worstRatio starts at 0, which no contrast ratio goes below, so first is needed
                // to let the first surface in.
                if (first || ratio < worstRatio)
                {
                    worst = surface;
                    worstRatio = ratio;
                    first = false;
                }
            }
        }

        if (isMocha())
            return l;

        // The bar includes ink's tolerance: at the default 4.5 a worst ratio of 4.52 passes, while
        // 4.51 goes on to ink.
        if (worstRatio >= minRatio + 0.015f)
            return l;

        return ink (over (worst, l), worst, minRatio + 0.015f);
    }

    AutoAdvanceColours autoAdvanceColours (bool on, bool highlighted, bool down, juce::Colour accent)
    {
        const auto& p = pal();
        const auto mocha = isMocha();
        AutoAdvanceColours colours;

        if (on)
        {
            colours.fill = blend (p.surface0, p.overlay2, 0.28f);
            colours.hoverFill = colours.fill;
            colours.stateFill = down ? lift (colours.fill, 0.16f) : colours.fill;
            colours.mark = accent;

            const auto caption = blend (accent, p.text, 0.52f);
            colours.text = mocha ? textOn (caption, { colours.fill }, 4.5f)
                                 : textOn (caption, { colours.fill, lift (colours.fill, 0.16f) }, 4.5f);
        }
        else
        {
            colours.fill = blend (p.surface0, accent, 0.06f);
            colours.hoverFill = blend (p.surface1, accent, 0.10f);
            colours.stateFill = down ? p.surface2 : (highlighted ? colours.hoverFill : colours.fill);
            // 0x99 is 153 of 255, or 60% opacity, so the check at the end measures the mark as
            // laid over the fill.
            colours.mark = p.subtext1.withAlpha ((juce::uint8) 0x99);

            const auto caption = blend (p.subtext1, accent, 0.40f);
            colours.text = mocha ? textOn (caption, { colours.fill, colours.hoverFill }, 3.5f)
                                 : textOn (caption, { colours.fill, colours.hoverFill, p.surface2 }, 3.5f);
        }

        // Needs stateFill and mark from the branches above. A mark under 3.0 on the painted fill
        // is replaced by one mixed over the resting fill and fitted to whichever of the three
        // fills suits it least.
        if (contrastRatio (over (colours.stateFill, colours.mark), colours.stateFill) < 3.0f)
            colours.mark = textOn (over (colours.fill, colours.mark), { colours.fill, colours.hoverFill, colours.stateFill }, 3.0f);

        return colours;
    }

    VoiceParameterColours voiceParameterColours (juce::Colour accent)
    {
        const auto& p = pal();
        VoiceParameterColours colours;
        colours.offFill = blend (p.surface0, accent, 0.06f);
        colours.onFill = blend (p.surface0, accent, 0.18f);

        const auto textBase = blend (p.subtext1, accent, 0.30f);

        if (isMocha())
        {
            colours.offText = textOn (textBase, { colours.offFill, p.surface1 }, 3.5f);
            colours.onText = textOn (p.text, { colours.onFill }, 4.5f);
        }
        else
        {
            colours.offText = textOn (textBase, { colours.offFill, p.surface1, lift (p.surface1, 0.16f) }, 3.5f);
            colours.onText = textOn (p.text, { colours.onFill, lift (colours.onFill, 0.16f) }, 4.5f);
        }

        return colours;
    }

    // Stores finished colours in the button, so it has to be called again after an appearance
    // change, or the segment keeps the old palette. The accent tints the on fill, at 18%.
    void styleSegment (juce::TextButton& button, juce::Colour accent)
    {
        const auto& p = pal();
        const auto on = blend (p.surface0, accent, 0.18f);
        const auto mocha = isMocha();

        button.setColour (juce::TextButton::buttonColourId, p.surface0);
        button.setColour (juce::TextButton::buttonOnColourId, on);
        button.setColour (juce::TextButton::textColourOffId,
                          mocha ? textOn (p.subtext1, { p.surface0, lift (p.surface0, 0.08f) }, 3.5f)
                                : textOn (p.subtext1, { p.surface0, lift (p.surface0, 0.08f), lift (p.surface0, 0.16f) }, 3.5f));
        button.setColour (juce::TextButton::textColourOnId,
                          mocha ? textOn (p.text, { on, lift (on, 0.08f) }, 4.5f)
                                : textOn (p.text, { on, lift (on, 0.08f), lift (on, 0.16f) }, 4.5f));
    }

    juce::Colour quietChipFill (bool selected, bool highlighted, bool down)
    {
        const auto& p = pal();

        // Order matters: down is tested first, and selected with highlighted comes before either
        // alone, or the lifted fill would never be reached.
        if (down)
            return p.surface2;
        if (selected && highlighted)
            return lift (p.surface1, 0.06f);
        if (selected || highlighted)
            return p.surface1;

        return p.surface0;
    }

    juce::Colour previewChipFill (bool active, bool highlighted)
    {
        const auto& p = pal();

        // 0x2E is 46 of 255, about 18%, so the green is a faint tint, already mixed with mantle
        // here. An active chip ignores hover.
        if (active)
            return over (p.mantle, colorStatusSuccess().withAlpha ((juce::uint8) 0x2E));
        if (highlighted)
            return lift (p.surface1, 0.08f);

        return p.surface1;
    }
}
