/*
 * Times laying out the help dialog's content, painting the whole dialog into an image, and
 * stepping one frame of a SmoothViewport's glide. The first two build their dialog from the same
 * config, while the third runs a bare viewport on a clock it moves by hand. Each benchmark sets up
 * JUCE before it makes a component, and that set-up ends only after the components are gone.
 */
#include "kit/help/HelpDialog.h"

#include <benchmark/benchmark.h>

namespace
{
    // A help text of the size a product ships: a few sections, a table, the MCP block.
    varnik::HelpDialogConfig productSizedConfig()
    {
        varnik::HelpDialogConfig config;
        config.productName = "Cadrelle Control";
        config.version = "1.3.7";
        config.guideUrl = "https://example.com/guide";
        for (int section = 0; section < 6; ++section)
        {
            varnik::HelpSection help { "Section " + juce::String (section + 1),
                                       juce::String::repeatedString ("A paragraph of help that wraps over a few lines of the dialog's width, as real help does. ", 3),
                                       {} };
            for (int row = 0; row < 5; ++row)
                help.rows.emplace_back ("Label " + juce::String (row), "A value that explains what the label means");
            config.sections.push_back (std::move (help));
        }
        config.mcpDescription = "An AI client can read and edit this project through Varnik MCP.";
        config.noticesText = "VST is a registered trademark of Steinberg Media Technologies GmbH.";
        return config;
    }

    // Target: under 5 ms. Wrapping happens here and only here.
    void helpContentLayout (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        varnik::HelpDialog dialog (productSizedConfig());
        dialog.content.updateVersion = "2.0.0";

        for (auto _ : state)
            dialog.content.layout (488);
    }

    // Target: under 8 ms for the whole dialog at the editor's size.
    void helpDialogPaint (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        varnik::HelpDialog dialog (productSizedConfig());
        dialog.setVisible (true);
        dialog.setBounds (0, 0, 600, 860);
        juce::Image image (juce::Image::ARGB, 600, 860, true);

        for (auto _ : state)
        {
            // A new graphics context for each pass, over an image allocated once: later passes
            // paint over the earlier ones.
            juce::Graphics g (image);
            dialog.paintEntireComponent (g, false);
        }
    }

    // Target: under 1 ms for one display-refresh step of a glide, the view move included.
    void smoothScrollFrame (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        varnik::SmoothViewport viewport;
        juce::Component content;
        // Far taller than the 567 of the view, which leaves the glide 99,433 to travel, so that
        // one notch from the top does not run into the end.
        content.setSize (488, 100000);
        viewport.setViewedComponent (&content, false);
        viewport.setScrollBarsShown (true, false, true, false);
        viewport.setBounds (0, 0, 500, 567);
        double clock = 0.0;
        // The animator takes its time from this variable, so the glide advances by the loop's
        // steps and not by how fast the benchmark runs.
        viewport.getAnimator().setFrameEnvironment ({ [&clock] { return clock; }, [] { return true; } });

        juce::MouseWheelDetails notch {};
        notch.deltaY = -1.0f;
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &viewport, &viewport, juce::Time(), {}, juce::Time(), 1, false);

        for (auto _ : state)
        {
            // Once a glide has ended, the view goes back to the top and one wheel notch starts
            // another, so that the step below has a glide to advance. The restart falls inside the
            // timing.
            if (! viewport.getAnimator().isRunning())
            {
                viewport.setViewPosition (0, 0);
                viewport.getAnimator().handleWheel (event, notch);
            }

            clock += 0.016;
            viewport.getAnimator().advanceFrame (clock);
        }

        // The viewport does not own the content, which is declared after it and so destroyed
        // before it: detach it while both exist.
        viewport.setViewedComponent (nullptr, false);
    }

    BENCHMARK (helpContentLayout)->Unit (benchmark::kMillisecond);
    BENCHMARK (helpDialogPaint)->Unit (benchmark::kMillisecond);
    BENCHMARK (smoothScrollFrame)->Unit (benchmark::kMicrosecond);
}
