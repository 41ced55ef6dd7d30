#pragma once

namespace varnik::platform
{
    /** Makes sure the X server knows the window-manager atoms that JUCE only looks up and never
        creates. A bare X server with no window manager (Xvfb in CI) lacks them, and JUCE's first
        window would then be refused with BadAtom. Harmless where a window manager runs; does
        nothing without a display. Call before JUCE starts, since it looks the atoms up only then; it
        keeps one connection to the X server open for the rest of the process. Message thread.
    */
    void internWindowManagerAtoms();
}
