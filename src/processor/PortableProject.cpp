/*
 * Converts between the processor's persistent state and a portable project, a JSON object with
 * sections, an active section index, a playback mode and sometimes a song scale. Export works on a
 * state it is given and rebuilds each progression text from its parsed tokens. Import validates
 * structure first and chords second, builds a whole new state on a copy of the current one, and
 * only then adopts it, so a refused project replaces nothing. Faults travel back as text, and an
 * empty string means success.
 */
#include "CadrelleProcessor.h"
#include "engine/ChordEngine.h"
#include "engine/MusicTheory.h"
#include "engine/ProgressionTokens.h"
#include "io/Blanks.h"
#include "state/PortableProjectStructure.h"
#include "state/SectionNames.h"
#include "state/SectionPlaybackModeValue.h"
#include "state/SectionsForProject.h"
#include "state/SongScale.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double shortestChordTicks = 31.999999; // 1/16 bar, less rounding of written lengths
    constexpr double wholeBarTolerance = 1.0e-6;

    bool anySectionHasOwnScale (const SectionMode::SectionChain& sections)
    {
        return std::any_of (sections.begin(), sections.end(), [] (const auto& section) { return section.ownScale; });
    }

    /** The text of every rejected chord once, in the order first seen. */
    juce::String rejectedTokensMessage (const juce::StringArray& rejected)
    {
        juce::StringArray distinct;

        for (const auto& text : rejected)
            distinct.addIfNotAlreadyThere (text);

        return distinct.size() == 1 ? "invalid chord progression token: " + distinct[0]
                                    : "invalid chord progression tokens: " + distinct.joinIntoString (", ");
    }

    /** A section object that passed the structural checks, which exclude every fault the reader
        reports.
    */
    SectionMode::SectionData sectionFromCheckedJson (const juce::var& element)
    {
        SectionMode::SectionData section;
        juce::String readError;
        [[maybe_unused]] const auto read = SectionMode::SectionData::fromJson (element, section, readError);
        jassert (read);
        return section;
    }

    /** The export's selection: a song with sections always has one selected, so the product's own
        export passes its own validator.
    */
    int exportedSectionIndex (int selected, int sectionCount)
    {
        // With 3 sections, a selection of -1 becomes 0 and 7 becomes 2. With none, the value
        // passes through as it is, because the upper limit would be -1, below the lower one.
        return sectionCount > 0 ? juce::jlimit (0, sectionCount - 1, selected) : selected;
    }
}

//==============================================================================
juce::var CadrelleProcessor::exportPortableProject() const
{
    return portableProjectFromState (copyPersistentState());
}

juce::var CadrelleProcessor::portableProjectFromState (const PersistentState& state)
{
    // The var takes shared ownership of the object at once, so the raw pointer stays good while
    // json lives and needs no delete.
    auto* project = new juce::DynamicObject();
    juce::var json (project);

    project->setProperty ("activeSectionIndex", exportedSectionIndex (state.selectedSectionViewIndex, state.sections.size()));
    project->setProperty ("sectionPlaybackMode", SectionMode::playbackModeToText (state.sectionPlaybackMode));

    const auto songScale = state.songRootKey + " " + state.songScaleName;
    // The song scale is written only when some section departs from it and its text passes the
    // validator's own scale check. Otherwise the sections keep the scale that toJson wrote, and an
    // import derives the song's scale from them.
    const auto writesSongScale = anySectionHasOwnScale (state.sections) && state.songRootKey.isNotEmpty()
                                 && state.songScaleName.isNotEmpty()
                                 && CadrelleState::validatePortableScale (songScale).wasOk();

    if (writesSongScale)
        project->setProperty ("scale", songScale);

    juce::Array<juce::var> sections;

    for (const auto& section : state.sections)
    {
        auto sectionJson = section.toJson();
        // The pointer edits sectionJson in place, as the var only refers to the object. It relies
        // on toJson returning an object.
        auto* object = sectionJson.getDynamicObject();

        // Sections that follow the song say so by carrying no scale of their own.
        if (writesSongScale && ! section.ownScale)
            object->removeProperty ("scale");

        object->setProperty ("progression", serializeProgressionTokens (parseProgressionTokens (section.progression)));
        sections.add (sectionJson);
    }

    project->setProperty ("sections", sections);
    return json;
}

//==============================================================================
juce::String CadrelleProcessor::validatePortableProject (const juce::var& project) const
{
    // This has to come first: the loop below dereferences the sections array without a check, and
    // sectionFromCheckedJson expects elements that have passed.
    if (auto fault = CadrelleState::validatePortableCadrelleProject (project); fault.isNotEmpty())
        return fault;

    // The default duration is taken from the current state, not from the project, so the verdict
    // on a progression can depend on the instance that checks it.
    const auto defaultDuration = copyPersistentState().defaultDuration;

    for (const auto& element : *project["sections"].getArray())
    {
        const auto section = sectionFromCheckedJson (element);

        if (auto fault = validatePortableSectionProgression (section, defaultDuration); fault.isNotEmpty())
            return "Section " + varnik::blanks::trim (section.name) + ": " + fault;
    }

    return {};
}

