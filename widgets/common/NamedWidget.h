// NewNamed and Named: a widget with its object name in one expression. The hand-built forms name
// every widget that tests, style sheets and the scripted dialog runner find by name, so this is
// the one place that pairs `new` with setObjectName.
#pragma once

#include <QString>

#include <utility>

// A new widget of type W made from the arguments (usually ending in the parent), named `objectName`
// (Latin-1). The parent owns it as usual.
template <class W, class... Args> W* NewNamed(const char* objectName, Args&&... args)
{
    auto* widget = new W(std::forward<Args>(args)...);
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// Names a widget made elsewhere and hands it back.
template <class W> W* Named(W* widget, const char* objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}
