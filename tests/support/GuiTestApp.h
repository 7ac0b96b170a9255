// The application object of the widget tests of the three programs, and helpers to drive
// modal dialogs.
//
// An OpenGL widget needs a real window system (a shown QOpenGLWidget crashes on the offscreen
// platform): with a display (the test script runs under Xvfb with Mesa) the application uses the
// xcb platform, otherwise the offscreen one, where the GL tests skip themselves.
#pragma once

#include <QApplication>
#include <QImage>

#include <functional>

QApplication& GuiTestApp();
bool HasDisplay();

// Runs `action` with the next modal dialog once it is open (polls the event loop; gives up
// after a few seconds so a missing dialog cannot hang the test run).
void WhenModalOpens(std::function<void(QWidget*)> action);

// Saves an image in the working directory for inspection after a failed pixel check.
void SaveFailureImage(const QImage& image, const char* name);
