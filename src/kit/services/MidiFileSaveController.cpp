/*
 * Runs one save at a time as a chain of answers: choose a destination, confirm a replacement,
 * write a temporary file, move it into place, report. The controller forwards to a shared State
 * holding the bytes, the owner, the completion callback and two counters. Callbacks given to the
 * backend hold State weakly and compare the counters they captured. Trouble after a choice goes
 * through recover, where a backend may offer another choice, and endings that report go through
 * finish. The default backend keeps its open dialog in one slot shared by its functions.
 */
#include "MidiFileSaveController.h"

#include "io/FileNames.h"
#include "io/Utf8Text.h"
#include "kit/theme/StandardColours.h"
#include "kit/theme/ThemeContrast.h"
#include "kit/theme/ThemeState.h"

namespace varnik
{
    using Status = MidiFileSaveController::Result::Status;

    namespace
    {
        const juce::String midiExtension { ".mid" };
    }

    juce::String MidiFileSaveController::Result::message (const juce::String& label) const
    {
        switch (status)
        {
            case Status::saved: return label + " MIDI saved to " + file.getFullPathName();
            case Status::cancelled: return {};
            case Status::failed:
            default: break;
        }

        // The destination is named only when there is one: empty data gives "Could not save Bass
        // MIDI. The prepared MIDI file is empty."
        return "Could not save " + label + " MIDI" + (file != juce::File() ? " to " + file.getFullPathName() : juce::String())
             + ". " + error;
    }

    MidiFileSaveController::Presentation MidiFileSaveController::Presentation::fromTheme()
    {
        const auto& p = theme::palette();
        const auto accent = theme::detail::state().accent;
        // A chooser reads these by position, so the order is part of the contract: base is at 0,
        // the plain accent at 6 and the accent passed through ink at 10.
        return { {}, { p.base, p.mantle, p.surface0, p.text, p.subtext1, p.overlay2, accent, theme::ink (p.red), p.mantle, p.surface0, theme::ink (accent) } };
    }

    //==============================================================================
    struct MidiFileSaveController::State : juce::ComponentListener, std::enable_shared_from_this<State>
    {
        explicit State (Backend b) : backend (std::move (b)) {}

        ~State() override { stopListening(); }

        // Harmless to repeat. The owner holds a raw pointer to this listener, so it must be
        // removed before State goes; the safe pointer is null when the component went first.
        void stopListening()
        {
            if (owner != nullptr)
                owner->removeComponentListener (this);

            owner = nullptr;
        }

        // Also runs when nothing is pending, at the start of each save and on destruction, so a
        // backend's dismiss must accept having no dialog open.
        void cancel()
        {
            // Moving both counters outdates each callback handed out so far. They are not reset,
            // so an old captured value cannot match again.
            ++step;
            ++generation;
            active = false;
            onComplete = nullptr;
            stopListening();

            // Called after active is cleared, so a dialog that answers while it is being closed is
            // ignored.
            if (backend.dismiss != nullptr)
                backend.dismiss();

            // The bytes are kept until here, so that a retry after a failed write can use them
            // again.
            data.reset();
        }

        void finish (Result result)
        {
            // The callback and the owner's presence are taken first, because cancel clears both.
            auto callback = std::move (onComplete);
            onComplete = nullptr;
            const auto ownerGone = owner == nullptr;
            cancel();

            // On a clean state, so the callback may start a new save.
            if (! ownerGone && callback != nullptr)
                callback (result);
        }

        // Captures the counters as they stand now, so it must be made after the step it belongs
        // to. Made at step 3, it accepts one choice, which moves the step to 4; a second choice is
        // dropped, while an empty file still ends the save. The weak pointer keeps a dialog stored
        // in the backend from keeping State alive in a circle.
        OnChosen selectionCallback()
        {
            return [weak = weak_from_this(), capturedStep = step, capturedGeneration = generation] (const juce::File& file)
            {
                const auto self = weak.lock();

                // A cancel (an empty file) only needs the same save; a choice needs the same step.
                if (self == nullptr || ! self->active || self->owner == nullptr || self->generation != capturedGeneration
                    || (file != juce::File() && self->step != capturedStep))
                    return;

                self->select (file);
            };
        }

