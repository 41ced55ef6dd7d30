/*
 * Gives each default-constructed state a new random identifier; copies keep theirs.
 */
#include "PersistentState.h"

namespace CadrelleState
{
    PersistentState::PersistentState()
        : syncInstanceId (juce::Uuid().toString())
    {
    }
}
