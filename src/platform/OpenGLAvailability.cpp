/*
 * Opens a short-lived X connection of its own, asks it for GLX and then for a matching
 * frame-buffer configuration, and closes it before returning; no context is created.
 */
#include "OpenGLAvailability.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

namespace varnik::platform
{
    bool isOpenGLAvailable()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;

        bool available = false;
        int opcode = 0, firstEvent = 0, firstError = 0;

        // Asked first because glXChooseFBConfig depends on the extension; without it the answer
        // stays false.
        if (XQueryExtension (display, "GLX", &opcode, &firstEvent, &firstError) != False)
        {
            // The attributes JUCE asks for with its default pixel format.
            const int attributes[] = { GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_DOUBLEBUFFER, True,
                                       GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                                       GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None };
            int count = 0;
            // Null means no match or a failed query. A returned array belongs to the caller and is
            // freed whatever its count.
            if (auto* configs = glXChooseFBConfig (display, DefaultScreen (display), attributes, &count))
            {
                available = count > 0;
                XFree (configs);
            }
        }

        XCloseDisplay (display);
        return available;
    }
}
