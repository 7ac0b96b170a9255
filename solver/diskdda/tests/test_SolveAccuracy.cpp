// Whole time steps of single disks against closed forms: free fall and a throw under gravity at the
// pre-processor's default allowed error, over masses and time steps that span the practical range.
#include "LineContactRun.h"
#include "SettlingBoxTask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <numbers>
#include <ostream>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

constexpr double kGravity = 9.8;

// One disk of radius 0.1 and the given mass at the origin, in an area of ±20 m, dynamic grade 2,
// run for a number of steps with the allowed error the pre-processor writes by default.
CTaskModel FallTask(double mass, double timeStep, double throwX, double throwY)
{
    CTaskModel task = FreeRunningTask(timeStep, 1e-8, -20, -20, 20, 20);
    CTaskDisk d;
    d.X = 0, d.Y = 0, d.Radius = 0.1;
    d.Density = mass / (std::numbers::pi * d.Radius * d.Radius);
    d.YoungModulus = 1e8;
    d.VelocityReductionIndex = 0;
    d.AntiRollingCoefficient = 0;
    d.GravityX = 0, d.GravityY = -kGravity;
    d.InitVelocityX = throwX, d.InitVelocityY = throwY;
    task.TaskDisks = {d};
    return task;
}

struct CFallCase
{
    double Mass;
    double TimeStep;
    friend void PrintTo(const CFallCase& c, std::ostream* os)
    {
        *os << "mass " << c.Mass << " kg, dt " << c.TimeStep << " s";
    }
};

std::string FallName(const ::testing::TestParamInfo<CFallCase>& info)
{
    const auto text = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        std::string name = buffer;
        for (char& ch : name)
            if (ch == '.' || ch == '-' || ch == '+')
                ch = ch == '.' ? 'p' : (ch == '-' ? 'm' : 'x');
        return name;
    };
    return "mass" + text(info.param.Mass) + "_dt" + text(info.param.TimeStep);
}

std::vector<CFallCase> FallCases()
{
    std::vector<CFallCase> cases;
    for (double mass : {1e-4, 1e-2, 0.628, 1.0, 1e2, 1e5})
        for (double dt : {1e-6, 1e-5, 1e-4, 1e-3, 1e-2})
            cases.push_back({mass, dt});
    return cases;
}

class FreeFall : public ::testing::TestWithParam<CFallCase>
{
};

} // namespace

TEST_P(FreeFall, DropAndThrowFollowTheClosedFormWhateverTheMass)
{
    const CFallCase c = GetParam();
    constexpr int kSteps = 10;
    for (const auto& [vx, vy] : {std::pair{0.0, 0.0}, std::pair{0.5, 1.0}})
    {
        SCOPED_TRACE(vy == 0 ? "dropped" : "thrown");
        CLineContactRun run(FallTask(c.Mass, c.TimeStep, vx, vy));
        run.Steps(kSteps);
        const double t = run.Time();
        ASSERT_NEAR(t, kSteps * c.TimeStep, 1e-12 * t);
        const double y = vy * t - 0.5 * kGravity * t * t;
        const double speedY = vy - kGravity * t;
        const CSolverArrays& a = run.Arrays();
        EXPECT_NEAR(a.DiskY[0], y, 1e-6 * std::abs(y));
        EXPECT_NEAR(a.DiskVelocityY[0], speedY, 1e-6 * std::abs(speedY));
        EXPECT_NEAR(a.DiskX[0], vx * t, 1e-6 * vx * t + 1e-300);
        EXPECT_NEAR(a.DiskVelocityX[0], vx, 1e-6 * vx + 1e-300);
    }
}

INSTANTIATE_TEST_SUITE_P(MassesAndSteps, FreeFall, ::testing::ValuesIn(FallCases()), FallName);

TEST(EscapedDisks, ADiskThatLeavesTheAreaIsCountedAndReportedWithItsFirstStep)
{
    // The area's edges hold a disk that comes to them; one thrown at 2 km/s, 2 m a step, jumps
    // past the right edge 0.5 m away and past the grid's last interior cell in its first step.
    CTaskModel task = FallTask(1.0, 1e-3, 2000.0, 0.0);
    task.Settings.CAX2 = 0.5;
    task.TaskDisks[0].GravityY = 0;
    CLineContactRun run(task);
    EXPECT_EQ(run.Sequence().EscapedDiskCount(), 0);
    run.Steps(3);
    EXPECT_EQ(run.Sequence().EscapedDiskCount(), 1);
    const std::int64_t first = run.Sequence().FirstEscapeStep();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 2);
    EXPECT_EQ(run.Text(kEscapedDiskKey), "1 (首次出现于第 " + std::to_string(first) + " 时步)");
}
