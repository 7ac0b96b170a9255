// GeometryOutlines: the outlines of the geometry items, read from their property maps.
#include "GeometryOutlines.h"

#include "MGTreeItemBase.h"
#include "PreKeys.h"

#include <QList>
#include <QVariant>

#include <map>

// Turns the direct children of a geometry node into a list of outlines with unique names, and
// later resolves names back to that list. The names offered to a dialog come from the collected
// vector, and picking returns pointers to the vertex data inside it. The caller therefore has to
// keep the vector alive and unchanged for as long as a picked result is in use.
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
        const auto type = map.constFind(PreKeys::Geo::GeoShowType);
        if (type == map.constEnd())
            continue;
        const int showType = type->toInt();
        // Type 1 passes in both modes and type 0 only when linesOnly is false; a value such as 6
        // is skipped.
        if (showType != 1 && (linesOnly || showType != 0))
            continue;
        const QVariant raw = map.value(PreKeys::Geo::VertData);
        QList<float> floats;
        if (raw.canConvert<QList<float>>())
            floats = raw.value<QList<float>>();
        else
            for (const QVariant& value : raw.toList())
                floats << value.toFloat();
        CGeometryOutline outline{item->text(0), showType == 1, std::vector<double>(floats.begin(), floats.end())};
        // The size is taken before the push, so it is the index the new outline gets. For the
        // texts A, B, A the third emplace inserts nothing and yields index 0, whose entry is
        // overwritten.
        const auto [it, inserted] = indexOfName.emplace(outline.name, outlines.size());
        if (inserted)
            outlines.push_back(std::move(outline));
        else
            outlines[it->second] = std::move(outline);
    }
    return outlines;
}

QStringList GeometryOutlineNames(const std::vector<CGeometryOutline>& outlines)
{
    QStringList names;
    for (const CGeometryOutline& outline : outlines)
        names << outline.name;
    return names;
}

CPickedGeometryOutlines PickGeometryOutlines(const std::vector<CGeometryOutline>& outlines, const QStringList& names)
{
    std::map<QString, const CGeometryOutline*> byName;
    for (const CGeometryOutline& outline : outlines)
        byName[outline.name] = &outline;
    CPickedGeometryOutlines picked;
    for (const QString& name : names)
        if (const auto it = byName.find(name); it != byName.end())
            (it->second->isLineSet ? picked.lineSets : picked.polygons).push_back(&it->second->vertData);
    return picked;
}
