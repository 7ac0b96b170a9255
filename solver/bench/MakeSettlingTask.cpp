// vorex_make_settling_task: writes a benchmark / example solver task: N disks on a jittered square
// grid in a closed box of fixed lines, falling under gravity and settling into a pile.
//
//   vorex_make_settling_task OUT.Sol2 [N] [STEPS] [options]
//
// STEPS: end the run after that many steps; without it the run ends at --end-time.
// Options (defaults in brackets):
//   --time-step S     the time step in seconds [5e-4]
//   --end-time S      simulated seconds the run lasts when STEPS is not given [0.6]
//   --radius MIN MAX  disk radii, uniform between MIN and MAX metres [0.01 0.03]
//   --two-sizes       each disk's radius is MIN or MAX instead, with even chances (a two-size pile)
//   --spacing S       grid spacing in metres, at least 2·MAX [0.065]
//   --columns C       disks per grid row [the square root of N, rounded up]
//   --density D       kg/m³ [2600]
//   --stiffness K     normal contact stiffness in N/m, disk-disk and disk-wall [1e8]
//   --friction F      friction coefficient of disks and walls [0.5]
//   --velocity-reduction V
//                     velocity reduction index of disks and walls: the contacts' damping [0]
//   --line-velocity-reduction V
//                     the walls' (or plates') index alone, in place of V above [as the disks']
//   --rolling R       rolling-resistance coefficient of the disks (0 to 1) [0]
//   --line-rolling R  rolling-resistance coefficient of the walls (or plates) (0 to 1) [0]
//   --solver-error E  the equation solve's tolerance [1e-8]
//   --seed N          seed of the radii and the jitter [12345]
//   --drop-height H   lift the grid H metres higher above the floor, the box as much taller [0]
//   --until-rest V    end instead when no disk moved faster than V m/s for 50 consecutive steps
//                     (the run-end mode of consecutive small displacement increments)
//   --plates V        in place of the box, two plates (movable lines in straight motion) just below
//                     and above the grid, each moving towards the other at V m/s: an unconfined
//                     compression
//   --cohesion C      cohesion of every disk in Pa: a contact that has been compressed holds up to
//                     (C_i + C_j)·sqrt(r_i·r_j) N of tension before it opens [0]
//   --non-reflecting W VP VS
//                     a non-reflecting boundary on the disks within W metres of the side walls and
//                     the floor: dashpots of wave velocity VP (m/s) across the nearest wall or floor
//                     and VS along it (VP both ways for a disk near a wall and the floor)
//   --joint Y W F E   a horizontal joint across the box at height Y m, of width W m, friction F and
//                     Young's modulus E Pa, with the joint group on every disk; repeatable (at most
//                     ten, marked in the order given)
//   --joint-angle A   the joint given just before it is turned by A degrees (anticlockwise, |A| < 90)
//                     about its point halfway across the box, and runs from side to side [0]
//
// Each disk keeps inside its own grid cell (the jitter never takes it closer than 0.05·(spacing -
// 2·MAX) to its cell's side), so no two disks overlap and none crosses a wall at the start. The
// box is as wide as the grid and twice as high (and --drop-height taller), closed by four fixed
// lines. The task carries the groups and materials the pre-processor's export writes for such a
// model (one disk material group and one free group holding every disk, the walls as one fixed-line
// group; with --plates no fixed line and each plate a movable-line group of its own, the plates
// twice as long as the grid is wide, centred on it), so its final model files open in the
// pre-processor. Cohesion and the non-reflecting boundary are written on the disk records (and the
// cohesion in the disk material), the boundary without a condition of its own. Each disk near a
// --joint carries the joint fields the export writes for a joint group (its side code, its face
// normal towards the joint, its distance to the joint's face, the joint's friction and modulus); the
// joints themselves are not written as model elements. --help or -h prints the usage and writes
// nothing. Exit 0 when written, 1 when the
// file cannot be written, 2 for a bad command line (an unknown option among them).
#include "CModelFileWriter.h"
#include "CPreMaterial.h"
#include "FileBytes.h"
#include "ToolCommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// The version text a task written by the pre-processor carries.
const std::string kSolverVersion = "KELMORATH.2D-Solver V1.1";

