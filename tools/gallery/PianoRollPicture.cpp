/*
 * Paints the piano roll once per entry of faces, with its fields set directly instead of through
 * an editor. One example progression is compiled up front, and the populated cells share that
 * snapshot; the empty cells keep the roll as it was constructed. The processor is made before the
 * grid is drawn, since each roll is built on it.
 */
#include "PianoRollPicture.h"
#include "CaptionedGrid.h"

#include "processor/CadrelleProcessor.h"
#include "processor/compiler/SectionCompilation.h"
#include "views/PianoRollComponent.h"

namespace CadrelleGallery
{
    namespace
    {
        constexpr int rollWidth = 580, rollHeight = 462, columns = 2;

        // The defaults describe an editable roll with its add column, so an entry spells out only
        // what differs, up to the last field it needs.
        struct Face
        {
            const char* caption;
            bool populated;
            int outputLayerMode = 0;
            bool editingEnabled = true;
            bool addChordColumn = true;
            bool addChordColumnHovered = false;
        };

        const Face faces[] {
            { "Cmaj7 selected, G7sus4 hovered, Fm6 outside the key, D7 a V/V, a rest, ties", true },
            { "Output layer Body: the other layers faint; add column hovered", true, 2, true, true, true },
            { "Sync follower: no add column, no hover", true, 0, false, false },
            { "Empty, with the add box", false },
            { "Empty, first use", false, 0, true, false },
            { "Empty, sync follower", false, 0, false, false },
        };

        /** A progression in C major compiled as the processor compiles it, so voicings and ties are real. */
        Compiled::SnapshotPtr compiledExample()
        {
            SectionMode::SectionData section;
            // Seven tokens, 8 bars in total. chordInfosOfExample and the indices in
            // renderPianoRoll count on this order.
            section.progression = "Cmaj7:1 Am7:1 R:0.5 Fm6:1 D7{V/V}:1 G7sus4:1.5 Cmaj7:2";
            section.shimmerTopNote = true;
            section.bassLegato = true;
            return SectionCompiler::compileSnapshot (section, "1", 0, nullptr).first;
        }

        std::vector<PianoRollComponent::ChordInfo> chordInfosOfExample()
        {
            // One entry per token of the progression, the rest included: the empty third entry is
            // R and the fifth is D7{V/V}. Adding or removing a token means doing the same here.
            return { { "", "I", "", 1 }, { "", "vi", "", 1 }, {}, { "", "", "", 2 }, {}, { "", "V", "", 1 }, { "", "I", "", 1 } };
        }
    }

    juce::Image renderPianoRoll (varnik::theme::Selection theme, int scale)
    {
        varnik::theme::apply (theme, false);
        const auto snapshot = compiledExample();
        CadrelleProcessor processor;
        juce::StringArray captions;

        for (const auto& face : faces)
            captions.add (face.caption);

        return drawCaptionedGrid (captions, { rollWidth, rollHeight }, columns, scale, [&] (juce::Graphics& g, int index)
        {
            const auto& face = faces[(size_t) index];
            PianoRollComponent roll (processor);
            roll.setBounds (0, 0, rollWidth, rollHeight);
            roll.fitHeight = rollHeight;
            roll.outputLayerMode = face.outputLayerMode;
            roll.editingEnabled = face.editingEnabled;
            roll.showAddChordColumn = face.addChordColumn;
            roll.addChordColumnHovered = face.addChordColumnHovered;

            if (face.populated)
            {
                roll.shownSnapshot = snapshot;
                // The snapshot is read without a null check, so the example progression has to
                // compile.
                roll.setChords (snapshot->parsedChords);
                roll.chordInfos = chordInfosOfExample();
                roll.selectedChordIndex = face.editingEnabled ? 0 : -1;
                // Index 5 is G7sus4, counting the rest. A follower gets -1, which stands for no
                // chord, here and for the selection.
                roll.hoveredChordIndex = face.editingEnabled ? 5 : -1;
                // Falls within Fm6, which lasts from bar 2.5 to 3.5.
                roll.playheadBars = 3.2;
            }

            // Follows the assignments above, so the size is worked out from the chords and flags
            // of this face.
            roll.recalculateSize();
            // Calls paint alone, which draws the roll itself but no child components.
            roll.paint (g);
        });
    }
}
