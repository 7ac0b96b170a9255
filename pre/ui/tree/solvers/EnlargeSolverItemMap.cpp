// The property map of a particle-enlargement solver item.
#include "EnlargeSolverItemMap.h"

#include "PreKeys.h"

#include <QStringList>

namespace
{
// A number text as a double, keeping infinity and NaN so that the writer can refuse them.
double ReadTaskNumber(const QVariant& value)
{
    // A typed "inf" or "nan" converts successfully and is kept. A text that overflows, such as
    // 1e999, is reported as a failed conversion and becomes 0.
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok ? number : 0.0;
}

double ReadDouble(const QVariant& value)
{
    // Converts the QVariant directly, for entries such as PolygonArea and DiskREnlarge that the
    // initial map holds as doubles and not as texts.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}
} // namespace

QVariantMap NewEnlargeSolverMap()
{
    // FractureBondVertData is left out on purpose: EnlargeTaskFromMap looks whether the key
    // exists, and an initial item has no strips.
    QVariantMap map;
    map.insert(PreKeys::Solver::PolygonName, QStringLiteral("无"));
    // Goes with the name "无" and the empty outline below: no region has been chosen yet.
    map.insert(PreKeys::Solver::PolygonArea, -1.0);
    map.insert(PreKeys::Solver::PolygonVertData, QVariant::fromValue(QList<float>{}));
    map.insert(PreKeys::Solver::FractureName, QStringLiteral("无"));
    map.insert(PreKeys::Solver::FractureVertData, QVariant::fromValue(QList<float>{}));
    map.insert(PreKeys::Solver::Disk, QVariant::fromValue(QList<double>{}));
    // A new item cannot be exported as it stands, because CheckEnlargeSolverMap refuses a count of
    // 0 until disks have been generated.
    map.insert(PreKeys::Solver::DiskNum, 0);
    map.insert(PreKeys::Solver::DiskREnlarge, 1.0);
    map.insert(PreKeys::Solver::Compactness, QStringLiteral("0.92"));
    map.insert(PreKeys::Solver::FractureWidth, 0.0);
    map.insert(PreKeys::Solver::FractureWidthType, 0);
    map.insert(PreKeys::Solver::DiskDistributionType, QStringLiteral("0"));
    map.insert(PreKeys::Solver::DiskDistributionTypeRmin, QStringLiteral("0.5"));
    map.insert(PreKeys::Solver::DiskDistributionTypeRmax, QStringLiteral("1"));
    map.insert(PreKeys::Solver::DiskDistributionTypeRMean, QStringLiteral("0.75"));
    map.insert(PreKeys::Solver::DiskDistributionTypeStandardDeviation, QStringLiteral("0.1"));
    map.insert(PreKeys::Solver::DiskDistributionTypePower, QStringLiteral("1.1"));
    map.insert(PreKeys::Solver::CustomRModel, QStringList{});
    // These three are texts so that an emptied entry can be told from a zero; the export check
    // tests for exactly that. ReadTaskNumber later turns "1e-3" into 0.001.
    map.insert(PreKeys::Solver::TimeStep, QStringLiteral("1e-3"));
    map.insert(PreKeys::Solver::ConvergenceValue, QStringLiteral("1e-6"));
    map.insert(PreKeys::Solver::SolveError, QStringLiteral("1e-12"));
    map.insert(PreKeys::Solver::SavePostFileType, 1);
    // An int here, while the DDA map stores the key of the same name as a text.
    map.insert(PreKeys::Solver::ConvergenceMonitoringStep, 100);
    map.insert(PreKeys::Solver::SpecialSetting, 1);
    map.insert(PreKeys::Geo::GeoShowType, 10);
    map.insert(PreKeys::Solver::VertData, QVariant::fromValue(QList<float>{}));
    map.insert(PreKeys::Geo::GeoShow, true);
    return map;
}

std::optional<CSolverItemFailure> CheckEnlargeSolverMap(const QVariantMap& map)
{
    // A missing key also reads as 0 and is refused, so a map without disk data stops here, before
    // the number texts are looked at.
    if (map.value(PreKeys::Solver::DiskNum).toInt() <= 0)
        return CriticalFailure(QStringLiteral("颗粒数为0"));
    // Only emptiness is tested. A text that is no number passes and reaches the task record as 0.
    if (map.value(PreKeys::Solver::TimeStep).toString().isEmpty())
        return CriticalFailure(QStringLiteral("时间步输入为空"));
    if (map.value(PreKeys::Solver::ConvergenceValue).toString().isEmpty())
        return CriticalFailure(QStringLiteral("收敛标准输入为空"));
    if (map.value(PreKeys::Solver::SolveError).toString().isEmpty())
        return CriticalFailure(QStringLiteral("允许误差输入为空"));
    return std::nullopt;
}

CPreEnlargeTask EnlargeTaskFromMap(const QVariantMap& map)
{
    CPreEnlargeTask task;
    // The count and the disk list are copied independently and not compared here, so code that
    // changes one of these keys must change the other as well, as ClearDisks does.
    task.DiskNum = map.value(PreKeys::Solver::DiskNum).toInt();
    task.Disk = ReadDoubleList(map.value(PreKeys::Solver::Disk));
    task.PolygonVertData = ReadFloatList(map.value(PreKeys::Solver::PolygonVertData));
    task.FractureVertData = ReadFloatList(map.value(PreKeys::Solver::FractureVertData));
    // Looked up with constFind because the key is optional; when it is absent the task keeps its
    // default strip data.
    const auto strips = map.constFind(PreKeys::Solver::FractureBondVertData);
    if (strips != map.constEnd())
        task.FractureBondVertData = ReadFloatList(*strips);
    task.FractureWidthType = map.value(PreKeys::Solver::FractureWidthType).toInt();
    task.PolygonArea = ReadDouble(map.value(PreKeys::Solver::PolygonArea));
    task.DiskREnlarge = ReadDouble(map.value(PreKeys::Solver::DiskREnlarge));
    // The typed texts go through ReadTaskNumber and the stored doubles above through ReadDouble;
    // both fall back to 0 when the value does not convert.
    task.TimeStep = ReadTaskNumber(map.value(PreKeys::Solver::TimeStep));
    task.ConvergenceValue = ReadTaskNumber(map.value(PreKeys::Solver::ConvergenceValue));
    task.ConvergenceMonitoringStep = map.value(PreKeys::Solver::ConvergenceMonitoringStep).toInt();
    task.SolveError = ReadTaskNumber(map.value(PreKeys::Solver::SolveError));
    task.SavePostFileType = map.value(PreKeys::Solver::SavePostFileType).toInt();
    task.SpecialSetting = map.value(PreKeys::Solver::SpecialSetting).toInt();
    return task;
}