// A joint across the box through its point at height Y (m) halfway across, at Angle degrees
// (anticlockwise) from the horizontal: its width (m), friction and Young's modulus (Pa).
struct CJoint
{
    double Y = 0, Width = 0, Friction = 0, YoungModulus = 0, Angle = 0;
};

// The pre-processor numbers joints' side codes from 11 and keeps codes -10 to 10 for other uses.
constexpr int kFirstJointCode = 11, kMaxJoints = 10;

struct COptions
{
    int Count = 1000;
    long long Steps = 0;
    double TimeStep = 5e-4;
    double EndTime = 0.6;
    double RadiusMin = 0.01, RadiusMax = 0.03;
    bool TwoSizes = false; // radii MIN or MAX, with even chances, in place of uniform between them
    double Spacing = 0.065;
    double Density = 2600;
    double Stiffness = 1e8;
    double Friction = 0.5;
    double VelocityReduction = 0;
    double DiskRolling = 0; // rolling-resistance coefficients of the disks and of the lines
    double LineRolling = 0;
    double LineVelocityReduction = -1; // < 0: as the disks'
    double SolverError = 1e-8;
    unsigned Seed = 12345;
    int Columns = 0;        // 0: as many as the square root of the count, rounded up
    double RestSpeed = 0;   // > 0: end at rest
    double DropHeight = 0;  // m the grid stands higher above the floor (and the box is taller)
    double PlateSpeed = -1; // >= 0: two plates closing at this speed (m/s) each, in place of the box
    double Cohesion = 0;    // Pa, every disk
    double BoundaryWidth = 0, WaveSpeedP = 0, WaveSpeedS = 0; // non-reflecting boundary: m, m/s, m/s
    std::vector<CJoint> Joints;                               // horizontal joints across the box, in the order given
};

const char* const kUsage = "usage: vorex_make_settling_task OUT.Sol2 [N] [STEPS] [--time-step S] [--end-time S]\n"
                           "       [--radius MIN MAX] [--two-sizes] [--spacing S] [--columns C] [--density D]\n"
                           "       [--stiffness K] [--friction F] [--velocity-reduction V]\n"
                           "       [--line-velocity-reduction V] [--rolling R] [--line-rolling R]\n"
                           "       [--solver-error E]\n"
                           "       [--seed N] [--until-rest V] [--drop-height H] [--plates V]\n"
                           "       [--cohesion C]\n"
                           "       [--non-reflecting W VP VS]\n"
                           "       [--joint Y WIDTH FRICTION E [--joint-angle A]]...\n";

int Usage(std::string_view problem)
{
    return BenchTools::RefuseCommandLine("vorex_make_settling_task", problem, kUsage);
}

// Group ids as the pre-processor numbers a model's first groups.
constexpr int kDiskGroupId = 0;
constexpr int kWallGroupId = 0;

// The velocity reduction index of the walls and plates.
double LineVelocityReduction(const COptions& o)
{
    return o.LineVelocityReduction >= 0 ? o.LineVelocityReduction : o.VelocityReduction;
}

// Every value of a record is set here, so the file does not depend on the records' defaults.
DiskDDASolver::CTaskFixedLine Wall(double x1, double y1, double x2, double y2, const COptions& o)
{
    DiskDDASolver::CTaskFixedLine l;
    l.GroupId = kWallGroupId, l.Selected = 1;
    l.X1 = x1, l.Y1 = y1, l.X2 = x2, l.Y2 = y2;
    l.Length = std::hypot(x2 - x1, y2 - y1);
    l.NormalX = (y2 - y1) / l.Length;
    l.NormalY = -(x2 - x1) / l.Length;
    l.Offset = (y1 * x2 - x1 * y2) / l.Length;
    l.DX = x2 - x1, l.DY = y2 - y1;
    // A wall contact's normal stiffness is 2·min(E_wall, E_disk): half the disks' modulus gives K.
    l.YoungModulus = 0.5 * o.Stiffness;
    l.FrictionalCoefficient = o.Friction;
    l.VelocityReductionIndex = LineVelocityReduction(o), l.AntiRollingCoefficient = o.LineRolling;
    return l;
}

