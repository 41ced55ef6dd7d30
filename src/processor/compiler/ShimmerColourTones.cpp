/*
 * Chooses which written colour tones of a chord sound, and in which octave, for the Shimmer and,
 * when asked, for the Body. buildShimmerColourTones joins the rest: it reads the written
 * intervals, lowers a lone seventh, looks for one halo tone among the chord's voiced notes and
 * fits the result into the Shimmer window. Both octave searches score several placements and keep
 * the lowest score. The lists they score against must be ascending, because the first and last
 * entries are read as lowest and highest. No state is kept between calls.
 */
#include "ShimmerColourTones.h"
#include "CompiledOctave.h"
#include "LayerVoiceLeading.h"
#include "NoteListMaths.h"
#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SectionCompiler
{
    namespace
    {
        using namespace NoteListMaths;

        // In semitones, so the Shimmer window covers two octaves.
        constexpr int shimmerWindowSpan = 24;

        // True for 10 and 11 in any octave, so 22 counts as well as 10.
        bool isSeventhClass (int interval)
        {
            const auto intervalClass = pitchClassOf (interval);
            return intervalClass == 10 || intervalClass == 11;
        }

        // 14 and 21 reduce to 2 and 9 and count. 9 itself lies under the octave and does not, and
        // 22 reduces to 10, which is a seventh.
        bool isUpperExtension (int interval)
        {
            return interval >= 12 && pitchClassOf (interval) <= 9;
        }

        /** What the chord's written colour tones say about how the Shimmer should treat them. */
        struct WrittenColour
        {
            // Intervals {10} give seventhOnly, {10, 14} set the first two flags and clear it, and
            // an empty list leaves all three false. seventhOnly is computed from the other two, so
            // it must stay declared after them.
            explicit WrittenColour (const std::vector<int>& intervals)
                : hasSeventh (std::any_of (intervals.begin(), intervals.end(), isSeventhClass))
                , hasUpperExtension (std::any_of (intervals.begin(), intervals.end(), isUpperExtension))
                , seventhOnly (hasSeventh && ! hasUpperExtension)
            {
            }

            bool hasSeventh, hasUpperExtension, seventhOnly;
        };

        /** The written colour tones of the shimmer chord, with the root they are measured from. */
        struct ShimmerChordColour
        {
            std::vector<int> intervals;
            int rootPitchClass = 0;
        };

        // On either early exit the intervals are empty and the root is 0. With no intervals
        // nothing is lowered and no halo tone is found, so that root has no effect on the result.
        ShimmerChordColour readShimmerChordColour (const ChordEngine& engine, const ChordData& chord, int octave)
        {
            // The analysis throws on an unreadable root name; such a chord has no colour tones.
            if (! chord.valid || MusicTheory::pitchClassForNote (chord.root) < 0)
                return {};

            const auto analysis = engine.analyzeChordRoles (chord, octave, ChordEngine::BodyRoles::withoutColour);

            if (! analysis.valid)
                return {};

            return { analysis.extensionIntervals, analysis.rootPitchClass };
        }

        /** Halo's preference among the chord tones: 0 first, -1 never. */
        int haloTier (int intervalClass, const WrittenColour& written)
        {
            // Beside a seventh the order is third, fifth, root; with upper extensions alone it is
            // fifth, third, root. Interval classes 6 to 8 all count as the fifth, so altered
            // fifths qualify too.
            const auto isThird = intervalClass == 3 || intervalClass == 4;
            const auto isFifth = intervalClass >= 6 && intervalClass <= 8;
            const auto isRoot = intervalClass == 0;

            if (! written.hasSeventh && ! written.hasUpperExtension)
                return -1;

            if (isRoot)
                return 2;

            if (isThird)
                return written.hasSeventh ? 0 : 1;

            if (isFifth)
                return written.hasSeventh ? 1 : 0;

            return -1;
        }

        // An empty list gives the largest int, which reads as far from everything.
        int nearestDistance (int note, const std::vector<int>& notes)
        {
            auto nearest = std::numeric_limits<int>::max();

            for (const auto other : notes)
                nearest = std::min (nearest, std::abs (note - other));

            return nearest;
        }

        // A lower score is better. colourNotes must be ascending and not empty, since its two ends
        // are read directly.
        double scoreHaloPlacement (int placement, int octaves, const std::vector<int>& colourNotes, double colourMean, bool seventhOnly)
        {
            const auto lowest = colourNotes.front();
            const auto highest = colourNotes.back();
            // Beside a lone seventh at 58, with colourMean 58, a tone at 64 in its own octave
            // scores 6 + 1.5 = 7.5. At 52, one octave down, it scores 0.25 + 6 + 70 = 76.25, so
            // the place above the seventh wins.
            auto score = 0.25 * std::abs (octaves) + std::abs (placement - colourMean);

            // Under a chord with upper extensions the tone grounds them from below; beside a lone
            // seventh it sits above the seventh instead.
            if (! seventhOnly)
                score += placement >= lowest ? 10.0 * (placement - lowest + 1) : 0.25 * (lowest - placement);
            else
                score += placement > lowest ? 0.25 * (placement - lowest) : 10.0 * (lowest + 1 - placement);

            // These two costs start only when the tone is more than an octave outside the colour
            // notes.
            score += 2.0 * std::max (0, lowest - 12 - placement);
            score += 3.0 * std::max (0, placement - highest - 12);

            // A semitone costs 12 and a whole tone 4, which steers the tone away from clusters
            // without ruling them out.
            const auto nearest = nearestDistance (placement, colourNotes);
            score += nearest == 2 ? 4.0 : (nearest == 1 ? 12.0 : 0.0);
            return score;
        }

        struct BodyPlacement
        {
            int note = -1;
            double score = std::numeric_limits<double>::max();

            // Only a strictly lower score replaces the choice, so on a tie the candidate offered
            // first stays.
            void consider (int candidate, double candidateScore)
            {
                if (candidateScore < score)
                {
                    note = candidate;
                    score = candidateScore;
                }
            }
        };

        /** The octave for one colour note that sits best against the Body notes (ascending). */
        int placeOneBodyColourNote (int colourNote, const std::vector<int>& body)
        {
            struct Shift
            {
                int semitones, octaves;
            };

            // spaced takes only placements at least two semitones from the Body; any also takes
            // the crowded ones and serves as the fallback.
            BodyPlacement spaced, any;

            // With Body {60, 64, 67} and colour note 58, 46 costs 9 + 35 = 44, 58 costs 12 for
            // lying a whole tone from 60, and 70 costs 9, so 70 is chosen. The two higher shifts
            // cost 30 and 87.
            for (const auto shift : { Shift { -12, 1 }, Shift { 0, 0 }, Shift { 12, 1 }, Shift { 24, 2 }, Shift { 36, 3 } })
            {
                const auto placement = colourNote + shift.semitones;

                if (! isMidiNote (placement))
                    continue;

                auto score = 9.0 * shift.octaves;
                auto nearest = std::numeric_limits<int>::max();

                if (! body.empty())
                {
                    nearest = nearestDistance (placement, body);
                    score += nearest < 2 ? 1000.0 : (nearest == 2 ? 12.0 : 0.0);
                    // Distance is free down to seven semitones under the Body and up to twelve
                    // above it.
                    score += 5.0 * std::max (0, body.front() - placement - 7);
                    score += 4.0 * std::max (0, placement - body.back() - 12);
                }

                any.consider (placement, score);

                // With an empty Body nearest keeps its starting maximum, so each MIDI placement
                // counts as spaced and an unshifted note in range wins at cost 0.
                if (nearest >= 2)
                    spaced.consider (placement, score);
            }

            if (spaced.note >= 0)
                return spaced.note;

            // The clamp is reached only when none of the five shifts gives a MIDI note.
            return any.note >= 0 ? any.note : std::clamp (colourNote, 0, 127);
        }
    }

    std::vector<int> lowerSeventhOnlyColourNotes (const std::vector<int>& colourNotes,
                                                  int rootPitchClass,
                                                  const std::vector<int>& writtenIntervals,
                                                  int shimmerWindowLow)
    {
        // Lowering is for a seventh without upper extensions; other lists are only sorted and made
        // unique.
        if (! WrittenColour (writtenIntervals).seventhOnly)
            return uniqueSortedNoteList (colourNotes);

        // One bit per pitch class, so an interval of 10 sets bit 10.
        unsigned seventhClasses = 0;

        for (const auto interval : writtenIntervals)
            if (isSeventhClass (interval))
                seventhClasses |= 1u << pitchClassOf (interval);

        auto lowered = colourNotes;

        for (auto& note : lowered)
        {
            // The seventh is recognised by its interval above the root, so any root works.
            const auto isWrittenSeventh = hasPitchClass (seventhClasses, note - rootPitchClass);

            // With root pitch class 0, interval 10 and a window starting at 48, a 70 becomes 58. A
            // 58 stays where it is, since 46 would fall below the window.
            if (note >= 12 && isWrittenSeventh && isInsideWindow (note - 12, shimmerWindowLow, shimmerWindowSpan))
                note -= 12;
        }

        return uniqueSortedNoteList (std::move (lowered));
    }

    // Returns one voiced note, possibly moved by octaves, or -1 when none qualifies. Chords with
    // neither a seventh nor an upper extension get -1, because haloTier then rejects every
    // interval.
    int findHaloTone (const std::vector<int>& colourNotes,
                      const std::vector<int>& voicedNotes,
                      int rootPitchClass,
                      const std::vector<int>& writtenIntervals)
    {
        if (colourNotes.empty())
            return -1;

        const WrittenColour written (writtenIntervals);
        const auto colourClasses = pitchClassMask (colourNotes);
        const auto colourMean = meanOf (colourNotes);

        // A tier is settled before the next one is tried, so score only decides within a tier.
        // With colour {58}, voiced {60, 64, 67}, root 0 and interval 10, tier 0 holds only the
        // third, and 64 wins in its own octave.
        for (int tier = 0; tier <= 2; ++tier)
        {
            auto best = -1;
            auto bestScore = std::numeric_limits<double>::max();

            for (const auto voiced : voicedNotes)
            {
                // A tone whose pitch class the colour notes already hold cannot land on one of
                // them, so every placement below is a new note.
                if (hasPitchClass (colourClasses, voiced) || haloTier (pitchClassOf (voiced - rootPitchClass), written) != tier)
                    continue;

                for (int octaves = -3; octaves <= 3; ++octaves)
                {
                    const auto placement = voiced + 12 * octaves;

                    if (! isMidiNote (placement))
                        continue;

                    const auto score = scoreHaloPlacement (placement, octaves, colourNotes, colourMean, written.seventhOnly);

                    if (score < bestScore)
                    {
                        bestScore = score;
                        best = placement;
                    }
                }
            }

            if (best >= 0)
                return best;
        }

        return -1;
    }

    std::vector<int> placeBodyColourNotes (std::vector<int> bodyNotes, const std::vector<int>& bodyColourNotes, int bodyWindowLow)
    {
        auto body = uniqueSortedNoteList (std::move (bodyNotes));
        auto colourNotes = bodyColourNotes;
        std::sort (colourNotes.begin(), colourNotes.end());

        // Taken from low to high, and each placed note joins the Body, so later colour notes are
        // spaced against it as well.
        for (const auto colourNote : colourNotes)
        {
            // Skips pitch classes the Body already holds, including one added earlier in this
            // loop.
            if (hasPitchClass (pitchClassMask (body), colourNote))
                continue;

            body.push_back (placeOneBodyColourNote (colourNote, body));
            // Sorted again because the next placement reads the front and back as the Body's
            // edges.
            body = uniqueSortedNoteList (std::move (body));
        }

        return rebaseNotesToOctaveWindow (body, bodyWindowLow);
    }

    // The Body is taken by value and comes back in the result. It passes through unchanged unless
    // bodyWithShimmer is on, the Body is not fixed and bodyChord has written extensions.
    ShimmerColourTones buildShimmerColourTones (const ChordData& bodyChord,
                                                const ChordData& shimmerChord,
                                                std::vector<int> bodyNotes,
                                                const SectionMode::SectionData& section,
                                                int shimmerWindowLow,
                                                int bodyWindowLow,
                                                bool fixedBody)
    {
        const ChordEngine engine;
        // Colour tones are read an octave below the chord so they can sit under or around it.
        const auto colourOctave = compiledOctave (section.baseOctave) - 1;

        std::vector<int> topNotes;

        if (section.shimmerTopNote)
        {
            // Read at the section's own octave, unlike the colour tones, and then brought into the
            // window.
            topNotes = engine.getArrangementNotesForChord (shimmerChord, ChordEngine::shimmerLayer, compiledOctave (section.baseOctave), section.bassAddFifth, section.bodyAddRoot, section.bodyAddFifth, section.bodyWithShimmer);
            topNotes = constrainNotesToVoicingWindow (topNotes, shimmerWindowLow, shimmerWindowSpan);
        }

        const auto written = readShimmerChordColour (engine, shimmerChord, colourOctave);
        const auto colourNotes = lowerSeventhOnlyColourNotes (engine.getExplicitExtensionNotesForChord (shimmerChord, colourOctave),
                                                              written.rootPitchClass,
                                                              written.intervals,
                                                              shimmerWindowLow);
        // When this is false, result.colourNotes stays empty and the candidates are the top notes
        // alone, which are empty too if their switch is off.
        const auto colourOn = section.shimmerColorNotes && ! colourNotes.empty();

        ShimmerColourTones result;
        result.candidates = topNotes;

        if (colourOn)
        {
            result.colourNotes = colourNotes;

            if (section.shimmerTopNote)
            {
                // With both switches on, the colour notes lead and one halo tone stands in for the
                // top notes. Only when no halo tone is found are the top notes added back.
                result.candidates = colourNotes;
                const auto haloTone = findHaloTone (colourNotes, shimmerChord.voicedNotes, written.rootPitchClass, written.intervals);

                if (haloTone >= 0)
                    result.candidates.push_back (haloTone);
                else
                    result.candidates.insert (result.candidates.end(), topNotes.begin(), topNotes.end());
            }
            else
            {
                // topNotes is empty on this path, so the candidates are the colour notes alone.
                result.candidates.insert (result.candidates.end(), colourNotes.begin(), colourNotes.end());
            }
        }

        // Needed for the halo tone in particular, whose search knows the MIDI range but not the
        // Shimmer window.
        result.candidates = constrainNotesToVoicingWindow (result.candidates, shimmerWindowLow, shimmerWindowSpan);

        if (section.bodyWithShimmer && ! fixedBody)
        {
            // The Body reads the extensions of its own chord, which may come from a different
            // parse than shimmerChord, and does so even when shimmerColorNotes is off.
            const auto bodyColourNotes = engine.getExplicitExtensionNotesForChord (bodyChord, colourOctave);

            if (! bodyColourNotes.empty())
                bodyNotes = placeBodyColourNotes (std::move (bodyNotes), bodyColourNotes, bodyWindowLow);
        }

        result.bodyNotes = std::move (bodyNotes);
        return result;
    }
}
