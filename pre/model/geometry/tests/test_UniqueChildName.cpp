// Unique child names over a parent's property map.
#include "UniqueChildName.h"

#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>

using namespace Geometry2D;

// Checks that a requested name comes back unchanged when it is free among the parent's "names"
// set, and otherwise gets a number appended, without the set being changed.
TEST(UniqueChildName, Table)
{
    struct Case
    {
        QSet<QString> names;
        QString text;
        QString expected;
    };
    // Numbering starts at 2 and takes the first gap: with the plain name and number 3 in use, the
    // result is number 2, not 4.
    const std::vector<Case> cases = {
        {{QStringLiteral("圆"), QStringLiteral("圆2")}, QStringLiteral("圆"), QStringLiteral("圆3")},
        {{QStringLiteral("圆")}, QStringLiteral("矩形"), QStringLiteral("矩形")},
        {{QStringLiteral("圆"), QStringLiteral("圆3")}, QStringLiteral("圆"), QStringLiteral("圆2")},
        {{}, QStringLiteral("多边形"), QStringLiteral("多边形")},
    };
    for (const Case& c : cases)
    {
        QVariantMap parent;
        parent.insert(QStringLiteral("names"), QVariant::fromValue(c.names));
        EXPECT_EQ(MakeUniqueChildName(parent, c.text), c.expected) << c.text.toStdString();
        EXPECT_EQ(parent.value(QStringLiteral("names")).value<QSet<QString>>(), c.names); // only read
    }
    EXPECT_EQ(MakeUniqueChildName(QVariantMap{}, QStringLiteral("圆")), QStringLiteral("圆"));
}
