#pragma once

/** The ranges the readers of saved states hold numbers to, so a state from any source ends up
    with the same limits.
*/
namespace CadrelleState
{
    inline constexpr int lowestOctaveOffset = -5, highestOctaveOffset = 5;
    inline constexpr int lowestBaseOctave = 0, highestBaseOctave = 8;
}
