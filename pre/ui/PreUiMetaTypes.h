// PreUiMetaTypes: registers the value types of the tree items' property maps with Qt's
// meta-type system, before any project is read.
#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include <vector>

Q_DECLARE_METATYPE(std::vector<int>)

void RegisterPreUiMetaTypes();
