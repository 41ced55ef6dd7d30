#pragma once

#include "state/SectionChain.h"

#include <vector>

/** One step of the song's history: every section, the selected one, and the song's key and
    scale (sections that follow the song take those when the step is put back).
*/
struct ProgressionUndoRedoSnapshot
{
    SectionMode::SectionChain sections;
    int activeSectionIndex = -1;
    juce::String songRootKey;
    juce::String songScaleName;
};

/** Undo and redo of every change to the song's sections. Holds data only: the editor captures
    the snapshots, puts them back into the processor and steps the stacks itself.
    Message thread.
*/
class ProgressionUndoRedoHistory
{
public:
    /** Each stack keeps at most this many snapshots, the newest ones. */
    static constexpr size_t historyLimit = 64;

    /** Forgets every step; the snapshot becomes the current state. */
    void reset (const ProgressionUndoRedoSnapshot& snapshot);

    /** Records a step from the current state to the snapshot when they differ; the first
        snapshot of a history that was never reset only becomes current.
    */
    void commitIfChanged (const ProgressionUndoRedoSnapshot& snapshot);

    /** True when both describe the same song: sections compared field by field, texts exactly. */
    static bool snapshotsMatch (const ProgressionUndoRedoSnapshot& a, const ProgressionUndoRedoSnapshot& b);

    /** True when the sections alone are the same, whichever one is selected. */
    static bool sectionsMatch (const ProgressionUndoRedoSnapshot& a, const ProgressionUndoRedoSnapshot& b);

    /** Drops the oldest snapshot of a stack that went past the limit (each push is one past). */
    static void trimToHistoryLimit (std::vector<ProgressionUndoRedoSnapshot>& stack);

    std::vector<ProgressionUndoRedoSnapshot> undoStack, redoStack; // oldest first
    ProgressionUndoRedoSnapshot current;
    bool hasCurrent = false;
};
