#pragma once

#include "kit/BrandTitle.h"
#include "kit/KeyboardNavigationFocus.h"
#include "kit/PopupMenuPlacement.h"
#include "kit/ThemeAttachment.h"
#include "kit/ThemeButton.h"
#include "kit/ThemeMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class CadrelleProcessor;

/** The plug-in's window. Message thread.
    Everything it shows lies on one logical canvas of 600 x 860, the content component, scaled
    as one piece to the window's width. Its colours follow the process's theme, taken from the
    product's settings file before anything else is built. While open it receives the
    processor's notice that another instance's section selection was applied, and re-reads the
    processor's state then.
*/
class CadrelleEditor : public juce::AudioProcessorEditor
{
public:
    explicit CadrelleEditor (CadrelleProcessor& processor);
    ~CadrelleEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Places every child on the logical canvas. */
    void layoutChildren();

    /** Re-reads the whole processor state into the window. */
    void refreshFromProcessor();

    /** How many times the window re-read the processor's state. */
    int getRefreshCount() const noexcept { return refreshCount; }

    juce::Component& getContent() noexcept { return content; }
    varnik::ThemeButton& getThemeButton() noexcept { return themeButton; }
    varnik::ThemeMenu& getThemeMenu() noexcept { return *themeMenu; }
    varnik::BrandTitle& getBrandTitle() noexcept { return brandTitle; }

    static constexpr int logicalWidth = 600;
    static constexpr int logicalHeight = 860;

private:
    /** The logical canvas: always (0, 0, 600, 860), scaled by the editor. */
    class ContentWrapper : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        void resized() override;

        CadrelleEditor* owner = nullptr;
    };

    // First, so the stored theme is current before any child exists, and last to go.
    varnik::ThemeAttachment themeAttachment;
    CadrelleProcessor& cadrelleProcessor;
    std::unique_ptr<juce::MouseListener> keyboardFocusMouseListener;
    varnik::KeyboardNavigationFocus::Tracker keyboardFocusTracker { *this };
    ContentWrapper content;
    varnik::BrandTitle brandTitle { "Cadrelle", varnik::theme::Slot::base };
    std::unique_ptr<varnik::ThemeMenu> themeMenu;
    varnik::ThemeButton themeButton { *themeMenu };
    varnik::PopupMenuPlacement::Host popupHost;
    int refreshCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleEditor)
};
