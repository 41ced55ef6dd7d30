#include "editor/CadrelleEditor.h"
#include "io/AsciiCase.h"
#include "io/FileNames.h"
#include "kit/widgets/AnyLengthTextBox.h"
#include "panels/ChordJsonOverlay.h"
#include "state/SectionJson.h"

#include <benchmark/benchmark.h>

// Text from outside, of 100,000 and 1,000,000 characters, through each path that reads or
// builds it whole: the base of a file name made from a project's name (words, with a three-byte
// character and a control character among them, since both walk other paths than plain
// letters), a name folded to lower case, the hint shown for a section's suggested tempo and the
// tempo its JSON keeps, a chord preset whose one chord carries a marker every few characters,
// and a paste of as many short lines into the project library's description, too long to lay
// out. Each costs its length, never its square: the figure the code aims for is a few tens of
// milliseconds at a million characters, a tenth of that at 100,000.

namespace
{
    juce::String textOfLength (const juce::String& piece, benchmark::State& state)
    {
        const auto length = (int) state.range (0);
        return juce::String::repeatedString (piece, length / piece.length() + 1).substring (0, length);
    }

    void fileNameBaseOfALongName (benchmark::State& state)
    {
        const auto name = textOfLength (juce::CharPointer_UTF8 ("Verse \xe6\x9b\xb2\t- "), state);

        for (auto _ : state)
            benchmark::DoNotOptimize (varnik::fileNames::makeBase (name, 5));
    }

    void longNameFoldedToLowerCase (benchmark::State& state)
    {
        const auto name = textOfLength (juce::CharPointer_UTF8 ("Verse \xe6\x9b\xb2 "), state);

        for (auto _ : state)
            benchmark::DoNotOptimize (varnik::ascii::toLowerCase (name));
    }

    void tempoHintOfALongSuggestedTempo (benchmark::State& state)
    {
        const auto tempo = textOfLength (juce::CharPointer_UTF8 ("90 to 1\xe2\x80\x93"), state);

        for (auto _ : state)
            benchmark::DoNotOptimize (recommendedBpmContextText (tempo));
    }

    void sectionJsonOfALongSuggestedTempo (benchmark::State& state)
    {
        SectionMode::SectionData section;
        section.suggestedBpm = "90" + textOfLength (" BPM", state);

        for (auto _ : state)
            benchmark::DoNotOptimize (section.toJson());
    }

    void chordPresetOfALongMarkedChord (benchmark::State& state)
    {
        const auto preset = R"({"progression": "C)" + textOfLength ("{V/V}", state) + "\"}";

        for (auto _ : state)
            benchmark::DoNotOptimize (ChordJsonOverlay::readText (preset));
    }

    void descriptionPasteOfManyLines (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        varnik::AnyLengthTextBox box (1'300);
        box.setMultiLine (true, true);
        box.setReturnKeyStartsNewLine (true);
        box.setBounds (0, 0, 400, 200);
        // A first word too long for the box to lay out: the paste is refused, and weighed first.
        const auto paste = juce::String::repeatedString ("x", 2'000) + textOfLength ("la\r\n", state);

        for (auto _ : state)
            box.insertTextAtCaret (paste);
    }

    const auto lengths = [] (benchmark::internal::Benchmark* b) { b->Arg (100'000)->Arg (1'000'000)->Unit (benchmark::kMillisecond)->Iterations (3); };

    BENCHMARK (fileNameBaseOfALongName)->Apply (lengths);
    BENCHMARK (longNameFoldedToLowerCase)->Apply (lengths);
    BENCHMARK (tempoHintOfALongSuggestedTempo)->Apply (lengths);
    BENCHMARK (sectionJsonOfALongSuggestedTempo)->Apply (lengths);
    BENCHMARK (chordPresetOfALongMarkedChord)->Apply (lengths);
    BENCHMARK (descriptionPasteOfManyLines)->Apply (lengths);
}
