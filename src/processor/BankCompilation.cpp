/*
 * Compiles the persistent state into a bank of snapshots, one for the current settings (the
 * fallback) and one for each stored section, and publishes it. compileAndPublishLatest drives the
 * work: it notes the requested revision, copies the state, has compileBank build the bank and
 * publishes only if that revision is still the newest. Snapshots whose inputs did not change are
 * shared with the previous bank instead of being compiled again. A newer request or the generation
 * thread's exit cuts a compile short, and the unfinished bank is dropped.
 */
#include "CadrelleProcessor.h"
#include "processor/compiler/SectionCompilation.h"

namespace
{
    // Compares the same section fields that makeSectionCompileKey joins. A field that affects
    // compilation must be added to both: left out here, a changed section would keep its old
    // snapshot. The name is left to canReuse.
    bool sectionCompileInputsMatch (const SectionMode::SectionData& a, const SectionMode::SectionData& b)
    {
        return a.progression == b.progression
            && a.voicing == b.voicing
            && a.bassVoicing == b.bassVoicing
            && a.bodyVoicing == b.bodyVoicing
            && a.shimmerVoicing == b.shimmerVoicing
            && a.bassMotion == b.bassMotion
            && a.baseOctave == b.baseOctave
            && a.bassLegato == b.bassLegato
            && a.bodyLegato == b.bodyLegato
            && a.shimmerLegato == b.shimmerLegato
            && a.bassAddOctave == b.bassAddOctave
            && a.bassAddFifth == b.bassAddFifth
            && a.bodyAddRoot == b.bodyAddRoot
            && a.bodyAddFifth == b.bodyAddFifth
            && a.bodyWithShimmer == b.bodyWithShimmer
            && a.shimmerTopNote == b.shimmerTopNote
            && a.shimmerColorNotes == b.shimmerColorNotes
            && a.bassOctave == b.bassOctave
            && a.bodyOctave == b.bodyOctave
            && a.shimmerOctave == b.shimmerOctave
            && a.scale == b.scale
            && a.rootKey == b.rootKey
            && a.suggestedBpm == b.suggestedBpm;
    }

    enum class SectionName
    {
        // For a snapshot from the previous bank, so a renamed section does not keep one that
        // carries its old name.
        mustMatch,
        // For sharing the fallback: a section with equal inputs takes it even though the snapshot
        // carries another name.
        mayDiffer
    };

    /** A snapshot compiled from the same inputs with the same default length. */
    bool canReuse (const Compiled::SnapshotPtr& candidate, const SectionMode::SectionData& section,
                   const juce::String& defaultDuration, SectionName sectionName)
    {
        return candidate != nullptr
            && candidate->defaultDuration == defaultDuration
            && (sectionName == SectionName::mayDiffer || candidate->section.name == section.name)
            && sectionCompileInputsMatch (candidate->section, section);
    }

    juce::String switchText (bool on) { return on ? "1" : "0"; }
}

// The section's name is not part of the key, so two sections that differ only in name get the same
// one.
juce::String CadrelleProcessor::makeSectionCompileKey (const SectionMode::SectionData& section, const juce::String& defaultDuration)
{
    const juce::StringArray parts {
        section.progression, section.voicing, section.bassVoicing, section.bodyVoicing, section.shimmerVoicing,
        section.bassMotion, juce::String (section.baseOctave),
        switchText (section.bassLegato), switchText (section.bodyLegato), switchText (section.shimmerLegato),
        switchText (section.bassAddOctave), switchText (section.bassAddFifth), switchText (section.bodyAddRoot),
        switchText (section.bodyAddFifth), switchText (section.bodyWithShimmer), switchText (section.shimmerTopNote),
        switchText (section.shimmerColorNotes),
        juce::String (section.bassOctave), juce::String (section.bodyOctave), juce::String (section.shimmerOctave),
        section.scale, section.rootKey, section.suggestedBpm, defaultDuration
    };

    // The separator keeps neighbouring fields apart: without it "ab" followed by "c" would give
    // the same key as "a" followed by "bc".
    return parts.joinIntoString (juce::String::charToString ((juce::juce_wchar) 0x1f));
}

std::pair<Compiled::SnapshotPtr, CadrelleProcessor::CompileFeedback> CadrelleProcessor::compileSnapshot (const SectionMode::SectionData& section,
                                                                                                    const juce::String& defaultDuration,
                                                                                                    juce::uint64 revision,
                                                                                                    const Compiled::SnapshotPtr& previous)
{
    // The empty last argument gives the compiler no stop condition, so a newer revision does not
    // interrupt this compile as it does those of compileBank.
    return SectionCompiler::compileSnapshot (section, defaultDuration, revision, previous, {});
}

bool CadrelleProcessor::isCompileStale (juce::uint64 revision) const
{
    return recompileRevision.load() != revision || generationThread.threadShouldExit();
}

