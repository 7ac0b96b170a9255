// The property map of a particle-enlargement solver item.
#include "EnlargeSolverItemMap.h"

#include <QStringList>

namespace
{
// A number text as a double, keeping infinity and NaN so that the writer can refuse them.
double ReadTaskNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok ? number : 0.0;
}

double ReadDouble(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}
} // namespace

QVariantMap NewEnlargeSolverMap()
{
    QVariantMap map;
    map.insert(QStringLiteral("PolygonName"), QStringLiteral("无"));
    map.insert(QStringLiteral("PolygonArea"), -1.0);
    map.insert(QStringLiteral("PolygonVertData"), QVariant::fromValue(QList<float>{}));
    map.insert(QStringLiteral("FractureName"), QStringLiteral("无"));
    map.insert(QStringLiteral("FractureVertData"), QVariant::fromValue(QList<float>{}));
    map.insert(QStringLiteral("Disk"), QVariant::fromValue(QList<double>{}));
    map.insert(QStringLiteral("DiskNum"), 0);
    map.insert(QStringLiteral("DiskREnlarge"), 1.0);
    map.insert(QStringLiteral("Compactness"), QStringLiteral("0.92"));
    map.insert(QStringLiteral("FractureWidth"), 0.0);
    map.insert(QStringLiteral("FractureWidthType"), 0);
    map.insert(QStringLiteral("DiskDistributionType"), QStringLiteral("0"));
    map.insert(QStringLiteral("DiskDistributionTypeRmin"), QStringLiteral("0.5"));
    map.insert(QStringLiteral("DiskDistributionTypeRmax"), QStringLiteral("1"));
    map.insert(QStringLiteral("DiskDistributionTypeRMean"), QStringLiteral("0.75"));
    map.insert(QStringLiteral("DiskDistributionTypeStandardDeviation"), QStringLiteral("0.1"));
    map.insert(QStringLiteral("DiskDistributionTypePower"), QStringLiteral("1.1"));
    map.insert(QStringLiteral("CustomRModel"), QStringList{});
    map.insert(QStringLiteral("TimeStep"), QStringLiteral("1e-3"));
    map.insert(QStringLiteral("ConvergenceValue"), QStringLiteral("1e-6"));
    map.insert(QStringLiteral("SolveError"), QStringLiteral("1e-12"));
    map.insert(QStringLiteral("SavePostFileType"), 1);
    map.insert(QStringLiteral("ConvergenceMonitoringStep"), 100);
    map.insert(QStringLiteral("SpecialSetting"), 1);
    map.insert(QStringLiteral("GeoShowType"), 10);
    map.insert(QStringLiteral("VertData"), QVariant::fromValue(QList<float>{}));
    map.insert(QStringLiteral("GeoShow"), true);
    return map;
}

std::optional<CSolverItemFailure> CheckEnlargeSolverMap(const QVariantMap& map)
{
    if (map.value(QStringLiteral("DiskNum")).toInt() <= 0)
        return CriticalFailure(QStringLiteral("颗粒数为0"));
    if (map.value(QStringLiteral("TimeStep")).toString().isEmpty())
        return CriticalFailure(QStringLiteral("时间步输入为空"));
    if (map.value(QStringLiteral("ConvergenceValue")).toString().isEmpty())
        return CriticalFailure(QStringLiteral("收敛标准输入为空"));
    if (map.value(QStringLiteral("SolveError")).toString().isEmpty())
        return CriticalFailure(QStringLiteral("允许误差输入为空"));
    return std::nullopt;
}

CPreEnlargeTask EnlargeTaskFromMap(const QVariantMap& map)
{
    CPreEnlargeTask task;
    task.DiskNum = map.value(QStringLiteral("DiskNum")).toInt();
    task.Disk = ReadDoubleList(map.value(QStringLiteral("Disk")));
    task.PolygonVertData = ReadFloatList(map.value(QStringLiteral("PolygonVertData")));
    task.FractureVertData = ReadFloatList(map.value(QStringLiteral("FractureVertData")));
    const auto strips = map.constFind(QStringLiteral("FractureBondVertData"));
    if (strips != map.constEnd())
        task.FractureBondVertData = ReadFloatList(*strips);
    task.FractureWidthType = map.value(QStringLiteral("FractureWidthType")).toInt();
    task.PolygonArea = ReadDouble(map.value(QStringLiteral("PolygonArea")));
    task.DiskREnlarge = ReadDouble(map.value(QStringLiteral("DiskREnlarge")));
    task.TimeStep = ReadTaskNumber(map.value(QStringLiteral("TimeStep")));
    task.ConvergenceValue = ReadTaskNumber(map.value(QStringLiteral("ConvergenceValue")));
    task.ConvergenceMonitoringStep = map.value(QStringLiteral("ConvergenceMonitoringStep")).toInt();
    task.SolveError = ReadTaskNumber(map.value(QStringLiteral("SolveError")));
    task.SavePostFileType = map.value(QStringLiteral("SavePostFileType")).toInt();
    task.SpecialSetting = map.value(QStringLiteral("SpecialSetting")).toInt();
    return task;
}
