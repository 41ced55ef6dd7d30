/*
 * Compiles a section into a snapshot of note lists, chord by chord. The progression is parsed for
 * the Body voicing, and again for Bass and Shimmer where theirs differ. Each chord's layers are
 * placed, Bass and Body are voice-led from the chord before, and every layer is then shifted by
 * its own octave. Leading works on unshifted notes, so what passes from chord to chord is saved
 * before the sub-octave and the shift. Later passes run in a fixed order: the first chord is
 * voiced again, a planned Shimmer replaces the provisional one, and the output lists are baked
 * last from the settled layers.
 */
#include "SectionCompilation.h"
#include "CompiledOctave.h"

#include "LayerVoiceLeading.h"
#include "OutputLayerLegatoMap.h"
#include "ShimmerColourTones.h"
#include "ShimmerLanePlanning.h"
#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"
#include "io/Blanks.h"
#include "state/SectionNames.h"

#include <algorithm>
#include <cstdint>

namespace SectionCompiler
{
    namespace
    {
        using Notes = std::vector<int>;


        /** The section's voicings, register and windows, derived once per compilation. */
        struct SectionPlacement
        {
            // With a compiled octave of 3, baseC is 12 * 3 + 24 = 60 and lowC is 48; a key of
            // pitch class 7 then gives keyNote 67 and lowKeyNote 55. A window start of -1 is used
            // when the Body is not led or the Shimmer is not planned.
            explicit SectionPlacement (const SectionMode::SectionData& section)
                : bodyVoicing (MusicTheory::voicingTypeFromName (section.bodyVoicing))
                , shimmerVoicing (MusicTheory::voicingTypeFromName (section.shimmerVoicing))
                , bassMotion (static_cast<BassMotionMode> (SectionMode::bassMotionIndexForName (section.bassMotion)))
                , baseC (12 * compiledOctave (section.baseOctave) + 24)
                , lowC (baseC - 12)
                , keyNote (keyNoteIn (section.rootKey, compiledOctave (section.baseOctave)))
                , lowKeyNote (keyNoteIn (section.rootKey, compiledOctave (section.baseOctave) - 1))
                , bodyIsLed (bodyVoicing == InversionType::smooth || bodyVoicing == InversionType::bassist)
                , bodyWindowLow (bodyIsLed ? baseC : -1)
                , bodyWindowSpan (bodyVoicing == InversionType::bassist ? 24 : 12)
                , fixedBody (bodyVoicing == InversionType::guitarist || bodyVoicing == InversionType::pianist
                             || bodyVoicing == InversionType::jazz)
                , shimmerIsPlanned (static_cast<int> (shimmerVoicing) >= static_cast<int> (InversionType::smooth))
                , shimmerWindowLow (shimmerIsPlanned ? lowC : -1)
                , laneSpan (shimmerVoicing == InversionType::smooth ? 36 : 24)
            {
            }

            /** -1 (no key) when the trimmed key is empty or no note name. */
            static int keyNoteIn (const juce::String& rootKey, int octave)
            {
                const auto pitchClass = MusicTheory::pitchClassForNote (rootKey);
                return pitchClass >= 0 ? pitchClass + 12 * octave + 24 : -1;
            }

            // Members are initialised in the order declared here, whatever order the constructor
            // lists them in. lowC reads baseC, bodyIsLed reads bodyVoicing, and both window starts
            // read flags declared above them, so moving a member up can make it read an unset
            // value.
            InversionType bodyVoicing;
            InversionType shimmerVoicing;
            BassMotionMode bassMotion;
            int baseC, lowC, keyNote, lowKeyNote;
            bool bodyIsLed; // Smooth or Bassist: voice-led inside a window above base C
            int bodyWindowLow, bodyWindowSpan;
            bool fixedBody; // a player model placed the Body notes; the compiler leaves them
            // Decided by comparing enum positions, so a voicing added to InversionType after
            // smooth is planned as well, and moving smooth changes which styles are.
            bool shimmerIsPlanned; // Smooth or a player style: the Shimmer follows a planned lane
            int shimmerWindowLow, laneSpan;
        };

