// The strength of the jointed specimen against its joint's angle: for each angle the bonded pack of
// 975 disks of 1 cm (20 columns, 50 rows) crossed by a joint of friction 0.3 through its centre, and
// the same pack intact, compressed between frictionless plates closing at 0.2 m/s each (Δt 1e-5);
// prints the peak plate stress (the mean of the two plates' force over the pack's width), the
// closure at it, the bonds broken by then and the slip along the joint of the disks beside it, and
// the stress at which the first bond broke. A run ends once the stress has fallen to half its peak
// or after 3 cm of closure; a pack that never fell peaks at that end. Not a test: run it after a
// change to the joint contact or the bonds and read the table.
//   bench_jointed_specimen_strength
// JOINTED_SPECIMEN_ANGLES="15 90" runs those angles alone ("intact" among them runs the intact
// pack); JOINTED_SPECIMEN_FRICTION=0.4 gives the joint that friction in place of 0.3;
// JOINTED_SPECIMEN_DETAIL=1 also prints, every 2 mm of closure and once past the peak, where the
// first bonds broke (their disks' distance from the joint and place along it), the contacts between
// disks on the two sides by joint type and state, and the slip along the joint of the disks beside
// it.
#include "ContactCodes.h"
#include "JointedSpecimenTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace DiskDDASolver;
using namespace LineContactTest;
using namespace JointedSpecimenTask;

namespace
{

constexpr int kColumns = 20, kRows = 50;
constexpr double kTimeStep = 1e-5;
// The run ends once the stress has fallen below this share of its peak, or after kMaxSteps (3 cm
// of closure, 3.4 % of the pack's height).
constexpr double kFallenShare = 0.5;
constexpr int kMaxSteps = 7500;

// What a specimen's run showed: its peak stress (Pa), the closure at it (m), the bonds broken by
// then and the joint's slip then (m); the stress and closure at which the first bond broke.
struct CStrength
{
    double Stress = 0, Closure = 0, Slip = 0, FirstBreakStress = 0, FirstBreakClosure = 0;
    int BondsBroken = 0;
};

// The pack as it started: each disk's distance from the joint and place along it, and its centre.
struct CStart
{
    double Angle = 0;
    std::vector<double> Side, Along, X, Y;
};

CStart StartOf(const CSolverArrays& a, double angle)
{
    CStart start;
    start.Angle = angle;
    const double t = angle * M_PI / 180, cx = 0.5 * PackWidth(kColumns), cy = 0.5 * PackHeight(kRows);
    start.X = a.DiskX, start.Y = a.DiskY;
    for (size_t i = 0; i < a.DiskX.size(); ++i)
    {
        start.Side.push_back(FromJoint(a.DiskX[i], a.DiskY[i], angle, kColumns, kRows));
        start.Along.push_back((a.DiskX[i] - cx) * std::cos(t) + (a.DiskY[i] - cy) * std::sin(t));
    }
    return start;
}

// The slip (m) along the joint of the disks within 3 cm of it on its one side against the other's:
// the mean displacement along it of the ones less that of the others.
double JointSlip(const CSolverArrays& a, const CStart& start)
{
    const double t = start.Angle * M_PI / 180;
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (size_t i = 0; i < start.Side.size(); ++i)
        if (std::abs(start.Side[i]) < 3 * kRadius)
        {
            const int h = start.Side[i] > 0 ? 1 : 0;
            sum[h] += (a.DiskX[i] - start.X[i]) * std::cos(t) + (a.DiskY[i] - start.Y[i]) * std::sin(t);
            ++count[h];
        }
    return count[0] > 0 && count[1] > 0 ? sum[1] / count[1] - sum[0] / count[0] : 0.0;
}

// The contacts between disks on the two sides of the joint by joint type and state, with their
// normal force; and the closed joint contacts by the angle between their centre line and the joint
// normal (below 30° and above): how many, how many slide, and their mean and largest shear force
// over normal force (a stuck pair's ks·h, a sliding pair's friction).
void PrintContactsAcross(const CKernelArrays& k, const CStart& start)
{
    int across[2][7] = {};
    double force[2] = {0, 0};
    int pairs[2] = {0, 0}, sliding[2] = {0, 0};
    double ratioSum[2] = {0, 0}, ratioMax[2] = {0, 0};
    for (int32_t i = 0; i < k.d_DiskCount; ++i)
        for (int32_t c = k.d_DiskContactStart[i]; c < k.d_DiskContactStart[i] + k.d_DiskContactCount[i]; ++c)
        {
            const int32_t j = k.d_ContactOtherDisk[c];
            if (j < 0 || (start.Side[static_cast<size_t>(i)] > 0) == (start.Side[static_cast<size_t>(j)] > 0))
                continue;
            const int type = k.d_ContactJointType[c] == 1 ? 1 : 0;
            const int32_t state = k.d_ContactState[c];
            ++across[type][std::clamp(state + 1, 0, 6)];
            force[type] += k.d_ContactNormalForce[c];
            const bool stuck = state == Code(EContactState::Stuck), slides = state == Code(EContactState::Sliding);
            if (type != 1 || !(stuck || slides) || !(k.d_ContactNormalForce[c] < 0))
                continue;
            const double dx = k.d_DiskX[j] - k.d_DiskX[i], dy = k.d_DiskY[j] - k.d_DiskY[i];
            const double along = std::abs(dx * k.d_ContactNormalX[c] + dy * k.d_ContactNormalY[c]);
            const int wide = along < std::cos(M_PI / 6) * std::hypot(dx, dy) ? 1 : 0;
            const double shear = slides ? k.d_ContactFriction[c] * std::abs(k.d_ContactNormalForce[c])
                                        : std::abs(k.d_ContactShearStiffness[c] * k.d_ContactShearDisplacement[c]);
            const double ratio = shear / std::abs(k.d_ContactNormalForce[c]);
            ++pairs[wide];
            sliding[wide] += slides;
            ratioSum[wide] += ratio;
            ratioMax[wide] = std::max(ratioMax[wide], ratio);
        }
    for (int type = 0; type < 2; ++type)
    {
        std::printf("    contacts across the joint of type %d (new open normal stuck sliding slip closed):", type);
        for (int state = 0; state < 7; ++state)
            std::printf(" %d", across[type][state]);
        std::printf(", normal force %.3g N/m\n", force[type]);
    }
    for (int wide = 0; wide < 2; ++wide)
        if (pairs[wide] > 0)
            std::printf("    pressed joint pairs %s 30 degrees off the joint normal: %d, %d sliding, shear / normal "
                        "mean %.3f, largest %.3f\n",
                        wide ? "more than" : "within", pairs[wide], sliding[wide], ratioSum[wide] / pairs[wide],
                        ratioMax[wide]);
}

// The first disks to lose a bond, in the order they did: the step, and the disk's distance from the
// joint and place along it (mm).
void PrintFirstBroken(const std::vector<std::pair<int, int32_t>>& firstBroken, const CStart& start)
{
    std::printf("    the first disks to lose a bond (step: from the joint, along it, mm):");
    for (size_t n = 0; n < firstBroken.size() && n < 30; ++n)
    {
        const size_t i = static_cast<size_t>(firstBroken[n].second);
        std::printf(" %d:%.0f,%.0f", firstBroken[n].first, 1e3 * start.Side[i], 1e3 * start.Along[i]);
    }
    std::printf("\n");
}

// The specimen's task: the jointed pack (or the intact one), the joint's friction as the caller's
// environment asks.
CTaskModel SpecimenTask(double angle, bool jointed)
{
    CTaskModel task = JointedSpecimen(angle, kColumns, kRows, kTimeStep, jointed);
    if (const char* friction = std::getenv("JOINTED_SPECIMEN_FRICTION"))
        for (CTaskDisk& d : task.TaskDisks)
            if (d.JointSide != 0)
                d.JointFrictionFactor = std::atof(friction);
    return task;
}

CStrength RunSpecimen(double angle, bool jointed, bool detail)
{
    CLineContactRun run(SpecimenTask(angle, jointed));
    const CKernelArrays& k = run.Sequence().Kernel;
    const int bonds = BondCount(k);
    const CStart start = StartOf(run.Arrays(), angle);
    const std::vector<int32_t> bondsAtStart = k.d_DiskBondCount;
    std::vector<std::pair<int, int32_t>> firstBroken;
    std::vector<char> broken(bondsAtStart.size(), 0);
    CStrength s;
    for (int step = 1; step <= kMaxSteps; ++step)
    {
        run.Step();
        for (int32_t i = 0; i < k.d_DiskCount; ++i)
            if (!broken[static_cast<size_t>(i)] && k.d_DiskBondCount[i] < bondsAtStart[static_cast<size_t>(i)])
                broken[static_cast<size_t>(i)] = 1, firstBroken.emplace_back(step, i);
        const double stress = 0.5 * (PlateForce(run, 0) + PlateForce(run, 1)) / PackWidth(kColumns);
        const double closure = 2 * kPlateSpeed * run.Time();
        if (s.FirstBreakClosure == 0 && !firstBroken.empty())
            s.FirstBreakStress = stress, s.FirstBreakClosure = closure;
        if (stress > s.Stress)
            s = {stress,
                 closure,
                 JointSlip(run.Arrays(), start),
                 s.FirstBreakStress,
                 s.FirstBreakClosure,
                 bonds - BondCount(k)};
        if (detail && step % 500 == 0)
        {
            std::printf("  %5.2f mm closure: %7.2f MPa, %4d bonds broken, slip along the joint %.3f mm\n",
                        1e3 * closure, 1e-6 * stress, bonds - BondCount(k), 1e3 * JointSlip(run.Arrays(), start));
            PrintContactsAcross(k, start);
        }
        if (stress < kFallenShare * s.Stress)
            break;
    }
    if (detail)
        PrintFirstBroken(firstBroken, start);
    return s;
}

} // namespace

