/*
 * Draws a row of three texts, each placed after the measured width of those before it. fontsFor
 * turns a height into the three fonts; naturalWidth and paint both use it and the same two gaps,
 * so the width reported for a height matches what is drawn at it. Colours are read from the shared
 * theme state at each paint, so a theme change needs only a repaint.
 */
#include "BrandTitle.h"

#include "TextWidth.h"
#include "kit/theme/ThemeContrast.h"

namespace varnik
{
    namespace
    {
        const juce::String maker { "VARNIK" };
        const juce::String slashes { "//" };

        // Fractions of the product font's height: at 28.8 they come to about 1.2 and 10.4.
        constexpr float gapBeforeSlashes = 0.04f;
        constexpr float gapAfterSlashes = 0.36f;
    }

    BrandTitle::BrandTitle (juce::String name, theme::Slot background)
        : productName (std::move (name))
        , backgroundSlot (background)
    {
        setName ("VARNIK title");
        setTitle ("VARNIK " + productName);
        setInterceptsMouseClicks (false, false);
        theme::detail::state().listeners.add (this);
    }

    BrandTitle::~BrandTitle()
    {
        theme::detail::state().listeners.remove (this);
    }

    BrandTitle::Fonts BrandTitle::fontsFor (float height)
    {
        // The floor of 8 takes over below a height of about 11.1; at 40, s is 28.8 and the mark's
        // font about 19 high.
        const auto s = juce::jmax (height * 0.72f, 8.0f);

        auto mark = juce::Font (0.66f * s, juce::Font::plain).withTypefaceStyle ("Bold");
        mark.setExtraKerningFactor (0.3f);

        return { mark,
                 juce::Font (0.95f * s, juce::Font::plain),
                 juce::Font (s, juce::Font::plain).withTypefaceStyle ("Bold") };
    }

    int BrandTitle::naturalWidth (const juce::String& name, float height)
    {
        const auto fonts = fontsFor (height);
        return juce::roundToInt (textWidth (fonts.mark, maker) + textWidth (fonts.slash, slashes) + textWidth (fonts.product, name)
                                 + (gapBeforeSlashes + gapAfterSlashes) * fonts.product.getHeight());
    }

    void BrandTitle::paint (juce::Graphics& g)
    {
        const auto fonts = fontsFor ((float) getHeight());
        const auto& palette = theme::palette();
        const auto background = palette[backgroundSlot];
        const auto readable = [&] (juce::Colour colour) { return theme::ink (colour, background, 3.0f); };

        const auto productHeight = fonts.product.getHeight();
        // Half the spare height plus the ascent: the product font's line is centred, and the other
        // two texts sit on its baseline.
        const auto baseline = ((float) getHeight() - productHeight + 2.0f * fonts.product.getAscent()) / 2.0f;

        juce::GlyphArrangement word;
        // Laid out as a path so that the gradient can run corner to corner of the letters' own
        // outline; the huge width keeps the word from being curtailed.
        word.addCurtailedLineOfText (fonts.mark, maker, 0.0f, baseline, 1.0e6f, false);
        juce::Path wordPath;
        word.createPath (wordPath);
        const auto box = wordPath.getBounds();

        juce::ColourGradient gradient (readable (palette.sky), box.getTopLeft(), readable (palette.mauve), box.getBottomRight(), false);
        gradient.addColour (0.5, readable (palette.blue));
        g.setGradientFill (gradient);
        g.fillPath (wordPath);

        // Steps by the text's width, not the outline's, as naturalWidth does.
        const auto slashX = textWidth (fonts.mark, maker) + gapBeforeSlashes * productHeight;
        const auto roundedBaseline = juce::roundToInt (baseline);

        g.setColour (readable (theme::detail::state().accent));
        g.setFont (fonts.slash);
        g.drawSingleLineText (slashes, juce::roundToInt (slashX), roundedBaseline);

        const auto nameX = slashX + textWidth (fonts.slash, slashes) + gapAfterSlashes * productHeight;
        g.setColour (palette.text);
        g.setFont (fonts.product);
        g.drawSingleLineText (productName, juce::roundToInt (nameX), roundedBaseline);
    }

    void BrandTitle::themeChanged()
    {
        repaint();
    }
}
