// vorex_make_enlargement_task: writes a benchmark enlargement task: N disks of random radii on a
// jittered lattice in a square box of four fixed lines, to be grown to a target solid fraction.
//
//   vorex_make_enlargement_task OUT.RUD2 [N] [TARGET_FRACTION] [SEED]
//
// Radii are uniform in [0.5, 1] × 5 mm; the lattice pitch keeps every disk apart at the start
// (solid fraction about 0.41). The enlargement factor is chosen so that the grown disks fill
// TARGET_FRACTION (default 0.75) of the box. Time step 1e-3 s, threshold 1e-5 m over 100 steps,
// solve error 1e-12, floating-disk elimination on. --help or -h prints the usage and writes nothing;
// exit 2 for a bad command line (an unknown option among them), 1 when the file cannot be written.
#include "CDataStream.h"
#include "FileBytes.h"
#include "ToolCommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace
{
const char* const kUsage = "usage: vorex_make_enlargement_task OUT.RUD2 [N] [TARGET_FRACTION] [SEED]\n";

void WriteLine(CDataStream& s, double x1, double y1, double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    for (double v : {x1, y1, x2, y2, (y2 - y1) / length, -(x2 - x1) / length, (x2 * y1 - y2 * x1) / length, length})
        s.WriteDouble(v);
}
} // namespace

int main(int argc, char** argv)
{
    if (const int asked = BenchTools::UsageIfAsked(argc, argv, kUsage); asked >= 0)
        return asked;
    const auto refuse = [](std::string_view problem) {
        return BenchTools::RefuseCommandLine("vorex_make_enlargement_task", problem, kUsage);
    };
    if (argc < 2 || argc > 5)
        return refuse(argc < 2 ? "" : "too many arguments");
    for (int i = 1; i < argc; ++i)
        if (BenchTools::IsOption(argv[i]))
            return refuse("unknown option " + std::string(argv[i]));
    long long count = 10000;
    double target = 0.75;
    unsigned seed = 12345u;
    if ((argc > 2 && !BenchTools::ParseValue(argv[2], count)) ||
        (argc > 3 && !BenchTools::ParseValue(argv[3], target)) || (argc > 4 && !BenchTools::ParseValue(argv[4], seed)))
        return refuse("N and SEED must be whole numbers, TARGET_FRACTION a number");
    if (count <= 0 || count > 50000000 || !(target > 0.0 && target < 0.95))
        return refuse("N must be in 1..5e7 and TARGET_FRACTION in (0, 0.95)");
    const double radius = 0.005, pitch = 2.1 * radius;
    const long long side = static_cast<long long>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double width = static_cast<double>(side) * pitch;

    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(0.5, 1.0), jitter(-0.02, 0.02);
    CDataStream s;
    s.SetByteOrderFlag(1);
    s.WriteString("RUD2D V1.1");
    s.WriteInt32(static_cast<int>(count));
    double area0 = 0.0;
    for (long long k = 0; k < count; ++k)
    {
        const double r = radius * size(random);
        const long long row = k / side, column = k % side;
        s.WriteDouble(pitch * (static_cast<double>(column) + 0.5 + jitter(random)));
        s.WriteDouble(pitch * (static_cast<double>(row) + 0.5 + jitter(random)));
        s.WriteDouble(r);
        area0 += 3.141592653589793 * r * r;
    }
    s.WriteInt32(4);
    WriteLine(s, 0, 0, width, 0);
    WriteLine(s, width, 0, width, width);
    WriteLine(s, width, width, 0, width);
    WriteLine(s, 0, width, 0, 0);
    const double area = width * width;
    const double factor = std::sqrt(std::max(1.0, target * area / area0));
    for (double v : {area, 0.0, 0.0, width, width, factor, 1e-3, 1e-5})
        s.WriteDouble(v);
    s.WriteInt32(100);
    s.WriteDouble(1e-12);
    s.WriteInt32(0);
    s.WriteInt32(1);
    std::string error;
    if (!WriteFileAtomically(argv[1], s.Data(), s.Size(), error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("%lld disks, box %.6g m, initial solid fraction %.4f, enlargement factor %.6g\n", count, width,
                area0 / area, factor);
    return 0;
}