DiskDDASolver::CTaskDisk Disk(double x, double y, double radius, const COptions& o)
{
    DiskDDASolver::CTaskDisk d;
    d.GroupId = kDiskGroupId, d.Selected = 1;
    d.X = x, d.Y = y, d.Radius = radius;
    d.Density = o.Density, d.YoungModulus = o.Stiffness, d.FrictionalCoefficient = o.Friction;
    d.VelocityReductionIndex = o.VelocityReduction, d.AntiRollingCoefficient = o.DiskRolling;
    d.Cohesion = o.Cohesion;
    d.InitVelocityX = d.InitVelocityY = d.InitRotationVelocity = 0;
    d.GravityX = 0, d.GravityY = -9.8;
    d.InitDisplacementX = d.InitDisplacementY = 0;
    d.InitPointLoadX = d.InitPointLoadY = 0;
    d.DirectionalityConstraintX = d.DirectionalityConstraintY = 0;
    d.DirectionalityConstraintDisplacement = d.DirectionalityConstraintStiffness = 0;
    d.DisplacementConstraintX = d.DisplacementConstraintY = d.DisplacementConstraintStiffness = 0;
    d.WaveVelocityX = d.WaveVelocityY = 0;
    d.ConstantPointLoadX = d.ConstantPointLoadY = 0;
    d.JointSide = 0;
    d.JointNormalX = d.JointNormalY = d.JointWidth = d.JointFrictionFactor = d.JointYoungModulus = 0;
    return d;
}

// The pre-processor's block of materials, conditions and groups, as its export writes it for this
// model: one disk material and one line material holding the records' values, no bond or bolt
// material, no condition; a material group and a free group of every disk, no bond group, the
// walls as one fixed-line group, each plate as a movable-line group.
CDataStream GroupsAndMaterials(const COptions& o, int diskCount, int wallCount, int plateCount)
{
    CPreDiskMaterial diskMaterial;
    diskMaterial.Name = "DiskMaterial1";
    diskMaterial.Density = o.Density, diskMaterial.YoungModulus = o.Stiffness;
    diskMaterial.FrictionalCoefficient = o.Friction;
    diskMaterial.VelocityReductionIndex = o.VelocityReduction, diskMaterial.AntiRollingCoefficient = o.DiskRolling;
    diskMaterial.Cohesion = o.Cohesion;
    CPreLineMaterial wallMaterial;
    wallMaterial.Name = "LineMaterial1";
    wallMaterial.YoungModulus = 0.5 * o.Stiffness, wallMaterial.FrictionalCoefficient = o.Friction;
    wallMaterial.VelocityReductionIndex = o.VelocityReduction, wallMaterial.AntiRollingCoefficient = o.LineRolling;
    wallMaterial.VelocityReductionIndex = LineVelocityReduction(o), wallMaterial.AntiRollingCoefficient = 0;

    CDataStream block;
    const auto members = [&block](int count) {
        block.WriteInt32(count);
        for (int i = 0; i < count; ++i)
            block.WriteInt32(i);
    };
    block.WriteInt32(1);
    SaveMaterialRecord(block, diskMaterial);
    block.WriteInt32(1);
    SaveMaterialRecord(block, wallMaterial);
    block.WriteInt32(0); // bond materials
    block.WriteInt32(0); // bolt materials
    block.WriteInt32(0); // conditions
    block.WriteInt32(1); // material groups: name, material index, members
    block.WriteString("DiskRegularGroup1");
    block.WriteInt32(0);
    members(diskCount);
    block.WriteInt32(1); // free groups: name, members
    block.WriteString("FreeGroup1");
    members(diskCount);
    block.WriteInt32(0);                     // bond groups
    block.WriteInt32(wallCount > 0 ? 1 : 0); // fixed-line groups: name, material index, members
    if (wallCount > 0)
    {
        block.WriteString("FixedLineGroup1");
        block.WriteInt32(0);
        members(wallCount);
    }
    block.WriteInt32(plateCount); // movable-line groups: name, material index, members
    for (int k = 0; k < plateCount; ++k)
    {
        block.WriteString("MovableLineGroup" + std::to_string(k + 1));
        block.WriteInt32(0);
        block.WriteInt32(1);
        block.WriteInt32(k);
    }
    return block;
}

