// Start-up of the drawing library in an OpenGL context, and the two viewport helpers.
#pragma once

// Checks that the current context is desktop OpenGL 3.3 or later and makes its entry
// points usable by the library. Returns nonzero on success; on failure writes the reason
// to standard output and returns 0, and the caller must not create drawing objects.
int GL2DInitialization();

// Switches multisampling on in the current context.
void GL2DEnableMULTISAMPLE();

// Sets the viewport of the current context, in device pixels.
void GL2DViewport(int x, int y, int width, int height);
