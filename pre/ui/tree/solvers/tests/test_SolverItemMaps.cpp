// The solver items' maps without widgets: the checks before an export as tables, the settings
// they write, the initial maps, the area outline, the task record and the file suffix.
#include "solvers/DDASolverItemMap.h"
#include "solvers/EnlargeSolverItemMap.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <climits>
#include <map>

namespace
{

// A passing map: the new item's, whose area (-2, -2)-(2, 2) holds the disks' box.
const std::array<double, 4> kBox{-1.0, 1.0, -1.5, 1.5}; // x min, x max, y min, y max

// One row of the table: the changes are laid over a new item's map, then the check runs with the
// given disk count and box. The box uses the order of kBox, both x bounds before both y bounds.
struct CheckCase
{
    const char* name;
    QVariantMap changes;
    int diskCount;
    std::array<double, 4> box;
    // Empty text: the checks pass.
    const char* text;
    bool warning = false;
};

// Runs each row against a fresh map and fresh settings, so no row depends on another. It pins
// which failure is reported first, its exact text and kind, and that the settings are written only
// when the check passes.
TEST(DDASolverCheck, FirstFailureInOrder)
{
    // Several fields are blank at once, so the row that uses this map with no disks shows that the
    // disk count is checked before them.
    const QVariantMap blank{{"CAX1", ""}, {"CAY2", ""}, {"TimeStep", ""}};
    // The rows also pin limits and precedence. A box equal to the area passes, while one 0.001
    // outside fails. 1e-16 is too small for the time step but still allowed for the error. Mode -1
    // with a blank value reports the mode, so the mode comes first. An unreadable time step counts
    // as 0 and is called too small, not empty. In the custom list, entry 4 counted from 0 is named
    // as row 4 / 2 + 1 = 3, column 4 % 2 + 1 = 1.
    const CheckCase cases[] = {
        {"no disks before anything else", blank, 0, kBox, "颗粒数量为0"},
        {"Xmin empty", {{"CAX1", ""}}, 1, kBox, "计算范围Xmin为空"},
        {"Xmax empty", {{"CAX2", ""}}, 1, kBox, "计算范围Xmax为空"},
        {"Xmin at Xmax", {{"CAX1", "2"}}, 1, kBox, "计算范围Xmin>=Xmax"},
        {"Ymin empty", {{"CAY1", ""}}, 1, kBox, "计算范围Ymin为空"},
        {"Ymax empty", {{"CAY2", ""}}, 1, kBox, "计算范围Ymax为空"},
        {"Ymin above Ymax", {{"CAY1", "3"}}, 1, kBox, "计算范围Ymin>=Ymax"},
        {"area exactly on the disks", {}, 1, {-2.0, 2.0, -2.0, 2.0}, ""},
        {"disk left of the area", {}, 1, {-2.001, 1.0, -1.0, 1.0}, "计算范围Xmin大于颗粒的Xmin"},
        {"disk right of the area", {}, 1, {-1.0, 2.5, -1.0, 1.0}, "计算范围Xmax小于颗粒的Xmax"},
        {"disk below the area", {}, 1, {-1.0, 1.0, -3.0, 1.0}, "计算范围Ymin大于颗粒的Ymin"},
        {"disk above the area", {}, 1, {-1.0, 1.0, -1.0, 2.0001}, "计算范围Ymax小于颗粒的Ymax"},
        {"steps empty", {{"CalSpanContMode", 1}, {"ConvergenceValue", ""}}, 1, kBox, "总计算步数：为空"},
        {"time too small", {{"ConvergenceValue", "1e-16"}}, 1, kBox, "总计算时间：值过小，可能会导致计算无法推进"},
        {"threshold zero",
         {{"CalSpanContMode", 2}, {"ConvergenceValue", "0"}},
         1,
         kBox,
         "位移增量阀值：值过小，可能会导致计算无法推进"},
        {"mode without a label", {{"CalSpanContMode", 3}}, 1, kBox, "计算终止方式无效：3"},
        {"negative mode", {{"CalSpanContMode", -1}, {"ConvergenceValue", ""}}, 1, kBox, "计算终止方式无效：-1"},
        {"time step empty", {{"TimeStep", ""}}, 1, kBox, "时间步长为空"},
        {"time step too small", {{"TimeStep", "1e-16"}}, 1, kBox, "时间步长过小，可能会导致计算无法推进"},
        {"time step unreadable", {{"TimeStep", "abc"}}, 1, kBox, "时间步长过小，可能会导致计算无法推进"},
        {"error empty", {{"SolverError", ""}}, 1, kBox, "允许误差为空"},
        {"error tiny: a warning", {{"SolverError", "1e-17"}}, 1, kBox, "允许误差过小，可能会导致计算无法推进。", true},
        {"error at its limit", {{"SolverError", "1e-16"}}, 1, kBox, ""},
        {"ramp time empty", {{"CPLIT", ""}}, 1, kBox, "恒定荷载增加时间为空"},
        {"custom value blank",
         {{"UseCustomVariable", true}, {"CustomVariable", QStringList{"a", "  "}}},
         1,
         kBox,
         "自定义参数第1行2列值为空"},
        {"custom name blank in row 3",
         {{"UseCustomVariable", true}, {"CustomVariable", QStringList{"a", "1", "b", "2", " ", "3"}}},
         1,
         kBox,
         "自定义参数第3行1列值为空"},
        {"custom list off", {{"UseCustomVariable", false}, {"CustomVariable", QStringList{"", ""}}}, 1, kBox, ""},
    };
    for (const CheckCase& c : cases)
    {
        CPreDiskDDASolverSettings defaults;
        QVariantMap map = NewDDASolverMap(defaults);
        // insert replaces the value of a key that is already there, so everything a row doesn't
        // name keeps its passing default.
        for (auto it = c.changes.constBegin(); it != c.changes.constEnd(); ++it)
            map.insert(it.key(), it.value());
        CPreDiskDDASolverSettings settings;
        settings.SetTimeStep(0.5); // a value no passing map writes
        const auto failure = CheckDDASolverMap(map, c.diskCount, c.box, settings);
        // An empty expected text marks a passing row; the continue keeps it away from the
        // assertions that dereference the failure.
        if (*c.text == '\0')
        {
            EXPECT_FALSE(failure.has_value()) << c.name << ": " << failure->text.toStdString();
            // The new map's "1e-05" must have replaced the 0.5 set above, which proves that a
            // passing check wrote the settings.
            EXPECT_DOUBLE_EQ(settings.GetTimeStep(), 1e-5) << c.name;
            continue;
        }
        ASSERT_TRUE(failure.has_value()) << c.name;
        // Warnings carry the same title as errors; only the flag tells the two apart.
        EXPECT_EQ(failure->title, QStringLiteral("错误")) << c.name;
        EXPECT_EQ(failure->text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(failure->warning, c.warning) << c.name;
        // The 0.5 must survive: a failure found late, such as a blank custom value, may not leave
        // earlier fields already written.
        EXPECT_DOUBLE_EQ(settings.GetTimeStep(), 0.5) << c.name << ": a failed check wrote the settings";
    }
}

// Checks two maps in a row into the same settings object. The first gives the fields values other
// than the defaults to show that each arrives; the second shows that values left by the first
// don't linger.
TEST(DDASolverCheck, PassingMapWritesTheSettings)
{
    CPreDiskDDASolverSettings defaults;
    QVariantMap map = NewDDASolverMap(defaults);
    // The area must still enclose kBox or the check would stop here: x from -3.5 to 4 holds -1 to
    // 1, and y from -1.75 to 2 holds -1.5 to 1.5.
    map.insert("CAX1", "-3.5"), map.insert("CAX2", "4"), map.insert("CAY1", "-1.75"), map.insert("CAY2", "2");
    map.insert("CalculationDynamicGrade", 4);
    // In mode 1 ConvergenceValue is the total number of steps, as the "steps empty" row of the
    // check table shows, so the 5000 below is a count although the settings keep it as a double.
    map.insert("CalSpanContMode", 1);
    map.insert("ConvergenceValue", "5000");
    map.insert("ConvergenceMonitoringStep", "25");
    map.insert("TimeStep", "1e-4");
    map.insert("SolverError", "1e-10");
    map.insert("CPLIT", "0.5");
    map.insert("UVI", 7);
    map.insert("SpecialSetting", 2);
    map.insert("SaveInterva", 50);
    map.insert("UseCustomVariable", true);
    // Names trimmed, a later pair wins, an odd last entry is ignored.
    map.insert("CustomVariable", QStringList{" a ", "1.5", "b", "2", "a", "3", "odd"});
    map.insert("FieldOutput", QVariant::fromValue(QList<int>{1, 3}));

    CPreDiskDDASolverSettings settings;
    settings.SetOutputQuantitySet({"BasicData", "Velocity", "Stress"}); // an earlier export's choice
    ASSERT_FALSE(CheckDDASolverMap(map, 4, kBox, settings).has_value());
    EXPECT_DOUBLE_EQ(settings.GetCAX1(), -3.5);
    EXPECT_DOUBLE_EQ(settings.GetCAX2(), 4.0);
    EXPECT_DOUBLE_EQ(settings.GetCAY1(), -1.75);
    EXPECT_DOUBLE_EQ(settings.GetCAY2(), 2.0);
    EXPECT_EQ(settings.GetCalculationDynamicGrade(), 4);
    EXPECT_EQ(settings.GetCalSpanContMode(), 1);
    EXPECT_DOUBLE_EQ(settings.GetConvergenceValue(), 5000.0);
    EXPECT_EQ(settings.GetConvergenceMonitoringStep(), 25);
    EXPECT_DOUBLE_EQ(settings.GetTimeStep(), 1e-4);
    EXPECT_DOUBLE_EQ(settings.GetSolverError(), 1e-10);
    EXPECT_DOUBLE_EQ(settings.GetCPLIT(), 0.5);
    EXPECT_EQ(settings.GetUVI(), 7);
    EXPECT_EQ(settings.GetSpecialSetting(), 2);
    EXPECT_EQ(settings.GetFileOutput(), 1);
    // The map counts the interval in steps and the settings hold it as time: 50 steps of 1e-4 give
    // 0.005. It therefore depends on the TimeStep of the same map.
    EXPECT_DOUBLE_EQ(settings.GetSaveIntervalTime(), 50 * 1e-4);
    EXPECT_EQ(settings.GetCustomVariables(), (std::map<std::string, double>{{"a", 3.0}, {"b", 2.0}}));
    EXPECT_EQ(settings.GetFieldOutputIds(), (std::vector<int>{1, 3}));

    // No file output: the interval is 1e30 whatever SaveInterva holds. An empty quantity choice
    // leaves only "BasicData", never the earlier set.
    map.insert("FileOutput", 0);
    map.insert("SaveInterva", 12345);
    map.insert("FieldOutput", QVariant::fromValue(QList<int>{}));
    map.insert("UseCustomVariable", false);
    // The settings are reused on purpose: the interval, the quantity set and the custom variables
    // all hold values from the first pass that this one has to replace.
    ASSERT_FALSE(CheckDDASolverMap(map, 4, kBox, settings).has_value());
    EXPECT_DOUBLE_EQ(settings.GetSaveIntervalTime(), 1e30);
    EXPECT_EQ(settings.GetFileOutput(), 0);
    EXPECT_EQ(settings.GetOutputQuantitySet(), (std::set<std::string>{"BasicData"}));
    // The CustomVariable list is still in the map; with the switch off it must be ignored and the
    // variables of the first pass removed.
    EXPECT_TRUE(settings.GetCustomVariables().empty());
}

// Pins the map of a new item key by key, then the opposite direction, from a settings record back
// to a map.
TEST(DDASolverMap, NewItemAndItemFromSettings)
{
    CPreDiskDDASolverSettings defaults;
    const QVariantMap fresh = NewDDASolverMap(defaults);
    // The stored types are part of the expectation: bounds, time step and tolerances are texts,
    // while modes, UVI and the save interval are integers. A key added to the new map is not
    // noticed here unless it is listed too.
    const std::map<QString, QVariant> expected{{"GeoShowType", 11},
                                               {"GeoShow", true},
                                               {"CAX1", "-2"},
                                               {"CAY1", "-2"},
                                               {"CAX2", "2"},
                                               {"CAY2", "2"},
                                               {"CalculationDynamicGrade", 2},
                                               {"CalSpanContMode", 0},
                                               {"ConvergenceMonitoringStep", "100"},
                                               {"ConvergenceValue", "180"},
                                               {"TimeStep", "1e-05"},
                                               {"CPLIT", "0"},
                                               {"SolverError", "1e-08"},
                                               {"UVI", 100},
                                               {"SpecialSetting", 0},
                                               {"UseCustomVariable", false},
                                               {"FileOutput", 1},
                                               {"SaveInterva", 100},
                                               {"DiskOutput", 0},
                                               {"FixedLineOutput", 0},
                                               {"MovableLineOutput", 0}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(fresh.value(key), value) << key.toStdString();
    // List values go through the readers because a map may hold them as a typed list or as a
    // variant list.
    EXPECT_EQ(ReadIntList(fresh.value("FieldOutput")), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(ReadIntList(fresh.value("DiskRegularGroupId")).isEmpty());
    EXPECT_TRUE(fresh.value("CustomVariable").toStringList().isEmpty());

    // From settings: numbers in their shortest exact form, the save interval in steps.
    CPreDiskDDASolverSettings loaded;
    loaded.SetCAX1(0.1234567891);
    loaded.SetTimeStep(1.2345678e-5);
    loaded.SetCustomVariables({{"k", 0.3}, {"e", 1e-9}});
    const QVariantMap made = DDASolverMapFromSettings(loaded);
    EXPECT_EQ(made.value("CAX1").toString(), QStringLiteral("0.1234567891"));
    // Compared exactly, not within a tolerance: the text has to read back as the same double, or
    // every load and export would shift the value a little.
    EXPECT_EQ(made.value("TimeStep").toString().toDouble(), 1.2345678e-5);
    EXPECT_TRUE(made.value("UseCustomVariable").toBool());
    // Names and values alternate in one flat list. The variables sit in a std::map, so "e" comes
    // before "k" whatever order they were given in.
    EXPECT_EQ(made.value("CustomVariable").toStringList(), (QStringList{"e", "1e-09", "k", "0.3"}));

    // A row gives the settings' step and save time and the step count expected in the map. The
    // first is 2.5e-4 / 1e-5 = 25. With output off, or a zero time step, the count falls back to
    // the new item's 100. 1e30 / 1e-5 = 1e35 doesn't fit an int and ends at INT_MAX.
    struct Case
    {
        double timeStep, saveTime;
        int fileOutput, steps;
    };
    const Case cases[] = {
        {1e-5, 2.5e-4, 1, 25},
        {1e-5, 1e30, 0, 100},     // no file output
        {0.0, 1.0, 1, 100},       // no meaningful count
        {1e-5, 1e30, 1, INT_MAX}, // clamped, never overflowing
    };
    for (const Case& c : cases)
    {
        CPreDiskDDASolverSettings s;
        s.SetTimeStep(c.timeStep);
        s.SetSaveIntervalTime(c.saveTime);
        s.SetFileOutput(c.fileOutput);
        EXPECT_EQ(DDASolverMapFromSettings(s).value("SaveInterva").toInt(), c.steps) << c.timeStep << " " << c.saveTime;
    }
}

// Checks the line data drawn for the calculation area and the inputs for which nothing is drawn.
TEST(DDASolverMap, AreaOutline)
{
    CPreDiskDDASolverSettings defaults;
    const QVariantMap fresh = NewDDASolverMap(defaults);
    // Sixteen floats are four separate segments of x1, y1, x2, y2: bottom, right, top, left.
    // Corners repeat because segments share no points, and the left side runs upwards instead of
    // closing the loop.
    EXPECT_EQ(CalculationAreaOutline(fresh), (QList<float>{-2, -2, 2, -2, 2, -2, 2, 2, 2, 2, -2, 2, -2, -2, -2, 2}));
    // Each change alone leaves no area to draw: x max equal to x min gives zero width, y min 5
    // lies above y max 2, and the last four blank one bound each.
    const QVariantMap emptied[] = {
        {{"CAX2", "-2"}}, {{"CAY1", "5"}}, {{"CAX1", ""}}, {{"CAY1", ""}}, {{"CAX2", ""}}, {{"CAY2", ""}},
    };
    for (const QVariantMap& change : emptied)
    {
        QVariantMap map = fresh;
        // Merges the one changed key into the copy, replacing the default bound.
        map.insert(change);
        EXPECT_TRUE(CalculationAreaOutline(map).isEmpty()) << change.firstKey().toStdString();
    }
    QVariantMap unreadable = fresh;
    unreadable.insert("CAX1", "abc"); // reads as 0
    EXPECT_EQ(CalculationAreaOutline(unreadable).value(0), 0.0f);
}

// Starts with every checked field blank and fills one per round, so each round must report the
// next field in line.
TEST(EnlargeSolverMap, ChecksComeInOrder)
{
    QVariantMap map = NewEnlargeSolverMap();
    map.insert("TimeStep", ""), map.insert("ConvergenceValue", ""), map.insert("SolveError", "");
    EXPECT_EQ(CheckEnlargeSolverMap(map)->text, QStringLiteral("颗粒数为0"));
    const std::pair<const char*, const char*> steps[] = {
        {"TimeStep", "时间步输入为空"}, {"ConvergenceValue", "收敛标准输入为空"}, {"SolveError", "允许误差输入为空"}};
    // Raising the count alone gets past the first check; the Disk list is left as the new map has
    // it.
    map.insert("DiskNum", 3);
    for (const auto& [key, text] : steps)
    {
        const auto failure = CheckEnlargeSolverMap(map);
        ASSERT_TRUE(failure.has_value()) << key;
        // The whole record is compared, so the title and the critical kind are pinned along with
        // the text.
        EXPECT_EQ(*failure, CriticalFailure(QString::fromUtf8(text)));
        // With this field filled, the next round can only stop at a later one; after the last
        // round nothing is left to report.
        map.insert(key, "1");
    }
    EXPECT_FALSE(CheckEnlargeSolverMap(map).has_value());
}

// Checks the new item's map and how it turns into the task record, first with the defaults, then
// with lists in both stored forms and an unreadable number.
TEST(EnlargeSolverMap, NewItemAndTaskRecord)
{
    const QVariantMap fresh = NewEnlargeSolverMap();
    EXPECT_EQ(fresh.value("GeoShowType").toInt(), 10);
    EXPECT_EQ(fresh.value("Compactness").toString(), QStringLiteral("0.92"));
    EXPECT_EQ(fresh.value("PolygonArea").toDouble(), -1.0);
    // The key is absent, not an empty list. The task carries that difference as an empty optional,
    // which the assertion on the defaults below relies on.
    EXPECT_FALSE(fresh.contains("FractureBondVertData"));
    const CPreEnlargeTask defaults = EnlargeTaskFromMap(fresh);
    EXPECT_EQ(defaults.DiskNum, 0);
    EXPECT_DOUBLE_EQ(defaults.TimeStep, 1e-3);
    EXPECT_DOUBLE_EQ(defaults.ConvergenceValue, 1e-6);
    EXPECT_DOUBLE_EQ(defaults.SolveError, 1e-12);
    EXPECT_EQ(defaults.ConvergenceMonitoringStep, 100);
    EXPECT_EQ(defaults.SavePostFileType, 1);
    EXPECT_EQ(defaults.SpecialSetting, 1);
    EXPECT_FALSE(defaults.FractureBondVertData.has_value());

    // Lists as typed lists or, after a file, as variant lists; unreadable texts count as 0.
    QVariantMap map = fresh;
    // Three numbers describe one disk, so this list goes with a DiskNum of 1. It is a variant
    // list, the form lists take after a round trip through a file.
    map.insert("Disk", QVariantList{1.0, 2.0, 0.5});
    map.insert("DiskNum", 1);
    map.insert("PolygonVertData", QVariant::fromValue(QList<float>{0, 0, 1, 0}));
    map.insert("FractureVertData", QVariantList{0.5f, 0.0f, 0.5f, 1.0f});
    map.insert("FractureBondVertData", QVariant::fromValue(QList<float>{1, 2, 3, 4}));
    map.insert("FractureWidthType", 1);
    map.insert("DiskREnlarge", 3.5);
    // Building the task reports no error for this text; it becomes 0. The check before an export
    // only finds blank fields, so it would let "x" through as well.
    map.insert("TimeStep", "x");
    const CPreEnlargeTask task = EnlargeTaskFromMap(map);
    EXPECT_EQ(task.Disk, (std::vector<double>{1.0, 2.0, 0.5}));
    EXPECT_EQ(task.PolygonVertData, (std::vector<float>{0, 0, 1, 0}));
    EXPECT_EQ(task.FractureVertData, (std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f}));
    ASSERT_TRUE(task.FractureBondVertData.has_value());
    EXPECT_EQ(*task.FractureBondVertData, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(task.FractureWidthType, 1);
    EXPECT_DOUBLE_EQ(task.DiskREnlarge, 3.5);
    EXPECT_DOUBLE_EQ(task.TimeStep, 0.0);
}

TEST(SolverItemCommon, TaskSuffix)
{
    // Only the suffix itself is recognised: ".txt" stays and gets ".Sol2" after it, and the dot in
    // the folder name "a.b" is not taken for an extension.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/run", "/tmp/run.Sol2"},         {"/tmp/run.Sol2", "/tmp/run.Sol2"},
        {"/tmp/run.sol2", "/tmp/run.Sol2"},    {"/tmp/run.txt", "/tmp/run.txt.Sol2"},
        {"/tmp/a.b/run", "/tmp/a.b/run.Sol2"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(WithTaskSuffix(typed, ".Sol2"), QString(expected)) << typed;
    // The other solver's suffix follows the same rule, here with only the letter case corrected.
    EXPECT_EQ(WithTaskSuffix("/tmp/x.rud2", ".RUD2"), QStringLiteral("/tmp/x.RUD2"));
}

} // namespace
