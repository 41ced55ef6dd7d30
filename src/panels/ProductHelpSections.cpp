/*
 * Builds the help content as plain values: each section has a title followed by either one running
 * text or a list of term and explanation pairs, with the other part left as empty braces. Nothing
 * is cached or shared, so the caller owns the whole result.
 */
#include "ProductHelpSections.h"

std::vector<varnik::HelpSection> productHelpSections()
{
    // Joins its arguments with a line break between them and none after the last. The commas
    // matter: neighbouring literals without one are merged by the compiler into a single line. In
    // "Save & export" the three literals therefore give two lines, since the last two have no
    // comma between them.
    const auto lines = [] (std::initializer_list<const char*> texts)
    {
        juce::StringArray joined;

        for (const auto* text : texts)
            joined.add (text);

        return joined.joinIntoString ("\n");
    };

    // The order of this list is the order of the result. The texts repeat names and limits from
    // elsewhere, such as the channel numbers, and nothing ties them together at compile time.
    return {
        { "Quick start",
          lines ({ "1. Route Cadrelle's MIDI channel 1 to an instrument.",
                   "2. Choose Mood, Key and Bars in Mood Generator, then Generate 5.",
                   "3. Select a section and start your DAW.",
                   "Generate 5 replaces all sections. Save first." }),
          {} },
        { "Chords",
          "Click a chord to edit; hold to preview. Easy suggests chords; Expert shows all controls. Add chords with the + on "
          "either side of the current chord, or Remove it. Apply & Close saves; Cancel discards the draft.",
          {} },
        { "Sections",
          "+ adds an empty section. Right-click to copy, rename, set its own scale or delete; drag to reorder. Auto-Advance "
          "follows the DAW timeline; clicking a section only changes the editing view. Turn it off to repeat one section: a "
          "clicked section plays after the current one ends (hollow mark), and a double-click plays it now.",
          {} },
        { "MIDI routing",
          {},
          { { "Channel 1", "Selected Output mix" }, { "Channel 2", "Bass" }, { "Channel 3", "Body" }, { "Channel 4", "Shimmer" } } },
        { "Layers",
          {},
          { { "Shimmer", "Top: one note. Color: extensions. Halo: color plus a chord tone. Off: silent." },
            { "Body", "Choose Voicing, Root and 5th; Shimmer includes written color tones." },
            { "Bass", "+Oct: lower octave. +5th: extra fifth." } } },
        { "Legato", "Legato holds shared notes across chords. Off reattacks each chord.", {} },
        { "Sync",
          "Choose one Leader and set other instances to Follower. Edit music on the Leader; choose Output on each Follower. "
          "Leaving Follower restores its previous music.",
          {} },
        { "Save & export",
          lines ({ "Projects saves sections and playback mode. In {}, APPLY replaces all sections with your JSON.",
                   "Drag an export icon to your DAW; right-click to copy/save. Export covers the section shown. All holds "
                   "the full mix on channel 1 and each layer on channels 2-4, whatever Output is set to." }),
          {} },
        { "Shortcuts", {}, { { "Cmd/Ctrl + Z", "Undo chord edits" }, { "Cmd/Ctrl + Shift + Z", "Redo chord edits" } } },
    };
}
