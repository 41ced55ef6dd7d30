/*
 * Tests the entry points through which shared sync files and the MCP bridge reach a processor. The
 * fixture gives each test a three-section song with the second section selected, and a counter in
 * place of an editor refresh. The sync tests compare state revisions to tell a real change from a
 * repeated value. The bridge tests compare the callbacks in the config with the processor methods
 * behind them, and use the apply counter to show that validating and resolving change nothing.
 */
#include "ProcessorTestSupport.h"
#include "io/AppDataFolder.h"
#include "io/ScopedAppDataFolder.h"
#include "state/PortableProjectFixtures.h"

#include <gtest/gtest.h>

using namespace ProcessorTestSupport;
using PlaybackMode = SectionMode::SectionPlaybackMode;

namespace
{
    class ServiceCallbacks : public MessageThreadTest
    {
    protected:
        ServiceCallbacks()
        {
            // The names include outer spaces and an empty one on purpose, since later tests check
            // that they are kept as stored. The handler is set after this commit, so the refresh
            // counter starts at zero.
            processor.commitSectionChain (sectionsNamed ({ "Intro", " Verse ", "" }), 1, CadrelleProcessor::SelectedSection::apply);
            processor.onSharedSelectionApplied = [this] { ++editorRefreshes; };
        }

        int selected() const { return processor.copyPersistentState().selectedSectionViewIndex; }
        PlaybackMode playbackMode() const { return processor.copyPersistentState().sectionPlaybackMode; }

        // Declared before the processor, so it is constructed first and destroyed last, and covers
        // the processor's whole life.
        const ScopedAppDataFolder appData;
        CadrelleProcessor processor;
        int editorRefreshes = 0;
    };
}

TEST_F (ServiceCallbacks, AutoAdvanceFromAnotherInstanceChangesOnlyWhatDiffers)
{
    processor.setSectionPlaybackModeFromUi (PlaybackMode::advanceSections);
    // The revision moves once per rebuild of the state tree, so an equal value afterwards means
    // that nothing was written.
    const auto revision = stateRevisionOf (processor);

    processor.applySharedAutoAdvance (true);
    EXPECT_EQ (stateRevisionOf (processor), revision) << "already on Auto-Advance";

    processor.applySharedAutoAdvance (false);
    EXPECT_EQ (playbackMode(), PlaybackMode::loopSection);
    EXPECT_FALSE (processor.isAutoAdvanceParameterSelected());

    processor.applySharedAutoAdvance (true);
    EXPECT_TRUE (processor.isAutoAdvanceParameterSelected());
    EXPECT_EQ (editorRefreshes, 0);
}

TEST_F (ServiceCallbacks, ASectionPickedElsewhereIsSelectedHere)
{
    processor.applySharedSectionSelection (2, false);

    EXPECT_EQ (selected(), 2);
    // Selecting must also copy the section into the current fields, not merely move the index.
    EXPECT_EQ (processor.copyPersistentState().progression, processor.getSectionChain()[2].progression);
    EXPECT_EQ (processor.getActiveSectionParameterIndex(), 2);
    EXPECT_EQ (editorRefreshes, 1);
}

TEST_F (ServiceCallbacks, PickingTheSelectedSectionOnlySetsTheSwitchAndRefreshes)
{
    const auto revision = stateRevisionOf (processor);
    processor.applySharedSectionSelection (1, false);

    EXPECT_EQ (stateRevisionOf (processor), revision) << "nothing to change";
    EXPECT_EQ (editorRefreshes, 1);

    // What switching to loop alone changes, to compare the picked section's change with.
    processor.setSectionPlaybackModeFromUi (PlaybackMode::advanceSections);
    // Measures how many rebuilds the switch to loop costs by itself. The number is measured here,
    // not assumed, so the test does not depend on it.
    auto before = stateRevisionOf (processor);
    processor.setSectionPlaybackModeFromUi (PlaybackMode::loopSection);
    const auto switchOnly = stateRevisionOf (processor) - before;

    // Back to advance, so that the shared pick starts from the same mode as the measurement above.
    processor.setSectionPlaybackModeFromUi (PlaybackMode::advanceSections);
    before = stateRevisionOf (processor);
    processor.applySharedSectionSelection (1, false);

    EXPECT_EQ (playbackMode(), PlaybackMode::loopSection);
    EXPECT_EQ (stateRevisionOf (processor) - before, switchOnly) << "the section was not picked again";
    EXPECT_EQ (selected(), 1);
    // The earlier pick counts as well: a pick refreshes the editor even when the selection stays
    // the same.
    EXPECT_EQ (editorRefreshes, 2);
}

