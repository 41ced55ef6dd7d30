#pragma once

#include "kit/help/HelpDialog.h"

/** The product's help: its name, version, user guide, help sections and MCP description in the
    kit's help dialog. Message thread only.
*/
class HelpComponent : public varnik::HelpDialog
{
public:
    HelpComponent();
    ~HelpComponent() override;

    void resized() override;

    /** What the dialog shows; the texts are constant. */
    static varnik::HelpDialogConfig makeConfig();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpComponent)
};
