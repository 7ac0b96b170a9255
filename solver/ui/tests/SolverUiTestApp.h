// The application object of the solver window tests (the shared GUI test application).
#pragma once

#include "GuiTestApp.h"

inline QApplication& SolverUiApp() { return GuiTestApp(); }