        /** The first chord is voice-led without a predecessor; these are kept to voice it again
            against the chord that follows it.
        */
        struct FirstChordCapture
        {
            // Index into the snapshot's chords; -1 until a valid chord with Body notes turns up.
            int index = -1;
            Notes body; // before voice leading
            Notes bass; // before voice leading
        };

        /** Offsets are whole octaves; a note pushed past the MIDI range stays at its edge, and two
            notes clamped onto the same edge sound once.
        */
        Notes withOctaveOffset (Notes notes, int octaves)
        {
            // Zero octaves hands the list back as it came, without sorting or clamping it.
            if (octaves == 0)
                return notes;

            // The sum is done in 64 bits so that a very large octave count cannot overflow before
            // the clamp. For example, {120, 124} raised one octave becomes 132 and 136, both clamp
            // to 127, and one note is left.
            for (auto& note : notes)
                note = (int) std::clamp ((std::int64_t) note + 12 * (std::int64_t) octaves, (std::int64_t) 0, (std::int64_t) 127);

            return uniqueSortedNoteList (std::move (notes));
        }

        // Call after any change to a layer list, because allNotes is a stored copy and not a view.
        // A note present in two layers appears in it once.
        void rebuildAllNotes (Compiled::CompiledChord& chord)
        {
            Notes all;
            all.reserve (chord.bassNotes.size() + chord.bodyNotes.size() + chord.shimmerNotes.size());
            all.insert (all.end(), chord.bassNotes.begin(), chord.bassNotes.end());
            all.insert (all.end(), chord.bodyNotes.begin(), chord.bodyNotes.end());
            all.insert (all.end(), chord.shimmerNotes.begin(), chord.shimmerNotes.end());
            chord.allNotes = uniqueSortedNoteList (std::move (all));
        }

        // An empty previous means there is no chord to lead from, as on the first pass over the
        // first chord.
        Notes voiceLeadBass (const Notes& bass, const Notes& previous, const SectionPlacement& placement)
        {
            return uniqueSortedNoteList (voiceLeadBassNotes (bass, previous, placement.keyNote, placement.baseC));
        }

        /** Player-placed Bodies stay as they are; every other Body has its close intervals opened
            up, after the octave choice of the voice leading for Smooth and Bassist.
        */
        Notes voiceLeadBody (const Notes& body, const Notes& previous, const SectionPlacement& placement)
        {
            if (placement.fixedBody)
                return body;

            const auto& p = placement;
            const auto led = p.bodyIsLed
                                 ? uniqueSortedNoteList (voiceLeadBodyNotes (body, previous, p.bodyVoicing, p.keyNote, p.bodyWindowLow, p.bodyWindowSpan))
                                 : body;

            // A Body that is not led arrives here with a window start of -1 and a span of 12.
            return resolveSameLineCloseIntervals (led, previous, p.bodyWindowLow, p.bodyWindowSpan, p.keyNote);
        }

        /** The second chord's layers as they were before their octave offsets. */
        Notes bassBeforeOffset (const Compiled::CompiledChord& chord, const SectionMode::SectionData& section)
        {
            // Takes back the bass steps in reverse order: the layer octave first, then the added
            // sub-octave.
            auto bass = withOctaveOffset (chord.bassNotes, -compiledLayerOctave (section.bassOctave));

            // The added note is recognised by its distance alone, so {36, 48, 55} becomes {48,
            // 55}. Left in, it would count as a voice of the chord when the first chord is led
            // against it.
            if (section.bassAddOctave && bass.size() >= 2 && bass[1] - bass[0] == 12)
                bass.erase (bass.begin());

            return bass;
        }