TEST(JointedSpecimenStrength, PrintsThePeakStressAgainstTheJointsAngle)
{
    std::vector<std::string> angles = {"intact", "0", "15", "30", "45", "60", "75", "90"};
    if (const char* chosen = std::getenv("JOINTED_SPECIMEN_ANGLES"))
    {
        angles.clear();
        std::istringstream words(chosen);
        for (std::string w; words >> w;)
            angles.push_back(w);
    }
    const bool detail = std::getenv("JOINTED_SPECIMEN_DETAIL") != nullptr;
    const char* friction = std::getenv("JOINTED_SPECIMEN_FRICTION");
    std::printf("%d disks of 1 cm, joint friction %s, plates closing at %g m/s each, time step %g s\n",
                kColumns * kRows - kRows / 2, friction ? friction : "0.3", kPlateSpeed, kTimeStep);
    for (const std::string& angle : angles)
    {
        const bool intact = angle == "intact";
        const CStrength s = RunSpecimen(intact ? 0.0 : std::stod(angle), !intact, detail);
        std::printf("%-6s %s | peak %7.2f MPa at %5.2f mm closure, %3d bonds broken, joint slip %6.2f mm | first "
                    "bond broke at %6.2f MPa, %4.2f mm\n",
                    angle.c_str(), intact ? "   " : "deg", 1e-6 * s.Stress, 1e3 * s.Closure, s.BondsBroken,
                    1e3 * s.Slip, 1e-6 * s.FirstBreakStress, 1e3 * s.FirstBreakClosure);
        std::fflush(stdout);
    }
}
