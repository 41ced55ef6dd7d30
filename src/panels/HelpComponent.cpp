/*
 * Fills the kit's help dialog with this product's texts and leaves all layout to the base class.
 */
#include "HelpComponent.h"

#include "ProductHelpSections.h"
#include "kit/services/ServiceEndpoints.h"
#include "processor/ProductInfo.h"

// The base class is built first and needs the finished configuration, so makeConfig is static and
// must not depend on any member of this object.
HelpComponent::HelpComponent() : varnik::HelpDialog (makeConfig()) {}

HelpComponent::~HelpComponent() = default;

varnik::HelpDialogConfig HelpComponent::makeConfig()
{
    varnik::HelpDialogConfig config;
    config.productName = ProductInfo::productName;
    config.version = ProductInfo::version;
    config.guideUrl = varnik::getMakerPages().userGuide;
    config.sections = productHelpSections();
    config.mcpDescription = "Connect an AI client to edit Cadrelle or manage saved Projects. Use this instance ID to select the "
                            "right plugin. Edit Followers through their Leader.";
    return config;
}

void HelpComponent::resized()
{
    varnik::HelpDialog::resized();
}
