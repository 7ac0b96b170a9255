// EDrawableKind: what a model-tree item draws in the pre-processor's view. An item's property
// map stores it as the integer "GeoShowType" (0–11, the values below); the view converts it once,
// at that boundary, and uses the named kinds everywhere else.
#pragma once

#include <QVariantMap>

#include <optional>

enum class EDrawableKind
{
    Polygon = 0,
    SegmentSet = 1,
    Mesh = 2,
    FixedLine = 3,
    MovableLine = 4,
    RockBolt = 5,
    DiskMaterialGroup = 6,
    DiskFreeGroup = 7,
    BondGroup = 8,
    MicroCracks = 9, // the three fixed micro-crack layers, not a store
    EnlargedInitialDisks = 10,
    SolverOutline = 11
};

// The kind an item map names ("GeoShowType"), or none when the key is missing or outside 0–11.
inline std::optional<EDrawableKind> DrawableKindOf(const QVariantMap& item)
{
    const QVariant value = item.value(QStringLiteral("GeoShowType"));
    if (!value.isValid())
        return std::nullopt;
    const int code = value.toInt();
    if (code < 0 || code > static_cast<int>(EDrawableKind::SolverOutline))
        return std::nullopt;
    return static_cast<EDrawableKind>(code);
}

// Kinds whose items can follow the view's global style (their code indexes the global-style sets).
inline bool HasGlobalStyle(EDrawableKind kind)
{
    return static_cast<int>(kind) <= static_cast<int>(EDrawableKind::BondGroup);
}
