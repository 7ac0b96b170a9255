// The application object of the post-processor view tests, and helpers to drive modal dialogs.
//
// The OpenGL view needs a real window system: with a display (the test script runs under Xvfb
// with Mesa) the application uses the xcb platform, otherwise the offscreen one, where the GL
// tests skip themselves.
#pragma once

#include <QApplication>
#include <QImage>

#include <functional>

QApplication& PostViewApp();
bool HasDisplay();

// Runs `action` with the next modal dialog once it is open (polls the event loop; gives up
// after a few seconds so a missing dialog cannot hang the test run).
void WhenModalOpens(std::function<void(QWidget*)> action);

// Saves an image beside the test for inspection after a failed pixel check.
void SaveFailureImage(const QImage& image, const char* name);