        /** Voices the first chord again, now that the chord after it is known. */
        void revoiceFirstChord (Compiled::CompiledChord& first,
                                const Compiled::CompiledChord& second,
                                const FirstChordCapture& capture,
                                const SectionMode::SectionData& section,
                                const SectionPlacement& placement)
        {
            // The second chord takes the role of the previous one here. It is only read, so its
            // own voicing from the main loop stays.
            const auto secondBass = bassBeforeOffset (second, section);
            // Starts from the captured notes, not from the first voicing, and applies the
            // sub-octave and the shift in the same order as the main loop.
            first.bassNotes = withOctaveOffset (appendSubOctaveIfNeeded (voiceLeadBass (capture.bass, secondBass, placement), section.bassAddOctave),
                                                compiledLayerOctave (section.bassOctave));

            // For the other voicings the Body keeps the notes it got in the main loop.
            if (placement.bodyIsLed)
            {
                const auto secondBody = withOctaveOffset (second.bodyNotes, -compiledLayerOctave (section.bodyOctave));
                first.bodyNotes = withOctaveOffset (voiceLeadBody (capture.body, secondBody, placement), compiledLayerOctave (section.bodyOctave));
            }

            rebuildAllNotes (first);
        }

        /** Colour notes take the place of the lane's note of the same pitch class. */
        Notes mergeColourLane (Notes lane, const Notes& colourLane)
        {
            // An empty lane stays empty: colour notes replace lane notes but do not add to them.
            if (lane.empty())
                return lane;

            // The remainder test also holds when the colour lies above the note, since a multiple
            // of 12 leaves 0 whatever its sign. With lane {60, 64, 67} and colour 76, 64 - 76 =
            // -12 matches and the result is {60, 67, 76}. A colour without a match is dropped.
            for (const auto colour : colourLane)
            {
                const auto samePitchClass = std::find_if (lane.begin(), lane.end(), [colour] (int note)
                                                          { return (note - colour) % 12 == 0; });

                if (samePitchClass != lane.end())
                    *samePitchClass = colour;
            }

            return uniqueSortedNoteList (std::move (lane));
        }

        /** The Shimmer line planned across the whole section, the colour tones' own plan laid
            over it.
        */
        void planShimmerLanes (std::vector<Compiled::CompiledChord>& chords,
                               const std::vector<Notes>& candidates,
                               const std::vector<Notes>& colourLists,
                               const SectionMode::SectionData& section,
                               const SectionPlacement& placement)
        {
            const auto plan = [&placement] (const std::vector<Notes>& lists)
            {
                return planShimmerLanePath (lists, placement.shimmerVoicing, placement.lowKeyNote, placement.lowC, placement.laneSpan);
            };

            // Each plan sees the lists of the whole section at once, one list per chord, so index
            // i must mean the same chord in candidates, colourLists and chords.
            const auto lanes = plan (candidates);
            const auto colourLanes = plan (colourLists);

            for (size_t i = 0; i < std::min (lanes.size(), chords.size()); ++i)
            {
                auto shimmer = i < colourLanes.size() ? mergeColourLane (lanes[i], colourLanes[i]) : lanes[i];
                // Replaces the Shimmer notes set in the main loop. The plan was made from
                // unshifted candidates, so the octave offset is applied only once.
                chords[i].shimmerNotes = withOctaveOffset (std::move (shimmer), compiledLayerOctave (section.shimmerOctave));
                rebuildAllNotes (chords[i]);
            }
        }

        // Reads the layer lists as they stand, so it has to run after the last voicing change. The
        // map is ordered by channel and then note, and the list inherits that order. Clearing
        // first lets a chord be baked again without doubled entries.
        void bakeOutputNotes (Compiled::CompiledChord& chord, const SectionMode::SectionData& section)
        {
            for (int mode = 0; mode < Compiled::numOutputLayerModes; ++mode)
            {
                const auto map = makeOutputLayerNoteLegatoMap (chord, mode, section);
                auto& list = chord.outputNotes[(size_t) mode];
                list.clear();
                list.reserve (map.size());

                for (const auto& [channelAndNote, legato] : map)
                    list.push_back ({ channelAndNote.first, channelAndNote.second, legato });
            }
        }
    }

