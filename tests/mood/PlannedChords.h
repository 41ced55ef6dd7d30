/*
 * Gives tests a plan entry from degree, root offset and quality, in segment 0 unless told
 * otherwise, without running the planner.
 */
#pragma once

#include "mood/GenerationRecords.h"

/** A one-bar planned chord for hand-built plans. */
inline PlannedChord plannedChord (int degree, int rootOffset, const char* quality, int segment = 0)
{
    PlannedChord planned;
    planned.degree = degree;
    planned.rootOffset = rootOffset;
    planned.quality = quality;
    planned.length = 1.0f;
    planned.segment = segment;
    return planned;
}
