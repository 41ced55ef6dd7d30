#pragma once

#include "state/SectionData.h"

/** One section's musical settings as read from chord preset JSON. */
struct ChordPreset
{
    SectionMode::SectionData section;
};
