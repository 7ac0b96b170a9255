// The property map of a conventional DDA solver item and its checks before an export.
#include "DDASolverItemMap.h"

#include "PreKeys.h"

#include <QStringList>

#include <map>
#include <string>

namespace
{
// Converts a solver item's property map to and from the DDA settings object. Both initial forms
// start from the same shared helper and then add their own custom variables, save interval and
// output choice. On the way back, the check reads map values into locals, stops at the first
// failure and calls the setters only after the last test, so a refused map leaves the settings as
// they were. The outline for the view is built from the same four corner texts that the check
// tests.
const QString kEmpty = QStringLiteral("为空");

QString Text(const QVariantMap& map, const char* key) { return map.value(QLatin1String(key)).toString(); }

// The keys both initial forms share, filled from settings.
QVariantMap MapFromSettingsValues(const CPreDiskDDASolverSettings& s)
{
    QVariantMap map;
    map.insert(PreKeys::Geo::GeoShowType, 11);
    map.insert(PreKeys::Geo::GeoShow, true);
    // Numbers are stored as texts because the check tells an empty entry from a number by its text
    // before it converts it.
    map.insert(PreKeys::Solver::CAX1, SolverNumberText(s.GetCAX1()));
    map.insert(PreKeys::Solver::CAY1, SolverNumberText(s.GetCAY1()));
    map.insert(PreKeys::Solver::CAX2, SolverNumberText(s.GetCAX2()));
    map.insert(PreKeys::Solver::CAY2, SolverNumberText(s.GetCAY2()));
    map.insert(PreKeys::Solver::CalculationDynamicGrade, s.GetCalculationDynamicGrade());
    map.insert(PreKeys::Solver::CalSpanContMode, s.GetCalSpanContMode());
    map.insert(PreKeys::Solver::ConvergenceMonitoringStep, QString::number(s.GetConvergenceMonitoringStep()));
    map.insert(PreKeys::Solver::ConvergenceValue, SolverNumberText(s.GetConvergenceValue()));
    map.insert(PreKeys::Solver::TimeStep, SolverNumberText(s.GetTimeStep()));
    map.insert(PreKeys::Solver::CPLIT, SolverNumberText(s.GetCPLIT()));
    map.insert(PreKeys::Solver::SolverError, SolverNumberText(s.GetSolverError()));
    map.insert(PreKeys::Solver::UVI, s.GetUVI());
    map.insert(PreKeys::Solver::SpecialSetting, s.GetSpecialSetting());
    // These switches start at 0 in both forms, even when the item is made from settings that the
    // model already holds.
    for (const char* key :
         {PreKeys::Solver::DiskOutput, PreKeys::Solver::FixedLineOutput, PreKeys::Solver::MovableLineOutput})
        map.insert(QLatin1String(key), 0);
    // The value is wrapped as a QList<int>, so a reader finds a typed empty list and not an
    // invalid QVariant.
    for (const char* key : {PreKeys::Solver::DiskRegularGroupId, PreKeys::Solver::DiskFreeGroupId,
                            PreKeys::Solver::FixedLineGroupId, PreKeys::Solver::MovableLineGroupId})
        map.insert(QLatin1String(key), QVariant::fromValue(QList<int>{}));
    return map;
}
} // namespace

QVariantMap NewDDASolverMap(const CPreDiskDDASolverSettings& defaults)
{
    QVariantMap map = MapFromSettingsValues(defaults);
    map.insert(PreKeys::Solver::UseCustomVariable, false);
    map.insert(PreKeys::Solver::CustomVariable, QStringList{});
    map.insert(PreKeys::Solver::FileOutput, 1);
    map.insert(PreKeys::Solver::SaveInterva, 100);
    QList<int> fields;
    // The upper bound is inclusive: ids 0 to 12 give 13 chosen quantities.
    for (int i = 0; i <= 12; ++i)
        fields << i;
    map.insert(PreKeys::Solver::FieldOutput, QVariant::fromValue(fields));
    // Left empty here; the item fills it through CalculationAreaOutline once the map is in place.
    map.insert(PreKeys::Solver::VertData, QVariant::fromValue(QList<float>{}));
    return map;
}

