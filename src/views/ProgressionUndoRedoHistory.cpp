/*
 * Keeps a linear undo history: the present state sits in current, outside both stacks, and a
 * committed change moves it to the undo stack.
 */
#include "ProgressionUndoRedoHistory.h"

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

    // The old state is moved, not copied, so current holds nothing dependable until it is assigned
    // below. Clearing redo drops steps that led on from the replaced state.
    undoStack.push_back (std::move (current));
    trimToHistoryLimit (undoStack);
    redoStack.clear();
    current = snapshot;
}

bool ProgressionUndoRedoHistory::sectionsMatch (const ProgressionUndoRedoSnapshot& a, const ProgressionUndoRedoSnapshot& b)
{
    return a.sections == b.sections && a.songRootKey == b.songRootKey && a.songScaleName == b.songScaleName;
}

bool ProgressionUndoRedoHistory::snapshotsMatch (const ProgressionUndoRedoSnapshot& a, const ProgressionUndoRedoSnapshot& b)
{
    return a.activeSectionIndex == b.activeSectionIndex && sectionsMatch (a, b);
}

void ProgressionUndoRedoHistory::trimToHistoryLimit (std::vector<ProgressionUndoRedoSnapshot>& stack)
{
    // One erase is enough because a push adds one entry: 65 becomes 64.
    if (stack.size() > historyLimit)
        stack.erase (stack.begin());
}
