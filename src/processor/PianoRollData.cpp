/*
 * Reads compiled chords back out as note data: the active section's chords and layer notes,
 * compile feedback, a one-off render of a progression text, and the timed notes of one layer. The
 * chord and note getters go through getActivePlaybackSnapshot, which picks the active section's
 * snapshot from the active bank, and they answer with empty data while there is none. The one-off
 * render compiles a snapshot of its own from a copy of the state. The timed rendering works on the
 * snapshot it is handed and holds or detaches notes by that section's legato flag for the layer.
 */
#include "CadrelleProcessor.h"
#include "processor/compiler/OutputLayerLegatoMap.h"

#include <algorithm>
#include <map>

namespace
{
    // Must accept only layers for which notesOfLayer has a list, since renderArrangementLayerNotes
    // dereferences that pointer after this check alone.
    bool isLayer (int layer) { return layer >= 1 && layer <= 3; }

    /** The chord's notes of layer 1 Bass, 2 Body or 3 Shimmer; nullptr for any other layer. */
    const std::vector<int>* notesOfLayer (const Compiled::CompiledChord& chord, int layer)
    {
        switch (layer)
        {
            case 1: return &chord.bassNotes;
            case 2: return &chord.bodyNotes;
            case 3: return &chord.shimmerNotes;
            default: return nullptr;
        }
    }

    bool legatoOfLayer (const SectionMode::SectionData& section, int layer)
    {
        switch (layer)
        {
            case 1: return section.bassLegato;
            case 2: return section.bodyLegato;
            case 3: return section.shimmerLegato;
            default: return false;
        }
    }

    // Detached notes stop this many ticks early, so a pitch that the next chord repeats is
    // heard as struck again rather than tied.
    constexpr double detachedGapTicks = 4.0;
}

Compiled::SnapshotPtr CadrelleProcessor::getActivePlaybackSnapshot() const
{
    const auto bank = getActiveBank();

    if (bank == nullptr)
        return {};

    return bank->snapshotFor (getActiveSectionIndex());
}

std::vector<ChordData> CadrelleProcessor::getChords()
{
    const auto snapshot = getActivePlaybackSnapshot();
    return snapshot != nullptr ? snapshot->parsedChords : std::vector<ChordData>();
}

std::vector<int> CadrelleProcessor::getArrangementChannelNotesForChord (int chordIndex, int layer) const
{
    const auto snapshot = getActivePlaybackSnapshot();

    if (snapshot == nullptr || chordIndex < 0 || chordIndex >= (int) snapshot->chords.size())
        return {};

    const auto* notes = notesOfLayer (snapshot->chords[(size_t) chordIndex], layer);
    // The notes are copied out, because the pointer leads into the snapshot, which is held here
    // only until the return.
    return notes != nullptr ? *notes : std::vector<int>();
}

CadrelleProcessor::CompileFeedback CadrelleProcessor::getFeedbackForSectionIndex (int sectionIndex) const
{
    const auto bank = getActiveBank();

    if (bank == nullptr)
        return {};

    // An index outside the bank's feedback list, negative ones included, gets the bank's fallback
    // feedback. Without a bank the answer is a default-made one.
    if (sectionIndex >= 0 && sectionIndex < (int) bank->sectionFeedback.size())
        return bank->sectionFeedback[(size_t) sectionIndex];

    return bank->fallbackFeedback;
}

CadrelleProcessor::PianoRollRenderData CadrelleProcessor::makePianoRollRenderDataForProgression (const juce::String& progression) const
{
    const auto state = copyPersistentState();

    auto section = makeSectionDataFromState (state);
    section.progression = progression;

    const auto snapshot = compileSnapshot (section, state.defaultDuration, getRecompileRevision(), {}).first;

    if (snapshot == nullptr)
        return {};

    PianoRollRenderData data;
    data.chords = snapshot->parsedChords;
    data.channelNotes.reserve (snapshot->chords.size());

    // Bass, body and shimmer go in at 0, 1 and 2, so the layer numbered n elsewhere is found at n
    // - 1.
    for (const auto& chord : snapshot->chords)
        data.channelNotes.push_back ({ chord.bassNotes, chord.bodyNotes, chord.shimmerNotes });

    return data;
}

CadrelleProcessor::OutputLegatoMap CadrelleProcessor::makeOutputLayerNoteLegatoMap (const CompiledChord& chord,
                                                                                    OutputLayerMode mode,
                                                                                    const SectionMode::SectionData& section)
{
    return SectionCompiler::makeOutputLayerNoteLegatoMap (chord, static_cast<int> (mode), section);
}

// Two chords of 512 ticks, starting at 0 and 512 and both holding note 60, give one note from 0 to
// 1024 with legato, and notes from 0 to 508 and 512 to 1020 without. Legato notes are added when
// they end, so the result need not be in order of start.
std::vector<CadrelleProcessor::ArrangementLayerNote> CadrelleProcessor::renderArrangementLayerNotes (const CompiledSnapshot& snapshot, int layer)
{
    std::vector<ArrangementLayerNote> rendered;

    if (! isLayer (layer))
        return rendered;

    const auto legato = legatoOfLayer (snapshot.section, layer);
    std::map<int, double> heldSince; // note -> start tick, ascending by note

    for (const auto& chord : snapshot.chords)
    {
        const auto start = chord.chord.startTick;
        const auto& current = *notesOfLayer (chord, layer);

        // Ends the held pitches that this chord lacks. They end at this chord's start, so they
        // also sound through a gap before it. Without legato the map stays empty and the loop does
        // nothing.
        for (auto held = heldSince.begin(); held != heldSince.end();)
        {
            if (std::find (current.begin(), current.end(), held->first) != current.end())
            {
                ++held;
                continue;
            }

            rendered.push_back ({ held->first, held->second, start });
            held = heldSince.erase (held);
        }

        for (const auto note : current)
        {
            // try_emplace leaves an entry that is already there alone, so a carried pitch keeps
            // its first start. In the detached case, std::max stops a chord shorter than the gap
            // from ending before it starts: 3 ticks give a note of length 0.
            if (legato)
                heldSince.try_emplace (note, start);
            else
                rendered.push_back ({ note, start, std::max (start + chord.chord.lengthTicks - detachedGapTicks, start) });
        }
    }

    // Pitches still held have no later chord to end them, so they end with the last one. The check
    // guards back(), which needs a chord.
    if (! snapshot.chords.empty())
    {
        const auto& last = snapshot.chords.back().chord;

        for (const auto& [note, start] : heldSince)
            rendered.push_back ({ note, start, last.startTick + last.lengthTicks });
    }

    return rendered;
}
