#pragma once

#include "kit/help/HelpDialog.h"

/** The product's help, shown in the kit's help dialog. Message thread. */
class HelpComponent : public varnik::HelpDialog
{
public:
    HelpComponent();

    void resized() override;

    static varnik::HelpDialogConfig makeConfig();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpComponent)
};