        void select (juce::File file)
        {
            ++step;

            if (file == juce::File())
                return finish ({ Status::cancelled, {}, {} });

            // Checked before the extension changes: a chosen folder "Takes" would otherwise turn
            // into the new file "Takes.mid" beside it.
            if (file.isDirectory())
                return recover ({ Status::failed, file, "The destination is a directory." });

            // Replaces an extension rather than adding one, so "Song.midi" becomes "Song.mid". The
            // checks below must see this final name, or an existing "Song.mid" would be replaced
            // without a question.
            file = file.withFileExtension (midiExtension);

            // Tested again because the new name may itself belong to a folder.
            if (file.isDirectory())
                return recover ({ Status::failed, file, "The destination is a directory." });

            if (! file.exists())
                return write (file);

            // The step alone is enough here: cancel advances it as well, so an answer from an
            // abandoned save cannot match.
            backend.confirmReplace (*owner, file, [weak = weak_from_this(), capturedStep = step, file] (bool replace)
            {
                const auto self = weak.lock();

                if (self == nullptr || ! self->active || self->step != capturedStep || self->owner == nullptr)
                    return;

                // Uses up the question: with 4 captured the step becomes 5, and a second answer
                // from the same alert is dropped.
                self->step = capturedStep + 1;

                if (replace)
                    self->write (file);
                else
                    self->recover ({ Status::cancelled, {}, {} });
            });
        }

        // With a recovery function the save stays active, with its data and owner in place, and a
        // fresh callback for the current step lets the user choose again. Without one the save
        // ends with this result. A declined replacement also comes here, as cancelled rather than
        // failed.
        void recover (Result result)
        {
            if (backend.recoverFromFailure != nullptr)
                backend.recoverFromFailure (std::move (result), selectionCallback());
            else
                finish (std::move (result));
        }

        void write (const juce::File& destination)
        {
            juce::String error;

            {
                // The bytes reach the destination only by the final move, never half-written.
                juce::TemporaryFile temporary (destination, juce::TemporaryFile::useHiddenFile);

                {
                    // The inner scope closes the stream before the move below, since Windows does
                    // not replace a file with one that is still open.
                    juce::FileOutputStream out (temporary.getFile(), 16384);

                    if (out.failedToOpen() || out.getStatus().failed())
                    {
                        error = out.getStatus().getErrorMessage();
                    }
                    else
                    {
                        const auto written = out.write (data.getData(), data.getSize());
                        // Flushed before the status is read: a file smaller than the 16384-byte
                        // buffer, say 2000 bytes, may not touch the disk until now, so a full disk
                        // would show only here.
                        out.flush();

                        if (out.getStatus().failed())
                            error = out.getStatus().getErrorMessage();
                        else if (! written)
                            error = "Incomplete file write.";
                    }
                }

                // Skipped after a write error, so an existing destination keeps its old content.
                // The temporary file is deleted when its object leaves this scope, before a
                // recovery dialog can open.
                if (error.isEmpty() && ! temporary.overwriteTargetFileWithTemporary())
                    error = "Could not replace the destination file. Check folder permissions.";
            }

            if (error.isNotEmpty())
                return recover ({ Status::failed, destination, error });

            // The backend hears of the file before finish clears the state and the caller gets its
            // result.
            if (backend.fileSaved != nullptr)
                backend.fileSaved (destination);

            finish ({ Status::saved, destination, {} });
        }

        void componentBeingDeleted (juce::Component&) override { cancel(); }

        Backend backend;
        juce::Component::SafePointer<juce::Component> owner;
        juce::MemoryBlock data;
        std::function<void (Result)> onComplete;
        // A step covers one question and its answer; a generation covers a whole save and changes
        // only in cancel.
        juce::uint64 step = 0, generation = 0;
        bool active = false;
    };

    //==============================================================================
    namespace
    {
        /** The dialogs the default backend has open; destroying it closes them. */
        struct NativeDialogs
        {
            NativeDialogs() { theme::applyStandardColours (lookAndFeel); }

            ~NativeDialogs()
            {
                // Runs before the members are destroyed, so the alert lets go of the look and feel
                // while both still exist.
                if (alert != nullptr)
                    alert->setLookAndFeel (nullptr);
            }

            // Declared first, destroyed last: the alert and the chooser go before it.
            juce::LookAndFeel_V4 lookAndFeel;
            std::unique_ptr<juce::FileChooser> chooser;
            std::unique_ptr<juce::AlertWindow> alert;
        };

        /** A dialog may be in the middle of calling back: its record goes later, not at once. */
        void releaseLater (std::shared_ptr<NativeDialogs> dialogs)
        {
            if (dialogs == nullptr)
                return;

            // Hidden at once, because its destruction waits for a later message.
            if (dialogs->alert != nullptr)
                dialogs->alert->setVisible (false);

            // The empty function does its work through its capture: it holds the record until the
            // message loop has run and discarded it.
            juce::MessageManager::callAsync ([dialogs] {});
        }
    }

