#include "ProgressionTokens.h"
#include "HarmonicMarkers.h"
#include "QualitySynonyms.h"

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

    bool containsWhitespace (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            if (juce::CharacterFunctions::isWhitespace (*p))
                return true;

        return false;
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
    if (quality.trim() == "major")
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

    return token.text.upToFirstOccurrenceOf (":", false, false).trim();
}

EditableProgressionToken parseProgressionToken (const juce::String& tokenText)
{
    EditableProgressionToken token;
    token.text = tokenText.trim();

    auto working = token.text;
    const auto colon = working.indexOfChar (':');

    if (colon >= 0)
    {
        token.explicitDuration = true;
        const auto written = working.substring (colon + 1).trim();
        token.duration = written.isNotEmpty() ? written : juce::String ("1");
        working = working.substring (0, colon).trim();
    }

    token.marker = HarmonicMarkers::markerForTag (HarmonicMarkers::takeMarker (working));

    // A second marker left in the chord text cannot be taken apart: written back after the
    // quality, it would be the one found first on the next read and the token would change again.
    // Tokens are split at spaces only, so a tab or line break can sit inside one. Trimmed out of
    // the quality, it would join what follows to the root ("a\n#m" would come back as "a#m").
    if (HarmonicMarkers::containsMarker (working) || containsWhitespace (working))
    {
        token.structured = false;
        return token;
    }

    if (working.equalsIgnoreCase ("R"))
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
        const auto bass = working.substring (slash + 1).trim();

        if (isBassNote (bass))
        {
            token.bass = bass;
            working = working.substring (0, slash).trim();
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

    for (const auto& piece : juce::StringArray::fromTokens (progressionText.trim(), " ", {}))
        if (piece.trim().isNotEmpty())
            tokens.push_back (parseProgressionToken (piece));

    return tokens;
}

juce::String serializeProgressionTokens (const std::vector<EditableProgressionToken>& tokens)
{
    juce::StringArray pieces;

    for (const auto& token : tokens)
    {
        const auto piece = (token.structured || token.isRest) ? withDuration (chordSymbolForToken (token), token)
                                                              : token.text.trim();

        if (piece.isNotEmpty())
            pieces.add (piece);
    }

    return pieces.joinIntoString (" ");
}
