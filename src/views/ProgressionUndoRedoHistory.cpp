#include "ProgressionUndoRedoHistory.h"

namespace
{
    bool sameSection (const SectionMode::SectionData& a, const SectionMode::SectionData& b)
    {
        return a.name == b.name && a.progression == b.progression
            && a.voicing == b.voicing && a.bassVoicing == b.bassVoicing && a.bodyVoicing == b.bodyVoicing
            && a.shimmerVoicing == b.shimmerVoicing && a.bassMotion == b.bassMotion
            && a.baseOctave == b.baseOctave
            && a.bassLegato == b.bassLegato && a.bodyLegato == b.bodyLegato && a.shimmerLegato == b.shimmerLegato
            && a.bassAddOctave == b.bassAddOctave && a.bassAddFifth == b.bassAddFifth
            && a.bodyAddRoot == b.bodyAddRoot && a.bodyAddFifth == b.bodyAddFifth && a.bodyWithShimmer == b.bodyWithShimmer
            && a.shimmerTopNote == b.shimmerTopNote && a.shimmerColorNotes == b.shimmerColorNotes
            && a.bassOctave == b.bassOctave && a.bodyOctave == b.bodyOctave && a.shimmerOctave == b.shimmerOctave
            && a.scale == b.scale && a.rootKey == b.rootKey && a.ownScale == b.ownScale
            && a.suggestedBpm == b.suggestedBpm;
    }
}

void ProgressionUndoRedoHistory::reset (const ProgressionUndoRedoSnapshot& snapshot)
{
    undoStack.clear();
    redoStack.clear();
    current = snapshot;
    hasCurrent = true;
}

void ProgressionUndoRedoHistory::commitIfChanged (const ProgressionUndoRedoSnapshot& snapshot)
{
    if (! hasCurrent)
    {
        current = snapshot;
        hasCurrent = true;
        return;
    }

    // An edit that changed nothing keeps the redo stack, so redo still works after it.
    if (snapshotsMatch (current, snapshot))
        return;

    undoStack.push_back (std::move (current));
    trimToHistoryLimit (undoStack);
    redoStack.clear();
    current = snapshot;
}

bool ProgressionUndoRedoHistory::sectionsMatch (const ProgressionUndoRedoSnapshot& a, const ProgressionUndoRedoSnapshot& b)
{
    if (a.sections.size() != b.sections.size())
        return false;

    for (int i = 0; i < a.sections.size(); ++i)
        if (! sameSection (a.sections[i], b.sections[i]))
            return false;

    return a.songRootKey == b.songRootKey && a.songScaleName == b.songScaleName;
}

bool ProgressionUndoRedoHistory::snapshotsMatch (const ProgressionUndoRedoSnapshot& a, const ProgressionUndoRedoSnapshot& b)
{
    return a.activeSectionIndex == b.activeSectionIndex && sectionsMatch (a, b);
}

void ProgressionUndoRedoHistory::trimToHistoryLimit (std::vector<ProgressionUndoRedoSnapshot>& stack)
{
    if (stack.size() > historyLimit)
        stack.erase (stack.begin());
}
