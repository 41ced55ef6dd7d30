#pragma once

#include "kit/BrandTitle.h"
#include "kit/DisplayMenu.h"
#include "kit/EditorScaling.h"
#include "kit/KeyboardNavigationFocus.h"
#include "kit/OpenGLRendering.h"
#include "kit/PopupMenuPlacement.h"
#include "kit/ThemeAttachment.h"
#include "kit/ThemeButton.h"
#include "kit/ThemeMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class CadrelleProcessor;

/** The plug-in's window. Message thread.
    Everything it shows lies on one logical canvas of 600 x 860, the content component, scaled
    as one piece to the window's width. The window's size is the canvas times the UI scale,
    which the editor scaling fits or restores when the window opens; the display controls
    (size, OpenGL, theme) sit docked at the right end of the status row. Its colours follow the
    process's theme, taken from the product's settings file before anything else is built.
    While open it receives the processor's notice that another instance's section selection
    was applied, and re-reads the processor's state then.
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
    varnik::ThemeButton& getThemeButton() noexcept { return displayMenu->themeButton; }
    varnik::ThemeMenu& getThemeMenu() noexcept { return *themeMenu; }
    varnik::BrandTitle& getBrandTitle() noexcept { return brandTitle; }
    varnik::EditorScaling& getEditorScaling() noexcept { return *editorScaling; }
    varnik::OpenGLRendering& getOpenGLRendering() noexcept { return *openGLRendering; }
    varnik::DisplayMenu& getDisplayMenu() noexcept { return *displayMenu; }
    juce::Component& getResizeCorner() noexcept { return *resizeCorner; }

    static constexpr int logicalWidth = 600;
    static constexpr int logicalHeight = 860;

    /** The bottom of the laid-out area: the resize corner's 18 physical pixels stay free. */
    static int contentBottomFor (double scale);

private:
    /** The logical canvas: always (0, 0, 600, 860), scaled by the editor. */
    class ContentWrapper : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override;
        void resized() override;

        CadrelleEditor* owner = nullptr;
    };

    void addDisplayControls();
    void dockDisplayControls (juce::Rectangle<int> statusRow);
    void placeResizeCorner();

    // First, so the stored theme is current before any child exists, and last to go.
    varnik::ThemeAttachment themeAttachment;
    CadrelleProcessor& cadrelleProcessor;
    std::unique_ptr<juce::MouseListener> keyboardFocusMouseListener;
    varnik::KeyboardNavigationFocus::Tracker keyboardFocusTracker { *this };
    ContentWrapper content;
    varnik::BrandTitle brandTitle { "Cadrelle", varnik::theme::Slot::base };
    varnik::PopupMenuPlacement::Host popupHost;

    // Built by the start-up tail in this order; the display controls go first when the window
    // closes (the scaling and the corner stay to the end, so a pending size is still saved).
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;
    std::unique_ptr<varnik::EditorScaling> editorScaling;
    std::unique_ptr<varnik::OpenGLRendering> openGLRendering;
    std::unique_ptr<varnik::ThemeMenu> themeMenu;
    std::unique_ptr<varnik::DisplayMenu> displayMenu;
    int refreshCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CadrelleEditor)
};
