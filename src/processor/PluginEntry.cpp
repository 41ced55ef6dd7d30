/*
 * Gives JUCE's plug-in wrapper a new processor, which the caller owns.
 */
#include "CadrelleProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CadrelleProcessor();
}