// Reads the options after the output file into o. Returns -1 when they are sound, else the exit
// code of the refusal (its message already printed).
int ParseOptions(int argc, char** argv, COptions& o)
{
    int positional = 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        const auto value = [&](auto& out) {
            return i + 1 < argc && BenchTools::ParseValue(std::string_view(argv[++i]), out);
        };
        bool ok = true;
        if (arg == "--time-step")
            ok = value(o.TimeStep) && o.TimeStep > 0 && std::isfinite(o.TimeStep);
        else if (arg == "--end-time")
            ok = value(o.EndTime) && o.EndTime > 0 && std::isfinite(o.EndTime);
        else if (arg == "--radius")
            ok = value(o.RadiusMin) && value(o.RadiusMax) && o.RadiusMin > 0 && o.RadiusMax >= o.RadiusMin &&
                 std::isfinite(o.RadiusMax);
        else if (arg == "--two-sizes")
            o.TwoSizes = true;
        else if (arg == "--spacing")
            ok = value(o.Spacing) && std::isfinite(o.Spacing);
        else if (arg == "--columns")
            ok = value(o.Columns) && o.Columns > 0;
        else if (arg == "--density")
            ok = value(o.Density) && o.Density > 0 && std::isfinite(o.Density);
        else if (arg == "--stiffness")
            ok = value(o.Stiffness) && o.Stiffness > 0 && std::isfinite(o.Stiffness);
        else if (arg == "--friction")
            ok = value(o.Friction) && o.Friction >= 0 && std::isfinite(o.Friction);
        else if (arg == "--velocity-reduction")
            ok = value(o.VelocityReduction) && o.VelocityReduction >= 0 && std::isfinite(o.VelocityReduction);
        else if (arg == "--rolling")
            ok = value(o.DiskRolling) && o.DiskRolling >= 0 && o.DiskRolling <= 1;
        else if (arg == "--line-rolling")
            ok = value(o.LineRolling) && o.LineRolling >= 0 && o.LineRolling <= 1;
        else if (arg == "--line-velocity-reduction")
            ok = value(o.LineVelocityReduction) && o.LineVelocityReduction >= 0 &&
                 std::isfinite(o.LineVelocityReduction);
        else if (arg == "--solver-error")
            ok = value(o.SolverError) && o.SolverError > 0 && o.SolverError < 1;
        else if (arg == "--seed")
            ok = value(o.Seed);
        else if (arg == "--drop-height")
            ok = value(o.DropHeight) && o.DropHeight >= 0 && std::isfinite(o.DropHeight);
        else if (arg == "--plates")
            ok = value(o.PlateSpeed) && o.PlateSpeed >= 0 && std::isfinite(o.PlateSpeed);
        else if (arg == "--cohesion")
            ok = value(o.Cohesion) && o.Cohesion >= 0 && std::isfinite(o.Cohesion);
        else if (arg == "--non-reflecting")
            ok = value(o.BoundaryWidth) && value(o.WaveSpeedP) && value(o.WaveSpeedS) && o.BoundaryWidth > 0 &&
                 std::isfinite(o.BoundaryWidth) && o.WaveSpeedP >= 0 && std::isfinite(o.WaveSpeedP) &&
                 o.WaveSpeedS >= 0 && std::isfinite(o.WaveSpeedS);
        else if (arg == "--joint")
        {
            CJoint j;
            ok = value(j.Y) && value(j.Width) && value(j.Friction) && value(j.YoungModulus) && std::isfinite(j.Y) &&
                 j.Width >= 0 && std::isfinite(j.Width) && j.Friction >= 0 && std::isfinite(j.Friction) &&
                 j.YoungModulus > 0 && std::isfinite(j.YoungModulus) && static_cast<int>(o.Joints.size()) < kMaxJoints;
            o.Joints.push_back(j);
        }
        else if (arg == "--joint-angle")
            ok = !o.Joints.empty() && value(o.Joints.back().Angle) && std::fabs(o.Joints.back().Angle) < 90;
        else if (arg == "--until-rest")
            ok = value(o.RestSpeed) && o.RestSpeed > 0 && std::isfinite(o.RestSpeed);
        else if (BenchTools::IsOption(arg))
            return Usage("unknown option " + std::string(arg));
        else if (positional == 0)
        {
            ok = BenchTools::ParseValue(arg, o.Count) && o.Count > 0;
            ++positional;
        }
        else if (positional == 1)
        {
            ok = BenchTools::ParseValue(arg, o.Steps) && o.Steps > 0;
            ++positional;
        }
        else
            return Usage("unknown argument " + std::string(arg));
        if (!ok)
            return Usage("bad value for " + std::string(arg));
    }
    if (!(o.Spacing > 2 * o.RadiusMax))
        return Usage("the spacing must exceed twice the largest radius");
    return -1;
}

