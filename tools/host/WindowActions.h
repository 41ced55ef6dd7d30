#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>
#include <utility>
#include <vector>

namespace CadrelleHost
{
    /** A key with the modifiers held while it is pressed, as `--key` names it: "ctrl+z",
        "shift+ctrl+z", "return". keyName is the X keysym name of the key ("z", "Return"). */
    struct KeyCombo
    {
        juce::String keyName;
        bool shift = false, control = false, alt = false;
    };

    /** One thing shot does to the window, as a user would, before it takes the picture. Points
        are on the editor's logical 600 x 860 canvas; the window scales them.
        Plain data; any thread. */
    struct WindowAction
    {
        enum class Kind
        {
            click,
            rightClick,
            hover,
            drag,
            hold,
            key,
            type,
            wait
        };

        Kind kind = Kind::wait;
        juce::String asGiven; // "--click 453,142": how an error or a log line names it
        juce::Point<float> point, dragEnd;
        KeyCombo key;
        juce::String text;
        int waitMs = 0;
    };

    constexpr int logicalCanvasWidth = 600;
    constexpr int logicalCanvasHeight = 860;

    /** Reads the window actions among the options, in the order given. On a malformed one
        (a coordinate missing or not a number, a point outside the canvas, an unknown key, empty
        text, a wait that is not a whole number of milliseconds from 0 to 60000) returns nothing
        and says why, naming the action as given. Any thread. */
    std::optional<std::vector<WindowAction>> parseWindowActions (const std::vector<std::pair<juce::String, juce::String>>& orderedOptions,
                                                                 juce::String& error);
}