QVariantMap DDASolverMapFromSettings(const CPreDiskDDASolverSettings& settings)
{
    QVariantMap map = MapFromSettingsValues(settings);
    // std::map iterates in key order, so the rows come out sorted by name, whatever order they
    // were entered in.
    const std::map<std::string, double> variables = settings.GetCustomVariables();
    QStringList custom;
    // Flattens the table to name, value, name, value: {a: 1, b: 2} becomes four texts, a, 1, b, 2.
    // CheckDDASolverMap reads them back in steps of two, so the pairing must stay.
    for (const auto& [name, value] : variables)
        custom << QString::fromStdString(name) << SolverNumberText(value);
    // The switch is derived from the table: it is on as soon as there is one variable. The check
    // writes an empty table when the switch is off, so both directions agree.
    map.insert(PreKeys::Solver::UseCustomVariable, !variables.empty());
    map.insert(PreKeys::Solver::CustomVariable, custom);
    map.insert(PreKeys::Solver::FileOutput, settings.GetFileOutput());
    // The settings keep the interval as a time; the count is already clamped (0 when it has no meaning).
    const int steps = settings.GetSaveIntervalSteps();
    // With output on and 250 steps the map gets 250; with output off it gets 100 whatever the
    // count, because the check then stores a placeholder time of 1e30 and not a real interval.
    map.insert(PreKeys::Solver::SaveInterva, steps == 0 || settings.GetFileOutput() == 0 ? 100 : steps);
    const std::vector<int> ids = settings.GetFieldOutputIds();
    map.insert(PreKeys::Solver::FieldOutput, QVariant::fromValue(QList<int>(ids.begin(), ids.end())));
    map.insert(PreKeys::Solver::VertData, QVariant::fromValue(QList<float>{}));
    return map;
}

QList<float> CalculationAreaOutline(const QVariantMap& map)
{
    for (const char* key : {PreKeys::Solver::CAX1, PreKeys::Solver::CAY1, PreKeys::Solver::CAX2, PreKeys::Solver::CAY2})
        if (Text(map, key).isEmpty())
            return {};
    // The view takes floats, so the corners are narrowed before they are compared. 100000000 and
    // 100000001 become the same float and give no outline, while CheckDDASolverMap compares them
    // as doubles.
    const float x1 = float(ReadSolverNumber(map.value(PreKeys::Solver::CAX1))),
                y1 = float(ReadSolverNumber(map.value(PreKeys::Solver::CAY1)));
    const float x2 = float(ReadSolverNumber(map.value(PreKeys::Solver::CAX2))),
                y2 = float(ReadSolverNumber(map.value(PreKeys::Solver::CAY2)));
    // Written as a negated "less than" so that a NaN corner also ends in an empty outline.
    if (!(x1 < x2) || !(y1 < y2))
        return {};
    // Bottom, right, top, left, with both end points repeated for each segment. The area (0,
    // 0)-(2, 1) gives 0 0 2 0, 2 0 2 1, 2 1 0 1, 0 0 0 1.
    return {x1, y1, x2, y1, x2, y1, x2, y2, x2, y2, x1, y2, x1, y1, x1, y2};
}

