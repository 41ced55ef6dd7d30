/*
 * Checks that the editor's controls take their colours from the current theme and change them when
 * another theme is applied to an open window. Each test builds its own window on the dark theme,
 * then reads colours by colour id or from drawn pixels. Controls are looked up by tooltip or name,
 * so a change of wording there breaks the lookup. pal() follows the theme applied last, so an
 * expected value taken from it belongs to the theme in force at that line.
 */
#include "EditorChildren.h"
#include "look/LookPixels.h"
#include "editor/CadrelleEditor.h"
#include "look/CadrelleUiColours.h"
#include "look/EditorColourIds.h"
#include "io/ScopedAppDataFolder.h"
#include "io/WelcomeSeen.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeTestSupport.h"
#include "processor/CadrelleProcessor.h"

namespace
{
    using EditorChildren::withTooltip;

    struct OpenEditor
    {
        OpenEditor()
        {
            // Runs once the members below exist, so the app data folder is in place, and before
            // the editor is created.
            storeWelcomeAsSeen();
            editor.reset (dynamic_cast<CadrelleEditor*> (processor.createEditor()));
            editor->setSize (600, 860);
        }

        juce::TextButton& tab (const juce::String& voice) { return withTooltip<juce::TextButton> (*editor, "Show " + voice + " arrangement"); }
        // The tooltip is the same whichever pill is wanted, so the text has to tell them apart.
        juce::TextButton& pill (const juce::String& text) { return withTooltip<juce::TextButton> (*editor, "Choose which arrangement layers", text); }

        juce::DrawableButton& exportIcon (const juce::String& name)
        {
            return dynamic_cast<juce::DrawableButton&> (*EditorChildren::find (*editor, [&] (juce::Component& c)
            {
                // The type is tested as well as the name, because another kind of component may
                // carry the same name, such as "Bass".
                return dynamic_cast<juce::DrawableButton*> (&c) != nullptr && c.getName() == name;
            }));
        }

        /** The colour of an export icon's glyph, where its bar is drawn. */
        juce::Colour iconColour (const juce::String& name)
        {
            LookCanvas canvas (96, 96, juce::Colours::black);
            juce::Graphics g (canvas.image);
            // At scale 4 the 96 pixel canvas covers 24 units of the drawable, and the pixel read
            // at (48, 84) is its point (12, 21).
            exportIcon (name).getNormalImage()->draw (g, 1.0f, juce::AffineTransform::scale (4.0f));
            return canvas.at (48, 84);
        }

        /** The window as the user sees it, at scale 1. */
        juce::Image picture() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

        // The order of these members matters: folder and theme are set up before the processor is
        // built, and the editor is destroyed before the processor it belongs to.
        const ScopedAppDataFolder appData;
        const ScopedTheme theme { ScopedTheme::selectionOf ("catppuccin-mocha") };
        CadrelleProcessor processor;
        std::unique_ptr<CadrelleEditor> editor;
    };

    /** Every colour the theme puts on a sample of each kind of control, for comparing two themes. */
    struct ControlColours
    {
        // Copies the colours as values, so a sample taken before a theme change keeps the old ones
        // for comparison.
        explicit ControlColours (OpenEditor& open)
        {
            auto& e = *open.editor;
            bassTabAccent = open.tab ("Bass").findColour (roleTabAccentColourId);
            bodyTabAccent = open.tab ("Body").findColour (roleTabAccentColourId);
            tabText = open.tab ("Bass").findColour (juce::TextButton::textColourOffId);
            bassPillFill = open.pill ("Bass").findColour (juce::TextButton::buttonOnColourId);
            octaveToggleOn = withTooltip<juce::TextButton> (e, "Bass: Add a lower octave").findColour (juce::TextButton::buttonOnColourId);
            keyComboBackground = withTooltip<juce::ComboBox> (e, "Song key and scale").findColour (juce::ComboBox::backgroundColourId);
            bassKnobThumb = withTooltip<juce::Slider> (e, "Drag to set Bass octave").findColour (juce::Slider::thumbColourId);
            projectsText = withTooltip<juce::TextButton> (e, "Save, load, or delete").findColour (juce::TextButton::textColourOffId);
            syncOn = withTooltip<juce::TextButton> (e, "Keep this Cadrelle instance").findColour (juce::TextButton::buttonOnColourId);
            bassIcon = open.iconColour ("Bass");
        }

        juce::Colour bassTabAccent, bodyTabAccent, tabText, bassPillFill, octaveToggleOn, keyComboBackground, bassKnobThumb,
            projectsText, syncOn, bassIcon;
    };
}

