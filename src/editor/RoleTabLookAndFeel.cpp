/*
 * Loads the kit's standard colours once, when the object is constructed.
 */
#include "RoleTabLookAndFeel.h"

#include "kit/StandardColours.h"

RoleTabLookAndFeel::RoleTabLookAndFeel()
{
    varnik::theme::applyStandardColours (*this);
}
