#pragma once

#include "PlayedEvents.h"

#include <ostream>

namespace CadrelleHost
{
    /** Prints what was heard: the note-ons in all and per channel, the chords struck and the
        notes still sounding at the end (a note-on without its note-off). Any thread. */
    void printNoteSummary (std::ostream& out, const PlayedEvents& events);
}
