// The strength of the jointed specimen against its joint's angle: for each angle the bonded pack of
// 975 disks of 1 cm (20 columns, 50 rows) crossed by a joint of friction 0.3 through its centre, and
// the same pack intact, compressed between frictionless plates closing at 0.2 m/s each (Δt 1e-5);
// prints the peak plate stress (the mean of the two plates' force over the pack's width), the
// closure at it and the bonds broken by then. Not a test: run it after a change to the joint
// contact or the bonds and read the table.
//   bench_jointed_specimen_strength
// JOINTED_SPECIMEN_ANGLES="15 90" runs those angles alone ("intact" among them runs the intact
// pack); JOINTED_SPECIMEN_DETAIL=1 also prints, at the peak, where the first bonds broke (their
// disks' distance from the joint) and the contacts between disks on the two sides by kind and state.
#include "JointedSpecimenTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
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

struct CPeak
{
    double Stress = 0, Closure = 0;
    int BondsBroken = 0;
};

// At the peak: where the first bonds broke and the contacts between the sides by joint type and
// state.
void PrintDetail(CLineContactRun& run, const std::vector<double>& side,
                 const std::vector<int32_t>& bondsAtStart)
{
    const CKernelArrays& k = run.Sequence().Kernel;
    std::printf("    broken bonds by disk (distance from the joint, mm):");
    int shown = 0;
    for (int32_t i = 0; i < k.d_DiskCount && shown < 24; ++i)
        if (k.d_DiskBondCount[i] < bondsAtStart[static_cast<size_t>(i)])
        {
            std::printf(" %.0f", 1e3 * side[static_cast<size_t>(i)]);
            ++shown;
        }
    std::printf("\n");
    int across[2][8] = {};
    double force[2] = {0, 0};
    for (int32_t i = 0; i < k.d_DiskCount; ++i)
        for (int32_t c = k.d_DiskContactStart[i]; c < k.d_DiskContactStart[i] + k.d_DiskContactCount[i]; ++c)
        {
            const int32_t j = k.d_ContactOtherDisk[c];
            if (j < 0 || (side[static_cast<size_t>(i)] > 0) == (side[static_cast<size_t>(j)] > 0))
                continue;
            const int type = k.d_ContactJointType[c] == 1 ? 1 : 0;
            const int state = std::clamp(k.d_ContactState[c] + 1, 0, 7);
            ++across[type][state];
            force[type] += k.d_ContactNormalForce[c];
        }
    for (int type = 0; type < 2; ++type)
    {
        std::printf("    contacts across the joint of type %d by state (new open normal stuck sliding slip "
                    "closed):",
                    type);
        for (int state = 0; state < 7; ++state)
            std::printf(" %d", across[type][state]);
        std::printf(", normal force %.3g N/m\n", force[type]);
    }
}

CPeak RunSpecimen(double angle, bool jointed, bool detail)
{
    CLineContactRun run(JointedSpecimen(angle, kColumns, kRows, kTimeStep, jointed));
    const double width = PackWidth(kColumns);
    const int bonds = BondCount(run.Sequence().Kernel);
    const CSolverArrays& a = run.Arrays();
    std::vector<double> side;
    for (size_t i = 0; i < a.DiskX.size(); ++i)
        side.push_back(FromJoint(a.DiskX[i], a.DiskY[i], angle, kColumns, kRows));
    const std::vector<int32_t> bondsAtStart = run.Sequence().Kernel.d_DiskBondCount;
    CPeak peak;
    bool detailShown = false;
    for (int step = 1; step <= kMaxSteps; ++step)
    {
        run.Step();
        const double stress = 0.5 * (PlateForce(run, 0) + PlateForce(run, 1)) / width;
        if (stress > peak.Stress)
        {
            peak.Stress = stress;
            peak.Closure = 2 * kPlateSpeed * run.Time();
            peak.BondsBroken = bonds - BondCount(run.Sequence().Kernel);
        }
        else if (detail && !detailShown && stress < 0.9 * peak.Stress)
        {
            // Just past the peak, once the stress has clearly begun to fall.
            std::printf("  past the peak at %.2f mm closure, %.1f MPa:\n", 2e3 * kPlateSpeed * run.Time(),
                        1e-6 * stress);
            PrintDetail(run, side, bondsAtStart);
            detailShown = true;
        }
        if (stress < kFallenShare * peak.Stress)
            break;
    }
    return peak;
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
    std::printf("%d disks of 1 cm, joint friction 0.3, plates closing at %g m/s each, time step %g s\n",
                kColumns * kRows - kRows / 2, kPlateSpeed, kTimeStep);
    for (const std::string& angle : angles)
    {
        const bool intact = angle == "intact";
        const CPeak peak = RunSpecimen(intact ? 0.0 : std::stod(angle), !intact, detail);
        std::printf("%-7s %s | peak %8.2f MPa at %5.2f mm closure, %4d bonds broken by then\n", angle.c_str(),
                    intact ? "      " : "degree", 1e-6 * peak.Stress, 1e3 * peak.Closure, peak.BondsBroken);
        std::fflush(stdout);
    }
}
