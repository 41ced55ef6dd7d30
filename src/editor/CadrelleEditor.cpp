#include "CadrelleEditor.h"
#include "sync/InstanceSync.h"
#include "processor/CadrelleProcessor.h"
#include "processor/ProductInfo.h"

#include "kit/TextWidth.h"
#include "kit/ThemeState.h"

#include <cmath>

namespace
{
    /** A click outside every text field ends typing: the editor takes the keyboard focus. */
    class KeyboardFocusMouseListener : public juce::MouseListener
    {
    public:
        explicit KeyboardFocusMouseListener (juce::Component& ownerToFocus) : owner (ownerToFocus) {}

        void mouseDown (const juce::MouseEvent& e) override
        {
            for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
                if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
                    return;

            owner.grabKeyboardFocus();
        }

    private:
        juce::Component& owner;
    };

    constexpr int titleHeight = 30;
    constexpr int titleMaxWidth = 210;
    constexpr int resizeCornerSize = 18;
    constexpr int statusRowHeight = 24;
    constexpr int dockGap = 8;
}

CadrelleEditor::CadrelleEditor (CadrelleProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit)
    , themeAttachment (*this, ProductInfo::settingsFolder)
    , cadrelleProcessor (processorToEdit)
{
    setWantsKeyboardFocus (true);
    keyboardFocusMouseListener = std::make_unique<KeyboardFocusMouseListener> (*this);
    addMouseListener (keyboardFocusMouseListener.get(), true);

    content.addAndMakeVisible (brandTitle);
    content.addAndMakeVisible (popupHost);
    addAndMakeVisible (content);
    content.owner = this;

    themeAttachment.onThemeChanged = [this] { content.repaint(); };
    cadrelleProcessor.onSharedSelectionApplied = [this] { refreshFromProcessor(); };
    setSize (logicalWidth, logicalHeight);

    addDisplayControls();
    layoutChildren();
}

void CadrelleEditor::addDisplayControls()
{
    // The host may resize the window; the corner is the editor's own, not JUCE's.
    setResizable (true, false);

    editorScaling = std::make_unique<varnik::EditorScaling> (*this, *getConstrainer(), ProductInfo::settingsFolder, varnik::EditorScalingConfig {});
    content.addAndMakeVisible (*editorScaling);

    openGLRendering = std::make_unique<varnik::OpenGLRendering> (*this, ProductInfo::settingsFolder);
    content.addAndMakeVisible (*openGLRendering);

    // Hidden for the window's whole life: themes are chosen through the theme button.
    themeMenu = std::make_unique<varnik::ThemeMenu> (ProductInfo::settingsFolder);
    content.addChildComponent (*themeMenu);

    displayMenu = std::make_unique<varnik::DisplayMenu> (*editorScaling, *themeMenu, openGLRendering.get());
    content.addAndMakeVisible (*displayMenu);

    // On the editor itself, so it stays in the real window corner at every scale.
    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, getConstrainer());
    addAndMakeVisible (*resizeCorner);

    // Applying the scale is what gives the window its size and its limits. A size that does
    // not change calls no resized(), so the corner is placed here as well.
    editorScaling->initialise();
    openGLRendering->applyStartupChoice();
    placeResizeCorner();
}

CadrelleEditor::~CadrelleEditor()
{
    cadrelleProcessor.onSharedSelectionApplied = nullptr;
    themeAttachment.onThemeChanged = nullptr;
    // A change made just before the window closed is not left to the publish timer.
    cadrelleProcessor.getInstanceSync().flushPendingPublish();

    // The OpenGL context leaves while the editor it is attached to still exists.
    displayMenu.reset();
    openGLRendering.reset();
    themeMenu.reset();

    removeMouseListener (keyboardFocusMouseListener.get());
}

int CadrelleEditor::contentBottomFor (double scale)
{
    return juce::jmin (850, logicalHeight - (int) std::ceil (resizeCornerSize / scale));
}

