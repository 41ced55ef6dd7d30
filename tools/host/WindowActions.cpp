/*
 * Turns the command line's window options into a checked list of actions in the order they were
 * given. parseWindowActions looks up each option's kind, readValue picks the parser for that kind,
 * and a value that does not fit ends the parse with a message saying what was expected. Nothing is
 * performed here, so a caller can refuse a bad command line before it opens a window.
 */
#include "WindowActions.h"

#include "CommandLine.h"

namespace CadrelleHost
{
    namespace
    {
        // describeExpectedValue spells this limit out in its text, so the two have to change
        // together.
        constexpr int longestWaitMs = 60000;

        // The names stand without the leading dashes, as they arrive in the ordered options.
        const std::pair<const char*, WindowAction::Kind> actionOptions[] {
            { "click", WindowAction::Kind::click },
            { "right-click", WindowAction::Kind::rightClick },
            { "hover", WindowAction::Kind::hover },
            { "drag", WindowAction::Kind::drag },
            { "hold", WindowAction::Kind::hold },
            { "key", WindowAction::Kind::key },
            { "type", WindowAction::Kind::type },
            { "wait", WindowAction::Kind::wait },
        };

        // The keys --key names besides single letters and digits, with their X keysym names.
        const std::pair<const char*, const char*> namedKeys[] {
            { "return", "Return" }, { "escape", "Escape" }, { "space", "space" },  { "tab", "Tab" },
            { "backspace", "BackSpace" }, { "delete", "Delete" }, { "left", "Left" }, { "right", "Right" },
            { "up", "Up" }, { "down", "Down" }, { "home", "Home" }, { "end", "End" },
        };

        // An empty result is no error: it marks an option that is not a window action.
        std::optional<WindowAction::Kind> findKind (const juce::String& optionName)
        {
            for (const auto& [name, kind] : actionOptions)
                if (optionName == name)
                    return kind;

            return std::nullopt;
        }

        /** "X,Y" on the logical canvas. */
        std::optional<juce::Point<float>> parsePoint (const juce::String& text)
        {
            // Without a comma upToFirstOccurrenceOf would return the whole text, so "300" would
            // pass as an x.
            if (! text.containsChar (','))
                return std::nullopt;

            const auto x = parseNumber (text.upToFirstOccurrenceOf (",", false, false));
            const auto y = parseNumber (text.fromFirstOccurrenceOf (",", false, false));

            if (! x.has_value() || ! y.has_value())
                return std::nullopt;

            // The far edges lie outside: on a canvas 600 wide, x may be 599.5 but not 600.
            if (*x < 0.0 || *x >= logicalCanvasWidth || *y < 0.0 || *y >= logicalCanvasHeight)
                return std::nullopt;

            return juce::Point<float> ((float) *x, (float) *y);
        }

        // The last part is the key and those before it are modifiers, in whatever order:
        // "Ctrl+Shift+Z" is lowered and gives control, shift and the key "z". "ctrl" alone fails,
        // since it is no key.
        std::optional<KeyCombo> parseKeyCombo (const juce::String& text)
        {
            auto parts = juce::StringArray::fromTokens (text.toLowerCase(), "+", {});

            // Empty text yields no parts, and the last one is taken by index below.
            if (parts.isEmpty())
                return std::nullopt;

            KeyCombo combo;
            const auto key = parts[parts.size() - 1];
            parts.remove (parts.size() - 1);

            for (const auto& modifier : parts)
            {
                if (modifier == "shift")
                    combo.shift = true;
                else if (modifier == "ctrl")
                    combo.control = true;
                else if (modifier == "alt")
                    combo.alt = true;
                else
                    return std::nullopt;
            }

            // isLetterOrDigit also accepts letters beyond ASCII, such as an accented e; the limit
            // of 128 keeps those out.
            if (key.length() == 1 && juce::CharacterFunctions::isLetterOrDigit (key[0]) && key[0] < 128)
            {
                combo.keyName = key;
                return combo;
            }

            for (const auto& [name, keysym] : namedKeys)
            {
                if (key == name)
                {
                    combo.keyName = keysym;
                    return combo;
                }
            }

            return std::nullopt;
        }

