// Start-up of the drawing library: libepoxy resolves the OpenGL entry points lazily
// for whichever window system (GLX or EGL) owns the current context.
#include "GL2DLoader.h"

#include <epoxy/gl.h>

#include <iostream>

int GL2DInitialization()
{
    // With no current context epoxy reads no version string and reports 0.
    const int version = epoxy_gl_version();
    if (version == 0)
    {
        std::cout << "GL2DInitialization: no OpenGL context is current" << std::endl;
        return 0;
    }
    if (!epoxy_is_desktop_gl() || version < 33)
    {
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        std::cout << "GL2DInitialization: desktop OpenGL 3.3 or later is required, the context offers "
                  << (text ? text : "an unknown version") << std::endl;
        return 0;
    }
    return 1;
}

void GL2DEnableMULTISAMPLE() { glEnable(GL_MULTISAMPLE); }

void GL2DViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }
