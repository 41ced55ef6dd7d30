#include "HelpComponent.h"

#include "kit/services/ServiceEndpoints.h"
#include "processor/ProductInfo.h"

HelpComponent::HelpComponent() : varnik::HelpDialog (makeConfig()) {}

varnik::HelpDialogConfig HelpComponent::makeConfig()
{
    varnik::HelpDialogConfig config;
    config.productName = ProductInfo::productName;
    config.version = ProductInfo::version;
    config.guideUrl = varnik::getMakerPages().userGuide;

    for (const auto* title : { "Quick start", "Chords", "Sections", "MIDI routing", "Layers", "Legato", "Sync", "Save & export" })
        config.sections.push_back ({ title, {}, {} });

    config.sections.push_back ({ "Shortcuts", {}, { { "Cmd/Ctrl + Z", "Undo chord edits" }, { "Cmd/Ctrl + Shift + Z", "Redo chord edits" } } });

    config.mcpDescription = "Connect an AI client to edit Cadrelle or manage saved Projects. Use this instance ID to select the right plugin. Edit Followers through their Leader.";
    return config;
}

void HelpComponent::resized()
{
    varnik::HelpDialog::resized();
}
