/*
 * Defines the header icons as SVG text, each joined by the compiler from adjacent raw literals.
 * Including the header matters: its extern declarations give these constants external linkage,
 * which const objects at namespace scope otherwise lack.
 */
#include "HelpIcons.h"

namespace varnik::HelpIcons
{
    const char* const website =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#cad3f5" stroke-width="1.8">)"
        R"(<circle cx="12" cy="12" r="8.5"/>)"
        R"(<path d="M3.5 12h17M12 3.5c4.5 5 4.5 12 0 17-4.5-5-4.5-12 0-17z"/></svg>)";

    // The two dots are filled, not stroked, in the same #cad3f5, so replacing that colour
    // recolours them too.
    const char* const community =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#cad3f5" stroke-width="1.8">)"
        R"(<path d="M7.5 7.5c3-1.2 6-1.2 9 0 1.3 2.1 2 4.4 2.1 7-1.1.9-2.2 1.5-3.4 1.9l-.9-1.3c-1.5.4-3.1.4-4.6 0l-.9 1.3c-1.2-.4-2.3-1-3.4-1.9.1-2.6.8-4.9 2.1-7z"/>)"
        R"(<circle cx="9.5" cy="12" r="1" fill="#cad3f5" stroke="none"/>)"
        R"(<circle cx="14.5" cy="12" r="1" fill="#cad3f5" stroke="none"/></svg>)";

    const char* const email =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#cad3f5" stroke-width="1.8">)"
        R"(<rect x="4" y="6" width="16" height="12" rx="2"/>)"
        R"(<path d="m5 8 7 5 7-5"/></svg>)";

    // After the first page closes, the pen is back at (4, 5.5), so m16 0 starts the mirrored page
    // at x = 20.
    const char* const documentation =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#cad3f5" stroke-width="1.8" stroke-linejoin="round">)"
        R"(<path d="M4 5.5c3 0 5 .7 8 2.3v11c-3-1.6-5-2.3-8-2.3zm16 0c-3 0-5 .7-8 2.3v11c3-1.6 5-2.3 8-2.3z"/></svg>)";
}
