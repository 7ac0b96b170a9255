// The enlargement solver item's disk generation over its property map.
#include "EnlargeItemMap.h"

#include "PreKeys.h"

#include <QDebug>
#include <QList>
#include <QStringList>

#include <random>

namespace
{

// Carries a disk generation between a Qt property map and the plain C++ generator. The item's keys
// are read into a settings copy, the generator runs on that copy alone, and its result is written
// back into the same map. Writing begins only once a finished result is at hand, so a refused or
// cancelled run leaves the map untouched. Coordinates may arrive as a typed float list or as a
// list of variants; a missing key gives an empty vector.
std::vector<float> FloatList(const QVariant& value)
{
    std::vector<float> out;
    if (value.metaType() == QMetaType::fromType<QList<float>>())
    {
        const QList<float> list = value.value<QList<float>>();
        out.assign(list.begin(), list.end());
    }
    else if (value.canConvert<QVariantList>())
    {
        // An element that is no number becomes 0 but keeps its place, so the grouping into four
        // coordinates per segment holds.
        for (const QVariant& v : value.toList())
            out.push_back(v.toFloat());
    }
    return out;
}

} // namespace

CEnlargeGenerationSettings ReadEnlargeGenerationSettings(const QVariantMap& item)
{
    CEnlargeGenerationSettings s;
    s.PolygonVertData = FloatList(item.value(PreKeys::Solver::PolygonVertData));
    s.FractureVertData = FloatList(item.value(PreKeys::Solver::FractureVertData));
    // A missing key reads as 0 here and replaces the struct's default: without Compactness the
    // value is 0, not 0.92, and the generator refuses it.
    s.Compactness = item.value(PreKeys::Solver::Compactness).toDouble();
    s.FractureWidth = item.value(PreKeys::Solver::FractureWidth).toDouble();
    s.FractureWidthType = item.value(PreKeys::Solver::FractureWidthType).toInt();
    s.DiskDistributionType = item.value(PreKeys::Solver::DiskDistributionType).toInt();
    s.DiskDistributionTypeRmin = item.value(PreKeys::Solver::DiskDistributionTypeRmin).toDouble();
    s.DiskDistributionTypeRmax = item.value(PreKeys::Solver::DiskDistributionTypeRmax).toDouble();
    s.DiskDistributionTypeRMean = item.value(PreKeys::Solver::DiskDistributionTypeRMean).toDouble();
    s.DiskDistributionTypeStandardDeviation =
        item.value(PreKeys::Solver::DiskDistributionTypeStandardDeviation).toDouble();
    s.DiskDistributionTypePower = item.value(PreKeys::Solver::DiskDistributionTypePower).toDouble();
    for (const QString& text : item.value(PreKeys::Solver::CustomRModel).toStringList())
        s.CustomRModel.push_back(text.toDouble());
    return s;
}

EnlargeMapGenerationOutcome GenerateEnlargementDisksInMap(QVariantMap& item)
{
    std::random_device device;
    return GenerateEnlargementDisksInMap(item, device());
}

EnlargeMapGenerationOutcome GenerateEnlargementDisksInMap(QVariantMap& item, std::uint32_t seed)
{
    return ApplyEnlargeGenerationResult(item, GenerateEnlargementDisks(ReadEnlargeGenerationSettings(item), seed));
}

EnlargeMapGenerationOutcome ApplyEnlargeGenerationResult(QVariantMap& item, const CEnlargeGenerationResult& r)
{
    EnlargeMapGenerationOutcome outcome;
    outcome.status = r.status;
    outcome.error = QString::fromStdString(r.error);
    // diskNum stays 0 on this path. NoDisks goes on, so its empty lists replace the disks of an
    // earlier run.
    if (r.status == EnlargeGenerationStatus::Refused || r.status == EnlargeGenerationStatus::Cancelled)
        return outcome;

    qDebug() << r.TimeStep << r.maxRadius;
    qDebug() << r.regionCount;
    item.insert(PreKeys::Solver::PolygonArea, r.PolygonArea);
    // Without the removal, strips from an earlier run would stay in the map beside disks made for
    // plain lines.
    if (r.withFractureGaps)
        item.insert(PreKeys::Solver::FractureBondVertData,
                    QVariant::fromValue(QList<float>(r.FractureBondVertData.begin(), r.FractureBondVertData.end())));
    else
        item.remove(PreKeys::Solver::FractureBondVertData);
    item.insert(PreKeys::Solver::DiskREnlarge, r.DiskREnlarge);
    item.insert(PreKeys::Solver::Disk, QVariant::fromValue(QList<double>(r.Disk.begin(), r.Disk.end())));
    item.insert(PreKeys::Solver::DiskNum, r.DiskNum);
    // Stored as text with six significant digits, unlike the other numbers: 0.123456789 becomes
    // 0.123457, so reading it back can give a rounded value.
    item.insert(PreKeys::Solver::TimeStep, QString::number(r.TimeStep, 'g', 6));
    item.insert(PreKeys::Solver::VertData, QVariant::fromValue(QList<float>(r.VertData.begin(), r.VertData.end())));
    qDebug().noquote() << "颗粒数量 ：" << r.DiskNum << r.maxRadius << r.DiskREnlarge;
    outcome.diskNum = r.DiskNum;
    return outcome;
}
