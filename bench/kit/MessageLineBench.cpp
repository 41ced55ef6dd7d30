#include "kit/widgets/MessageLabel.h"
#include "panels/ChordJsonOverlay.h"

#include <benchmark/benchmark.h>

// A message line beside a plain juce::Label showing the same text: the chord JSON overlay's
// error line at 1x (448 x 32 pixels, 14 px bold), which quotes a refused voicing whole, at
// 100, 10,000 and 1,000,000 characters of message, the voicing one word or many. The figures
// the code aims for:
//
//   a message line's first paint of a new text    near a plain label's at 100 characters at
//                                                 any length; a few milliseconds at a million
//   a message line's repaint, nothing changed     the drawing alone

namespace
{
    juce::String refusedPreset (const juce::String& voicing)
    {
        return ChordJsonOverlay::readText (R"({"progression": "C", "shimmer_voicing": ")" + voicing + "\"}").error;
    }

    /** The overlay's message for a preset whose voicing makes it the given number of characters
        long, as near as the message allows: one word, or words of five letters.
    */
    juce::String refusedPresetOfLength (int characters, bool manyWords, juce::juce_wchar filler)
    {
        const auto around = refusedPreset ("x").length() - 1;
        const auto voicingLength = juce::jmax (1, characters - around);
        const auto word = juce::String::repeatedString (juce::String::charToString (filler), 5) + (manyWords ? " " : "");
        return refusedPreset (juce::String::repeatedString (word, voicingLength / word.length() + 1).substring (0, voicingLength).trim());
    }

    template <typename Line>
    struct ErrorLine
    {
        explicit ErrorLine (const benchmark::State& state)
        {
            line.setFont (juce::Font (14.0f, juce::Font::bold));
            line.setBounds (0, 0, 448, 32);

            // Two texts alike in length, so that a message line given each in turn lays out at
            // every paint.
            for (auto filler : { 'A', 'B' })
                texts.add (refusedPresetOfLength ((int) state.range (0), state.range (1) != 0, filler));
        }

        void paint()
        {
            juce::Graphics g (canvas);
            line.paintEntireComponent (g, false);
        }

        void reportLength (benchmark::State& state) const { state.counters["characters"] = (double) texts[0].length(); }

        const juce::ScopedJuceInitialiser_GUI juce;
        Line line;
        juce::StringArray texts;
        juce::Image canvas { juce::Image::ARGB, 448, 32, true };
    };

    void messageLineNewTextPainted (benchmark::State& state)
    {
        ErrorLine<varnik::MessageLabel> errorLine (state);
        int shown = 0;

        for (auto _ : state)
        {
            errorLine.line.setText (errorLine.texts[shown++ % 2], juce::dontSendNotification);
            errorLine.paint();
        }

        errorLine.reportLength (state);
    }

    // The same text painted again: a message line against a plain label of the same text.
    template <typename Line>
    void painted (benchmark::State& state)
    {
        ErrorLine<Line> errorLine (state);
        errorLine.line.setText (errorLine.texts[0], juce::dontSendNotification);

        for (auto _ : state)
            errorLine.paint();

        errorLine.reportLength (state);
    }

    const std::vector<std::vector<int64_t>> lengthsAndWords { { 100, 10'000, 1'000'000 }, { 0, 1 } };

    BENCHMARK (messageLineNewTextPainted)->ArgsProduct (lengthsAndWords)->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK_TEMPLATE (painted, varnik::MessageLabel)->Name ("messageLineRepainted")->ArgsProduct (lengthsAndWords)->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK_TEMPLATE (painted, juce::Label)->Name ("plainLabelPainted")->ArgsProduct (lengthsAndWords)->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
}
