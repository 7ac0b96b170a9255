// The application object of the post-processor view tests: the shared GUI test application.
#pragma once

#include "GuiTestApp.h"

inline QApplication& PostViewApp() { return GuiTestApp(); }
