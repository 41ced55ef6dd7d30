#include "kit/widgets/MessageLabel.h"
#include "panels/ChordJsonOverlay.h"
#include "panels/ProjectLibraryOverlay.h"

#include <benchmark/benchmark.h>

// A message line beside a plain juce::Label showing the same text: the chord JSON overlay's
// error line at 1x (448 x 32 pixels, 14 px bold), which quotes a refused voicing whole, at
// 100, 10,000 and 1,000,000 characters of message, the voicing one word or many. Then the
// overlay's text box, shown and painted at 1x as the overlay shows it: a preset whose name is
// one word of 10,000 or 100,000 characters, or as many characters in words; the texts at the
// limit of what it shows whole; and a key typed into them. The same for the project library's
// description field, whose lines hold a fifth as many letters of a font slower to measure,
// filled from a selected project whose description is such a word or as many characters in
// words, and its one-line name field; and a project whose name, of 100,000 or 8,000,000
// characters, fills a row of the list and the name field. The figures the code aims for:
//
//   a message line's first paint of a new text    near a plain label's at 100 characters at
//                                                 any length; a few milliseconds at a million
//   a message line's repaint, nothing changed     the drawing alone
//   a text box shown and painted, any text        a few frames at most (under 50 ms)
//   a key typed into the longest text shown whole the same
//   the library repainted, any name               a frame at most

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

    /** One word of the given length, or as many characters in words of five letters. */
    juce::String wordsOfLength (int characters, bool manyWords)
    {
        const auto word = juce::String (manyWords ? "Verse " : "Verses");
        return juce::String::repeatedString (word, characters / word.length() + 1).substring (0, characters);
    }

    /** A preset the overlay recognises, its name one word of the given length or words of five
        letters.
    */
    juce::String presetNamed (int characters, bool manyWords)
    {
        return R"({"name": ")" + wordsOfLength (characters, manyWords) + R"(", "progression": "Am7 Fmaj7 C G"})";
    }

    /** The overlay at 1x, painted as the window paints it. */
    struct JsonOverlay
    {
        JsonOverlay() { overlay.setBounds (0, 0, 600, 860); }

        void paint()
        {
            juce::Graphics g (canvas);
            overlay.paintEntireComponent (g, false);
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        ChordJsonOverlay overlay;
        juce::Image canvas { juce::Image::ARGB, 600, 860, true };
    };

    void chordJsonTextShownAndPainted (benchmark::State& state)
    {
        JsonOverlay json;

        // Two texts alike in length, so that each round lays a new text out.
        const juce::String texts[] { presetNamed ((int) state.range (0), state.range (1) != 0),
                                     presetNamed ((int) state.range (0) + 1, state.range (1) != 0) };
        int shown = 0;

        for (auto _ : state)
        {
            json.overlay.showText (texts[shown++ % 2]);
            json.paint();
        }

        state.counters["characters"] = (double) texts[0].length();
        state.SetLabel (json.overlay.jsonEditor.showsStartOnly() ? "its start shown" : "shown whole");
    }

    /** The costliest texts of each kind that the box still shows whole. */
    const std::pair<const char*, juce::String> textsAtTheLimit[] {
        { "80,000 words of one letter", juce::String::repeatedString ("W ", 39'900) },
        { "one word of 3,990 letters", juce::String::repeatedString ("W", 3'990) },
        { "63 words of 499 letters", juce::String::repeatedString (juce::String::repeatedString ("W", 499) + " ", 63) },
    };

    void chordJsonTextAtTheLimitShownAndPainted (benchmark::State& state)
    {
        JsonOverlay json;
        const auto& [what, text] = textsAtTheLimit[state.range (0)];
        const juce::String texts[] { text, "W" + text.substring (1) + " " };
        int shown = 0;

        for (auto _ : state)
        {
            json.overlay.showText (texts[shown++ % 2]);
            json.paint();
        }

        state.SetLabel (what);

        if (json.overlay.jsonEditor.showsStartOnly())
            state.SkipWithError ("the text was not shown whole");
    }

    /** Types a letter in the middle of a box whose text is at its limit and takes it back, by
        turns, so that the text stays at that limit; each key is followed by the window's paint. */
    template <typename Paint>
    void typeAndTakeBackInTheMiddle (benchmark::State& state, varnik::AnyLengthTextBox& box, int textLength, Paint&& paint, const char* what)
    {
        box.setCaretPosition (textLength / 2);
        auto refused = false;
        box.onEditRefused = [&refused] { refused = true; };
        int typed = 0;

        for (auto _ : state)
        {
            if (typed++ % 2 == 0)
                box.insertTextAtCaret ("W");
            else
                box.deleteBackwards (false);

            paint();
        }

        state.SetLabel (what);

        if (refused)
            state.SkipWithError ("a key was refused");
    }

    void chordJsonKeyTypedAtTheLimit (benchmark::State& state)
    {
        JsonOverlay json;
        const auto& [what, text] = textsAtTheLimit[state.range (0)];
        json.overlay.jsonEditor.showText (text);
        typeAndTakeBackInTheMiddle (state, json.overlay.jsonEditor, text.length(), [&json] { json.paint(); }, what);
    }

    /** The library at 1x with one project, selected, its name and description as given. */
    struct Library
    {
        Library() { overlay.setBounds (0, 0, 600, 860); }

        void select (const juce::String& description, const juce::String& name = "Hymn")
        {
            overlay.setProjectsKeepingSelection ({ { project, name, description } }, project.getFullPathName());
        }

        void selectWith (varnik::AnyLengthTextBox ProjectLibraryOverlay::*field, const juce::String& text)
        {
            if (field == &ProjectLibraryOverlay::nameEditor)
                select ("the chorus idea", text);
            else
                select (text);
        }

        void paint()
        {
            juce::Graphics g (canvas);
            overlay.paintEntireComponent (g, false);
        }

        const juce::ScopedJuceInitialiser_GUI juce;
        const juce::File project { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Hymn.json") };
        ProjectLibraryOverlay overlay;
        juce::Image canvas { juce::Image::ARGB, 600, 860, true };
    };

    void projectDescriptionShownAndPainted (benchmark::State& state)
    {
        Library library;
        const juce::String texts[] { wordsOfLength ((int) state.range (0), state.range (1) != 0),
                                     wordsOfLength ((int) state.range (0) + 1, state.range (1) != 0) };
        int shown = 0;

        for (auto _ : state)
        {
            library.select (texts[shown++ % 2]);
            library.paint();
        }

        state.counters["characters"] = (double) texts[0].length();
        state.SetLabel (library.overlay.descriptionEditor.showsStartOnly() ? "its start shown" : "shown whole");
    }

    using Field = varnik::AnyLengthTextBox ProjectLibraryOverlay::*;

    /** The costliest texts of each kind that each of the library's fields still shows whole. */
    const struct
    {
        Field field;
        const char* what;
        juce::String text;
    } fieldTextsAtTheLimit[] {
        { &ProjectLibraryOverlay::descriptionEditor, "description: 78,000 words of one letter", juce::String::repeatedString ("W ", 38'900) },
        { &ProjectLibraryOverlay::descriptionEditor, "description: one word of 1,290 letters", juce::String::repeatedString ("W", 1'290) },
        { &ProjectLibraryOverlay::descriptionEditor, "description: 63 words of 162 letters", juce::String::repeatedString (juce::String::repeatedString ("W", 162) + " ", 63) },
        { &ProjectLibraryOverlay::nameEditor, "name: 7,990 words of one letter", juce::String::repeatedString ("W ", 7'990).trimEnd() },
        { &ProjectLibraryOverlay::nameEditor, "name: one word of 9,990 letters", juce::String::repeatedString ("W", 9'990) },
    };

    void projectFieldAtTheLimitShownAndPainted (benchmark::State& state)
    {
        Library library;
        const auto& [field, what, text] = fieldTextsAtTheLimit[state.range (0)];
        const juce::String texts[] { text, "W" + text.substring (1) + " " };
        int shown = 0;

        for (auto _ : state)
        {
            library.selectWith (field, texts[shown++ % 2]);
            library.paint();
        }

        state.SetLabel (what);

        if ((library.overlay.*field).showsStartOnly())
            state.SkipWithError ("the text was not shown whole");
    }

    void projectFieldKeyTypedAtTheLimit (benchmark::State& state)
    {
        Library library;
        const auto& [field, what, text] = fieldTextsAtTheLimit[state.range (0)];
        library.selectWith (field, text);
        typeAndTakeBackInTheMiddle (state, library.overlay.*field, text.length(), [&library] { library.paint(); }, what);
    }

    void projectNameShownAndPainted (benchmark::State& state)
    {
        Library library;
        const juce::String names[] { wordsOfLength ((int) state.range (0), state.range (1) != 0),
                                     wordsOfLength ((int) state.range (0) + 1, state.range (1) != 0) };
        int shown = 0;

        for (auto _ : state)
        {
            library.select ("the chorus idea", names[shown++ % 2]);
            library.paint();
        }

        state.counters["characters"] = (double) names[0].length();
        state.SetLabel (library.overlay.nameEditor.showsStartOnly() ? "its start shown" : "shown whole");
    }

    // The list and the fields painted again, nothing changed, as every repaint of the window
    // paints them.
    void projectNameRepainted (benchmark::State& state)
    {
        Library library;
        library.select ("the chorus idea", wordsOfLength ((int) state.range (0), state.range (1) != 0));

        for (auto _ : state)
            library.paint();

        state.counters["characters"] = (double) state.range (0);
    }

    const std::vector<std::vector<int64_t>> lengthsAndWords { { 100, 10'000, 1'000'000 }, { 0, 1 } };

    BENCHMARK (messageLineNewTextPainted)->ArgsProduct (lengthsAndWords)->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK_TEMPLATE (painted, varnik::MessageLabel)->Name ("messageLineRepainted")->ArgsProduct (lengthsAndWords)->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK_TEMPLATE (painted, juce::Label)->Name ("plainLabelPainted")->ArgsProduct (lengthsAndWords)->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK (chordJsonTextShownAndPainted)->ArgsProduct ({ { 10'000, 100'000 }, { 0, 1 } })->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK (chordJsonTextAtTheLimitShownAndPainted)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
    BENCHMARK (chordJsonKeyTypedAtTheLimit)->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
    BENCHMARK (projectDescriptionShownAndPainted)->ArgsProduct ({ { 10'000, 100'000 }, { 0, 1 } })->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK (projectFieldAtTheLimitShownAndPainted)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
    BENCHMARK (projectFieldKeyTypedAtTheLimit)->DenseRange (0, 4)->Unit (benchmark::kMillisecond);
    BENCHMARK (projectNameShownAndPainted)->ArgsProduct ({ { 100'000, 8'000'000 }, { 0, 1 } })->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
    BENCHMARK (projectNameRepainted)->ArgsProduct ({ { 100'000, 8'000'000 }, { 0, 1 } })->ArgNames ({ "length", "words" })->Unit (benchmark::kMillisecond);
}
