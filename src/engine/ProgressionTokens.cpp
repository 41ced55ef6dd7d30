#include "ProgressionTokens.h"
#include "HarmonicMarkers.h"
#include "QualitySynonyms.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

namespace
{
    bool isNoteLetter (juce::juce_wchar c)
    {
        return (c >= 'A' && c <= 'G') || (c >= 'a' && c <= 'g');
    }

    // Only '#' and a lower-case 'b' are accidentals here; an upper-case 'B' after a root letter
    // reads as a quality, unlike in the chord engine.
    bool isAccidental (juce::juce_wchar c)
    {
        return c == '#' || c == 'b';
    }

    bool isBassNote (const juce::String& text)
    {
        const auto length = text.length();
        return (length == 1 || length == 2) && isNoteLetter (text[0]) && (length == 1 || isAccidental (text[1]));
    }

    juce::String withDuration (const juce::String& chordText, const EditableProgressionToken& token)
    {
        return token.explicitDuration ? chordText + ":" + token.duration : chordText;
    }
}

juce::String canonicalChordQuality (juce::String quality)
{
    // A token writes the major triad with no quality at all, whichever way it was spelled.
    if (varnik::blanks::trim (quality) == "major")
        return {};

    return canonicalQualitySpelling (quality, {});
}

juce::String chordSymbolForToken (const EditableProgressionToken& token)
{
    if (token.isRest)
        return "R";

    if (token.structured)
    {
        auto symbol = token.root + canonicalChordQuality (token.quality);

        if (token.bass.isNotEmpty())
            symbol << "/" << token.bass;

        return symbol + token.marker;
    }

    return varnik::blanks::trim (token.text.upToFirstOccurrenceOf (":", false, false));
}

EditableProgressionToken parseProgressionToken (const juce::String& tokenText)
{
    EditableProgressionToken token;
    token.text = varnik::blanks::trim (tokenText);

    auto working = token.text;
    const auto colon = working.indexOfChar (':');

    if (colon >= 0)
    {
        token.explicitDuration = true;
        const auto written = varnik::blanks::trim (working.substring (colon + 1));
        token.duration = written.isNotEmpty() ? written : juce::String ("1");
        working = varnik::blanks::trim (working.substring (0, colon));
    }

    token.marker = HarmonicMarkers::markerForTag (HarmonicMarkers::takeMarker (working));

    // A second marker left in the chord text cannot be taken apart: written back after the
    // quality, it would be the one found first on the next read and the token would change again.
    // Tokens are split at spaces only, so another blank (a tab, a line break, a no-break space)
    // can sit inside one. Trimmed out of the quality, it would join what follows to the root
    // ("a\n#m" would come back as "a#m").
    if (HarmonicMarkers::containsMarker (working) || working.containsAnyOf (varnik::blanks::all()))
    {
        token.structured = false;
        return token;
    }

    if (varnik::ascii::equalsIgnoreCase (working, "R"))
    {
        token.isRest = true;
        token.root = "C";
        token.quality = {};
        token.text = withDuration ("R", token);
        return token;
    }

    const auto slash = working.lastIndexOfChar ('/');

    if (slash >= 0)
    {
        const auto bass = varnik::blanks::trim (working.substring (slash + 1));

        if (isBassNote (bass))
        {
            token.bass = bass;
            working = varnik::blanks::trim (working.substring (0, slash));
        }
    }

    if (working.isEmpty() || ! isNoteLetter (working[0]))
    {
        token.structured = false;
        return token;
    }

    const auto rootLength = working.length() >= 2 && isAccidental (working[1]) ? 2 : 1;
    token.root = working.substring (0, rootLength);
    token.quality = canonicalChordQuality (working.substring (rootLength));
    token.text = withDuration (chordSymbolForToken (token), token);
    return token;
}

std::vector<EditableProgressionToken> parseProgressionTokens (const juce::String& progressionText)
{
    std::vector<EditableProgressionToken> tokens;

    for (const auto& piece : juce::StringArray::fromTokens (varnik::blanks::trim (progressionText), " ", {}))
        if (varnik::blanks::trim (piece).isNotEmpty())
            tokens.push_back (parseProgressionToken (piece));

    return tokens;
}

juce::String serializeProgressionTokens (const std::vector<EditableProgressionToken>& tokens)
{
    juce::StringArray pieces;

    for (const auto& token : tokens)
    {
        const auto piece = (token.structured || token.isRest) ? withDuration (chordSymbolForToken (token), token)
                                                              : varnik::blanks::trim (token.text);

        if (piece.isNotEmpty())
            pieces.add (piece);
    }

    return pieces.joinIntoString (" ");
}
