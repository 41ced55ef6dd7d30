/*
 * Paints sample section rows one below the other into a single image. Each example pairs a chain
 * of sections with the indices that mark its chips; the render function copies both into a fresh
 * SectionRowComponent and paints that straight into the image, so no window is opened. The theme
 * has to be applied before the palette is fetched, because palette() takes no theme of its own.
 */
#include "SectionRowPicture.h"

#include "views/SectionRowComponent.h"

namespace CadrelleGallery
{
    namespace
    {
        constexpr int margin = 12;
        constexpr int rowWidth = 330;
        constexpr int rowHeight = 24;
        constexpr int captionHeight = 18;
        constexpr int rowGap = 10;

        SectionMode::SectionChain chainNamed (const juce::StringArray& names)
        {
            SectionMode::SectionChain chain;

            for (const auto& name : names)
            {
                SectionMode::SectionData section;
                section.name = name;
                chain.add (section);
            }

            return chain;
        }

        struct Example
        {
            juce::String caption;
            SectionMode::SectionChain sections;
            int selected = 0;
            int playing = -1;
            int upNext = -1;
            // The defaults mark no chip as playing, next or hovered, so an example spells out only
            // the marks it needs.
            int hover = SectionRowComponent::noChipCode;
        };

        std::vector<Example> examples()
        {
            auto six = chainNamed ({ "Intro", "Verse", "C - Chorus", "Verse 2", "Bridge", "Outro" });
            six[0].ownScale = true;
            six[0].rootKey = "D";
            six[0].scale = "Dorian";

            juce::StringArray many;

            for (int index = 0; index < SectionMode::SectionChain::maxSections; ++index)
                many.add ("Part " + juce::String (index + 1));

            // Indices count from 0 while chips carry letters: 1 is B, 2 is C, 3 is D, 4 is E, and
            // 20 is the 21st section, U. Fields left out keep their defaults.
            return {
                { "1 section", chainNamed ({ "Verse" }) },
                { "6 sections: A in D Dorian, B selected, C playing, D next, E hovered", six, 1, 2, 3, 4 },
                { "32 sections: U, the 21st, selected takes the last chip; no add chip", chainNamed (many), 20 },
            };
        }
    }

    juce::Image renderSectionRow (varnik::theme::Selection theme)
    {
        varnik::theme::apply (theme, false);
        const auto& palette = varnik::theme::palette();
        const auto rows = examples();
        const auto step = captionHeight + rowHeight + rowGap;

        // A step is 18 + 24 + 10 = 52, and the gap after the last row is taken off again: three
        // rows give 2 * 12 + 3 * 52 - 10 = 170 pixels in height, by 354 in width.
        juce::Image image (juce::Image::ARGB, rowWidth + 2 * margin, 2 * margin + (int) rows.size() * step - rowGap, true);
        juce::Graphics g (image);
        g.fillAll (palette.base);

        for (size_t i = 0; i < rows.size(); ++i)
        {
            const auto& example = rows[i];
            const auto top = margin + (int) i * step;

            g.setColour (palette.subtext0);
            g.setFont (juce::Font (11.0f));
            g.drawText (example.caption, margin, top, rowWidth, captionHeight - 4, juce::Justification::centredLeft, true);

            SectionRowComponent row;
            row.setBounds (0, 0, rowWidth, rowHeight);
            row.sections = example.sections;
            row.selectedIndex = example.selected;
            row.playingIndex = example.playing;
            row.upNextIndex = example.upNext;
            row.hoverCode = example.hover;

            // Puts the origin back at the end of each pass. Without it the offsets would add up,
            // and later captions and rows would slide out of place.
            const juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (margin, top + captionHeight);
            row.paintEntireComponent (g, false);
        }

        return image;
    }
}
