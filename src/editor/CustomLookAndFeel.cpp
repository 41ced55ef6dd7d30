/*
 * Loads the kit's standard colours at construction and on each applyPalette call.
 */
#include "CustomLookAndFeel.h"

#include "kit/StandardColours.h"

CustomLookAndFeel::CustomLookAndFeel()
{
    applyPalette();
}

void CustomLookAndFeel::applyPalette()
{
    varnik::theme::applyStandardColours (*this);
}
