#include "FuzzSupport.h"
#include "io/JsonText.h"
#include "io/UntrustedJson.h"
#include "kit/settings/SettingsStore.h"

namespace
{
    juce::String textOf (const juce::var& value) { return varnik::json::write (value, varnik::json::Layout::compact); }

    /** The text as a settings file that another program wrote: a theme saved into it keeps
        every other member's value, whatever JSON values it holds. */
    void checkThemeSaveKeepsTheRest (const juce::String& text)
    {
        static const auto folder = FuzzSupport::scratchFolder ("fuzz-settings");
        const varnik::SettingsStore store ("VARNIK/Cadrelle", folder);
        const auto file = store.getSettingsFile();
        file.getParentDirectory().createDirectory();

        if (! file.replaceWithText (text, false, false, nullptr))
            return;

        const auto before = varnik::SettingsStore::parseSettingsText (text);
        const auto saved = store.updateSection ("ui", [] (juce::DynamicObject& ui)
        {
            ui.setProperty ("theme", "dracula");
            ui.setProperty ("themeMode", "light");
        });

        if (before.isVoid())
            return;

        if (! saved)
            FuzzSupport::broken ("a theme save into settings that read fails", text);

        const auto after = varnik::SettingsStore::parseSettingsText (file.loadFileAsString());

        for (const auto& member : before.getDynamicObject()->getProperties())
        {
            const auto name = member.name.toString();

            if (name == "schema" || (name == "ui" && member.value.getDynamicObject() == nullptr))
                continue;

            if (name != "ui")
            {
                if (textOf (after[member.name]) != textOf (member.value))
                    FuzzSupport::broken ("a theme save changed another member", name + " in " + text);

                continue;
            }

            for (const auto& key : member.value.getDynamicObject()->getProperties())
                if (key.name.toString() != "theme" && key.name.toString() != "themeMode"
                    && textOf (after["ui"][key.name]) != textOf (key.value))
                    FuzzSupport::broken ("a theme save changed another ui key", key.name.toString() + " in " + text);
        }
    }
}

// Any text: the reader refuses it or reads it, and whatever it reads is written in every
// layout as text the reader reads back to the same value. Any string, whatever bytes it
// holds, is written as readable JSON. As a settings file, a theme saved into it keeps the rest.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using varnik::json::Layout;
    const auto checked = FuzzSupport::checkedText (data, size);

    if (! checked.has_value())
        return 0;

    const auto& text = *checked;

    const auto asString = varnik::json::write (juce::Array<juce::var> { text }, Layout::compact);

    if (varnik::parseUntrustedJson (asString).size() != 1)
        FuzzSupport::broken ("a written string does not read back", asString);

    checkThemeSaveKeepsTheRest (text);

    juce::var value;

    if (varnik::parseUntrustedJson (text, value) != varnik::JsonRefusal::none || value.isVoid())
        return 0;

    for (const auto layout : { Layout::multiLine, Layout::oneLine, Layout::compact })
    {
        const auto written = varnik::json::write (value, layout);
        juce::var reread;

        if (varnik::parseUntrustedJson (written, reread) != varnik::JsonRefusal::none)
            FuzzSupport::broken ("written text is refused", written);

        if (varnik::json::write (reread, layout) != written)
            FuzzSupport::broken ("written text reads back as another value", written);
    }

    return 0;
}