std::optional<CSolverItemFailure> CheckDDASolverMap(const QVariantMap& map, int diskCount,
                                                    const std::array<double, 4>& diskBox,
                                                    CPreDiskDDASolverSettings& settings)
{
    // Tested first, because without disks there is no extent to compare the area with further
    // down.
    if (diskCount <= 0)
        return CriticalFailure(QStringLiteral("颗粒数量为0"));

    // The area: each corner present, the minimum below the maximum, the disks inside (touching allowed).
    if (Text(map, PreKeys::Solver::CAX1).isEmpty())
        return CriticalFailure(QStringLiteral("计算范围Xmin为空"));
    if (Text(map, PreKeys::Solver::CAX2).isEmpty())
        return CriticalFailure(QStringLiteral("计算范围Xmax为空"));
    const double x1 = ReadSolverNumber(map.value(PreKeys::Solver::CAX1)),
                 x2 = ReadSolverNumber(map.value(PreKeys::Solver::CAX2));
    if (x1 >= x2)
        return CriticalFailure(QStringLiteral("计算范围Xmin>=Xmax"));
    if (Text(map, PreKeys::Solver::CAY1).isEmpty())
        return CriticalFailure(QStringLiteral("计算范围Ymin为空"));
    if (Text(map, PreKeys::Solver::CAY2).isEmpty())
        return CriticalFailure(QStringLiteral("计算范围Ymax为空"));
    const double y1 = ReadSolverNumber(map.value(PreKeys::Solver::CAY1)),
                 y2 = ReadSolverNumber(map.value(PreKeys::Solver::CAY2));
    if (y1 >= y2)
        return CriticalFailure(QStringLiteral("计算范围Ymin>=Ymax"));
    // diskBox is ordered x min, x max, y min, y max, unlike the corner keys, which alternate x and
    // y. The comparisons are strict: for disks starting at x = 0 an Xmin of 0 passes and 0.1 is
    // refused.
    if (x1 > diskBox[0])
        return CriticalFailure(QStringLiteral("计算范围Xmin大于颗粒的Xmin"));
    if (diskBox[1] > x2)
        return CriticalFailure(QStringLiteral("计算范围Xmax小于颗粒的Xmax"));
    if (y1 > diskBox[2])
        return CriticalFailure(QStringLiteral("计算范围Ymin大于颗粒的Ymin"));
    if (diskBox[3] > y2)
        return CriticalFailure(QStringLiteral("计算范围Ymax小于颗粒的Ymax"));

    const int grade = map.value(PreKeys::Solver::CalculationDynamicGrade).toInt();
    // toInt answers 0 for a missing key, so a map without a mode is treated as mode 0 and not
    // refused.
    const int mode = map.value(PreKeys::Solver::CalSpanContMode).toInt();
    // A map from a project file is not validated: a mode without a label is refused.
    if (mode < 0 || mode >= kCalSpanContModeCount)
        return CriticalFailure(QStringLiteral("计算终止方式无效：") + QString::number(mode));
    // Indexed by mode, so the range check above has to run first. Raising kCalSpanContModeCount
    // without adding a text here would leave a null entry for the new mode.
    static const char* const labels[kCalSpanContModeCount] = {"总计算时间：", "总计算步数：", "位移增量阀值："};
    const QString label = QString::fromUtf8(labels[mode]);
    if (Text(map, PreKeys::Solver::ConvergenceValue).isEmpty())
        return CriticalFailure(label + kEmpty);
    const double convergence = ReadSolverNumber(map.value(PreKeys::Solver::ConvergenceValue));
    // The lower bound also refuses zero and negative values, whichever of the three modes gives
    // the number its meaning.
    if (convergence < 1e-15)
        return CriticalFailure(label + QStringLiteral("值过小，可能会导致计算无法推进"));

    if (Text(map, PreKeys::Solver::TimeStep).isEmpty())
        return CriticalFailure(QStringLiteral("时间步长为空"));
    const double timeStep = ReadSolverNumber(map.value(PreKeys::Solver::TimeStep));
    if (timeStep < 1e-15)
        return CriticalFailure(QStringLiteral("时间步长过小，可能会导致计算无法推进"));

    if (Text(map, PreKeys::Solver::SolverError).isEmpty())
        return CriticalFailure(QStringLiteral("允许误差为空"));
    const double solverError = ReadSolverNumber(map.value(PreKeys::Solver::SolverError));
    // Built by hand because this failure carries the warning flag, which makes the item show a
    // warning box. It still stops the export like the others.
    if (solverError < 1e-16)
        return CSolverItemFailure{true, QStringLiteral("错误"),
                                  QStringLiteral("允许误差过小，可能会导致计算无法推进。")};

    if (Text(map, PreKeys::Solver::CPLIT).isEmpty())
        return CriticalFailure(QStringLiteral("恒定荷载增加时间为空"));
    // Only required to be present; there is no lower bound here, so 0 is accepted.
    const double cplit = ReadSolverNumber(map.value(PreKeys::Solver::CPLIT));

    // Stays empty when the switch is off, so rows left in the map do not reach the settings.
    std::map<std::string, double> variables;
    if (map.value(PreKeys::Solver::UseCustomVariable).toBool())
    {
        const QStringList custom = map.value(PreKeys::Solver::CustomVariable).toStringList();
        // The i + 1 test keeps the value access in range: with three texts only the first pair is
        // read and the lone name at the end is ignored.
        for (qsizetype i = 0; i + 1 < custom.size(); i += 2)
        {
            const QString name = custom[i].trimmed(), value = custom[i + 1].trimmed();
            // Rows are counted from 1 for the user: i = 2 is the second pair and gives row 2.
            const QString row = QStringLiteral("自定义参数第") + QString::number(i / 2 + 1) + QStringLiteral("行");
            if (name.isEmpty())
                return CriticalFailure(row + QStringLiteral("1列值为空"));
            if (value.isEmpty())
                return CriticalFailure(row + QStringLiteral("2列值为空"));
            // Names are trimmed before they become keys, so "a" and " a" are one variable and the
            // later row replaces the earlier value.
            variables[name.toStdString()] = ReadSolverNumber(value);
        }
    }

    const int fileOutput = map.value(PreKeys::Solver::FileOutput).toInt();
    const int saveInterval = map.value(PreKeys::Solver::SaveInterva).toInt();
    const int special = map.value(PreKeys::Solver::SpecialSetting).toInt();
    // The initial forms store this as a text, unlike its neighbours; QVariant::toInt parses it,
    // and a text that is no integer gives 0.
    const int monitoring = map.value(PreKeys::Solver::ConvergenceMonitoringStep).toInt();
    const int uvi = map.value(PreKeys::Solver::UVI).toInt();
    const QList<int> fields = ReadIntList(map.value(PreKeys::Solver::FieldOutput));

    // From here on nothing can return a failure. A new check belongs above this line, or a refused
    // map would leave the settings half written.
    settings.SetCAX1(x1), settings.SetCAX2(x2), settings.SetCAY1(y1), settings.SetCAY2(y2);
    settings.SetCalculationDynamicGrade(grade);
    settings.SetCalSpanContMode(mode);
    settings.SetConvergenceValue(convergence);
    settings.SetConvergenceMonitoringStep(monitoring);
    settings.SetTimeStep(timeStep);
    settings.SetSolverError(solverError);
    settings.SetCPLIT(cplit);
    settings.SetUVI(uvi);
    settings.SetFileOutput(fileOutput);
    // The map counts steps while the settings hold a time: 100 steps of 0.001 become 0.1. This
    // needs the time step already checked above. Without file output, 1e30 is stored in place of
    // an interval.
    settings.SetSaveIntervalTime(fileOutput != 0 ? double(saveInterval) * timeStep : 1e30);
    settings.SetCustomVariables(variables);
    // An empty choice must not leave the quantities of an earlier export in place.
    settings.SetOutputQuantitySet({CPreDiskDDASolverSettings::kBasicData});
    settings.SetFieldOutputIds(std::vector<int>(fields.begin(), fields.end()));
    settings.SetSpecialSetting(special);
    return std::nullopt;
}