    MidiFileSaveController::Backend MidiFileSaveController::defaultBackend()
    {
        // A pointer to a pointer, so that the three functions below, and copies of the backend,
        // see the same current dialog.
        auto slot = std::make_shared<std::shared_ptr<NativeDialogs>>();
        Backend backend;

        backend.chooseFile = [slot] (juce::Component&, const juce::File& proposed, const juce::String& title, OnChosen onChosen)
        {
            *slot = std::make_shared<NativeDialogs>();
            auto& dialogs = **slot;
            // The last argument asks for the desktop's own dialog. A cancelled chooser yields an
            // empty file, which select takes as a cancel.
            dialogs.chooser = std::make_unique<juce::FileChooser> (title, proposed, "*" + midiExtension, true);

            // No overwrite warning here: a replacement is confirmed separately.
            dialogs.chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                          [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
        };

        backend.confirmReplace = [slot] (juce::Component& owner, const juce::File& existing, std::function<void (bool)> onAnswer)
        {
            // This usually runs inside the chooser's own callback, so the chooser must not be
            // destroyed here.
            releaseLater (std::exchange (*slot, {}));
            *slot = std::make_shared<NativeDialogs>();
            auto& dialogs = **slot;

            dialogs.alert = std::make_unique<juce::AlertWindow> ("Replace MIDI file?", "A file already exists at:\n" + existing.getFullPathName(),
                                                                 juce::MessageBoxIconType::QuestionIcon, nullptr);
            auto& alert = *dialogs.alert;
            alert.setLookAndFeel (&dialogs.lookAndFeel);
            alert.addButton ("Replace", 1);
            alert.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
            alert.centreAroundComponent (&owner, alert.getWidth(), alert.getHeight());
            alert.setAlwaysOnTop (true);
            // Only button 1 means replace; Cancel and Escape give 0, and any other way of closing
            // counts as no. The final false stops JUCE from deleting the alert, which its record
            // owns.
            alert.enterModalState (true, juce::ModalCallbackFunction::create ([onAnswer] (int result) { onAnswer (result == 1); }), false);
        };

        // The slot is emptied before the old record is released, so it is ready for the next
        // dialog.
        backend.dismiss = [slot] { releaseLater (std::exchange (*slot, {})); };
        return backend;
    }

    //==============================================================================
    namespace
    {
        // Either kind of chooser will do. The three functions not tested here are optional and are
        // checked where they are used.
        bool isUsable (const MidiFileSaveController::Backend& backend)
        {
            return (backend.chooseFile != nullptr || backend.choosePresentedFile != nullptr)
                && backend.confirmReplace != nullptr && backend.dismiss != nullptr;
        }
    }

    MidiFileSaveController::MidiFileSaveController (Backend backendToUse)
        : state (std::make_shared<State> (isUsable (backendToUse) ? std::move (backendToUse) : defaultBackend()))
    {
    }

    MidiFileSaveController::~MidiFileSaveController()
    {
        // A callback in progress may hold State a little longer than the controller, so it is made
        // inert here instead of relying on its destructor.
        cancel();
    }

    void MidiFileSaveController::cancel()
    {
        state->cancel();
    }

    void MidiFileSaveController::save (juce::Component& owner, juce::MemoryBlock data, const juce::String& suggestedName,
                                       const juce::String& label, std::function<void (Result)> onComplete)
    {
        save (owner, std::move (data), suggestedName, label, Presentation::fromTheme(), std::move (onComplete));
    }

    void MidiFileSaveController::save (juce::Component& owner, juce::MemoryBlock data, const juce::String& suggestedName,
                                       const juce::String& label, Presentation presentation, std::function<void (Result)> onComplete)
    {
        auto& s = *state;
        // Must come before the fields are filled, since cancel clears them.
        s.cancel();

        s.owner = &owner;
        owner.addComponentListener (&s);
        s.active = true;
        s.data = std::move (data);
        s.onComplete = std::move (onComplete);

        // Goes straight to finish, not recover, since no other destination could help; onComplete
        // runs before save returns.
        if (s.data.isEmpty())
            return s.finish ({ Result::Status::failed, {}, "The prepared MIDI file is empty." });

        auto folder = s.backend.defaultDirectory != nullptr ? s.backend.defaultDirectory()
                                                            : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

        // Falls back to the home folder when the preferred one is missing or is not a folder.
        if (! folder.isDirectory())
            folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

        // The extension is ".mid" whatever the suggestion ends in; the rest is cut so that the
        // hidden temporary file of the write still fits beside it.
        auto base = fileNames::makeBase (suggestedName.upToLastOccurrenceOf (".", false, false), (int) utf8::byteCount (midiExtension));

        // When nothing usable is left of the suggestion, the proposal becomes "Export.mid".
        if (base.isEmpty())
            base = "Export";

        const auto proposed = folder.getChildFile (base + midiExtension);

        if (presentation.title.isEmpty())
            presentation.title = label;

        // The presented chooser wins when both are set, and isUsable guarantees the plain one
        // otherwise. The presentation is passed by reference to a local of this call, so a backend
        // whose dialog outlasts the call must copy it.
        if (s.backend.choosePresentedFile != nullptr)
            s.backend.choosePresentedFile (owner, proposed, presentation, s.selectionCallback());
        else
            s.backend.chooseFile (owner, proposed, "Save " + label + " MIDI", s.selectionCallback());
    }
}