void CadrelleEditor::paint (juce::Graphics& g)
{
    g.fillAll (varnik::theme::palette().base);
}

void CadrelleEditor::resized()
{
    if (editorScaling != nullptr && editorScaling->isReady() && ! editorScaling->isApplying())
    {
        const auto& config = editorScaling->getConfig();
        const auto scale = editorScaling->getScale();

        if (config.resizableLogicalSize)
        {
            editorScaling->setLogicalSize ({ juce::jlimit (config.minLogicalWidth, config.maxLogicalWidth, juce::roundToInt (getWidth() / scale)),
                                             juce::jlimit (config.minLogicalHeight, config.maxLogicalHeight, juce::roundToInt (getHeight() / scale)) });
            editorScaling->applyScale (scale);
        }
        else
        {
            editorScaling->applyScale (juce::jmin ((double) getWidth() / logicalWidth, config.maxScale));
        }
    }

    content.setTransform (juce::AffineTransform::scale ((float) getWidth() / (float) logicalWidth));
    content.setBounds (0, 0, logicalWidth, logicalHeight);
    layoutChildren();

    placeResizeCorner();
}

void CadrelleEditor::placeResizeCorner()
{
    if (resizeCorner == nullptr)
        return;

    resizeCorner->setBounds (getWidth() - resizeCornerSize, getHeight() - resizeCornerSize, resizeCornerSize, resizeCornerSize);
    resizeCorner->toFront (false);
}

void CadrelleEditor::layoutChildren()
{
    const auto titleWidth = juce::jmin (varnik::BrandTitle::naturalWidth ("Cadrelle", (float) titleHeight), titleMaxWidth) + 2;
    brandTitle.setBounds (10, 12, titleWidth, titleHeight);

    const auto bottom = editorScaling != nullptr ? contentBottomFor (editorScaling->getScale()) : 850;
    const juce::Rectangle<int> statusRow (22, bottom - 26, 556, statusRowHeight);

    if (displayMenu != nullptr)
        dockDisplayControls (statusRow);

    content.repaint();
}

void CadrelleEditor::dockDisplayControls (juce::Rectangle<int> statusRow)
{
    // The display menu stands in for the size, OpenGL and theme-menu buttons.
    displayMenu->compact = true;
    editorScaling->setVisible (false);
    themeMenu->setVisible (false);
    openGLRendering->setVisible (false);

    auto& themeButton = displayMenu->themeButton;
    auto* parent = displayMenu->getParentComponent();
    if (parent != nullptr && themeButton.getParentComponent() != parent)
        parent->addAndMakeVisible (themeButton);

    const auto font = displayMenu->getLookAndFeel().getTextButtonFont (*displayMenu, statusRowHeight);
    const auto height = juce::jmin (statusRow.getHeight(), statusRowHeight);
    auto row = statusRow;

    const auto placeAtRightEnd = [&row, height] (juce::Component& control, int wantedWidth)
    {
        const auto width = juce::jmin (wantedWidth, row.getWidth());
        control.setBounds (row.removeFromRight (width).withSizeKeepingCentre (width, height));
        row.removeFromRight (juce::jmin (dockGap, row.getWidth()));
    };

    placeAtRightEnd (*displayMenu, juce::roundToInt (varnik::textWidth (font, displayMenu->getButtonText())) + 8);

    if (parent != nullptr)
        placeAtRightEnd (themeButton, juce::roundToInt (varnik::textWidth (font, themeButton.getButtonText())) + 39);
}

void CadrelleEditor::refreshFromProcessor()
{
    ++refreshCount;
    repaint();
}

void CadrelleEditor::ContentWrapper::paint (juce::Graphics& g)
{
    if (owner != nullptr)
        g.fillAll (varnik::theme::palette().base);
}

void CadrelleEditor::ContentWrapper::resized()
{
    if (owner != nullptr)
        owner->layoutChildren();
}
