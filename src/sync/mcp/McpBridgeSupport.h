#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <deque>

/** Small pieces the parts of the MCP bridge share. Any thread. */
namespace varnik::mcp
{
    /** How many ids, responses and finalized changes the bridge remembers of each kind. */
    inline constexpr size_t idMemorySize = 256;

    inline bool containsId (const std::deque<juce::String>& ids, const juce::String& id)
    {
        return std::find (ids.begin(), ids.end(), id) != ids.end();
    }

    /** Appends a new, non-empty id and forgets the oldest beyond idMemorySize. */
    inline void rememberId (std::deque<juce::String>& ids, const juce::String& id)
    {
        if (id.isEmpty() || containsId (ids, id))
            return;

        ids.push_back (id);

        while (ids.size() > idMemorySize)
            ids.pop_front();
    }

    /** A JSON object in the strict sense: JUCE's isObject() is also true for arrays. */
    inline bool isJsonObject (const juce::var& value)
    {
        return value.getDynamicObject() != nullptr;
    }

    /** A failed juce::Result never has an empty message: JUCE puts "Unknown Error" in its place,
        which is read here as no message at all.
    */
    inline juce::String failureReason (const juce::Result& result)
    {
        const auto message = result.getErrorMessage();
        return message == juce::Result::fail ({}).getErrorMessage() ? juce::String() : message;
    }

    /** Whether a transaction (open or finalized) changed the content, not only the view. */
    template <typename Transaction>
    bool changedContent (const Transaction& transaction)
    {
        return transaction.base.contentRevision != transaction.committed.contentRevision;
    }
}