TEST_F (ServiceCallbacks, APickBeyondThisSongIsIgnoredWhole)
{
    // On Auto-Advance first, so that a pick which was refused but still switched to loop would
    // show.
    processor.setSectionPlaybackModeFromUi (PlaybackMode::advanceSections);
    const auto revision = stateRevisionOf (processor);

    // With three sections, 3 is the first index past the end, 5 lies further out and -1 names no
    // section.
    for (const auto index : { 3, 5, -1 })
        processor.applySharedSectionSelection (index, false);

    EXPECT_EQ (stateRevisionOf (processor), revision);
    EXPECT_TRUE (processor.isAutoAdvanceParameterSelected());
    EXPECT_EQ (editorRefreshes, 0);
}

TEST_F (ServiceCallbacks, SectionNamesAreReportedAsStored)
{
    EXPECT_EQ (processor.getSectionNames(), juce::StringArray ({ "Intro", " Verse ", "" }));
}

TEST_F (ServiceCallbacks, TheSharedFileReachesTheInstanceThroughItsCallbacks)
{
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("autoAdvance", false);
    // One minute ahead, which makes the entry newer than the moment at which this test writes it.
    entry->setProperty ("changedAtMs", juce::Time::currentTimeMillis() + 60000);
    entry->setProperty ("source", "another-instance");
    entry->setProperty ("section", 0);
    // The names differ from the stored "Intro" and " Verse " in letter case and outer spaces, and
    // the entry must still take effect.
    entry->setProperty ("sections", juce::Array<juce::var> ({ "intro", "verse", "" }));

    const auto file = varnik::getAppDataFolder ("VARNIK/Shared").getChildFile ("auto-advance.json");
    // The folder has to exist before the file can be written into it.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (juce::JSON::toString (juce::var (entry))));

    // The messages must run while waiting, as the pick arrives through them. The selection starts
    // at 1, so 0 can come from the file.
    EXPECT_TRUE (TestWaits::runMessagesUntil ([this] { return selected() == 0; })) << "the file's poll picks the entry up";
    EXPECT_EQ (editorRefreshes, 1);
}

TEST_F (ServiceCallbacks, DescriptionTellsTheSelectedSectionAndWhetherItMayBeWritten)
{
    auto description = processor.describeForMcpBridge();
    EXPECT_EQ (description.product, "Cadrelle");
    EXPECT_EQ (description.pluginVersion, "1.3.7");
    EXPECT_EQ (description.activeSectionName, " Verse ");
    EXPECT_EQ (description.sectionCount, 3);
    EXPECT_TRUE (description.writable);
    EXPECT_EQ (description.readOnlyReason, "");
    // Joining the four texts checks in one step that each of them is empty.
    EXPECT_EQ (description.displayName + description.instanceName + description.roleId + description.instrumentId, "");

    auto state = processor.copyPersistentState();
    state.selectedSectionViewIndex = -1;
    // Puts the edited copy back with no section selected, so the description has to cope with a
    // song whose sections are there but not chosen.
    processor.resetToPersistentState (state, CadrelleProcessor::RuntimeSyncFields::keep);
    ASSERT_TRUE (processor.setSyncMode (InstanceSync::Mode::follower));

    description = processor.describeForMcpBridge();
    EXPECT_EQ (description.activeSectionName, "");
    EXPECT_EQ (description.sectionCount, 3);
    EXPECT_FALSE (description.writable);
    EXPECT_EQ (description.readOnlyReason, "INSTANCE_READ_ONLY_SYNC_FOLLOWER");
}

