/*
 * Paints the popover once per entry of faces and hands the cells to drawCaptionedGrid. Each cell
 * gets a new popover, which is sized and then put into its state by the face's prepare function,
 * so nothing carries over from one cell to the next. The prepare functions write the popover's
 * fields and call its handlers directly, in place of a user and a running editor.
 */
#include "ChordPopoverPicture.h"
#include "CaptionedGrid.h"

#include "look/CustomLookAndFeel.h"
#include "views/ChordEditPopover.h"

#include <functional>
#include <vector>

namespace CadrelleGallery
{
    namespace
    {
        constexpr int popoverWidth = 580, popoverHeight = 335, columns = 2;

        using Idea = ChordEditPopover::ContextualChordSuggestion;

        /** Ideas for Am7 between G and F in C major, one of each role, six to show "More ideas". */
        const std::vector<Idea> ideas {
            { "I", "Cmaj7", "C", "maj7", "Home chord", false },
            { "vi", "Am7", "A", "m7", "Keeps the chord", false },
            { "IV", "Fadd9", "F", "add9", "Leans into F", false },
            { "iii", "Em7", "E", "m7", "Shares two notes", false },
            { "bVII", "A#", "A#", "", "Borrowed colour", true },
            { "ii", "Dm9", "D", "m9", "Softer step", false },
        };

        /** Fills the idea buttons the way the popover's own refresh shows them: entry 0 is the
            best fit, the draft's chord is current, a chord outside the key says so.
        */
        void showIdeas (ChordEditPopover& popover, int auditioning)
        {
            popover.contextualSuggestions = ideas;
            popover.updateContextualSuggestionButtons();

            // ideas is indexed by button, so it must hold at least as many entries as the popover
            // has suggestion buttons.
            for (size_t i = 0; i < popover.suggestionButtons.size(); ++i)
            {
                auto& button = popover.suggestionButtons[i];
                const auto& idea = ideas[i];
                // Matches the chord that openBetweenNeighbours is given for the Easy faces; change
                // both together.
                const auto current = idea.chordSymbol == "Am7";

                button.label = idea.label;
                button.chordSymbol = idea.chordSymbol;
                button.reason = idea.reason;
                // The first match wins: current, then best fit, then outside the key. Cmaj7 at
                // entry 0 gets 1, Am7 gets 2, Fadd9 gets 0, and A# would get 3.
                button.role = current ? 2 : i == 0 ? 1 : idea.outsideKey ? 3 : 0;
                button.setToggleState (current, juce::dontSendNotification);
                // An auditioning of -1 matches no button.
                button.auditioning = (int) i == auditioning;
            }
        }

        // Puts the chord third in the progression C, G, chord, F. The index 2 given to
        // contextIndex and to open is its place in contextTokens, so the three must change
        // together.
        void openBetweenNeighbours (ChordEditPopover& popover, const juce::String& chord)
        {
            popover.setScaleLensDefaults ("C", "Major");
            popover.contextTokens = { parseProgressionToken ("C"), parseProgressionToken ("G"), parseProgressionToken (chord),
                                      parseProgressionToken ("F") };
            popover.contextIndex = 2;
            popover.contextReplacesChord = true;
            popover.open (2, parseProgressionToken (chord), ChordEditPopover::Opening::inPlace);
        }

        // prepare receives a popover that already has its look and size, and it is the last step
        // before painting.
        struct Face
        {
            const char* caption;
            std::function<void (ChordEditPopover&)> prepare;
        };

        const Face faces[] {
            { "Easy: ideas for Am7 between G and F", [] (ChordEditPopover& popover)
              {
                  openBetweenNeighbours (popover, "Am7");
                  // Runs after open, so the labels and roles set here are the ones painted.
                  showIdeas (popover, -1);
              } },
            { "Expert: D#m7/G, outside C Major", [] (ChordEditPopover& popover)
              {
                  openBetweenNeighbours (popover, "D#m7/G");
                  // Calls the handler itself, so the switch to Expert happens at once;
                  // triggerClick would wait for the message loop.
                  popover.buttonClicked (&popover.expertButton);
              } },
            { "Empty state", [] (ChordEditPopover& popover) { popover.openEmptyState(); } },
            { "Easy: holding Fadd9 plays it in context", [] (ChordEditPopover& popover)
              {
                  openBetweenNeighbours (popover, "Am7");
                  // Entry 2 of ideas is Fadd9, the chord named in the caption.
                  showIdeas (popover, 2);
              } },
        };
    }

    juce::Image renderChordPopover (varnik::theme::Selection theme, int scale)
    {
        varnik::theme::apply (theme, false);

        // Declared first so it outlives every popover drawn through it.
        CustomLookAndFeel look;
        juce::StringArray captions;

        for (const auto& face : faces)
            captions.add (face.caption);

        return drawCaptionedGrid (captions, { popoverWidth, popoverHeight }, columns, scale, [&] (juce::Graphics& g, int index)
        {
            ChordEditPopover popover;
            popover.setLookAndFeel (&look);
            popover.setSize (popoverWidth, popoverHeight);
            // Captions and cells share the order of faces, so index picks the state that belongs
            // to the caption.
            faces[(size_t) index].prepare (popover);
            popover.paintEntireComponent (g, false);
            popover.setLookAndFeel (nullptr);
        });
    }
}
