#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** True for a press that asks for a menu: the right button, or Ctrl held, on every platform
    (JUCE counts Ctrl only on macOS). Any thread.
*/
inline bool isMenuClick (const juce::ModifierKeys& mods)
{
    return mods.isPopupMenu() || mods.isCtrlDown();
}
