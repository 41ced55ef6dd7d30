/*
 * Runs the contact form from opening to outcome: open resets the fields and freezes the view
 * beneath into a backdrop, sendRequest checks the input and hands a SupportRequest to the client,
 * and finishRequest turns the answer into a status line. The sent flag ties these steps together,
 * as it blocks a second send, keeps the form disabled and affects the status colour until open
 * clears it. The privacy note and the request read the same stored host facts, so they agree on
 * the host.
 */
#include "SupportDialog.h"
#include "io/AsciiCase.h"
#include "io/Blanks.h"

namespace varnik
{
    namespace
    {
        constexpr int maxReplyEmailLength = 254;
        constexpr int maxMessageLength = 4000;
        // Counted on the trimmed text, so blanks do not help: "broken    " counts as 6 and is
        // refused, while exactly 10 passes. The refusal text in sendRequest spells out the number,
        // so change both together.
        constexpr int minMessageLength = 10;
    }

    SupportDialog::SupportDialog (Config config)
        : product (config.product)
        , productName (config.productName)
        , version (config.version)
        , format (config.format)
        , includeProjectLabel (config.includeProjectLabel)
        , endpoint (config.endpoint)
        , hostNameProvider (std::move (config.hostNameProvider))
        , client (SupportRequestClient::Config { config.endpoint, config.timeoutMs })
    {
        setName ("Contact VARNIK support");
        setInterceptsMouseClicks (true, true);
        setWantsKeyboardFocus (true);

        replyEmailEditor.setMultiLine (false, true);
        replyEmailEditor.setInputRestrictions (maxReplyEmailLength);
        replyEmailEditor.setLookAndFeel (&inputLookAndFeel);
        replyEmailEditor.setFont (juce::Font (13.0f));
        addAndMakeVisible (replyEmailEditor);

        messageEditor.setMultiLine (true, true);
        messageEditor.setReturnKeyStartsNewLine (true);
        messageEditor.setScrollbarsShown (true);
        messageEditor.setInputRestrictions (maxMessageLength);
        messageEditor.setLookAndFeel (&inputLookAndFeel);
        messageEditor.setFont (juce::Font (13.0f));
        addAndMakeVisible (messageEditor);

        includeProjectToggle.setButtonText (includeProjectLabel);
        includeProjectToggle.setTooltip ("Optional. Includes a restorable JSON snapshot of the current plugin project.");
        includeDawToggle.setTooltip ("Sends the host's name and version, which helps reproduce the problem.");
        includeDawToggle.setToggleState (true, juce::dontSendNotification);
        includeDawToggle.onClick = [this] { repaint (privacyNoteArea); };

        for (auto* toggle : { &includeProjectToggle, &includeDawToggle })
        {
            toggle->setLookAndFeel (&toggleLookAndFeel);
            toggle->setClickingTogglesState (true);
            toggle->setMouseCursor (juce::MouseCursor::PointingHandCursor);
            addAndMakeVisible (*toggle);
        }

        for (auto* button : { &cancelButton, &sendButton })
        {
            button->setLookAndFeel (&buttonLookAndFeel);
            button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
            addAndMakeVisible (*button);
        }

        cancelButton.onClick = [this] { dismiss(); };
        sendButton.onClick = [this] { sendRequest(); };

        readHostFacts();
        applyColours();
    }

    SupportDialog::~SupportDialog()
    {
        client.cancel();

        for (juce::Component* child : { (juce::Component*) &replyEmailEditor, (juce::Component*) &messageEditor,
                                        (juce::Component*) &includeProjectToggle, (juce::Component*) &includeDawToggle,
                                        (juce::Component*) &cancelButton, (juce::Component*) &sendButton })
            child->setLookAndFeel (nullptr);
    }

    // Runs at construction and at every open, and the results are kept for the note and the
    // request. A missing provider or a blank name gives "Unknown", for which the version is still
    // asked; the standalone name gives an empty version.
    void SupportDialog::readHostFacts()
    {
        const auto name = hostNameProvider != nullptr ? blanks::trim (hostNameProvider()) : juce::String();
        dawName = name.isNotEmpty() ? name : juce::String ("Unknown");
        // A standalone build runs in no host whose version would mean anything.
        dawVersion = ascii::equalsIgnoreCase (dawName, "Standalone") ? juce::String() : SupportRequestClient::getHostApplicationVersion();
    }

