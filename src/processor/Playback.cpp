#include "CadrelleProcessor.h"
#include "CadrelleSectionParameter.h"
#include "MidiNotes.h"
#include "SectionWalk.h"
#include "state/SectionTimeline.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr double beatsPerBar = 4.0;
    constexpr double defaultTempo = 120.0;


    double sectionLengthOf (const Compiled::CompiledSectionBank& bank, int section) noexcept
    {
        const auto& snapshot = bank.snapshotFor (section);
        return snapshot != nullptr ? snapshot->lengthBeats : 0.0;
    }

    /** Takes a request from its slot. One for a section that the live chain holds but the
        playing bank does not yet stays in the slot until the recompile publishes it, so a
        section added and chosen at once is not played as another one.
    */
    int takeRequest (std::atomic<int>& slot, int bankSections, int liveSections) noexcept
    {
        const auto request = slot.exchange (-1);

        if (request < bankSections || request >= liveSections)
            return request;

        // A newer request stored meanwhile wins.
        auto empty = -1;
        slot.compare_exchange_strong (empty, request);
        return -1;
    }

    /** Keeps the bank the audio thread reads alive until the block ends. */
    struct ScopedAudioBank
    {
        explicit ScopedAudioBank (PublishedBanks& b) noexcept : banks (b), bank (b.acquireForAudioThread()) {}
        ~ScopedAudioBank() { banks.releaseFromAudioThread(); }

        PublishedBanks& banks;
        const Compiled::CompiledSectionBank* bank;
    };
}

void CadrelleProcessor::prepareToPlay (double sampleRate, int)
{
    telemetry.prepareForHostPlayback (sampleRate);
    currentSampleRate = sampleRate;
    forgetSoundingNotes();
    resetPlaybackBookkeeping();
}

void CadrelleProcessor::releaseResources()
{
    forgetSoundingNotes();
    // The host may resume anywhere without a stopped block first, so nothing of the old pass
    // may carry over.
    resetPlaybackBookkeeping();
}

void CadrelleProcessor::forgetSoundingNotes() noexcept
{
    // No MIDI can be sent from here; the next block switches these off before anything else.
    for (int i = 0; i < numSoundingNotes && numNotesToSilence < (int) notesToSilence.size(); ++i)
        notesToSilence[(size_t) numNotesToSilence++] = soundingNotes[(size_t) i];

    for (int i = 0; i < numSoundingPreviewNotes && numNotesToSilence < (int) notesToSilence.size(); ++i)
        notesToSilence[(size_t) numNotesToSilence++] = soundingPreviewNotes[(size_t) i];

    numSoundingNotes = 0;
    numSoundingPreviewNotes = 0;
    chordNotesSounding = false;
    lastChordIndex = lastOutputLayerMode = -1;
    lastSnapshotSerial = 0;
}

void CadrelleProcessor::catchUpBeforeOfflineBlock()
{
    // Rendered offline, a block must play the state the host gave, however long the machine
    // takes to compile it and however far ahead of the clock the render runs: the values the host
    // set are taken up here before the block, whether or not the message thread has come to
    // them yet (the Sync Mode switches there only), and the block waits for the bank of the
    // newest state. The wait is bounded, so a compile that cannot finish never stops a render.
    takeUpWaitingHostValues();

    const auto start = juce::Time::getMillisecondCounter();

    while (isRecompilePending() && ! generationThread.threadShouldExit()
           && juce::Time::getMillisecondCounter() - start < (juce::uint32) offlineBankWaitMs)
        juce::Thread::sleep (1);
}

void CadrelleProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    if (isNonRealtime())
        catchUpBeforeOfflineBlock();

    const auto numSamples = buffer.getNumSamples();

    switchOffNotesToSilence (midi);
    handlePreviewCommand (midi);

    juce::AudioPlayHead::PositionInfo position;
    auto hasPosition = false;

    if (auto* head = getPlayHead())
    {
        if (const auto info = head->getPosition())
        {
            position = *info;
            hasPosition = true;
        }
    }

    hostPlaying = hasPosition && position.getIsPlaying();

    if (! hostPlaying)
    {
        stopAndReset (midi);
        return;
    }

    telemetry.recordHostPlayback (numSamples, varnik::TelemetryClient::HostTransport::playing);
    const ScopedAudioBank audioBank (publishedBanks);
    const auto ppqPosition = position.getPpqPosition();

    // A beat that is no finite number places nothing, and the walk would keep it for good.
    if (audioBank.bank == nullptr || ! ppqPosition.hasValue() || ! std::isfinite (*ppqPosition))
    {
        playbackStatus.publishIdle();
        return;
    }

    const auto ppq = *ppqPosition;

    if (ppq < 0.0)
    {
        hostPlaying = false;
        stopAndReset (midi);
        return;
    }

    // A tempo that is no finite number would hide every position jump from the walk.
    const auto hostTempo = position.getBpm().orFallback (defaultTempo);
    const auto tempo = std::isfinite (hostTempo) ? hostTempo : defaultTempo;
    const auto sectionCount = (int) audioBank.bank->sectionSnapshots.size();

    if (sectionCount <= 0)
    {
        stopAndReset (midi);
        return;
    }

    const auto blockBeats = numSamples * tempo / (juce::jmax (currentSampleRate, 1.0) * 60.0);
    const auto previous = previousPpq.load();
    const auto jumped = previous >= 0.0 && std::abs (ppq - previous) > juce::jmax (2.0 * blockBeats, 0.25);

    chooseSection (*audioBank.bank, sectionCount, ppq, blockBeats, jumped);
    playChords (*audioBank.bank, sectionCount, ppq, tempo, blockBeats, jumped, midi, numSamples);
}

void CadrelleProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Hosts keep passing MIDI through a bypassed plug-in, so notes it left on would hang until
    // the bypass is lifted; once it is, playing starts afresh.
    buffer.clear();
    switchOffNotesToSilence (midi);
    switchOffPreviewNotes (midi);
    stopAndReset (midi);
}

void CadrelleProcessor::switchOffNotesToSilence (juce::MidiBuffer& midi) noexcept
{
    for (int i = 0; i < numNotesToSilence; ++i)
        midi.addEvent (makeNoteMessage (NoteSwitch::off, notesToSilence[(size_t) i].channel, notesToSilence[(size_t) i].note, 0), 0);

    numNotesToSilence = 0;
}

void CadrelleProcessor::switchOffSoundingNotes (juce::MidiBuffer& midi, int sampleOffset) noexcept
{
    for (int i = 0; i < numSoundingNotes; ++i)
        midi.addEvent (makeNoteMessage (NoteSwitch::off, soundingNotes[(size_t) i].channel, soundingNotes[(size_t) i].note, 0), sampleOffset);

    numSoundingNotes = 0;
    chordNotesSounding = false;
}

void CadrelleProcessor::stopAndReset (juce::MidiBuffer& midi) noexcept
{
    switchOffSoundingNotes (midi, 0);
    lastChordIndex = lastOutputLayerMode = -1;
    lastSnapshotSerial = 0;
    lastPlayedPassStartBeat = std::numeric_limits<double>::quiet_NaN();
    playingSectionIndex = -1;
    upcomingSectionIndex = -1;
    beatsUntilSectionEnd = -1.0;
    pendingNextSection = -1;
    pendingBarJumpSection = -1;
    previousPpq = -1.0;
    playbackStatus.publishIdle();
}

