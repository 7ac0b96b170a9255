// GeometryOutlines: the outlines of the geometry items, read from their property maps.
#include "GeometryOutlines.h"

#include "MGTreeItemBase.h"

#include <QList>
#include <QVariant>

#include <map>

std::vector<CGeometryOutline> CollectGeometryOutlines(const MGTreeItemBase* geoManager, bool linesOnly)
{
    std::vector<CGeometryOutline> outlines;
    if (geoManager == nullptr)
        return outlines;
    std::map<QString, std::size_t> indexOfName;
    for (int i = 0; i < geoManager->childCount(); ++i)
    {
        const MGTreeItemBase* item = geoManager->GetChildNode(i);
        if (item == nullptr)
            continue;
        const QVariantMap& map = item->GetProperties();
        const auto type = map.constFind(QStringLiteral("GeoShowType"));
        if (type == map.constEnd())
            continue;
        const int showType = type->toInt();
        if (showType != 1 && (linesOnly || showType != 0))
            continue;
        const QVariant raw = map.value(QStringLiteral("VertData"));
        QList<float> floats;
        if (raw.canConvert<QList<float>>())
            floats = raw.value<QList<float>>();
        else
            for (const QVariant& value : raw.toList())
                floats << value.toFloat();
        CGeometryOutline outline{item->text(0), showType == 1, std::vector<double>(floats.begin(), floats.end())};
        const auto [it, inserted] = indexOfName.emplace(outline.name, outlines.size());
        if (inserted)
            outlines.push_back(std::move(outline));
        else
            outlines[it->second] = std::move(outline);
    }
    return outlines;
}