// On an early stop the returned bank is incomplete and may hold fewer snapshots than there are
// sections. The caller must check the revision and the exit flag again before using it.
CadrelleProcessor::CompiledSectionBank CadrelleProcessor::compileBank (const PersistentState& state,
                                                                      juce::uint64 revision,
                                                                      const std::shared_ptr<const CompiledSectionBank>& previous) const
{
    CompiledSectionBank bank;
    bank.compileRevision = revision;

    const auto shouldStop = [this, revision] { return isCompileStale (revision); };
    const auto& defaultDuration = state.defaultDuration;

    const auto current = makeSectionDataFromState (state);
    const auto fallbackCandidate = previous != nullptr ? previous->fallbackSnapshot : Compiled::SnapshotPtr();

    // A match implies that previous is not null, since the candidate is null without it; the
    // feedback can then be read from it directly.
    if (canReuse (fallbackCandidate, current, defaultDuration, SectionName::mustMatch))
    {
        bank.fallbackSnapshot = fallbackCandidate;
        bank.fallbackFeedback = previous->fallbackFeedback;
    }
    else
    {
        std::tie (bank.fallbackSnapshot, bank.fallbackFeedback) = SectionCompiler::compileSnapshot (current, defaultDuration, revision, fallbackCandidate, shouldStop);
    }

    if (shouldStop())
        return bank;

    const auto& sections = state.sections;
    bank.sectionSnapshots.reserve ((size_t) sections.size());
    bank.sectionFeedback.reserve ((size_t) sections.size());

    for (int i = 0; i < sections.size(); ++i)
    {
        if (shouldStop())
            return bank;

        const auto& section = sections[i];
        const auto hasPreviousEntry = previous != nullptr && i < (int) previous->sectionSnapshots.size();
        // Sections are paired with the old bank by position. Inserting N before A and B compares N
        // with A and A with B, and leaves B without a candidate, so all three compile anew unless
        // one matches its candidate or the fallback.
        const auto candidate = hasPreviousEntry ? previous->sectionSnapshots[(size_t) i] : Compiled::SnapshotPtr();

        if (canReuse (candidate, section, defaultDuration, SectionName::mustMatch))
        {
            // Snapshots and feedback are pushed in pairs, so one index serves both lists; a
            // missing old feedback entry becomes an empty one.
            bank.sectionSnapshots.push_back (candidate);
            bank.sectionFeedback.push_back (i < (int) previous->sectionFeedback.size() ? previous->sectionFeedback[(size_t) i]
                                                                                      : CompileFeedback());
        }
        else if (canReuse (bank.fallbackSnapshot, section, defaultDuration, SectionName::mayDiffer))
        {
            // Such a snapshot may carry another section's name. In the next bank it then fails the
            // name check above and is matched against the new fallback again.
            bank.sectionSnapshots.push_back (bank.fallbackSnapshot);
            bank.sectionFeedback.push_back (bank.fallbackFeedback);
        }
        else
        {
            auto [snapshot, feedback] = SectionCompiler::compileSnapshot (section, defaultDuration, revision, candidate, shouldStop);

            // Checked again before storing, because a compile that was told to stop may not have
            // given a full result.
            if (shouldStop())
                return bank;

            bank.sectionSnapshots.push_back (std::move (snapshot));
            bank.sectionFeedback.push_back (std::move (feedback));
        }
    }

    return bank;
}

void CadrelleProcessor::publishCompiledBank (std::shared_ptr<const CompiledSectionBank> bank)
{
    // A request made after the compile's revision check stays pending: the bank answers the
    // revision it was compiled for, not the newest.
    const auto revision = bank->compileRevision;
    publishedBanks.publish (std::move (bank));
    ++publishedBankCount;
    publishedRevision = revision;
}

std::shared_ptr<const CadrelleProcessor::CompiledSectionBank> CadrelleProcessor::getActiveBank() const
{
    return publishedBanks.load();
}

void CadrelleProcessor::compileAndPublishLatest()
{
    for (;;)
    {
        // Read before the state is copied. A request that arrives in between makes the check below
        // fail, whereas the reverse order could publish an old copy under the new revision.
        const auto revision = recompileRevision.load();
        juce::uint64 stateRevisionOfCopy = 0;
        const auto state = copyPersistentState (stateRevisionOfCopy);

        auto bank = std::make_shared<CompiledSectionBank> (compileBank (state, revision, publishedBanks.load()));
        // Set while the bank is still mutable; once published it is shared as const.
        bank->stateRevision = stateRevisionOfCopy;

        if (generationThread.threadShouldExit())
            return;

        // If revision 7 was compiled and a request has raised the counter to 8 meanwhile, this
        // bank is dropped and the loop compiles again for 8.
        if (recompileRevision.load() == revision)
        {
            publishCompiledBank (std::move (bank));
            return;
        }
    }
}
