#include "EditorWindow.h"
#include "editor/EditorProbe.h"
#include "kit/theme/ThemeTestSupport.h"
#include "kit/widgets/TextWidth.h"

#include <gtest/gtest.h>

#include <map>

// The header's captions as the X server shows them: the sync segments and the tempo hint of a
// song with a suggested tempo read whole, never cut to an ellipsis, at 1x and 2x; and the output
// pills below them, whole and unsqueezed.

namespace
{
    // Made before main, so before JUCE's message loop looks the atoms up (tests/TestMain.cpp).
    const CadrelleHost::WindowManagerAtoms windowManagerAtoms;

    /** The demo song restored as a host restores a project, its suggested tempo replaced. */
    void restoreDemoSong (CadrelleProcessor& processor, const juce::String& suggestedTempo)
    {
        const auto text = juce::File (CADRELLE_DEMO_SONG).loadFileAsString().replace ("84-96 BPM", suggestedTempo);
        const auto xml = juce::parseXML (text);
        ASSERT_NE (xml, nullptr);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    /** What a caption drawn in an area of a capture looks like: where its ink lies, and where
        the ink of its last quarter begins from the top. Ink is what stands well apart from the
        area's commonest colour, the fill behind the text.
    */
    struct CaptionInk
    {
        juce::Rectangle<int> bounds;
        int lastQuarterTop = 0;

        /** An ellipsis ends a caption with dots on the baseline: its last quarter has no ink
            above the lowest third, where any letter or digit of these captions reaches higher.
        */
        bool endsInEllipsis() const { return lastQuarterTop > bounds.getBottom() - bounds.getHeight() / 3; }

        static CaptionInk in (const juce::Image& image, juce::Rectangle<int> area)
        {
            std::map<juce::uint32, int> counts;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    ++counts[image.getPixelAt (x, y).getARGB()];

            auto fill = counts.begin()->first;
            for (const auto& [argb, count] : counts)
                if (count > counts[fill])
                    fill = argb;

            const auto isInk = [&image, fill] (int x, int y) { return distance (image.getPixelAt (x, y), juce::Colour (fill)) > 120; };

            CaptionInk ink;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (isInk (x, y))
                        ink.bounds = ink.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.bounds.getUnion ({ x, y, 1, 1 });

            ink.lastQuarterTop = ink.bounds.getBottom();
            for (int x = ink.bounds.getRight() - ink.bounds.getWidth() / 4; x < ink.bounds.getRight(); ++x)
                for (int y = ink.bounds.getY(); y < ink.lastQuarterTop; ++y)
                    if (isInk (x, y))
                        ink.lastQuarterTop = y;

            return ink;
        }
    };
}

TEST (HeaderCaptionsWindow, TheSyncSegmentsTheTempoHintAndTheOutputPillsReadWholeAt1xAnd2xInDarkAndLight)
{
    ASSERT_TRUE (windowManagerAtoms.isReady()) << "needs an X display (xvfb-run)";
    const ScopedTheme restoreTheme;

    // The demo song's own tempo, and the widest hint the moods write (three digits each side).
    for (const auto* tempo : { "84-96 BPM", "110-120 BPM" })
    {
        EditorWindow open;
        CadrelleEditorProbe probe (*open.editor);
        ASSERT_NO_FATAL_FAILURE (restoreDemoSong (open.processor, tempo));

        auto* bpm = dynamic_cast<juce::Label*> (probe.child ("bpm"));
        ASSERT_NE (bpm, nullptr);
        auto& hint = *bpm;
        const auto expected = juce::String (tempo).upToFirstOccurrenceOf (" ", false, false);
        ASSERT_TRUE (EditorWindow::waitUntil ([&] { return hint.isVisible() && hint.getText() == expected; })) << hint.getText();

        // The output pills' captions read unsqueezed too: their row has room for them.
        const struct { const char* caption; juce::Component* component; bool unsqueezed; } captions[] {
            { "Off", probe.child ("syncOff"), false }, { "Leader", probe.child ("syncLeader"), false },
            { "Follower", probe.child ("syncFollower"), false }, { tempo, &hint, false },
            { "All", probe.child ("pillAll"), true }, { "Bass", probe.child ("pillBass"), true },
            { "Body", probe.child ("pillBody"), true }, { "Shimmer", probe.child ("pillShimmer"), true },
        };

        for (const auto& c : captions)
            ASSERT_NE (c.component, nullptr) << c.caption;

        for (const auto* appearance : { "catppuccin-mocha", "catppuccin-latte" })
        {
            varnik::theme::apply (ScopedTheme::selectionOf (appearance), false);

            for (const auto scale : { 1.0, 2.0 })
            {
                open.scaleTo (scale);
                const auto image = open.capture();

                for (const auto& [caption, component, unsqueezed] : captions)
                {
                    // Inside the segments' outlines and their top and bottom indents.
                    const auto inner = dynamic_cast<juce::Button*> (component) != nullptr ? component->getLocalBounds().reduced (4, 5)
                                                                                          : component->getLocalBounds();
                    const auto area = open.editor->getLocalArea (component, inner);
                    const auto ink = CaptionInk::in (image, area);
                    const auto where = juce::String (caption) + ", " + appearance + " at " + juce::String (scale) + "x";

                    ASSERT_FALSE (ink.bounds.isEmpty()) << where << ": the caption is drawn";
                    EXPECT_FALSE (ink.endsInEllipsis()) << where << ": ink " << ink.bounds.toString() << ", last quarter from y "
                                                        << ink.lastQuarterTop;

                    if (unsqueezed)
                    {
                        auto& button = dynamic_cast<juce::TextButton&> (*component);
                        const auto natural = varnik::textWidth (button.getLookAndFeel().getTextButtonFont (button, button.getHeight()), caption);
                        // A squeezed caption loses a quarter of its width; glyphs drawn larger are
                        // hinted a little narrower, and a faint edge may fall below the ink threshold.
                        EXPECT_GE ((float) ink.bounds.getWidth(), 0.88f * natural * (float) scale - 1.0f) << where << ": ink " << ink.bounds.toString();
                    }
                }
            }
        }
    }
}
