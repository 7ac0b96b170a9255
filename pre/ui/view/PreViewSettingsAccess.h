// Typed reads of display-settings and property-map values: an absent key reads as 0, false,
// black or empty.
#pragma once

#include <QList>
#include <QVariant>
#include <QVariantMap>

#include "ViewSettingValues.h"

namespace PreViewSettings
{
using ViewSettingValues::Flag;
using ViewSettingValues::Real;
using ViewSettingValues::Vec;
using ViewSettingValues::Whole;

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
