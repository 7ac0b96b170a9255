// Unique child names over a parent's property map.
#include "UniqueChildName.h"

#include <QSet>
#include <QVariant>

namespace Geometry2D
{

QString MakeUniqueChildName(const QVariantMap& parentProperties, const QString& text)
{
    const QSet<QString> names = parentProperties.value(QStringLiteral("names")).value<QSet<QString>>();
    if (!names.contains(text))
        return text;
    // At most names.size() candidates can be taken, so this ends by n = names.size() + 2.
    for (qsizetype n = 2;; ++n)
    {
        const QString candidate = text + QString::number(n);
        if (names.isEmpty() || !names.contains(candidate))
            return candidate;
    }
}

} // namespace Geometry2D
