#pragma once

namespace varnik
{
    /** How many theme pickers are open in this process. A picker raises it while open; while it
        is above 0 nothing takes a theme from the settings file, so a trial is never replaced.
        Message thread.
    */
    int& themePickersOpen();
}