void CadrelleProcessor::chooseSection (const Compiled::CompiledSectionBank& bank, int n, double ppq, double blockBeats, bool jumped) noexcept
{
    // The selector's step counts the live sections, which the bank may not have caught up with.
    const auto selection = sectionParameter != nullptr ? sectionParameter->selection() : CadrelleSectionParameter::Selection { 0, 0 };
    const auto autoAdvance = selection.isAutoAdvance();
    const auto p = autoAdvance ? n : selection.step;
    const auto barStart = ppq - std::fmod (ppq, beatsPerBar);
    const auto clampSection = [n] (int index) { return juce::jlimit (0, n - 1, index); };
    const auto lengthOf = [&bank] (int index) { return sectionLengthOf (bank, index); };

    auto followsTimeline = autoAdvance;

    // The block before may have begun a pass a little past where this block starts (the tempo
    // slowed, or the host rounds its positions): playing goes on in that pass from its start.
    const auto passBeganAhead = ! jumped && playingSectionIndex.load() >= 0 && ppq < sectionStartBeat
                             && sectionStartBeat - ppq <= blockBeats;

    if (followsTimeline)
    {
        auto location = SectionMode::locateSectionTimelinePosition (ppq, n, lengthOf);

        if (location.sectionIndex >= 0 && passBeganAhead)
        {
            location.sectionIndex = currentSectionIndex;
            location.sectionStartBeat = sectionStartBeat;
        }

        if (location.sectionIndex >= 0)
        {
            currentSectionIndex = juce::jmin (location.sectionIndex, n - 1);
            queuedSectionIndex = -1;
            advanceAtSectionEnd = true;
            sectionStartBeat = location.sectionStartBeat;
            lastSectionParameterIndex = p;
            pendingBarJumpSection = -1;
            pendingNextSection = -1;
            // A request to loop is stored before the selector leaves Auto-Advance; it must still
            // be there when it does, so the playing section goes on instead of restarting.
            if (auto mode = pendingPlaybackMode.load(); mode > 0)
                pendingPlaybackMode.compare_exchange_strong (mode, -1);
        }
        else
        {
            followsTimeline = false;
        }
    }

    if (! followsTimeline)
    {
        if (playingSectionIndex.load() < 0 || jumped)
        {
            const auto source = autoAdvance ? juce::jmax (selectedSectionIndexCache.load(), 0) : p;
            currentSectionIndex = clampSection (source);
            queuedSectionIndex = -1;
            advanceAtSectionEnd = autoAdvance;
            sectionStartBeat = barStart;
            lastSectionParameterIndex = p;
            pendingNextSection = -1;
            pendingBarJumpSection = -1;
        }
        else
        {
            const auto mode = pendingPlaybackMode.exchange (-1);
            const auto barJump = takeRequest (pendingBarJumpSection, n, selection.sectionCount);
            const auto next = takeRequest (pendingNextSection, n, selection.sectionCount);

            if (mode >= 0)
            {
                advanceAtSectionEnd = mode != 0;
                lastSectionParameterIndex = p;
            }

            if (barJump >= 0)
            {
                currentSectionIndex = juce::jmin (barJump, n - 1);
                queuedSectionIndex = -1;
                sectionStartBeat = barStart;
                advanceAtSectionEnd = false;
                lastSectionParameterIndex = barJump;
            }
            else if (next >= 0)
            {
                queuedSectionIndex = juce::jmin (next, n - 1);
                lastSectionParameterIndex = next;
            }
            else if (p != lastSectionParameterIndex && (autoAdvance || p < n))
            {
                // Host automation moved the selector: that section starts right here. A section
                // the bank does not hold yet starts once the recompile has published it.
                if (! autoAdvance)
                {
                    currentSectionIndex = p;
                    queuedSectionIndex = -1;
                    sectionStartBeat = ppq;
                }

                advanceAtSectionEnd = autoAdvance;
                lastSectionParameterIndex = p;
            }
        }

        SectionWalk::Position position { clampSection (currentSectionIndex), queuedSectionIndex, sectionStartBeat };
        SectionWalk::walkTo (position, ppq, n, advanceAtSectionEnd, lengthOf);
        currentSectionIndex = position.section;
        queuedSectionIndex = position.queuedSection;
        sectionStartBeat = position.passStartBeat;
    }

    publishSection (bank, n, ppq);
    previousPpq = ppq;
}

void CadrelleProcessor::enterPass (const Compiled::CompiledSectionBank& bank, int n, const SectionWalk::Position& pass, double ppq) noexcept
{
    currentSectionIndex = pass.section;
    queuedSectionIndex = pass.queuedSection;
    sectionStartBeat = pass.passStartBeat;
    publishSection (bank, n, ppq);
}

void CadrelleProcessor::publishSection (const Compiled::CompiledSectionBank& bank, int n, double ppq) noexcept
{
    const auto current = currentSectionIndex;
    auto upcoming = -1;

    if (queuedSectionIndex >= 0)
        upcoming = queuedSectionIndex != current ? queuedSectionIndex : -1;
    else if (advanceAtSectionEnd && n > 1)
        upcoming = (current + 1) % n;

    if (playingSectionIndex.load() != current)
        playingSectionIndex = current;

    upcomingSectionIndex = upcoming;
    beatsUntilSectionEnd = juce::jmax (sectionStartBeat + juce::jmax (sectionLengthOf (bank, current), SectionMode::minimumSectionBeats) - ppq, 0.0);
}
