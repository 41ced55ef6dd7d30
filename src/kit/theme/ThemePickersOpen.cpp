/*
 * Keeps one count for the whole process, starting at zero.
 */
#include "ThemePickersOpen.h"

namespace varnik
{
    int& themePickersOpen()
    {
        static int count = 0;
        return count;
    }
}
