#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Finds an editor's children as a user tells them apart: by kind, caption and tooltip. */
namespace EditorChildren
{
    inline juce::Component* find (juce::Component& root, const std::function<bool (juce::Component&)>& matches)
    {
        for (auto* child : root.getChildren())
        {
            if (matches (*child))
                return child;

            if (auto* found = find (*child, matches))
                return found;
        }

        return nullptr;
    }

    /** The control of that kind whose tooltip begins with tooltip (and, if given, whose caption is text). */
    template <typename Type>
    Type& withTooltip (juce::Component& root, const juce::String& tooltip, const juce::String& text = {})
    {
        auto* found = find (root, [&] (juce::Component& c)
        {
            auto* typed = dynamic_cast<Type*> (&c);
            auto* tip = dynamic_cast<juce::SettableTooltipClient*> (&c);

            if (typed == nullptr || tip == nullptr || ! tip->getTooltip().startsWith (tooltip))
                return false;

            if constexpr (std::is_base_of_v<juce::Button, Type>)
                return text.isEmpty() || typed->getButtonText() == text;
            else
                return true;
        });

        if (found == nullptr)
            throw std::runtime_error (("no control with tooltip " + tooltip + " " + text).toStdString());

        return dynamic_cast<Type&> (*found);
    }
}
