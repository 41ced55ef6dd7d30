#pragma once

#include <string>

/** What an XML reference stands for. Pure functions of their arguments: any thread. */
namespace CadrelleState
{
    /** Decodes the reference whose text begins at pos, just after its '&', appends the character
        it stands for to out as UTF-8 and moves pos past its ';'. Takes the five named entities in
        any letter case (as JUCE's reader does) and decimal or hexadecimal character references
        to U+0001..U+10FFFF except surrogates; false for anything else, leaving pos somewhere
        inside the reference.
    */
    bool decodeXmlReference (const char*& pos, const char* end, std::string& out);
}
