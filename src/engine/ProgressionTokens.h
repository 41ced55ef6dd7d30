#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** One progression token as the editors edit it. The grammar is lenient: a token it cannot
    take apart stays raw text (structured == false) and is written back unchanged, so a read
    and write never loses a token. Message thread.
*/
struct EditableProgressionToken
{
    juce::String text;
    juce::String root { "C" };
    juce::String quality; // canonical form; empty means a major triad
    juce::String bass;
    juce::String duration { "1" }; // as written after ':', not interpreted
    juce::String marker; // "{V/V}", "{TT}", "{CM}" or empty
    bool isRest = false;
    bool structured = true;
    bool explicitDuration = false; // only then is the duration written back
};

EditableProgressionToken parseProgressionToken (const juce::String& tokenText);
std::vector<EditableProgressionToken> parseProgressionTokens (const juce::String& progressionText);
juce::String serializeProgressionTokens (const std::vector<EditableProgressionToken>& tokens);
juce::String chordSymbolForToken (const EditableProgressionToken& token);
juce::String canonicalChordQuality (juce::String quality);
