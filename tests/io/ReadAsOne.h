#pragma once

#include <juce_core/juce_core.h>

/** Sequences of several characters that a reader sees as one, which no cut may split. */
namespace readAsOne
{
    inline juce::String utf8 (const char* text) { return juce::CharPointer_UTF8 (text); }

    // woman, woman, girl, boy, joined by zero-width joiners
    inline const juce::String family = utf8 ("\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
    // woman, medium skin tone, zero-width joiner, staff of Aesculapius, emoji presentation
    inline const juce::String healthWorker = utf8 ("\U0001F469\U0001F3FD\u200D\u2695\uFE0F");
    // two regional indicators: F, R
    inline const juce::String flag = utf8 ("\U0001F1EB\U0001F1F7");
    // a Hangul syllable in conjoining jamo: leading consonant, vowel, trailing consonant
    inline const juce::String hangulSyllable = utf8 ("\u1100\u1161\u11A8");
    // a letter, its acute accent and an enclosing circle
    inline const juce::String markedLetter = utf8 ("e\u0301\u20DD");

    /** The regional indicators from A on, count of them in a row. */
    inline juce::String regionalIndicators (int count)
    {
        constexpr juce::juce_wchar regionalIndicatorA = 0x1F1E6;
        juce::String run;

        for (int i = 0; i < count; ++i)
            run += (juce::juce_wchar) (regionalIndicatorA + i);

        return run;
    }

    struct Unit
    {
        const char* what;
        juce::String text;
    };

    inline const Unit units[] {
        { "a family", family },
        { "a health worker with a skin tone", healthWorker },
        { "a flag", flag },
        { "a Hangul syllable of jamo", hangulSyllable },
        { "a letter with marks", markedLetter },
    };

    /** Of what shows of a text made of unit again and again, split at blanks, line breaks and
        each "...", the first piece that is not whole units; empty when there is none.
    */
    inline juce::String pieceNotWhole (const juce::String& shown, const juce::String& unit)
    {
        for (const auto& piece : juce::StringArray::fromTokens (shown.replace ("...", "\n"), " \t\r\n", {}))
            if (piece != juce::String::repeatedString (unit, piece.length() / unit.length()))
                return piece;

        return {};
    }
}