// A plate from (x1, y) to (x2, y), a wall in straight motion (mode 1: speed, then direction) at
// `speed` m/s along y, upwards for a positive speed; the plate's own group.
DiskDDASolver::CTaskMovableLine Plate(double x1, double x2, double y, double speed, int groupId, const COptions& o)
{
    DiskDDASolver::CTaskMovableLine l;
    static_cast<DiskDDASolver::CTaskFixedLine&>(l) = Wall(x1, y, x2, y, o);
    l.GroupId = groupId;
    l.MoveMode = 1;
    l.ModeParameter = {std::abs(speed), 0, speed < 0 ? -1.0 : 1.0, 0, 0, 0};
    l.MovePhase = true;
    l.UseModeLoad = 0, l.ModeLoadVx = l.ModeLoadVy = 0;
    l.End1VelocityX = l.End2VelocityX = 0;
    l.End1VelocityY = l.End2VelocityY = speed;
    l.StartTime = 0, l.EndTime = 1e30;
    return l;
}

// The disks on their jittered grid and the four walls of the box (width x height), or the two
// plates at its floor and its top.
void PlaceDisksAndWalls(const COptions& o, int columns, double width, double height, DiskDDASolver::CTaskModel& task)
{
    std::mt19937 random(o.Seed);
    std::uniform_real_distribution<double> size(o.RadiusMin, o.RadiusMax), unit(-1.0, 1.0);
    std::bernoulli_distribution large(0.5);
    task.TaskDisks.reserve(static_cast<std::size_t>(o.Count));
    for (int k = 0; k < o.Count; ++k)
    {
        const int r = k / columns, c = k % columns;
        const double radius = o.TwoSizes ? (large(random) ? o.RadiusMax : o.RadiusMin) : size(random);
        // Room left between the disk and its cell's sides, of which the jitter takes at most 90 %.
        const double room = 0.9 * (0.5 * o.Spacing - radius);
        const double x = o.Spacing * (c + 0.5) + room * unit(random);
        const double y = o.DropHeight + o.Spacing * (r + 0.5) + room * unit(random);
        task.TaskDisks.push_back(Disk(x, y, radius, o));
    }
    if (o.BoundaryWidth > 0)
    {
        // The dashpots of the non-reflecting boundary: P waves across the nearest side, S waves along it.
        for (DiskDDASolver::CTaskDisk& d : task.TaskDisks)
        {
            const bool side = std::min(d.X, width - d.X) - d.Radius < o.BoundaryWidth;
            const bool floor = d.Y - d.Radius < o.BoundaryWidth;
            if (!side && !floor)
                continue;
            d.WaveVelocityX = side ? o.WaveSpeedP : o.WaveSpeedS;
            d.WaveVelocityY = floor ? o.WaveSpeedP : o.WaveSpeedS;
        }
    }
    if (o.PlateSpeed >= 0)
    {
        // Each plate's normal points away from the disks, as the box's walls' do.
        task.TaskMovableLines = {Plate(-0.5 * width, 1.5 * width, 0, o.PlateSpeed, 0, o),
                                 Plate(1.5 * width, -0.5 * width, height, -o.PlateSpeed, 1, o)};
        return;
    }
    task.TaskFixedLines = {Wall(0, 0, width, 0, o), Wall(width, 0, width, height, o), Wall(width, height, 0, height, o),
                           Wall(0, height, 0, 0, o)};
}

