#include "BenchEditorWindow.h"
#include "BenchProjects.h"
#include "editor/CadrelleEditor.h"
#include "editor/EditorProbe.h"
#include "panels/ProjectFiles.h"
#include "processor/CadrelleProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

// The project library on a folder of 200 projects of 8 sections, without a display. The
// figures the code aims for:
//
//   opening the library (listing, entries, rows, first paint)   under 60 ms
//   a save in that folder (write and refresh)                   under 80 ms
//   loading a 32-section project (read, checks, validation,
//   apply, refresh)                                             under 40 ms
//
// Every opening and every save lists the folder again and reads each file once, so the
// first two grow with the folder. Beside them, the save of a project whose name its file gave
// it, of 100,000 or 1,000,000 characters, through Save and its question, in a folder of that
// project alone: its cost grows with the name's length, never with its square.

namespace
{
    juce::var projectOfSections (int count)
    {
        auto project = BenchProjects::projectOf32Sections (16);
        project["sections"].getArray()->removeRange (count, 32 - count);
        return project;
    }

    /** A window over a projects folder of 200 projects, and one 32-section project beside them. */
    struct LibraryWindow : BenchEditorWindow
    {
        LibraryWindow() : BenchEditorWindow ("cadrelle-bench-projects-app-data")
        {
            const auto folder = probe->projectDirectory();
            folder.createDirectory();
            const auto eight = projectOfSections (8);

            for (int i = 1; i <= 200; ++i)
                folder.getChildFile ("Project " + juce::String (i) + ".json")
                    .replaceWithText (projectEnvelopeText (createProjectEnvelope (makeProjectId(), "Project " + juce::String (i),
                                                                                  "Sketch number " + juce::String (i), eight)));

            bigProject = folder.getSiblingFile ("Thirty-two.json");
            bigProject.replaceWithText (projectEnvelopeText (createProjectEnvelope (makeProjectId(), "Thirty-two", {}, projectOfSections (32))));
        }

        ProjectLibraryOverlay& library() { return probe->projectLibrary(); }

        juce::File bigProject;
    };

    void projectLibraryOpenedOn200Projects (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        LibraryWindow open;
        juce::Image image (juce::Image::ARGB, 600, 860, true);

        for (auto _ : state)
        {
            open.probe->openProjectLibrary();
            juce::Graphics g (image);
            open.library().paintEntireComponent (g, false);
        }

        state.counters["rows"] = (double) open.library().projects.size();
    }

    void projectSavedOverOneOf200 (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        LibraryWindow open;
        open.probe->openProjectLibrary();

        for (auto _ : state)
        {
            open.library().onSave ("Project 100", "Sketch number 100");

            open.library().handleConfirm();
        }

        if (open.library().messageLabel.getText() != "Overwritten: Project 100")
            state.SkipWithError (open.library().messageLabel.getText().toRawUTF8());
    }

    void projectOf32SectionsLoaded (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        LibraryWindow open;

        for (auto _ : state)
            open.library().onLoad (open.bigProject);

        if (open.processor->getSectionChain().size() != 32)
            state.SkipWithError ("the project did not load");
    }

    void projectNamedByItsFileSavedAgain (benchmark::State& state)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        BenchEditorWindow open ("cadrelle-bench-long-name-app-data");
        const auto folder = open.probe->projectDirectory();
        folder.createDirectory();
        const auto name = juce::String::repeatedString ("Intro - Verse - Chorus / ", (int) state.range (0) / 25 + 1).substring (0, (int) state.range (0));
        folder.getChildFile ("Set List.json").replaceWithText (projectEnvelopeText (createProjectEnvelope (makeProjectId(), name, {}, projectOfSections (8))));

        open.probe->openProjectLibrary();
        auto& library = open.probe->projectLibrary();
        library.projectButtons[0]->onClick();

        for (auto _ : state)
        {
            library.handleSave();
            library.handleConfirm();
        }

        if (! library.messageLabel.getText().startsWith ("Overwritten: "))
            state.SkipWithError (library.messageLabel.getText().toRawUTF8());
    }

    BENCHMARK (projectLibraryOpenedOn200Projects)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (projectSavedOverOneOf200)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (projectOf32SectionsLoaded)->Unit (benchmark::kMillisecond)->Iterations (10)->Repetitions (3)->ReportAggregatesOnly (true);
    BENCHMARK (projectNamedByItsFileSavedAgain)->Arg (100'000)->Arg (1'000'000)->Unit (benchmark::kMillisecond)->Iterations (3);
}