    // Trimming after joining leaves no trailing space when a version is empty, and removing empty
    // entries avoids stray commas. Name "Synth", version "1.2", format "VST3" and host
    // "Standalone" give "Synth 1.2", the platform, "vst3" and "DAW Standalone".
    juce::String SupportDialog::getPrivacyNote() const
    {
        // Written as the request writes them.
        juce::StringArray facts { blanks::trim (productName + " " + version), SupportRequestClient::getPlatformName(),
                                  ascii::toLowerCase (blanks::trim (format)) };

        if (includeDawToggle.getToggleState())
            facts.add ("DAW " + blanks::trim (dawName + " " + dawVersion));

        facts.removeEmptyStrings();
        return "Sent with your message: " + facts.joinIntoString (", ") + ". Project JSON is sent only when selected.";
    }

    void SupportDialog::open (const juce::String& initialReplyEmail)
    {
        client.cancel();

        replyEmailEditor.setText (blanks::trim (initialReplyEmail), false);
        messageEditor.clear();
        includeProjectToggle.setToggleState (false, juce::dontSendNotification);
        includeDawToggle.setToggleState (true, juce::dontSendNotification);
        readHostFacts();

        statusText.clear();
        statusIsError = false;
        sent = false;
        cancelButton.setButtonText ("Cancel");
        sendButton.setButtonText ("Send to VARNIK");
        setFormEnabled (true);

        // Must run before setVisible: captureBackdrop takes a picture only while the dialog is
        // hidden, or the picture would contain the dialog itself. Calling open on a visible dialog
        // just drops the old picture.
        captureBackdrop();
        setVisible (true);
        toFront (true);
        replyEmailEditor.grabKeyboardFocus();
        repaint();
    }

    void SupportDialog::dismiss()
    {
        client.cancel();
        setVisible (false);
        dropBackdrop();

        if (onDismissed != nullptr)
            onDismissed();
    }

    bool SupportDialog::keyPressed (const juce::KeyPress& key)
    {
        // Only plain Escape matches, since the comparison takes modifiers into account; returning
        // false lets other keys travel on to the parent.
        if (key != juce::KeyPress::escapeKey)
            return false;

        dismiss();
        return true;
    }

    // Each failed check returns before setSending (true), so the form stays enabled and keeps its
    // text for another try. The project is captured only after the address and message have
    // passed.
    void SupportDialog::sendRequest()
    {
        if (client.isThreadRunning() || sent)
            return;

        // The build names no service: nothing is checked or sent.
        if (! client.isAvailable())
            return showStatus (SupportRequestClient::unavailableMessage, StatusKind::error);

        const auto address = blanks::trim (replyEmailEditor.getText());
        const auto message = blanks::trim (messageEditor.getText());

        if (! juce::URL::isProbablyAnEmailAddress (address))
        {
            showStatus ("Enter a valid reply email.", StatusKind::error);
            replyEmailEditor.grabKeyboardFocus();
            return;
        }

        if (message.length() < minMessageLength)
        {
            showStatus ("Describe the issue in at least 10 characters.", StatusKind::error);
            messageEditor.grabKeyboardFocus();
            return;
        }

        juce::String projectJson;

        if (includeProjectToggle.getToggleState())
        {
            // A missing callback counts as a failed capture. Stopping here keeps a user who asked
            // to attach the project from unknowingly sending without it.
            projectJson = onCaptureProject != nullptr ? onCaptureProject().trim() : juce::String();

            if (projectJson.isEmpty())
                return showStatus ("The current project could not be captured.", StatusKind::error);
        }

        SupportRequest request;
        request.replyEmail = address;
        request.message = message;
        request.product = product;
        request.productName = productName;
        request.version = version;
        request.platform = SupportRequestClient::getPlatformName();
        request.format = format;

        if (includeDawToggle.getToggleState())
        {
            request.daw = dawName;
            request.dawVersion = dawVersion;
        }

        request.projectJson = projectJson;

        setSending (true);
        showStatus ("Sending securely...", StatusKind::info);

        const juce::Component::SafePointer<SupportDialog> safeThis (this);

        if (! client.send (std::move (request), [safeThis] (const SupportResponse& response)
                           {
                               if (safeThis != nullptr)
                                   safeThis->finishRequest (response);
                           }))
        {
            setSending (false);
            showStatus ("A support request is already being sent.", StatusKind::error);
        }
    }

