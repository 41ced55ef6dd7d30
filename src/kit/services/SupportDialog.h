#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** The contact-support form, shown over the whole editor. Message thread. */
    class SupportDialog : public juce::Component
    {
    public:
        struct Config
        {
            juce::String productId;
            juce::String productName;
            juce::String version;
            juce::String pluginFormat;
            juce::String attachProjectCaption;
            juce::String endpoint;
            std::function<juce::String()> hostName;
            std::function<juce::String()> projectSnapshot;
            std::function<void()> onClose;
        };

        explicit SupportDialog (Config configToUse) : config (std::move (configToUse)) {}

        /** Resets the form with this e-mail address and shows it in front with the focus. */
        void open (const juce::String& email)
        {
            emailAddress = email.trim();
            setVisible (true);
            toFront (true);
        }

        const Config& getConfig() const noexcept { return config; }

    private:
        Config config;
        juce::String emailAddress;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportDialog)
    };
}
