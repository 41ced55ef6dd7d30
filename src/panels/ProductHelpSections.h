#pragma once

#include "kit/help/HelpDialogConfig.h"

#include <vector>

/** The product's nine help sections, in the order the help shows them. The texts describe what
    the plug-in does, so a change of behaviour changes them too. Built anew on each call: any
    thread.
*/
std::vector<varnik::HelpSection> productHelpSections();
