#include "UntrustedJson.h"

namespace varnik
{
    namespace
    {
        // Follows strings the way JUCE's parser reads them (double or single quotes, a
        // backslash escaping the next character), so no bracket the parser would descend into
        // goes uncounted.
        bool nestsWithin (const juce::String& text, int maxDepth)
        {
            int depth = 0;
            juce::juce_wchar quote = 0;

            for (auto p = text.getCharPointer(); ! p.isEmpty();)
            {
                const auto c = p.getAndAdvance();

                if (quote != 0)
                {
                    if (c == '\\')
                    {
                        if (p.isEmpty())
                            break;

                        ++p;
                    }
                    else if (c == quote)
                    {
                        quote = 0;
                    }
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '[' || c == '{')
                {
                    if (++depth > maxDepth)
                        return false;
                }
                else if ((c == ']' || c == '}') && depth > 0)
                {
                    --depth;
                }
            }

            return true;
        }
    }

    juce::var parseUntrustedJson (const juce::String& text)
    {
        if (! nestsWithin (text, maxUntrustedJsonDepth))
            return {};

        return juce::JSON::parse (text);
    }
}