// The joint fields of every disk, as the pre-processor's export marks the disks of a joint group:
// a joint wider than twice the smallest radius is skipped; a disk within its radius, the largest
// radius and the joint's width of a joint's line (every disk that can touch one across it), between
// its ends (on the box's sides), takes the joint's friction and modulus, its distance to the joint's
// face (centre distance less half the width),
// the face normal towards the joint and the side code ±(11 + the joint's index), + below the joint;
// a disk that already carries a joint's side code gets -1 (near two joints: undecided).
void MarkJointSides(const COptions& o, double width, DiskDDASolver::CTaskModel& task)
{
    if (o.Joints.empty() || task.TaskDisks.empty())
        return;
    double rmin = task.TaskDisks.front().Radius, rmax = rmin;
    for (const DiskDDASolver::CTaskDisk& d : task.TaskDisks)
        rmin = std::min(rmin, d.Radius), rmax = std::max(rmax, d.Radius);
    for (DiskDDASolver::CTaskDisk& d : task.TaskDisks)
        for (std::size_t k = 0; k < o.Joints.size(); ++k)
        {
            const CJoint& joint = o.Joints[k];
            // The joint runs along (c, sn) through (width / 2, Y) from one side of the box to the
            // other: the disk's foot on it lies within half the width over c of that point, and the
            // signed distance s = (Y - y)·c + (x - width / 2)·sn is positive below it (Y - y for a
            // horizontal joint), where the face normal towards the joint is the upward (-sn, c).
            const double a = joint.Angle * (std::acos(-1.0) / 180.0), c = std::cos(a), sn = std::sin(a);
            const double along = (d.X - 0.5 * width) * c + (d.Y - joint.Y) * sn;
            if (joint.Width > 2.0 * rmin || !(std::fabs(along) * c <= 0.5 * width))
                continue;
            const double s = (joint.Y - d.Y) * c + (d.X - 0.5 * width) * sn;
            if (!(std::fabs(s) <= d.Radius + rmax + joint.Width))
                continue;
            d.JointFrictionFactor = joint.Friction;
            d.JointYoungModulus = joint.YoungModulus;
            d.JointWidth = std::fabs(s) - 0.5 * joint.Width;
            const int code = static_cast<int>(k) + kFirstJointCode;
            d.JointNormalX = s > 0.0 ? 0.0 - sn : sn;
            d.JointNormalY = s > 0.0 ? c : -c;
            d.JointSide = (d.JointSide < -10 || d.JointSide > 10) ? -1 : (s > 0.0 ? code : -code);
        }
}