juce::String CadrelleProcessor::validatePortableSectionProgression (const SectionMode::SectionData& section,
                                                                    const juce::String& defaultDuration)
{
    // An empty progression is allowed and must leave here, since the whole-bar check at the end
    // refuses a total of 0. A text that is not empty but yields no chords is refused there.
    if (section.progression.isEmpty())
        return {};

    // Token texts and lengths do not depend on the voicing, so the cheapest style serves.
    ChordEngine engine;
    const auto chords = engine.parseProgression (section.progression,
                                                 section.baseOctave,
                                                 InversionType::none,
                                                 defaultDuration,
                                                 static_cast<BassMotionMode> (SectionMode::bassMotionIndexForName (section.bassMotion)));

    if (! engine.rejectedChords.isEmpty())
        return rejectedTokensMessage (engine.rejectedChords);

    double totalTicks = 0.0;

    for (const auto& chord : chords)
    {
        if (chord.lengthTicks < shortestChordTicks)
            return "each chord duration must be at least 1/16 bar (0.0625)";

        totalTicks += chord.lengthTicks;
    }

    // A bar is counted as four quarter notes: chords totalling 8 quarter notes make 2 bars and
    // pass, while 6 make 1.5 and are refused.
    const auto bars = totalTicks / Ticks::perQuarterNote * 0.25;

    // A NaN length slips through the comparison with shortestChordTicks but makes the total NaN,
    // which isfinite catches here. The tolerance absorbs rounding in sums such as three thirds of
    // a bar.
    if (! std::isfinite (bars) || bars <= 0.0 || std::abs (bars - std::round (bars)) > wholeBarTolerance)
        return "chord durations must total an integer number of bars";

    return {};
}

//==============================================================================
juce::String CadrelleProcessor::buildStateFromPortableProject (const juce::var& project, PersistentState& out) const
{
    if (project.getDynamicObject() == nullptr)
        return "Portable project must be an object.";

    if (auto fault = validatePortableProject (project); fault.isNotEmpty())
        return fault;

    // Starting from the current state keeps the values of fields that neither the project nor the
    // steps below set. The out parameter is assigned only at the end, so it stays untouched on a
    // fault.
    auto base = copyPersistentState();
    const auto hasSongScale = project.hasProperty ("scale");
    SectionMode::SectionChain chain;

    for (const auto& element : *project["sections"].getArray())
    {
        auto section = sectionFromCheckedJson (element);

        // Mirrors the export, which drops the scale of sections that follow the song. Without a
        // song scale, a missing section scale says nothing of the kind, so the flag stays as the
        // reader left it.
        if (hasSongScale)
            section.ownScale = element.hasProperty ("scale");

        chain.add (std::move (section));
    }

    // A project may spell a key in any letter case, with a flat or with more blanks; the song
    // spells it as the key and scale boxes list it, as it does a key a preset or a leader brings.
    CadrelleState::fitSectionsToProject (chain);

    auto mode = SectionMode::SectionPlaybackMode::loopSection;
    SectionMode::parseSectionPlaybackMode (project["sectionPlaybackMode"], mode);

    if (hasSongScale)
    {
        // The canonical spelling goes into base first and is handed to the sections from there, so
        // song and sections do not end up with different spellings of one key.
        const auto songScale = MusicTheory::splitKeyAndScale (project["scale"].toString());
        base.songRootKey = MusicTheory::canonicalNoteName (songScale.root);
        base.songScaleName = MusicTheory::normaliseScaleName (songScale.scale);
        SectionMode::applySongScale (chain, base.songRootKey, base.songScaleName);
    }
    else
    {
        SectionMode::adoptSongScaleFromSections (chain, base.songRootKey, base.songScaleName,
                                                 SectionMode::BlankSections::followTheSong);
    }

    const auto index = static_cast<int> (project["activeSectionIndex"]);
    base.sections = std::move (chain);
    base.selectedSectionViewIndex = index;
    base.sectionPlaybackMode = mode;
    // Comes after the scale steps and the move into base, so the selected section is read from its
    // final place with its final scale; chain itself has been moved from by now.
    applySectionToState (base, base.sections[index]);

    out = std::move (base);
    return {};
}

juce::String CadrelleProcessor::applyPortableProject (const juce::var& project)
{
    PersistentState built;

    if (auto fault = buildStateFromPortableProject (project, built); fault.isNotEmpty())
        return fault;

    adoptPortableState (built);
    return {};
}

// Takes the state as it is, without checking it, so a project has to go through
// buildStateFromPortableProject first. The counter rises once for each state adopted; a refused
// project returns before reaching this.
void CadrelleProcessor::adoptPortableState (const PersistentState& built)
{
    resetToPersistentState (built, RuntimeSyncFields::keep);
    ++portableProjectApplyCount;
}
