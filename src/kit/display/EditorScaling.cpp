/*
 * Sizes an editor to a logical canvas multiplied by a scale, keeps the resize limits in step and
 * persists the result. The constructor only loads stored values; initialise() then applies the
 * stored scale or one fitted to the display, and until it has run applyScale and flushSettings do
 * nothing. Later changes of scale go through applyScale, which marks the state dirty and stamps
 * the time, and a repeating timer writes it out once changes have paused. The menu offers the
 * presets, enabled and ticked from the configured range and the current scale.
 */
#include "EditorScaling.h"
#include "EditorScalingPresets.h"
#include "kit/widgets/PopupMenuPlacement.h"

#include <cmath>

namespace varnik
{
    namespace
    {
        const juce::Identifier uiSection { "ui" };
        const juce::Identifier scaleKey { "scale" };
        const juce::Identifier logicalWidthKey { "logicalWidth" };
        const juce::Identifier logicalHeightKey { "logicalHeight" };

        constexpr int saveDelayMs = 250;

        // Reads one stored canvas side, with NaN marking a missing value. A side outside the range
        // yields the fallback instead of being clamped: with limits of 400 to 900, a stored 950
        // gives the fallback, not 900. Rounding comes before the test, so 900.4 passes as 900.
        int storedLogicalDimension (const SettingsStore& settings, const juce::Identifier& key, int fallback, int low, int high)
        {
            const auto stored = settings.getDoubleProperty (uiSection, key, std::nan (""));
            if (! std::isfinite (stored))
                return fallback;

            const auto rounded = juce::roundToInt (stored);
            return rounded >= low && rounded <= high ? rounded : fallback;
        }
    }

    EditorScaling::EditorScaling (juce::Component& editorToScale, juce::ComponentBoundsConstrainer& editorConstrainer,
                                  juce::String settingsFolder, EditorScalingConfig configToUse)
        : editor (editorToScale)
        , constrainer (editorConstrainer)
        , settings (std::move (settingsFolder))
        , config (configToUse)
        , logicalSize (config.logicalWidth, config.logicalHeight)
    {
        setName ("UI scaling");
        setTooltip ("Choose UI size. Drag the bottom-right corner to resize.");
        setWantsKeyboardFocus (true);
        setMouseClickGrabsKeyboardFocus (false);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);

        // Remembered separately because a missing key reads as the default scale on the next line
        // and could not be told from a stored one. initialise() chooses between restoring and
        // fitting by this flag.
        hasStoredScale = ! settings.getProperty (uiSection, scaleKey).isVoid();
        scale = settings.getDoubleProperty (uiSection, scaleKey, config.defaultScale);

        if (config.resizableLogicalSize)
        {
            logicalSize.x = storedLogicalDimension (settings, logicalWidthKey, config.logicalWidth, config.minLogicalWidth, config.maxLogicalWidth);
            logicalSize.y = storedLogicalDimension (settings, logicalHeightKey, config.logicalHeight, config.minLogicalHeight, config.maxLogicalHeight);
        }

