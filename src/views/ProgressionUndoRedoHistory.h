#pragma once

#include "state/SectionChain.h"

#include <vector>

/** One step of the section-chain history: the sections and the active one. */
struct ProgressionUndoRedoSnapshot
{
    SectionMode::SectionChain sections;
    int activeSectionIndex = -1;
};

/** Undo and redo of section-chain edits. Message thread. */
class ProgressionUndoRedoHistory
{
public:
    /** Forgets every step; the snapshot becomes the current one. */
    void reset (const ProgressionUndoRedoSnapshot& snapshot)
    {
        undoSteps.clear();
        redoSteps.clear();
        current = snapshot;
    }

    const ProgressionUndoRedoSnapshot& getCurrent() const noexcept { return current; }
    bool canUndo() const noexcept { return ! undoSteps.empty(); }
    bool canRedo() const noexcept { return ! redoSteps.empty(); }

private:
    ProgressionUndoRedoSnapshot current;
    std::vector<ProgressionUndoRedoSnapshot> undoSteps, redoSteps;
};
