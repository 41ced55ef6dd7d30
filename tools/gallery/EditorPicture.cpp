#include "EditorPicture.h"

#include "ScratchEditor.h"

namespace CadrelleGallery
{
    juce::Image renderEditor (varnik::theme::Selection theme, const juce::String& updateVersion)
    {
        const auto reportUpdate = [&updateVersion] (CadrelleProcessor& processor)
        {
            if (updateVersion.isNotEmpty())
                processor.getUpdateChecker().setFoundUpdate (updateVersion, "https://example.com/download");
        };

        // A few ticks of the window's poll, so the header and the status line show what a
        // running window shows.
        const auto letThePollRun = [] (CadrelleEditor&) { juce::MessageManager::getInstance()->runDispatchLoopUntil (300); };

        return drawScratchEditor (theme, reportUpdate, letThePollRun);
    }
}
