// vorex_make_enlargement_task: writes a benchmark enlargement task: N disks of random radii on a
// jittered lattice in a square box of four fixed lines, to be grown to a target solid fraction.
//
//   vorex_make_enlargement_task OUT.RUD2 [N] [TARGET_FRACTION] [SEED]
//
// Radii are uniform in [0.5, 1] × 5 mm; the lattice pitch keeps every disk apart at the start
// (solid fraction about 0.41). The enlargement factor is chosen so that the grown disks fill
// TARGET_FRACTION (default 0.75) of the box. Time step 1e-3 s, threshold 1e-5 m over 100 steps,
// solve error 1e-12, floating-disk elimination on.
#include "CDataStream.h"
#include "FileBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace
{
void WriteLine(CDataStream& s, double x1, double y1, double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    for (double v : {x1, y1, x2, y2, (y2 - y1) / length, -(x2 - x1) / length, (x2 * y1 - y2 * x1) / length, length})
        s.WriteDouble(v);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: vorex_make_enlargement_task OUT.RUD2 [N] [TARGET_FRACTION] [SEED]\n");
        return 2;
    }
    const long long count = argc > 2 ? std::atoll(argv[2]) : 10000;
    const double target = argc > 3 ? std::atof(argv[3]) : 0.75;
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::atoll(argv[4])) : 12345u;
    if (count <= 0 || count > 50000000 || !(target > 0.0 && target < 0.95))
    {
        std::fprintf(stderr, "N must be in 1..5e7 and TARGET_FRACTION in (0, 0.95)\n");
        return 2;
    }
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
