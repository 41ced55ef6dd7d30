/*
 * Loads the kit's standard colours once, when the object is constructed.
 */
#include "OutputPillLookAndFeel.h"

#include "kit/StandardColours.h"

OutputPillLookAndFeel::OutputPillLookAndFeel()
{
    varnik::theme::applyStandardColours (*this);
}
