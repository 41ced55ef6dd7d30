#pragma once

namespace varnik
{
    /** The logical canvas an editor is drawn on and the range its UI scale may take. */
    struct EditorScalingConfig
    {
        int logicalWidth = 600;
        int logicalHeight = 860;
        double minScale = 0.5;
        double maxScale = 2.0;
        double defaultScale = 1.0;
        bool resizableLogicalSize = false;
        int minLogicalWidth = 0;
        int minLogicalHeight = 0;
        int maxLogicalWidth = 0;
        int maxLogicalHeight = 0;
    };
}