TEST_F (ServiceCallbacks, ResolvingGivesTheCanonicalFormAndChangesNothing)
{
    using namespace PortableProjectFixtures;
    const auto before = processor.exportPortableProject();
    // A marker value: a refused project must leave the output argument as it was.
    juce::var normalised ("untouched");

    auto bad = validProject();
    // The fixture project has two sections, so 2 is the first index outside it.
    setProperty (bad, "activeSectionIndex", 2);
    const auto refused = processor.resolvePortableProject (bad, normalised);
    EXPECT_EQ (refused.getErrorMessage(), "Portable project activeSectionIndex is invalid.");
    EXPECT_EQ (normalised.toString(), "untouched");

    auto project = validProject();
    setProperty (sectionAt (project, 1), "progression", "F  G   Am C");
    setProperty (project, "scale", "d Dorian");
    setProperty (sectionAt (project, 0), "scale", "bb Minor");
    ASSERT_TRUE (processor.resolvePortableProject (project, normalised).wasOk());

    CadrelleProcessor::PersistentState built;
    // Builds the state by the other route. Resolving must give the same text as exporting that
    // state.
    ASSERT_EQ (processor.buildStateFromPortableProject (project, built), "");
    EXPECT_EQ (juce::JSON::toString (normalised), juce::JSON::toString (CadrelleProcessor::portableProjectFromState (built)));
    EXPECT_EQ (sectionAt (normalised, 1)["progression"].toString(), "F G Am C");
    EXPECT_EQ (normalised["scale"].toString(), "D Dorian") << "roots spelled as the key box lists them";
    // A flat root comes back as its sharp: "bb" becomes "A#".
    EXPECT_EQ (sectionAt (normalised, 0)["scale"].toString(), "A# Minor");
    EXPECT_EQ (juce::JSON::toString (processor.exportPortableProject()), juce::JSON::toString (before));
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 0u);
}

TEST_F (ServiceCallbacks, TheBridgeGetsEachCallbackInItsPlace)
{
    using namespace PortableProjectFixtures;
    const auto config = processor.makeMcpBridgeConfig();

    EXPECT_EQ (juce::JSON::toString (config.exportJson()), juce::JSON::toString (processor.exportPortableProject()));

    auto bad = validProject();
    setProperty (bad, "sections", absent);
    EXPECT_EQ (config.validateJson (bad).getErrorMessage(), "Portable project must contain 1 to 32 sections.");
    EXPECT_TRUE (config.validateJson (validProject()).wasOk());
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 0u) << "validation applies nothing";

    juce::var normalised;
    EXPECT_TRUE (config.resolveJson (validProject(), normalised).wasOk());
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 0u) << "resolving applies nothing";

    // The refused call must not count as applied, so the valid one after it brings the counter to
    // exactly 1.
    EXPECT_EQ (config.applyJson (bad).getErrorMessage(), "Portable project must contain 1 to 32 sections.");
    EXPECT_TRUE (config.applyJson (validProject()).wasOk());
    EXPECT_EQ (processor.portableProjectApplyCount.load(), 1u);

    // Two sections instead of the fixture's three show that describe() reads the live song after
    // the apply.
    EXPECT_EQ (config.describe().sectionCount, 2);
    EXPECT_EQ (config.navigationKeys, juce::StringArray ("activeSectionIndex"));
    EXPECT_EQ (config.instancesDirectory, juce::File());
    EXPECT_EQ (config.onApplied, nullptr);
    EXPECT_EQ (config.productResource, nullptr);
}
