// MGViewFactory: the one place that makes the pre-processor's 2D view.
#pragma once

#include "IPreView.h"

#include <memory>

class QWidget;

// The view for the main window; its widget is a child of `parent`.
std::unique_ptr<IPreView> CreatePreView(QWidget* parent);
