#pragma once

namespace varnik::platform
{
    /** Whether an OpenGL context can be created for a window on this desktop: the X server
        offers GLX and a double-buffered RGBA frame-buffer configuration. JUCE 7.0.5 does not
        check this itself and crashes on its render thread when it is missing, so no context may
        be attached without asking first. False without a display. Message thread.
    */
    bool isOpenGLAvailable();
}