// The run's settings: its end, time step, frames, calculation area and tolerance.
void SetRunSettings(const COptions& o, double width, double height, DiskDDASolver::CTaskModel& task)
{
    task.CPLIT = 0;
    DiskDDASolver::CTaskSettings& settings = task.Settings;
    settings.CalculationDynamicGrade = 2;
    settings.ConvergenceMonitoringStep = 100;
    if (o.RestSpeed > 0)
    {
        settings.CalSpanContMode = 2; // end after 50 steps in a row of small displacement increments
        settings.ConvergenceValue = o.RestSpeed * o.TimeStep;
        settings.ConvergenceMonitoringStep = 50;
    }
    else if (o.Steps > 0)
    {
        settings.CalSpanContMode = 1; // end after a number of steps
        settings.ConvergenceValue = static_cast<double>(o.Steps);
    }
    else
    {
        settings.CalSpanContMode = 0; // end at a simulated time
        settings.ConvergenceValue = o.EndTime;
    }
    const double simulated = o.Steps > 0 ? o.Steps * o.TimeStep : o.EndTime;
    settings.TimeStep = o.TimeStep;
    // About twenty frames in the process file.
    settings.SaveIntervalTime = o.TimeStep * std::max(1.0, std::floor(simulated / o.TimeStep / 20.0));
    settings.UVI = 100;
    const double margin = o.Spacing, side = o.PlateSpeed >= 0 ? 0.5 * width : 0.0;
    settings.CAX1 = -side - margin, settings.CAY1 = -margin;
    settings.CAX2 = width + side + margin, settings.CAY2 = height + margin;
    settings.SolverError = o.SolverError;
    settings.FileOutput = 1;
    settings.SpecialSetting = 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int asked = BenchTools::UsageIfAsked(argc, argv, kUsage); asked >= 0)
        return asked;
    if (argc < 2)
        return Usage({});
    if (BenchTools::IsOption(argv[1]))
        return Usage("unknown option " + std::string(argv[1]) + " (the first argument is the task file to write)");
    COptions o;
    if (const int refused = ParseOptions(argc, argv, o); refused >= 0)
        return refused;

    const int columns = o.Columns > 0
                            ? std::min(o.Columns, o.Count)
                            : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(o.Count)))));
    const int rows = (o.Count + columns - 1) / columns;
    // The box is twice as high as the grid; the plates stand just below and above it.
    const double width = columns * o.Spacing,
                 height = (o.PlateSpeed >= 0 ? 1.0 : 2.0) * rows * o.Spacing + o.DropHeight;
    DiskDDASolver::CTaskModel task;
    task.OutputQuantitySet = {"BasicData"};
    PlaceDisksAndWalls(o, columns, width, height, task);
    MarkJointSides(o, width, task);
    SetRunSettings(o, width, height, task);
    task.CustomData = GroupsAndMaterials(o, o.Count, static_cast<int>(task.TaskFixedLines.size()),
                                         static_cast<int>(task.TaskMovableLines.size()));

    CDataStream bytes;
    DiskDDASolver::WriteTaskModel(task, DiskDDASolver::ETaskLayout::SolverTask, kSolverVersion, {}, bytes);
    std::string error;
    if (!WriteFileAtomically(argv[1], bytes.Data(), static_cast<std::size_t>(bytes.Size()), error))
    {
        std::fprintf(stderr, "vorex_make_settling_task: cannot write %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("wrote %s: %d disks (r %g%s%g m) ", argv[1], o.Count, o.RadiusMin, o.TwoSizes ? " or " : "-",
                o.RadiusMax);
    if (o.PlateSpeed >= 0)
        std::printf("between two plates %.3g m apart, each closing at %g m/s", height, o.PlateSpeed);
    else
        std::printf("in a %.3g x %.3g m box", width, height);
    if (!o.Joints.empty())
        std::printf(" with %zu joint%s", o.Joints.size(), o.Joints.size() == 1 ? "" : "s");
    std::printf(", time step %g s, ", o.TimeStep);
    if (o.RestSpeed > 0)
        std::printf("until no disk moves faster than %g m/s for 50 steps\n", o.RestSpeed);
    else if (o.Steps > 0)
        std::printf("%lld steps\n", o.Steps);
    else
        std::printf("%g s simulated\n", o.EndTime);
    return 0;
}
