/*
 * Carries chord previews from the callers that request them to the MIDI buffer. Requests become
 * (channel, note) pairs, which are filtered, sorted and published through previewSlots as one
 * numbered PreviewCommand. handlePreviewCommand acts on a number once, ends the notes the previous
 * command left sounding, then starts the new ones and remembers them for the next switch-off.
 */
#include "CadrelleProcessor.h"
#include "MidiNotes.h"

#include <set>

void CadrelleProcessor::publishPreviewCommand (const std::vector<std::pair<int, int>>& notes, int velocity, PreviewNotes what)
{
    PreviewCommand command;
    command.velocity = velocity;
    command.allNotesOff = what == PreviewNotes::allOff;
    // A fresh number marks the command as new to handlePreviewCommand, so previewing the same
    // chord twice strikes it twice.
    command.sequence = ++previewSequence;

    // The set drops duplicates and sorts by channel, then note: {2, 60}, {1, 64}, {1, 64} become
    // {1, 64}, {2, 60}. Past maxPairs, the highest channels are cut first.
    std::set<std::pair<int, int>> pairs;

    for (const auto& [channel, note] : notes)
        if (channel >= 1 && channel <= 16 && note >= 0 && note <= 127)
            pairs.insert ({ channel, note });

    for (const auto& [channel, note] : pairs)
    {
        if (command.count == PreviewCommand::maxPairs)
            break;

        command.channels[(size_t) command.count] = channel;
        command.notes[(size_t) command.count] = note;
        ++command.count;
    }

    previewSlots.publish (command);
}

void CadrelleProcessor::previewArrangementChannelNotes (const std::array<std::vector<int>, 3>& layerNotes, int velocity)
{
    const auto stored = activeOutputLayerMode.load();
    const auto mode = stored >= 0 && stored < numOutputLayerModes ? stored : 0;

    std::vector<std::pair<int, int>> pairs;

    for (size_t layer = 0; layer < 3; ++layer)
        if (Compiled::channelOneCarriesLayer (mode, (int) layer))
            for (const auto note : layerNotes[layer])
                pairs.emplace_back (1, note);

    // Layers 0, 1 and 2 also go to channels 2, 3 and 4, whatever the mode, so note 60 in layer 1
    // yields {3, 60}.
    for (size_t layer = 0; layer < 3; ++layer)
        for (const auto note : layerNotes[layer])
            pairs.emplace_back ((int) layer + 2, note);

    publishPreviewCommand (pairs, velocity, PreviewNotes::sound);
}

void CadrelleProcessor::handlePreviewCommand (juce::MidiBuffer& midi) noexcept
{
    PreviewCommand command;

    if (! previewSlots.readActive (command) || command.sequence == lastPreviewSequence)
        return;

    // Comes before the new notes are added, because it reads and then empties the list that they
    // refill.
    switchOffPreviewNotes (midi);

    if (! command.allNotesOff)
    {
        const auto velocity = juce::jmin (command.velocity, 127);

        // The command's pairs are already unique and in (channel, note) order.
        for (int i = 0; i < juce::jlimit (0, PreviewCommand::maxPairs, command.count); ++i)
        {
            midi.addEvent (makeNoteMessage (NoteSwitch::on, command.channels[(size_t) i], command.notes[(size_t) i], velocity), 0);
            soundingPreviewNotes[(size_t) numSoundingPreviewNotes++] = { command.channels[(size_t) i], command.notes[(size_t) i] };
        }
    }

    lastPreviewSequence = command.sequence;
}

void CadrelleProcessor::switchOffPreviewNotes (juce::MidiBuffer& midi) noexcept
{
    for (int i = 0; i < numSoundingPreviewNotes; ++i)
        midi.addEvent (makeNoteMessage (NoteSwitch::off, soundingPreviewNotes[(size_t) i].channel, soundingPreviewNotes[(size_t) i].note, 0), 0);

    numSoundingPreviewNotes = 0;
}
