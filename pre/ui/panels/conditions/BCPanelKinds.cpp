// The table of the eleven boundary-condition panels.
#include "BCPanelKinds.h"

#include "PreKeys.h"

namespace
{
namespace Keys = PreKeys::BC;

using PanelParts::StyleSheet;

// Describes each boundary-condition panel as data, so that one panel class can build, check and
// save them all. MakeKinds appends the rows in two groups, BCPanelKinds keeps the finished vector
// for the whole run, and FindBCPanelKind searches it by type name. Position carries meaning: rows
// follow the type ids, and a check names its two fields by their index in `fields`. Reordering
// fields therefore changes both the order of messages and what the checks read.
const char* const kGravityUnit =
    "<html><head/><body><p>m/s<span style=\" vertical-align:super;\">2</span></p></body></html>";
const char* const kWaveUnit = "<html><head/><body><p>m/s</p></body></html>";
const char* const kVxLabel = "<html><head/><body><p><span style=\" font-size:10pt;\">V</span>x:</p></body></html>";
const char* const kVyLabel = "<html><head/><body><p><span style=\" font-size:10pt;\">V</span>y:</p></body></html>";
const char* const kConstantLoadNote = "注: 系统恒定荷载从零增加至与预定值由计算设置控制";

// The initial fields and the loads (types 4 to 9).
void AddInitialAndLoadKinds(std::vector<BCPanelKind>& kinds)
{
    // Designated initializers must follow the member order of BCPanelKind; members left out keep
    // their defaults, here a single grid, the title "Form" and no checks. In the distributed load
    // that ends this group, the first check reads fields 5 and 6 (Vx, Vy) and the second fields 2
    // and 7, the loads at the two ends. Inserting a field before them means renumbering both
    // checks. Loads of 5 and -5 pass, as their absolute values add up to 10.
    kinds.push_back(
        {.className = "MGBCInitDisplacementPropertyWidget",
         .typeName = "初始位移",
         .width = 539,
         .height = 326,
         .fields = {{0, 0, "Dx:", "lineEditLnitialCoordinatesX", "m", Keys::InitDisplacementX, "初始位移X输入为空"},
                    {0, 1, "Dy:", "lineEditLnitialCoordinatesY", "m", Keys::InitDisplacementY, "初始位移Y输入为空"}}});
    // As with the displacement, there is no check on the values, so 0 in all three fields is
    // accepted.
    kinds.push_back(
        {.className = "MGBCInitVelocityPropertyWidget",
         .typeName = "初始速度",
         .width = 384,
         .height = 417,
         .fields = {{0, 0, "平动速度X:", "lineEditVelocityX", "m/s", Keys::InitVelocityX, "平动速度X输入为空"},
                    {0, 1, "平动速度Y:", "lineEditVelocityY", "m/s", Keys::InitVelocityY, "平动速度Y输入为空"},
                    {0, 2, "旋转速度V:  ", "lineEditRotationSpeed", "度/s", Keys::InitRotationVelocity,
                     "旋转速度V输入为空"}}});
    // Grid rows start at 1 here, leaving row 0 empty. The check takes the length of (Fx, Fy), with
    // the default field indices 0 and 1: 3 and -3 give about 4.24 and pass, while 0 and 0 give 0
    // and fail. A single component may be 0.
    kinds.push_back({.className = "MGBCInitPointsLoadPropertyWidget",
                     .typeName = "瞬时点荷载",
                     .width = 460,
                     .height = 431,
                     .windowTitle = "瞬时点荷载设置",
                     .fields = {{0, 1, "Fx:", "lineEditLoadFactorX", "N", Keys::InitPointLoadX, "Fx输入为空"},
                                {0, 2, "Fy:", "lineEditLoadFactorY", "N", Keys::InitPointLoadY, "Fy输入为空"}},
                     .checkBox = {"checkBoxLoadBalancing", "荷载均分至已选颗粒", Keys::InitPointLoadAverage},
                     .note = "注: 瞬时荷载仅在第一个计算步生效，之后自动清除",
                     .checks = {{EBCPanelMeasure::Length, 1e-6, "初始荷载输入为0"}},
                     .emptyWidgetAbove = "widgetTransformation"});
    // The line edit names repeat those of the displacement panel. That causes no clash, as each
    // panel holds its own widgets and the checks find fields by index.
    kinds.push_back(
        {.className = "MGBCGravityLoadPropertyWidget",
         .typeName = "重力",
         .width = 400,
         .height = 300,
         .fields = {{0, 0, "Gx:", "lineEditLnitialCoordinatesX", kGravityUnit, Keys::GravityX, "重力X分量:输入为空"},
                    {0, 1, "Gy:", "lineEditLnitialCoordinatesY", kGravityUnit, Keys::GravityY, "重力Y分量:输入为空"}}});
    // Same fields and check as the instantaneous load, but stored under keys of its own, so the
    // two kinds do not overwrite each other's values. The width limits apply to each label and
    // unit of the form.
    kinds.push_back({.className = "MGBCConstantPointsLoadPropertyWidget",
                     .typeName = "恒定点荷载",
                     .width = 628,
                     .height = 401,
                     .windowTitle = "恒定点荷载设置",
                     .fields = {{0, 1, "Fx:", "lineEditLoadFactorX", "N", Keys::ConstantPointLoadX, "Fx输入为空"},
                                {0, 2, "Fy:", "lineEditLoadFactorY", "N", Keys::ConstantPointLoadY, "Fy输入为空"}},
                     .checkBox = {"checkBoxLoadBalancing", "荷载均分至已选颗粒", Keys::ConstantPointLoadAverage},
                     .note = kConstantLoadNote,
                     .checks = {{EBCPanelMeasure::Length, 1e-6, "恒定荷载输入为0"}},
                     .labelMaxWidth = 60,
                     .unitMaxWidth = 30});
    // The end load is checked last, after the direction.
    kinds.push_back({.className = "MGBCConstantDistributedLoadPropertyWidget",
                     .typeName = "恒定分布荷载",
                     .width = 483,
                     .height = 555,
                     .styleSheet = StyleSheet::PanelWithScrollArea,
                     .sections = {{"DrawerWidgetBeginPoint", "widgetLocation", "起点"},
                                  {"DrawerWidgetEndPoint", "widgetLocation_2", "终点"},
                                  {"DrawerWidgetDirection", "widgetTransformation", "荷载方向"}},
                     .fields = {{0, 0, "x:", "lineEditLocationBeginX", "m", Keys::LocationBeginX, "起点位置X输入为空"},
                                {0, 1, "y:", "lineEditLocationBeginY", "m", Keys::LocationBeginY, "起点位置Y输入为空"},
                                {0, 2, "F:", "lineEditLocationBeginLoad", "N", Keys::BeginLoad, "起点荷载输入为空"},
                                {1, 0, "x:", "lineEditLocationEndX", "m", Keys::LocationEndX, "终点位置X输入为空"},
                                {1, 1, "y:", "lineEditLocationEndY", "m", Keys::LocationEndY, "终点位置Y输入为空"},
                                {2, 0, "Vx:", "lineEditDirectionVx", "", Keys::LoadVx, "荷载方向Vx输入为空"},
                                {2, 1, "Vy:", "lineEditDirectionVy", "", Keys::LoadVy, "荷载方向Vy输入为空"},
                                {1, 2, "F:", "lineEditLocationEndLoad", "N", Keys::EndLoad, "终点荷载输入为空"}},
                     .note = kConstantLoadNote,
                     .checks = {{EBCPanelMeasure::Length, 1e-4, "荷载方向输入错误", 5, 6},
                                {EBCPanelMeasure::AbsSum, 1e-6, "起点荷载和终点荷载输入为0", 2, 7}},
                     .labelMaxWidth = 60,
                     .unitMaxWidth = 30});
}

// The constraints, the time-dependent kinds and the non-reflecting boundary (types 10 to 14).
void AddConstraintAndTimeKinds(std::vector<BCPanelKind>& kinds)
{
    // A null unit creates no label in the third column, whereas an empty string, as in the
    // distributed load's direction, creates a blank one. There is no check here, so both
    // displacement components may be 0.
    kinds.push_back({.className = "MGBCPointDisplacementConstraintPropertyWidget",
                     .typeName = "点位移约束",
                     .width = 400,
                     .height = 300,
                     .fields = {{0, 0, "约束位移X分量:", "lineEditDisplacementConstraintX", nullptr,
                                 Keys::DisplacementConstraintX, "约束位移X分量:入为空"},
                                {0, 1, "约束位移Y分量:", "lineEditDisplacementConstraintY", nullptr,
                                 Keys::DisplacementConstraintY, "约束位移Y分量:输入为空"},
                                {0, 2, "约束杨氏模量:", "lineEditDisplacementConstraintYModulus", "Pa",
                                 Keys::DisplacementConstraintYangModulus, "约束杨氏模量:输入为空"}}});
    // Only the direction, fields 0 and 1, is measured; the displacement and the modulus take no
    // part. Components of 0.0005 each give about 0.0007 and fail, while 0.001 and 0 reach the
    // minimum and pass.
    kinds.push_back({.className = "MGBCDirectionalityDisplacementConstraintPropertyWidget",
                     .typeName = "方向位移约束",
                     .width = 400,
                     .height = 310,
                     .fields = {{0, 0, "约束方向X分量:", "lineEditDirectionalityConstraintX", nullptr,
                                 Keys::DirectionalityConstraintX, "约束方向X分量:入为空"},
                                {0, 1, "约束方向Y分量:", "lineEditDirectionalityConstraintY", nullptr,
                                 Keys::DirectionalityConstraintY, "约束方向Y分量:输入为空"},
                                {0, 2, "约束方向既有位移:", "lineEditDirectionalityConstraintExists", nullptr,
                                 Keys::DirectionalityConstraintDisplacement, "约束方向既有位移:输入为空"},
                                {0, 3, "约束杨氏模量:", "lineEditDirectionalityConstraintYModulus", "Pa",
                                 Keys::DirectionalityConstraintYangModulus, "约束杨氏模量:输入为空"}},
                     .checks = {{EBCPanelMeasure::Length, 0.001, "约束方向:输入无效"}}});
    // The two kinds share their layout and object names and differ in keys, texts, size and focus.
    // `false` comes first so that the load takes type id 12 and the velocity 13.
    for (const bool velocity : {false, true})
    {
        // Chosen by kind so that a direction is saved under the load's or the velocity's own key,
        // although the line edits have the same names.
        const char* const x = velocity ? Keys::TimeVelocityDirectionX : Keys::TimeLoadDirectionX;
        const char* const y = velocity ? Keys::TimeVelocityDirectionY : Keys::TimeLoadDirectionY;
        // Section 0 holds the direction fields and section 1 the table. The fields must stay out
        // of section 1, because the table's section gets no grid to place them in.
        kinds.push_back(
            {.className = velocity ? "MGBCTimeDependentVelocityPropertyWidget" : "MGBCTimeDependentLoadPropertyWidget",
             .typeName = velocity ? "时变速度" : "时变荷载",
             .width = velocity ? 625 : 647,
             .height = velocity ? 443 : 453,
             .styleSheet = StyleSheet::PanelWithScrollArea,
             .strongFocus = !velocity,
             .sections = {{"widgetTimeVaryingLoadDirectiom", "widgetTimeLoadDirection",
                           velocity ? "时变速度方向" : "时变荷载方向"},
                          {"widgetTimeVaryingLoadSize", "widgetLoad", velocity ? "时变速度大小" : "时变荷载大小"}},
             .fields = {{0, 0, kVxLabel, "lineEditTimeLoadDirectionX", nullptr, x, "Vx输入为空"},
                        {0, 1, kVyLabel, "lineEditTimeLoadDirectionY", nullptr, y, "Vy输入为空"}},
             .checks = {{EBCPanelMeasure::Length, 1e-6, "Vy与Vx均为0"}},
             .table = {velocity ? Keys::TimeVelocityData : Keys::TimeLoadData, velocity, 1}});
    }
    // Added after the loop to take the last type id, 14. With no checks entry, both wave
    // velocities may be 0.
    kinds.push_back(
        {.className = "MGBCNonReflectingPropertyWidget",
         .typeName = "无反射边界",
         .width = 400,
         .height = 300,
         .fields = {
             {0, 0, "WaveX:", "lineEditLnitialCoordinatesX", kWaveUnit, Keys::WaveVelocityX, "速度X分量:输入为空"},
             {0, 1, "WaveY:", "lineEditLnitialCoordinatesY", kWaveUnit, Keys::WaveVelocityY, "速度Y分量:输入为空"}}});
}

// The order of the two calls makes the type-id order: the first adds six rows, indices 0 to 5 for
// types 4 to 9, the second five rows, indices 6 to 10 for types 10 to 14. A new kind has to be
// added at the place its id demands.
std::vector<BCPanelKind> MakeKinds()
{
    std::vector<BCPanelKind> kinds;
    AddInitialAndLoadKinds(kinds);
    AddConstraintAndTimeKinds(kinds);
    return kinds;
}
} // namespace

const std::vector<BCPanelKind>& BCPanelKinds()
{
    // Built at the first call and const from then on. References and pointers to its rows, such as
    // the result of FindBCPanelKind, stay valid until the program ends.
    static const std::vector<BCPanelKind> kinds = MakeKinds();
    return kinds;
}

const BCPanelKind* FindBCPanelKind(const QString& typeName)
{
    // The names are UTF-8 literals, so they are converted before the comparison, which is exact
    // and case-sensitive. Should two rows share a name, the first one wins. Callers have to handle
    // null for a name that no row has.
    for (const BCPanelKind& kind : BCPanelKinds())
        if (typeName == QString::fromUtf8(kind.typeName))
            return &kind;
    return nullptr;
}
