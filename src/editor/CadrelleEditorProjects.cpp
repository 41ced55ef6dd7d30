/*
 * Saving passes through three stages: the request turns the typed name into a target file, the
 * next stage exports and validates the song and asks before an existing file is replaced, and the
 * last checks the disk again and writes the envelope. Loading, saving and deleting share a
 * remembered path and content hash, which stand for the file as this window last read or wrote it.
 * A later save compares the two with the disk to notice a change made elsewhere. Loading tests the
 * envelope and the song data before it applies anything, so a file refused by those tests leaves
 * the song, the history and the remembered path as they were.
 */
#include "CadrelleEditor.h"

#include "look/CadrelleUiColours.h"
#include "io/AppDataFolder.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"
#include "io/OwnerOnlyFiles.h"
#include "panels/ProjectFiles.h"
#include "platform/FolderReveal.h"

// What the window does for the project library: save the song under a name, load one back as
// one undo step, delete one, show the folder. Every outcome of a save or delete is reported on
// the status line and in the library's own message line; a load reports on the status line
// alone, since the library hides itself first. Files and folders are read and written on the
// message thread, inside the click that asked for them.

namespace
{
    // Passed as the hold time for the three refusals in writeProjectFile that tell of a file
    // deleted, changed or created by something else.
    constexpr int outsideChangeHoldMs = 4000;

    // True when the folder exists on return, whether it was there before or was made here.
    // createDirectory also makes missing parents, and a plain file standing at that path gives
    // false.
    bool ensureFolder (const juce::File& folder)
    {
        return folder.isDirectory() || (folder.createDirectory().wasOk() && folder.isDirectory());
    }
}

juce::File CadrelleEditor::getProjectDirectory() const
{
    return varnik::getAppDataFolder ("VARNIK/Cadrelle/projects");
}

// The callbacks hold a plain pointer to this window, so the library must not call them once the
// window is gone. Loading is the one barred to a follower here: the other three work on files and
// leave the song alone.
void CadrelleEditor::connectProjectLibraryCallbacks()
{
    projectLibrary.onSave = [this] (const juce::String& name, const juce::String& description) { saveProjectRequested (name, description); };
    projectLibrary.onDelete = [this] (const juce::File& file) { deleteProjectFile (file); };
    projectLibrary.onOpenFolder = [this] { openProjectFolder(); };

    // A follower's song is its leader's: loading one would be overwritten at the next publish.
    projectLibrary.onLoad = [this] (const juce::File& file)
    {
        if (! isFollower())
            loadProjectFile (file);
    };
}

void CadrelleEditor::openProjectLibrary()
{
    if (isFollower())
        return;

    const auto entries = makeProjectEntries (getSortedProjectFiles (getProjectDirectory()));
    // Selects the project in use, or nothing when no path is remembered or its file has since
    // gone.
    const auto selection = juce::File (currentProjectPath).existsAsFile() ? currentProjectPath : juce::String();

    // The reset comes before the entries are set, so whatever it clears cannot be the list and
    // selection given on the next line.
    projectLibrary.resetForOpening();
    projectLibrary.setProjectsKeepingSelection (entries, selection);

    if (auto* parent = projectLibrary.getParentComponent())
        projectLibrary.setBounds (parent->getLocalBounds());

    projectLibrary.setVisible (true);
    projectLibrary.toFront (false);
    projectLibrary.resized();
    projectLibrary.repaint();
    layoutChildren();
    // Comes last because a JUCE component can take the keyboard only while it is showing. The
    // toFront call above leaves the focus alone, so this line alone decides that typing goes to
    // the name field.
    projectLibrary.nameEditor.grabKeyboardFocus();
}

// The two texts differ on purpose: the status line carries a "Status: " prefix, while the
// library's message may add a reason or advice on what to do next.
void CadrelleEditor::reportProjectOutcome (const juce::String& statusText, juce::Colour statusColour, int holdMs,
                                           const juce::String& libraryText, ProjectLibraryOverlay::MessageKind libraryMessage)
{
    showStatus (statusText, statusColour, holdMs);
    projectLibrary.showMessage (libraryText, libraryMessage);
}