    std::vector<int> appendSubOctaveIfNeeded (std::vector<int> notes, bool enabled)
    {
        notes = uniqueSortedNoteList (std::move (notes));

        // A lowest note of 43 adds 31 and a lowest note of 12 adds 0, while 11 adds nothing.
        // Inserting at the front keeps the list sorted, as the new note is below all the others.
        if (enabled && ! notes.empty() && notes.front() >= 12)
            notes.insert (notes.begin(), notes.front() - 12);

        return notes;
    }

    CompileResult compileSnapshot (const SectionMode::SectionData& section,
                                   const juce::String& defaultDuration,
                                   juce::uint64 revision,
                                   Compiled::SnapshotPtr previous,
                                   const std::function<bool()>& shouldStop)
    {
        // An empty shouldStop means the compilation runs to its end; calling an empty
        // std::function would throw.
        const auto stopRequested = [&shouldStop]
        { return shouldStop && shouldStop(); };

        auto snapshot = std::make_shared<Compiled::CompiledSnapshot>();
        snapshot->section = section;
        snapshot->revision = revision;
        snapshot->defaultDuration = defaultDuration;

        const SectionPlacement placement (section);
        const auto octave = compiledOctave (section.baseOctave);

        ChordEngine engine;
        // Has to run before rejectedChords is read below. This parse alone supplies the feedback
        // messages and the section length.
        snapshot->parsedChords = engine.parseProgression (section.progression, octave, placement.bodyVoicing, defaultDuration, placement.bassMotion);
        const auto& bodyChords = snapshot->parsedChords;

        Compiled::CompileFeedback feedback;
        feedback.messages = engine.rejectedChords;
        // 0 means no chord was rejected; 2 means some were, even if the rest can be played.
        feedback.status = feedback.messages.isEmpty() ? 0 : 2;

        double lengthTicks = 0.0;
        bool anyValid = false;

        // Chords that are not valid still add their length. Two chords of four quarter notes each
        // make the section 8.0 beats long.
        for (const auto& chord : bodyChords)
        {
            lengthTicks += chord.lengthTicks;
            anyValid = anyValid || chord.valid;
        }

        snapshot->lengthBeats = lengthTicks / Ticks::perQuarterNote;

        // A blank progression skips this branch, so clearing the text gives a new snapshot and not
        // the previous one.
        if (! anyValid && varnik::blanks::trim (section.progression).isNotEmpty())
        {
            // The snapshot handed back keeps its own section and revision, so its revision need
            // not be the one passed in.
            if (previous != nullptr)
                return { std::move (previous), { 3, feedback.messages } };

            feedback.status = 2;
        }

        // Layers voiced alike share one parse.
        const auto parseIn = [&] (InversionType voicing, std::vector<ChordData>& storage) -> const std::vector<ChordData>&
        {
            // The result refers either to the Body parse or to the storage passed in, so that
            // storage must live as long as the reference is used.
            if (voicing == placement.bodyVoicing)
                return bodyChords;

            // A separate engine does this parse, and the chords it rejects are not reported.
            storage = ChordEngine().parseProgression (section.progression, octave, voicing, defaultDuration, placement.bassMotion);
            return storage;
        };

        std::vector<ChordData> smoothStorage, shimmerStorage;
        // The Bass is taken from the smooth parse whatever voicing the Body uses.
        const auto& smoothChords = parseIn (InversionType::smooth, smoothStorage);
        const auto& shimmerChords = parseIn (placement.shimmerVoicing, shimmerStorage);

        const auto numChords = bodyChords.size();
        snapshot->chords.reserve (numChords);
        std::vector<Notes> shimmerCandidates, colourLists;
        shimmerCandidates.reserve (numChords);
        colourLists.reserve (numChords);

        FirstChordCapture firstChord;
        int secondChordIndex = -1;
        Notes previousBass, previousBody;

        for (size_t i = 0; i < numChords; ++i)
        {
            if (stopRequested())
                return {};

            const auto& bodyChord = bodyChords[i];
            // The parses are matched by position; where one of them is shorter, the Body's chord
            // fills in.
            const auto& smoothChord = i < smoothChords.size() ? smoothChords[i] : bodyChord;
            const auto& shimmerChord = i < shimmerChords.size() ? shimmerChords[i] : bodyChord;

            auto& compiled = snapshot->chords.emplace_back();
            compiled.chord = bodyChord;

            const auto layerNotes = [&] (const ChordData& chord, int layer)
            {
                return engine.getArrangementNotesForChord (chord, layer, octave, section.bassAddFifth, section.bodyAddRoot, section.bodyAddFifth, section.bodyWithShimmer);
            };

            auto bass = rebaseNotesToOctaveWindow (layerNotes (smoothChord, ChordEngine::bassLayer), placement.baseC);
            auto body = layerNotes (bodyChord, ChordEngine::bodyLayer);

            if (! placement.fixedBody)
                body = rebaseNotesToOctaveWindow (body, placement.bodyWindowLow);

            // The Body is handed over and comes back in colour.bodyNotes, perhaps with colour
            // tones added, so this step must come before the Body is captured and led.
            auto colour = buildShimmerColourTones (bodyChord, shimmerChord, std::move (body), section, placement.shimmerWindowLow, placement.bodyWindowLow, placement.fixedBody);
            body = std::move (colour.bodyNotes);
            // Copied, not moved, because the same candidates become this chord's provisional
            // Shimmer further down.
            shimmerCandidates.push_back (colour.candidates);
            colourLists.push_back (std::move (colour.colourNotes));

            // Copies are taken before voice leading changes the notes. Chords that are invalid or
            // have no Body are passed over, so when chord 0 is invalid the pair can be chords 1
            // and 2.
            if (bodyChord.valid && ! body.empty())
            {
                if (firstChord.index < 0)
                    firstChord = { (int) i, body, bass };
                else if (secondChordIndex < 0)
                    secondChordIndex = (int) i;
            }

            bass = voiceLeadBass (bass, previousBass, placement);
            body = voiceLeadBody (body, previousBody, placement);
            // Saved before the sub-octave and the layer shift, so the next chord is compared with
            // notes in the register its own notes are in.
            previousBass = bass;
            previousBody = body;

            // The sub-octave comes before the shift: {48} becomes {36, 48} and, one octave up,
            // {48, 60}. bassBeforeOffset relies on this order.
            compiled.bassNotes = withOctaveOffset (appendSubOctaveIfNeeded (std::move (bass), section.bassAddOctave), compiledLayerOctave (section.bassOctave));
            compiled.bodyNotes = withOctaveOffset (std::move (body), compiledLayerOctave (section.bodyOctave));
            compiled.shimmerNotes = withOctaveOffset (std::move (colour.candidates), compiledLayerOctave (section.shimmerOctave));
            rebuildAllNotes (compiled);
        }

        // A section with only one such chord keeps the voicing from the loop.
        if (firstChord.index >= 0 && secondChordIndex >= 0)
            revoiceFirstChord (snapshot->chords[(size_t) firstChord.index], snapshot->chords[(size_t) secondChordIndex], firstChord, section, placement);

        // For the other voicings the candidates stored in the loop remain the Shimmer.
        if (placement.shimmerIsPlanned && numChords > 0)
        {
            if (stopRequested())
                return {};

            planShimmerLanes (snapshot->chords, shimmerCandidates, colourLists, section, placement);
        }

        for (auto& compiled : snapshot->chords)
            bakeOutputNotes (compiled, section);

        return { std::move (snapshot), std::move (feedback) };
    }
}
