#pragma once

namespace varnik::HelpIcons
{
    /** The help dialog's header icons: 24 x 24 SVG line drawings stroked in #cad3f5, the colour
        that applyIcon replaces with the theme's.
    */
    extern const char* const website;
    extern const char* const community;
    extern const char* const email;
    extern const char* const documentation;
}