    void SupportDialog::finishRequest (const SupportResponse& response)
    {
        // Undoes the lock set by setSending. A success locks the form again below; a failure
        // leaves it open with the typed text still there for a retry.
        if (! sent)
            setFormEnabled (true);

        sent = response.ok;

        if (! sent)
            return showStatus (response.message, StatusKind::error);

        cancelButton.setButtonText ("Close");
        sendButton.setButtonText ("Sent");
        setFormEnabled (false);
        showStatus ("Message sent." + (response.requestId.isNotEmpty() ? " Reference: " + response.requestId : juce::String()), StatusKind::info);
    }

    void SupportDialog::showStatus (const juce::String& text, StatusKind kind)
    {
        statusText = text;
        statusIsError = kind == StatusKind::error;
        repaint (statusArea);
    }

    void SupportDialog::setSending (bool sending)
    {
        // Ending the sending state does not reopen a form whose message was accepted: with sent
        // true, setSending (false) still disables it.
        setFormEnabled (! sending && ! sent);
    }

    void SupportDialog::setFormEnabled (bool enabled)
    {
        // The cancel button is not in this list, so the user can leave the dialog while a request
        // runs or after it was accepted.
        for (juce::Component* control : { (juce::Component*) &replyEmailEditor, (juce::Component*) &messageEditor,
                                          (juce::Component*) &includeProjectToggle, (juce::Component*) &includeDawToggle,
                                          (juce::Component*) &sendButton })
            control->setEnabled (enabled);

        // A disabled field or button gives its focus away; the dialog keeps it, so Escape
        // still closes it while sending and after a send.
        if (! enabled && isShowing() && ! hasKeyboardFocus (true))
            grabKeyboardFocus();
    }

    void SupportDialog::captureBackdrop()
    {
        dropBackdrop();
        auto* parent = getParentComponent();

        if (parent != nullptr && getWidth() > 0 && getHeight() > 0 && ! isVisible())
        {
            // Extra image pixels keep the copy sharp on dense displays: a factor of 1.5 is kept,
            // 0.75 becomes 1 and 6 becomes 4.
            const auto scale = juce::jlimit (1.0f, 4.0f, juce::Component::getApproximateScaleFactorForComponent (this));
            backdrop = parent->createComponentSnapshot (getBounds(), true, scale);
        }

        // An opaque component promises JUCE to cover its whole area, so what lies beneath need not
        // be repainted. Only a valid picture, which paint draws across the full bounds, keeps that
        // promise.
        setOpaque (backdrop.isValid());
    }

    void SupportDialog::dropBackdrop()
    {
        backdrop = {};
        setOpaque (false);
    }

    void SupportDialog::lookAndFeelChanged()
    {
        applyColours();

        // The snapshot holds the old theme's colours; the live editor shows through instead.
        if (backdrop.isValid())
            dropBackdrop();

        repaint();
    }

    // An 800 x 600 dialog leaves 784 x 584 inside the margin, so the card sits at x = 8 + 264 / 2
    // = 140 and y = 8 + 258 / 2 = 137. A 300 x 200 dialog gets a card of 284 x 184 at 8, 8.
    juce::Rectangle<int> SupportDialog::getDialogBounds() const
    {
        const auto area = getLocalBounds().reduced (8);
        const auto width = juce::jmin (520, area.getWidth());
        const auto height = juce::jmin (326, area.getHeight());
        return { area.getX() + (area.getWidth() - width) / 2, area.getY() + (area.getHeight() - height) / 2, width, height };
    }

    void SupportDialog::resized()
    {
        // The 40 and 42 cut off here are also the header and footer heights in paint; change them
        // together.
        auto card = getDialogBounds();
        card.removeFromTop (40);
        auto footer = card.removeFromBottom (42).reduced (16, 6);
        sendButton.setBounds (footer.removeFromRight (116));
        footer.removeFromRight (8);
        cancelButton.setBounds (footer.removeFromRight (76));

        // At full height 326 - 40 - 42 - 16 leaves 228 pixels, and the rows below take 220.
        // removeFromTop hands out no more than is left, so in a shorter card the status line
        // shrinks first, then the note.
        auto body = card.reduced (16, 8);
        replyEmailLabelArea = body.removeFromTop (15);
        replyEmailEditor.setBounds (body.removeFromTop (25));
        body.removeFromTop (5);
        messageLabelArea = body.removeFromTop (15);
        messageEditor.setBounds (body.removeFromTop (68));
        body.removeFromTop (5);
        auto toggles = body.removeFromTop (22);
        includeProjectToggle.setBounds (toggles.removeFromLeft (toggles.getWidth() / 2));
        includeDawToggle.setBounds (toggles);
        body.removeFromTop (3);
        privacyNoteArea = body.removeFromTop (32);
        statusArea = body.removeFromTop (30);
    }
}