        /** Printable ASCII only: what a US keyboard types, which the X server's default map has. */
        bool isTypeable (const juce::String& text)
        {
            if (text.isEmpty())
                return false;

            // The range runs from the space to the tilde, so tabs and line breaks are refused.
            for (const auto character : text)
                if (character < 0x20 || character > 0x7e)
                    return false;

            return true;
        }

        std::optional<int> parseWait (const juce::String& text)
        {
            const auto trimmed = text.trim();

            // Digits only, so a sign is refused, and at most five of them, so the number fits an
            // int before it is read. "99999" gets through here and fails the limit below.
            if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789") || trimmed.length() > 5)
                return std::nullopt;

            const auto value = trimmed.getIntValue();
            return value <= longestWaitMs ? std::optional<int> (value) : std::nullopt;
        }

        /** Fills in what the option's value says; false when it is malformed. */
        bool readValue (WindowAction& action, const juce::String& value)
        {
            switch (action.kind)
            {
                case WindowAction::Kind::click:
                case WindowAction::Kind::rightClick:
                case WindowAction::Kind::hover:
                case WindowAction::Kind::hold:
                {
                    const auto point = parsePoint (value);
                    // Falls back to a default point when parsing failed; the false returned next
                    // makes the caller drop the action.
                    action.point = point.value_or (juce::Point<float>());
                    return point.has_value();
                }

                case WindowAction::Kind::drag:
                {
                    const auto from = parsePoint (value.upToFirstOccurrenceOf (":", false, false));
                    // Without a colon the first half is the whole text and may well be a valid
                    // point, so the end is left empty explicitly and "10,20" is refused as a drag.
                    const auto to = value.containsChar (':') ? parsePoint (value.fromFirstOccurrenceOf (":", false, false)) : std::nullopt;
                    action.point = from.value_or (juce::Point<float>());
                    action.dragEnd = to.value_or (juce::Point<float>());
                    return from.has_value() && to.has_value();
                }

                case WindowAction::Kind::key:
                {
                    const auto combo = parseKeyCombo (value);
                    action.key = combo.value_or (KeyCombo());
                    return combo.has_value();
                }

                case WindowAction::Kind::type:
                    // Kept exactly as given, without trimming, so spaces at either end are typed
                    // too.
                    action.text = value;
                    return isTypeable (value);

                case WindowAction::Kind::wait:
                {
                    const auto wait = parseWait (value);
                    action.waitMs = wait.value_or (0);
                    return wait.has_value();
                }
            }

            return false;
        }

        // The text continues a sentence that begins with the option's name: "'--wait 5s': --wait
        // takes whole milliseconds from 0 to 60000".
        juce::String describeExpectedValue (WindowAction::Kind kind)
        {
            switch (kind)
            {
                case WindowAction::Kind::click:
                case WindowAction::Kind::rightClick:
                case WindowAction::Kind::hover:
                case WindowAction::Kind::hold:
                    return "takes X,Y on the 600 x 860 canvas";
                case WindowAction::Kind::drag:
                    return "takes X1,Y1:X2,Y2 on the 600 x 860 canvas";
                case WindowAction::Kind::key:
                    return "takes a key (a letter, a digit, return, escape, space, tab, backspace, delete, left, right, up, "
                           "down, home, end), optionally after shift+, ctrl+ or alt+";
                case WindowAction::Kind::type:
                    return "takes text of printable ASCII characters";
                case WindowAction::Kind::wait:
                    return "takes whole milliseconds from 0 to 60000";
            }

            return {};
        }
    }

    std::optional<std::vector<WindowAction>> parseWindowActions (const std::vector<std::pair<juce::String, juce::String>>& orderedOptions,
                                                                 juce::String& error)
    {
        std::vector<WindowAction> actions;

        for (const auto& [name, value] : orderedOptions)
        {
            const auto kind = findKind (name);

            // Options such as --theme are in the same list and belong to other code, so they are
            // passed over silently.
            if (! kind.has_value())
                continue;

            WindowAction action;
            action.kind = *kind;
            action.asGiven = "--" + name + " " + value;

            if (! readValue (action, value))
            {
                error = "'" + action.asGiven + "': --" + name + " " + describeExpectedValue (*kind);
                // The first bad value ends the parse and the actions read so far are dropped, so a
                // caller never gets part of a sequence.
                return std::nullopt;
            }

            actions.push_back (std::move (action));
        }

        // May be an empty list when no action was asked for, which is a success and differs from
        // nullopt.
        return actions;
    }
}
