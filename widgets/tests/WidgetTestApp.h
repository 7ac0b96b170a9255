// The application object of the widget tests, with a pinned font so text metrics do not
// depend on the machine's font configuration.
#pragma once

#include <QApplication>
#include <QFont>

QApplication& TestApp();
// DejaVu Sans at the given point size (installed by scripts/install-deps.sh).
QFont PinnedFont(int pointSize = 9);