// Lists the folder afresh instead of patching the entries, so files added or removed by other
// programs show up as well.
void CadrelleEditor::refreshProjectLibrary (const juce::String& selectedPath)
{
    projectLibrary.setProjectsKeepingSelection (makeProjectEntries (getSortedProjectFiles (getProjectDirectory())), selectedPath);
}

// Picks the file that a typed name stands for and hands it on. Two forms of the name are in play:
// the trimmed one is stored in the project and compared with shown names, the legal one serves
// just as the file name of a new project.
void CadrelleEditor::saveProjectRequested (const juce::String& name, const juce::String& description)
{
    const auto trimmed = varnik::blanks::trim (name);
    const auto legal = makeLegalProjectFileName (trimmed);
    const auto folder = getProjectDirectory();

    // Tests the legal form and not the trimmed one, so a name of which nothing is left once it is
    // made legal is refused like an empty one.
    if (legal.isEmpty())
    {
        reportProjectOutcome ("Status: Project name required", CadrelleUiColours::colorWarningText(), defaultStatusHoldMs,
                              "Project name required", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    if (! ensureFolder (folder))
    {
        reportProjectOutcome ("Status: Could not create project folder", CadrelleUiColours::colorDangerText(), defaultStatusHoldMs,
                              "Could not create project folder", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    // Saving the loaded project under its own name writes its file, even when another file
    // shows the same name; otherwise the first file that shows the name; otherwise a new one.
    auto target = folder.getChildFile (legal + projectFileExtension);
    const juce::File current (currentProjectPath);

    // Suppose b is loaded and shows "Night" while file a shows "Night" too: saving as "night" goes
    // back to b, since case is ignored for ASCII letters. With nothing loaded, or b gone from the
    // disk, the search below takes whichever of the matches sorts first.
    if (currentProjectPath.isNotEmpty() && current.existsAsFile() && varnik::ascii::equalsIgnoreCase (getProjectDisplayName (current), trimmed))
    {
        target = current;
    }
    else
    {
        for (const auto& file : getSortedProjectFiles (folder))
        {
            if (varnik::ascii::equalsIgnoreCase (getProjectDisplayName (file), trimmed))
            {
                target = file;
                break;
            }
        }
    }

    saveProjectFile (trimmed, description, target);
}

// Trims and tests the name and the folder itself, so it does not depend on saveProjectRequested
// having done so. It either writes at once to a free path or leaves the write to the answer of a
// question.
void CadrelleEditor::saveProjectFile (const juce::String& name, const juce::String& description, const juce::File& target)
{
    const auto n = varnik::blanks::trim (name);
    const auto d = varnik::blanks::trim (description);

    if (n.isEmpty())
    {
        reportProjectOutcome ("Status: Project name required", CadrelleUiColours::colorWarningText(), defaultStatusHoldMs,
                              "Project name required", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    if (! ensureFolder (target.getParentDirectory()))
    {
        reportProjectOutcome ("Status: Could not create project folder", CadrelleUiColours::colorDangerText(), defaultStatusHoldMs,
                              "Could not create project folder", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    // The song is exported before the question is asked, and this export is what gets written.
    // Edits made while the question is open are not part of the save.
    const auto project = processorRef.exportPortableProject();

    // Validation precedes the question, so nobody is asked to give up an existing file for a song
    // that cannot be saved.
    if (const auto error = processorRef.validatePortableProject (project); error.isNotEmpty())
    {
        reportProjectOutcome ("Status: Current project is invalid", CadrelleUiColours::colorDangerText(), defaultStatusHoldMs,
                              "Current project is invalid: " + error, ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    // The answer found here is passed on as refuse or overwrite, so that writeProjectFile can tell
    // a file the user agreed to replace from one that turned up in the meantime.
    const auto overwrite = target.existsAsFile();

    if (! overwrite)
    {
        writeProjectFile (target, project, n, d, ExistingFile::refuse);
        return;
    }

    // The question names the project that would go: a file found by its file name may show
    // another project's name.
    const auto shownName = getProjectDisplayName (target);
    // Typing "night drive" over "Night Drive" asks with the typed spelling, because the two differ
    // in case alone. If the target shows "Dawn", the question names "Dawn".
    const auto replaced = varnik::ascii::equalsIgnoreCase (shownName, n) ? n : shownName;

    // The action may run after this method has returned, so it captures the target, the song and
    // both texts by value instead of by reference.
    projectLibrary.openConfirmation ("Overwrite existing project \"" + ProjectLibraryOverlay::shownName (replaced) + "\"?", "Overwrite",
                                     [this, target, project, n, d] { writeProjectFile (target, project, n, d, ExistingFile::overwrite); },
                                     ProjectLibraryOverlay::ConfirmButton::normal);
}

// Looks at the disk again just before writing, because time may have passed while the question was
// open. The remembered path and hash change only after a successful replace.
void CadrelleEditor::writeProjectFile (const juce::File& target, const juce::var& project, const juce::String& name,
                                       const juce::String& description, ExistingFile existingFile)
{
    const auto warning = CadrelleUiColours::colorWarningText();

    // The outside-change checks apply just to the remembered file. For another target there is no
    // hash to compare with, and the refuse test further down is the guard.
    if (currentProjectPath.isNotEmpty() && currentProjectHash.isNotEmpty()
        && varnik::ascii::equalsIgnoreCase (currentProjectPath, target.getFullPathName()))
    {
        // Reached when the remembered file is gone and the typed name leads to the same path
        // again. It is tested before the hash so that the message says deleted and not changed.
        if (! target.existsAsFile())
        {
            reportProjectOutcome ("Status: Project was deleted outside Cadrelle", warning, outsideChangeHoldMs,
                                  "Project was deleted outside Cadrelle. Reload or save with a new name.", ProjectLibraryOverlay::MessageKind::error);
            return;
        }

        // A different hash means the file holds something this window has neither loaded nor
        // written, and saving would destroy it.
        if (projectFileHash (target) != currentProjectHash)
        {
            reportProjectOutcome ("Status: Project changed outside Cadrelle", warning, outsideChangeHoldMs,
                                  "Project changed outside Cadrelle. Reload it before saving.", ProjectLibraryOverlay::MessageKind::error);
            return;
        }
    }

    if (existingFile == ExistingFile::refuse && target.existsAsFile())
    {
        reportProjectOutcome ("Status: Project file appeared outside Cadrelle", warning, outsideChangeHoldMs,
                              "A project with this name was created outside Cadrelle. Choose another name.", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    // An id belongs to one project: it is kept only when the file being replaced is an envelope
    // of this plug-in under the same name.
    const auto overwritten = target.existsAsFile();
    juce::String projectId;

    // A file that cannot be read, parsed or matched by name leaves the id empty, and a new one is
    // made below. Saving "Night" over a file that shows "Dawn" therefore starts a new id, while
    // saving it over "night" can keep the old one.
    if (overwritten)
        if (const auto bytes = readProjectFileBytes (target))
            if (const auto json = parseProjectFileBytes (*bytes); varnik::ascii::equalsIgnoreCase (varnik::blanks::trim (json["name"].toString()), name))
                projectId = getReusableProjectId (json);

    if (projectId.isEmpty())
        projectId = makeProjectId();

    const auto text = projectEnvelopeText (createProjectEnvelope (projectId, name, description, project));

    // Any result other than replaced counts as failure and returns before the remembered path and
    // hash are touched.
    if (varnik::replaceOwnerOnlyFile (target, text) != varnik::OwnerOnlyReplace::replaced)
    {
        reportProjectOutcome ("Status: Could not save project", CadrelleUiColours::colorDangerText(), defaultStatusHoldMs,
                              "Could not save project", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    // The hash is taken from the file after the write, so the next save to it finds a match unless
    // something else has changed it.
    currentProjectPath = target.getFullPathName();
    currentProjectHash = projectFileHash (target);

    const auto shown = ProjectLibraryOverlay::shownName (name);
    reportProjectOutcome ((overwritten ? "Status: Project overwritten - " : "Status: Project saved - ") + shown,
                          CadrelleUiColours::colorStatusSuccess(), defaultStatusHoldMs,
                          (overwritten ? "Overwritten: " : "Saved: ") + shown, ProjectLibraryOverlay::MessageKind::success);
    refreshProjectLibrary (target.getFullPathName());
}

void CadrelleEditor::loadProjectFile (const juce::File& file)
{
    const auto danger = CadrelleUiColours::colorDangerText();
    const auto bytes = readProjectFileBytes (file);

    if (! bytes.has_value())
    {
        showStatus ("Status: Could not read project file", danger);
        return;
    }

    const auto json = parseProjectFileBytes (*bytes);

    if (const auto refusal = checkProjectEnvelope (json); refusal.isNotEmpty())
    {
        showStatus ("Status: " + refusal, danger);
        return;
    }

    // Refers into json, which therefore has to stay alive until the project has been applied.
    const auto& project = json["project"];

    if (processorRef.validatePortableProject (project).isNotEmpty())
    {
        showStatus ("Status: Project data is invalid", danger);
        return;
    }

    // The song as it was before the load is the step that one undo goes back to.
    progressionHistory.current = captureProgressionHistorySnapshot();
    progressionHistory.hasCurrent = true;

    // Applying can still fail after validation has passed. The path and hash are set after this
    // point, so a failed load does not make the window take the file for its current project.
    if (processorRef.applyPortableProject (project).isNotEmpty())
    {
        showStatus ("Status: Could not apply project", danger);
        return;
    }

    currentProjectPath = file.getFullPathName();
    // Hashes the bytes that were parsed instead of reading the file again, so a change made since
    // that read is noticed at the next save. The value has to agree with projectFileHash for equal
    // contents, because writeProjectFile compares the two.
    currentProjectHash = projectBytesHash (*bytes);

    // This window's own load is no change from outside for the poll to announce.
    pollCache.projectApplyCount = processorRef.portableProjectApplyCount.load();

    // The chord editor is closed before the window takes over the new song, since an open draft
    // belongs to the old one.
    closeChordProgressionEditorForAcceptedState();
    syncFromProcessorAsOneUndoStep();
    layoutChildren();
    showStatus ("Status: Project loaded - " + ProjectLibraryOverlay::shownName (json["name"].toString()), CadrelleUiColours::colorStatusSuccess());
}

void CadrelleEditor::deleteProjectFile (const juce::File& file)
{
    // The name is fetched first because it comes from the file, which is gone after the next step.
    const auto shown = ProjectLibraryOverlay::shownName (getProjectDisplayName (file));

    if (! file.deleteFile())
    {
        reportProjectOutcome ("Status: Could not delete project", CadrelleUiColours::colorDangerText(), defaultStatusHoldMs,
                              "Could not delete project", ProjectLibraryOverlay::MessageKind::error);
        return;
    }

    // Both values are cleared, or the next save to this path would be refused as a project deleted
    // outside.
    if (currentProjectPath.isNotEmpty() && varnik::ascii::equalsIgnoreCase (currentProjectPath, file.getFullPathName()))
    {
        currentProjectPath.clear();
        currentProjectHash.clear();
    }

    reportProjectOutcome ("Status: Project deleted - " + shown, CadrelleUiColours::colorStatusSuccess(), defaultStatusHoldMs,
                          "Deleted: " + shown, ProjectLibraryOverlay::MessageKind::success);

    // A reference to the list as it stands before the refresh; the selected index is valid for
    // that list alone.
    const auto& entries = projectLibrary.projects;
    const auto selected = projectLibrary.selectedIndex;
    // The conditional yields a string of its own, so the path outlives the list being replaced
    // inside the call. If the deleted project was the selected one, its path matches no file in
    // the new listing.
    refreshProjectLibrary (juce::isPositiveAndBelow (selected, (int) entries.size()) ? entries[(size_t) selected].file.getFullPathName()
                                                                                      : juce::String());
}

// Makes the folder if need be, so it can be shown before the first save. A failure is told in the
// library's message line alone.
void CadrelleEditor::openProjectFolder()
{
    const auto folder = getProjectDirectory();

    if (ensureFolder (folder))
        varnik::platform::revealFolder (folder);
    else
        projectLibrary.showMessage ("Could not open project folder.", ProjectLibraryOverlay::MessageKind::error);
}