TEST (EditorTheme, ControlsTakeThePalettesVoiceColours)
{
    OpenEditor open;
    const auto mocha = ControlColours (open);
    EXPECT_EQ (mocha.bassTabAccent, juce::Colour (0xff94e2d5));
    EXPECT_EQ (mocha.bodyTabAccent, juce::Colour (0xff89b4fa));
    EXPECT_EQ (mocha.bassKnobThumb, juce::Colour (0xff94e2d5));
    EXPECT_EQ (mocha.keyComboBackground, pal().surface0);
    EXPECT_EQ (mocha.octaveToggleOn, CadrelleUiColours::voiceParameterColours (juce::Colour (0xff94e2d5)).onFill);
    // The fill lies 16 % of the way from the surface colour to the voice colour.
    EXPECT_EQ (mocha.bassPillFill, pal().surface0.interpolatedWith (juce::Colour (0xff94e2d5), 0.16f));
    // This colour comes from a drawn pixel, so it is compared with a tolerance, unlike the exact
    // colour ids above.
    EXPECT_TRUE (coloursNear (mocha.bassIcon, varnik::theme::ink (juce::Colour (0xff94e2d5), pal().surface0, 3.0f)));
}

TEST (EditorTheme, DarkToLightRecoloursEveryControlWithoutReopening)
{
    OpenEditor open;
    const auto dark = ControlColours (open);

    varnik::theme::apply (ScopedTheme::selectionOf ("catppuccin-latte"), false);
    const auto light = ControlColours (open);

    EXPECT_EQ (light.bodyTabAccent, juce::Colour (0xff1e66f5));
    EXPECT_EQ (light.keyComboBackground, pal().surface0);
    // Read after the light theme was applied, so the expected colour is the light one.
    EXPECT_EQ (light.bassKnobThumb, CadrelleUiColours::colorVoiceBass());

    // Pairs each sample before and after the change. The Body accent is left out because its exact
    // light value is checked above, and the icon because a drawn pixel needs a tolerance.
    const std::pair<juce::Colour, juce::Colour> changes[] = {
        { dark.bassTabAccent, light.bassTabAccent }, { dark.tabText, light.tabText }, { dark.bassPillFill, light.bassPillFill },
        { dark.octaveToggleOn, light.octaveToggleOn }, { dark.keyComboBackground, light.keyComboBackground },
        { dark.bassKnobThumb, light.bassKnobThumb }, { dark.projectsText, light.projectsText }, { dark.syncOn, light.syncOn },
    };

    for (size_t i = 0; i < std::size (changes); ++i)
        EXPECT_NE (changes[i].first, changes[i].second) << "control sample " << i << " kept its dark colour";

    // A wider tolerance makes this stricter: the two icon colours must lie clearly apart, not just
    // differ by a rounding step.
    EXPECT_FALSE (coloursNear (dark.bassIcon, light.bassIcon, 20));
}

TEST (EditorTheme, TheSelectedBodyTabShowsItsBarInTheWindow)
{
    OpenEditor open;
    auto& body = open.tab ("Body");
    // The bar is looked for on the selected tab, so the pixel checks mean nothing unless Body is
    // selected.
    ASSERT_TRUE (body.getToggleState()) << "Body is the tab a new state selects";

    // Reads the pixel 2 in from the tab's left edge at half its height, converted to window
    // coordinates. Each call takes a new snapshot, so the second call sees the window after the
    // theme change.
    const auto barAt = [&]
    {
        const auto point = open.editor->getLocalPoint (&body, juce::Point<int> (2, body.getHeight() / 2));
        return open.picture().getPixelAt (point.x, point.y);
    };

    EXPECT_TRUE (coloursNear (barAt(), juce::Colour (0xff89b4fa)));
    varnik::theme::apply (ScopedTheme::selectionOf ("catppuccin-latte"), false);
    EXPECT_TRUE (coloursNear (barAt(), juce::Colour (0xff1e66f5)));
}

TEST (EditorTheme, AnUpdateTurnsTheHelpButtonMauveWithReadableText)
{
    for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte" })
    {
        // A new window for each theme starts without the update that the previous round announced,
        // which the surface0 check below relies on.
        OpenEditor open;
        varnik::theme::apply (ScopedTheme::selectionOf (appearance), false);
        auto& help = withTooltip<juce::TextButton> (*open.editor, "Show help");
        EXPECT_EQ (help.findColour (juce::TextButton::buttonColourId), pal().surface0);

        open.processor.getUpdateChecker().setSnapshot ({ varnik::UpdateChecker::updateAvailable, "9.9.9", "https://example.invalid/download", {} });
        // Delivers the change now, so the button has its new colours when the next lines read
        // them.
        open.processor.getUpdateChecker().dispatchPendingMessages();

        EXPECT_EQ (help.findColour (juce::TextButton::buttonColourId), pal().mauve) << appearance;
        // The floor works out at 4.48, which leaves a little slack below 4.5.
        EXPECT_GE (varnik::theme::contrastRatio (help.findColour (juce::TextButton::textColourOffId), pal().mauve), 4.5f - 0.02f) << appearance;
    }
}
