// Typed reads of a view's display-settings map (a missing key reads as 0, false or black).
#pragma once

#include <QVariantMap>
#include <QVector3D>

#include <glm/glm.hpp>

namespace ViewSettingValues
{
inline glm::vec3 Vec(const QVariantMap& s, const char* key)
{
    const QVector3D v = s.value(QLatin1String(key)).value<QVector3D>();
    return {v.x(), v.y(), v.z()};
}

inline bool Flag(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toBool(); }

inline float Real(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toFloat(); }

inline int Whole(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }
} // namespace ViewSettingValues
