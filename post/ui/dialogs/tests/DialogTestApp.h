// The application object of the dialog tests, and a dialog run answered by a queued action.
#pragma once

#include <QApplication>
#include <QDialog>

#include <functional>

QApplication& TestApp();

// Runs dialog.exec() while `action` answers it; returns what exec() returned.
int ExecAnswered(QDialog& dialog, std::function<void(QDialog*)> action);
