// Names for new model-tree children that no sibling uses yet (QtCore form over a property map).
#pragma once

#include <QString>
#include <QVariantMap>

namespace Geometry2D
{

// text when the parent's child-name set (the "names" entry of its property map, a QSet<QString>)
// does not hold it; otherwise text followed by the first n = 2, 3, ... that gives a free name.
// The set is only read; the caller adds the name when it makes the item.
QString MakeUniqueChildName(const QVariantMap& parentProperties, const QString& text);

} // namespace Geometry2D