        onClick = [this] { showMenu(); };
    }

    EditorScaling::~EditorScaling()
    {
        stopTimer();

        if (menuOpen)
            juce::PopupMenu::dismissAllActiveMenus();

        // The timer is already stopped, so a change it had not written yet is saved here.
        flushSettings();
    }

    void EditorScaling::setDisplayLayoutSource (DisplayLayoutSource source)
    {
        displayLayoutSource = std::move (source);
    }

    void EditorScaling::initialise()
    {
        // Has to come before applyScale, which returns at once while this is false.
        ready = true;
        // A ratio of 0 switches the constraint off, which a freely resizable canvas needs. A fixed
        // 600 x 860 canvas gives about 0.698.
        constrainer.setFixedAspectRatio (config.resizableLogicalSize ? 0.0 : (double) config.logicalWidth / (double) config.logicalHeight);

        if (hasStoredScale)
        {
            // Left pending on purpose: the restored (and sanitised) value is written back.
            applyScale (scale);
        }
        else
        {
            applyScale (fittedScale());
            // Undoes the mark applyScale has just set, so a merely fitted scale is not stored and
            // the next start can fit afresh to the display it finds.
            dirty = false;
        }

        startTimer (saveDelayMs);
    }

    bool EditorScaling::fits (double candidate, juce::Point<int> area) const
    {
        return area.x >= candidate * logicalSize.x && area.y >= candidate * logicalSize.y;
    }

    // Picks the start-up scale when none is stored. For a 600 x 860 canvas, a default of 1.0 and
    // an area of 1334 x 696, the height decides: 1.0 needs 860 and 0.9 needs 774, but 0.75 needs
    // 645 and is returned.
    double EditorScaling::fittedScale() const
    {
        const auto area = availableArea();
        const auto preferred = juce::jlimit (config.minScale, config.maxScale, config.defaultScale);

        // An area without extent means there is no usable display to fit to, so the preferred
        // scale is taken as it is.
        if (area.x <= 0 || area.y <= 0 || fits (preferred, area))
            return preferred;

        // The presets ascend, so walking them backwards finds the largest one that fits.
        for (auto it = scalePresets.rbegin(); it != scalePresets.rend(); ++it)
            if (it->scale < preferred && it->scale >= config.minScale && it->scale <= config.maxScale && fits (it->scale, area))
                return it->scale;

        // Returned even if it does not fit, because the range allows nothing smaller.
        return config.minScale;
    }

    void EditorScaling::updateSizeLimits()
    {
        auto minSize = logicalSize;
        auto maxSize = logicalSize;
        auto minFactor = config.minScale;
        auto maxFactor = config.maxScale;

        // With a fixed canvas the scale varies, so 600 x 860 at 0.5 to 2.0 may span 300 x 430 to
        // 1200 x 1720. With a resizable canvas the scale is held and the canvas varies, so both
        // factors are the current scale and the limits must be recomputed whenever it changes.
        if (config.resizableLogicalSize)
        {
            minSize = { config.minLogicalWidth, config.minLogicalHeight };
            maxSize = { config.maxLogicalWidth, config.maxLogicalHeight };
            minFactor = maxFactor = scale;
        }

        // The floors keep each limit at 1 or more and each maximum at or above its minimum, even
        // for a canvas range left at 0.
        const auto minW = juce::jmax (1, juce::roundToInt (minSize.x * minFactor));
        const auto minH = juce::jmax (1, juce::roundToInt (minSize.y * minFactor));
        const auto maxW = juce::jmax (minW, juce::roundToInt (maxSize.x * maxFactor));
        const auto maxH = juce::jmax (minH, juce::roundToInt (maxSize.y * maxFactor));
        constrainer.setSizeLimits (minW, minH, maxW, maxH);
    }

    void EditorScaling::applyScale (double requested)
    {
        if (! ready)
            return;

        // Lets code that runs during setBounds, such as the editor's resized(), recognise through
        // isApplying() that the new size comes from here.
        const juce::ScopedValueSetter<bool> insideApply (applying, true);

        // Too large and too small are treated differently: with the default range, 2.5 is replaced
        // by the default 1.0, while 0.2 is raised to 0.5 below. NaN must be caught here because
        // clamping would not remove it.
        if (! std::isfinite (requested) || requested <= 0.0 || requested > config.maxScale)
            requested = config.defaultScale;

        scale = juce::jlimit (config.minScale, config.maxScale, requested);

        // Comes before setBounds, so that the constrainer already holds the range for the new
        // scale while the editor resizes.
        updateSizeLimits();

        editor.setBounds (editor.getX(), editor.getY(),
                          juce::jmax (juce::roundToInt (logicalSize.x * scale), 1),
                          juce::jmax (juce::roundToInt (logicalSize.y * scale), 1));

        // The host may have refused the size: the width it really has is the scale.
        if (! config.resizableLogicalSize)
            scale = (double) editor.getWidth() / (double) logicalSize.x;

        const auto caption = "UI " + juce::String (juce::roundToInt (scale * 100.0)) + "%";
        if (getButtonText() != caption)
            setButtonText (caption);

        dirty = true;
        // Restarts the quiet period that timerCallback measures.
        lastChangeMs = juce::Time::getMillisecondCounter();
    }

    juce::Point<int> EditorScaling::availableArea() const
    {
        const auto layout = displayLayoutSource ? displayLayoutSource() : readDesktopDisplayLayout();

        std::optional<juce::Rectangle<int>> windowBounds;
        // An editor that is not on screen has no meaningful position yet, so the display is then
        // chosen without window bounds.
        if (editor.isOnDesktop() || editor.isShowing())
            windowBounds = editor.getScreenBounds();

        const auto* display = chooseDisplay (layout, windowBounds);
        if (display == nullptr)
            return {};

        return { display->userArea.getWidth() - 32, display->userArea.getHeight() - 72 };
    }

    juce::PopupMenu EditorScaling::createMenu() const
    {
        juce::PopupMenu menu;
        // Half a pixel of width, expressed as a scale, because applyScale may derive the scale
        // from a whole-pixel width. On a 610 wide canvas 75% is 457.5, which becomes 458 and so
        // about 0.7508; the preset must still be ticked. The tiny addend absorbs floating-point
        // error at that limit.
        const auto tolerance = 0.5 / logicalSize.x + 0.000000001;

        for (const auto& preset : scalePresets)
            menu.addItem (preset.menuItemId(), juce::String (preset.percent) + "%",
                          preset.scale >= config.minScale && preset.scale <= config.maxScale,
                          std::abs (scale - preset.scale) <= tolerance);

        return menu;
    }

    void EditorScaling::selectMenuItem (int itemId)
    {
        // Ids that match no preset, such as the 0 of a dismissed menu, fall through without
        // effect, as do presets outside the range.
        for (const auto& preset : scalePresets)
            if (preset.menuItemId() == itemId && preset.scale >= config.minScale && preset.scale <= config.maxScale)
                applyScale (preset.scale);
    }

    void EditorScaling::showMenu()
    {
        auto menu = createMenu();

        for (const auto id : { juce::PopupMenu::backgroundColourId, juce::PopupMenu::textColourId, juce::PopupMenu::headerTextColourId,
                               juce::PopupMenu::highlightedBackgroundColourId, juce::PopupMenu::highlightedTextColourId })
        {
            // findColour asserts on an id the look-and-feel does not define, so that is asked
            // first.
            const auto& source = getLookAndFeel();
            menuLookAndFeel.setColour (id, source.isColourSpecified (id) ? source.findColour (id) : juce::Colours::black);
        }

        menuLookAndFeel.popupFont = juce::Desktop::getInstance().getDefaultLookAndFeel().getPopupMenuFont();
        menu.setLookAndFeel (&menuLookAndFeel);
        menuOpen = true;

        const auto options = PopupMenuPlacement::placeWithinEditor (juce::PopupMenu::Options()
                                                                        .withTargetComponent (this)
                                                                        .withMaximumNumColumns (1)
                                                                        .withStandardItemHeight (24));

        menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<EditorScaling> (this)] (int result)
        {
            if (safeThis == nullptr)
                return;

            safeThis->menuOpen = false;
            safeThis->selectMenuItem (result);
        });
    }

    void EditorScaling::flushSettings()
    {
        if (! dirty || ! ready)
            return;

        bool written = settings.setProperty (uiSection, scaleKey, scale);

        if (config.resizableLogicalSize)
        {
            // The call stands to the left of &&, so an earlier failure does not keep this value
            // from being written.
            written = settings.setProperty (uiSection, logicalWidthKey, logicalSize.x) && written;
            written = settings.setProperty (uiSection, logicalHeightKey, logicalSize.y) && written;
        }

        // After a failed write the state stays dirty, so the next timer tick tries again.
        if (written)
            dirty = false;

        hasStoredScale = true;
    }

    void EditorScaling::timerCallback()
    {
        // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967200 to
        // 104 is 200 ms, still too soon to save.
        if (juce::Time::getMillisecondCounter() - lastChangeMs >= (juce::uint32) saveDelayMs)
            flushSettings();
    }
}
