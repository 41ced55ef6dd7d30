#pragma once

#include "DialogDrawing.h"
#include "SupportRequestClient.h"
#include "kit/theme/RoundedShapes.h"
#include "kit/widgets/MessageFit.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace varnik
{
    /** The contact-support form, over the whole editor: it dims what lies beneath and shows a
        card titled "Contact support" with a reply address, a description, two switches (attach
        the current project, off at every opening; include the host's name and version, on), a
        note naming the values that will be sent, a status line and Cancel / "Send to VARNIK".
        It checks the input, sends the request through its own SupportRequestClient and shows
        the outcome. Clicks on the dimmed area reach nothing beneath.

        Message thread only; the request itself runs on the client's thread and its answer
        comes back through a safe pointer, so a dialog gone meanwhile drops it.
    */
    class SupportDialog : public juce::Component
    {
    public:
        struct Config
        {
            juce::String product;
            juce::String productName;
            juce::String version;
            juce::String format;
            juce::String includeProjectLabel;
            juce::String endpoint;
            std::function<juce::String()> hostNameProvider;
            int timeoutMs = 10000;
        };

        explicit SupportDialog (Config config);
        ~SupportDialog() override;

        /** Set by the owner: the project snapshot JSON, or empty when it cannot be made. */
        std::function<juce::String()> onCaptureProject;

        /** Set by the owner: called whenever the dialog is dismissed. */
        std::function<void()> onDismissed;

        /** Resets the form (the reply address to this one, trimmed) and shows it in front. */
        void open (const juce::String& initialReplyEmail);

        /** Hides the dialog, abandoning a request in flight, and tells onDismissed. */
        void dismiss();

        /** Checks the form and sends it; does nothing while a request runs or after a send was
            accepted.
        */
        void sendRequest();

        /** Shows what became of a request. */
        void finishRequest (const SupportResponse& response);

        enum class StatusKind
        {
            info,
            error
        };

        void showStatus (const juce::String& text, StatusKind kind);
        void setSending (bool sending);

        /** The card: at most 520 x 326, 8 pixels inside the dialog, centred. */
        juce::Rectangle<int> getDialogBounds() const;

        /** What the note under the switches lists as sent with the request. */
        juce::String getPrivacyNote() const;

        const juce::String& getStatusText() const noexcept { return statusText; }
        bool isStatusError() const noexcept { return statusIsError; }
        bool wasSent() const noexcept { return sent; }
        bool isRequestRunning() const { return client.isThreadRunning(); }

        juce::TextEditor& getReplyEmailEditor() noexcept { return replyEmailEditor; }
        juce::TextEditor& getMessageEditor() noexcept { return messageEditor; }
        juce::ToggleButton& getIncludeProjectToggle() noexcept { return includeProjectToggle; }
        juce::ToggleButton& getIncludeDawToggle() noexcept { return includeDawToggle; }
        juce::TextButton& getCancelButton() noexcept { return cancelButton; }
        juce::TextButton& getSendButton() noexcept { return sendButton; }
        juce::Rectangle<int> getStatusArea() const noexcept { return statusArea; }

        /** How the status shows in its area: on up to three lines, whole unless the text is
            longer than any the form itself writes.
        */
        const MessageFit& getStatusFit() const;

        void applyColours();

        void paint (juce::Graphics& g) override;
        void resized() override;
        bool keyPressed (const juce::KeyPress& key) override;
        void lookAndFeelChanged() override;

        class DialogButtonLookAndFeel : public juce::LookAndFeel_V4
        {
        public:
            void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted, bool down) override;
            void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
        };

        using ToggleLookAndFeel = dialog::CheckBoxLookAndFeel;

        class RoundedInputLookAndFeel : public theme::RoundedShapes<juce::LookAndFeel_V4>
        {
        public:
            void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
            void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
        };

        static constexpr const char* replyPlaceholder = "you@example.com";
        static constexpr const char* messagePlaceholder = "Describe what happened and what you expected.";

    private:
        void captureBackdrop();
        void dropBackdrop();
        void readHostFacts();
        void setFormEnabled (bool enabled);

        juce::String product, productName, version, format, includeProjectLabel, endpoint;
        std::function<juce::String()> hostNameProvider;
        SupportRequestClient client;
        DialogButtonLookAndFeel buttonLookAndFeel;
        ToggleLookAndFeel toggleLookAndFeel { 12.5f };
        RoundedInputLookAndFeel inputLookAndFeel;
        juce::TextEditor replyEmailEditor { "Reply email" };
        juce::TextEditor messageEditor { "Problem description" };
        juce::ToggleButton includeProjectToggle;
        juce::ToggleButton includeDawToggle { "Include DAW name and version" };
        juce::TextButton cancelButton { "Cancel" };
        juce::TextButton sendButton { "Send to VARNIK" };
        juce::String statusText;
        mutable MessageFitCache statusFit;
        juce::Image backdrop;
        bool statusIsError = false;
        bool sent = false;
        juce::String dawName, dawVersion;
        juce::Rectangle<int> replyEmailLabelArea, messageLabelArea, privacyNoteArea, statusArea;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SupportDialog)
    };
}
