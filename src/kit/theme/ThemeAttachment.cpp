#include "ThemeAttachment.h"

#include "StandardColours.h"
#include "ThemePickersOpen.h"
#include "platform/DesktopDarkMode.h"

namespace varnik
{
    namespace
    {
        void applyToDefaultLookAndFeel()
        {
            theme::applyStandardColours (juce::Desktop::getInstance().getDefaultLookAndFeel());
        }
    }

    ThemeAttachment::ThemeAttachment (juce::Component& ownerToFollow, const juce::String& settingsFolder, const juce::File& baseFolder)
        : owner (ownerToFollow)
        , store (settingsFolder, baseFolder)
    {
        theme::apply (theme::loadSelection (store), platform::isDesktopDarkModeActive());
        applyToDefaultLookAndFeel();

        theme::detail::state().listeners.add (this);
        juce::Desktop::getInstance().addDarkModeSettingListener (this);

        lastSettingsText = store.readSettingsText().value_or (juce::String());
        owner.addMouseListener (this, true);
        startTimer (250);
    }

    ThemeAttachment::~ThemeAttachment()
    {
        stopTimer();
        owner.removeMouseListener (this);
        juce::Desktop::getInstance().removeDarkModeSettingListener (this);
        theme::detail::state().listeners.remove (this);
    }

    void ThemeAttachment::takeSharedTheme()
    {
        if (themePickersOpen() > 0)
            return;

        // No lock: the store replaces the file whole, so this read sees one complete version.
        const auto text = store.readSettingsText();

        if (! text.has_value() || *text == lastSettingsText)
            return;

        const auto settings = SettingsStore::parseSettingsText (*text);

        // Not remembered, so a file caught being rewritten by a tool is read again next time.
        if (settings.getDynamicObject() == nullptr)
            return;

        lastSettingsText = *text;

        const auto ui = settings.getProperty ("ui", {});
        const auto selection = theme::policy::fromSettings (ui.getProperty ("theme", {}), ui.getProperty ("themeMode", {}));

        if (selection != theme::detail::state().selection)
            theme::apply (selection, platform::isDesktopDarkModeActive());
    }

    void ThemeAttachment::darkModeSettingChanged()
    {
        theme::apply (theme::detail::state().selection, platform::isDesktopDarkModeActive());
    }

    void ThemeAttachment::themeChanged()
    {
        // The file is compared afresh at the next check, so a selection stored meanwhile by
        // someone else still wins over the one just applied.
        lastSettingsText = {};
        applyToDefaultLookAndFeel();

        if (onThemeChanged)
            onThemeChanged();

        owner.sendLookAndFeelChange();
        owner.repaint();
    }

    void ThemeAttachment::timerCallback()
    {
        takeSharedTheme();
    }

    void ThemeAttachment::mouseEnter (const juce::MouseEvent&)
    {
        takeSharedTheme();
    }
}
