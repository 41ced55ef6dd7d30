#pragma once

/** Colour ids the editor puts on single buttons and its look-and-feels read. */
enum EditorColourIds
{
    roleTabAccentColourId = 0x2001101, // a voice tab's accent: its outline and bar when on
    pillAccentColourId = 0x2001102     // a pill's outline when on
};
