// Typed reads of display-settings and property-map values: an absent key reads as 0, false,
// black or empty.
#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>
#include <QVector3D>

#include <glm/glm.hpp>

namespace PreViewSettings
{
inline glm::vec3 Vec(const QVariantMap& s, const char* key)
{
    const QVector3D v = s.value(QLatin1String(key)).value<QVector3D>();
    return {v.x(), v.y(), v.z()};
}
inline float Real(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toFloat(); }
inline int Whole(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }
inline bool Flag(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toBool(); }

// Vertex data held as QList<float>, or as a plain variant list (say, after a round trip).
inline QList<float> Floats(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QList<float>>())
        return value.value<QList<float>>();
    QList<float> floats;
    if (value.metaType() == QMetaType::fromType<QVariantList>())
    {
        const QVariantList list = value.toList();
        floats.reserve(list.size());
        for (const QVariant& v : list)
            floats.push_back(v.toFloat());
    }
    return floats;
}
} // namespace PreViewSettings
