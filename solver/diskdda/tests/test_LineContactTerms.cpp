// Disk-line contact terms: contact geometry, the springs and forces of each contact state, the
// choice of acting contacts, movable-line terms and the host open-close check.
#include "DiskLineContactTerms.h"
#include "LineContactTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace DiskDDASolver;
using namespace LineContactTest;

namespace
{

CDiskFixedLineContact RecordOf(std::int32_t line, double radius, int state = 2)
{
    CDiskFixedLineContact c;
    c.LineIndex = line;
    c.ReferenceRadius = radius;
    c.ContactState = state;
    c.NormalStiffness = 1e6;
    c.ShearStiffness = 4e5;
    c.FrictionCoefficient = 0.5;
    c.Damping = 0;
    c.RollingMode = 0;
    return c;
}

struct CGeometryCase
{
    const char* name;
    double x1, y1, x2, y2; // line
    double x, y;           // disk centre
    bool onSegment;
    double nx, ny, px, py, overlap;
};

} // namespace

TEST(LineContactGeometry, NormalPointsToTheCentreAndThePointLiesOnTheSegment)
{
    const double s = 0.6, c = 0.8; // the line (0,0)-(4,3) has direction (0.8, 0.6)
    const CGeometryCase cases[] = {
        {"interior above", 0, 0, 10, 0, 3, 0.4, true, 0, 1, 3, 0, 0.1},
        {"interior below", 0, 0, 10, 0, 3, -0.3, true, 0, -1, 3, 0, 0.2},
        {"centre on the line", 0, 0, 0, 10, 0, 5, true, -1, 0, 0, 5, 0.5},
        {"beyond end 1", 0, 0, 10, 0, -0.3, 0.4, false, -0.6, 0.8, 0, 0, 0},
        {"beyond end 2", 0, 0, 10, 0, 10.3, -0.4, false, 0.6, -0.8, 10, 0, 0},
        // An inclined line: the point is the foot of the perpendicular, along the line.
        {"inclined", 0, 0, 4, 3, 2 * c - 0.3 * s, 2 * s + 0.3 * c, true, -s, c, 2 * c, 2 * s, 0.2},
    };
    for (const CGeometryCase& k : cases)
    {
        SCOPED_TRACE(k.name);
        CDiskFixedLineContact r = RecordOf(0, 0.5);
        UpdateFixedContactGeometry(r, FixedLine(k.x1, k.y1, k.x2, k.y2), k.x, k.y);
        EXPECT_EQ(r.OnSegment, k.onSegment);
        EXPECT_NEAR(r.NormalX, k.nx, 1e-12);
        EXPECT_NEAR(r.NormalY, k.ny, 1e-12);
        EXPECT_NEAR(r.ContactX, k.px, 1e-12);
        EXPECT_NEAR(r.ContactY, k.py, 1e-12);
        EXPECT_NEAR(r.Overlap, k.overlap, 1e-12);
    }
}

TEST(LineContactGeometry, LineWithoutLengthGivesNoOverlap)
{
    CSolverLine line = FixedLine(1, 1, 2, 1);
    line.Length = 0;
    CDiskFixedLineContact r = RecordOf(0, 0.5);
    r.Overlap = 3;
    UpdateFixedContactGeometry(r, line, 1, 1);
    EXPECT_EQ(r.Overlap, 0);
}

class FixedContactSubmatrix : public ::testing::Test
{
protected:
    // A disk of radius 0.5 centred at (3, 0.4) on the line y = 0: overlap 0.1, n = (0, 1),
    // lever arm r = (0, -0.4).
    void SetUp() override
    {
        record = RecordOf(0, 0.5);
        UpdateFixedContactGeometry(record, FixedLine(0, 0, 10, 0), 3, 0.4);
        disk = {3, 0.4, 0.5, 0, 0, 0};
    }
    CDiskFixedLineContact record;
    CDiskMotionState disk;
    CLineContactTerms terms;
    static constexpr double kn = 1e6, ks = 4e5, overlap = 0.1;
};

TEST_F(FixedContactSubmatrix, NewContactActsWithTheNormalSpringOnly)
{
    for (int state : {-1, 0})
    {
        record.ContactState = state;
        record.ShearDisplacement = 0.01;
        terms = {};
        ComputeDiskLineContactSubmatrix(record, disk, terms);
        EXPECT_EQ(record.ContactState, 5);
        EXPECT_NEAR(terms.VV, kn, 1e-6);
        EXPECT_EQ(terms.UU, 0);
        EXPECT_EQ(terms.UR, 0);
        EXPECT_EQ(terms.RR, 0);
        EXPECT_NEAR(terms.LoadV, overlap * kn, 1e-6);
        EXPECT_EQ(terms.LoadU, 0);
        EXPECT_EQ(terms.LoadR, 0);
        EXPECT_NEAR(record.NormalForce, -overlap * kn, 1e-6);
    }
}

TEST_F(FixedContactSubmatrix, NormalStiffnessRisesWithTheApproachSpeed)
{
    record.Damping = 0.5;
    disk.VelocityY = -256.0; // |v·n|^0.125 = 2
    ComputeDiskLineContactSubmatrix(record, disk, terms);
    EXPECT_NEAR(terms.VV, 2.0 * kn, 1e-6);
    EXPECT_NEAR(terms.LoadV, overlap * kn, 1e-6); // the force uses the stored stiffness
}

TEST_F(FixedContactSubmatrix, StuckContactAddsTheShearSpringAtTheContactPoint)
{
    record.ShearDisplacement = 0.01;
    ComputeDiskLineContactSubmatrix(record, disk, terms);
    EXPECT_EQ(record.ContactState, 2);
    EXPECT_NEAR(terms.UU, ks, 1e-6);
    EXPECT_NEAR(terms.UR, 0.4 * ks, 1e-6);
    EXPECT_NEAR(terms.RR, 0.16 * ks, 1e-6);
    EXPECT_NEAR(terms.VR, 0, 1e-9);
    // The shear spring pushes the contact point back against s (along -(−ny, nx) = (1, 0)).
    EXPECT_NEAR(terms.LoadU, ks * 0.01, 1e-9);
    EXPECT_NEAR(terms.LoadR, 0.4 * ks * 0.01, 1e-9);
}

TEST_F(FixedContactSubmatrix, SlipStartsWithoutFrictionAndThenSlidesAgainstTheStoredDirection)
{
    record.ContactState = 4;
    record.ShearDisplacement = 0.01; // moved along (−ny, nx) = (−1, 0): friction along (1, 0)
    ComputeDiskLineContactSubmatrix(record, disk, terms);
    EXPECT_EQ(record.ContactState, 3);
    EXPECT_EQ(record.ShearDisplacement, 0);
    EXPECT_DOUBLE_EQ(record.SlideDirectionX, 1.0);
    EXPECT_DOUBLE_EQ(record.SlideDirectionY, 0.0);
    EXPECT_EQ(terms.LoadU, 0);
    EXPECT_EQ(terms.UU, 0);

    terms = {};
    ComputeDiskLineContactSubmatrix(record, disk, terms);
    const double friction = 0.5 * overlap * kn;
    EXPECT_NEAR(terms.LoadU, friction, 1e-6);
    EXPECT_NEAR(terms.LoadR, 0.4 * friction, 1e-6); // r × f with r = (0, -0.4)
    EXPECT_EQ(terms.UU, 0);                         // sliding adds no shear stiffness
}

TEST_F(FixedContactSubmatrix, RollingSpringAndRollingFriction)
{
    record.RollingStiffness = 100;
    record.RollingResistance = 0.05;
    record.RelativeRotation = 0.02;
    record.RollingMode = 2;
    ComputeDiskLineContactSubmatrix(record, disk, terms);
    const double shearRR = 0.16 * ks;
    EXPECT_NEAR(terms.RR - shearRR, 100, 1e-6);
    EXPECT_NEAR(terms.LoadR - 0.4 * ks * record.ShearDisplacement, -100 * 0.02, 1e-9);

    for (double rotation : {0.02, -0.02})
    {
        terms = {};
        record.RollingMode = 1;
        record.RelativeRotation = rotation;
        ComputeDiskLineContactSubmatrix(record, disk, terms);
        // A moment of size overlap·kn·ρr against the rolling rotation.
        EXPECT_NEAR(terms.LoadR, -std::copysign(overlap * kn * 0.05, rotation), 1e-6);
    }

    // States 1 and 5 get no rolling terms.
    record.ContactState = 1;
    terms = {};
    ComputeDiskLineContactSubmatrix(record, disk, terms);
    EXPECT_EQ(terms.LoadR, 0);
    EXPECT_EQ(terms.RR, 0);
}

namespace
{

// One disk with fixed lines and its fixed-line records, in list order.
struct CAssembly
{
    CSolverArrays arrays;
    CLineContactState state;

    CAssembly(double x, double y, const std::vector<CSolverLine>& lines, const std::vector<double>& radii)
    {
        arrays = MakeArrays({{x, y, 0.5}}, -20, -20, 20, 20, 2.0);
        arrays.SolverLines = lines;
        arrays.DisksWithLineContacts = {0};
        state.FixedContacts.resize(1);
        state.MovableContacts.resize(1);
        for (std::size_t k = 0; k < lines.size(); ++k)
            state.FixedContacts[0].push_back(RecordOf(static_cast<std::int32_t>(k), radii[k], -1));
    }
    const CDiskFixedLineContact& Record(std::size_t k) const { return state.FixedContacts[0][k]; }
    void Assemble() { AssembleDiskLineContacts(arrays, state); }
};

} // namespace

TEST(LineContactAssembly, EndPointContactAtASharedCornerIsIgnored)
{
    // A disk pressing on the joint of two collinear segments: interior contact with the second,
    // end-point contact with the first at the shared point, which lies on the second's line.
    CAssembly k(5.2, 0.4, {FixedLine(0, 0, 5, 0), FixedLine(5, 0, 10, 0)}, {0.5, 0.5});
    k.Assemble();
    EXPECT_EQ(k.Record(0).ContactState, 0);
    EXPECT_FALSE(k.Record(0).OnSegment);
    EXPECT_EQ(k.Record(1).ContactState, 5);
    EXPECT_NEAR(k.arrays.DiskTermLoadV[0], 0.1 * 1e6, 1e-6);
    EXPECT_NEAR(k.arrays.DiskTermLoadU[0], 0, 1e-9);
}

TEST(LineContactAssembly, OfTwoContactsWithOneNormalTheLargerOverlapActs)
{
    struct CCase
    {
        const char* name;
        double radius0, radius1;
        int acting; // index of the record that acts
    } cases[] = {
        {"second overlaps more", 0.5, 0.6, 1},
        {"first overlaps more", 0.6, 0.5, 0},
        {"equal: the later interior one stays", 0.5, 0.5, 1},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAssembly k(5, 0.4, {FixedLine(0, 0, 10, 0), FixedLine(2, 0, 8, 0)}, {c.radius0, c.radius1});
        k.Assemble();
        EXPECT_EQ(k.Record(c.acting).ContactState, 5);
        EXPECT_EQ(k.Record(1 - c.acting).ContactState, 0);
        const double overlap = (c.acting == 0 ? c.radius0 : c.radius1) - 0.4;
        EXPECT_NEAR(k.arrays.DiskTermLoadV[0], overlap * 1e6, 1e-6);
    }
}

TEST(LineContactAssembly, AtEqualOverlapAnInteriorContactBeatsAnEndPointContact)
{
    // The disk touches the end (0, 0) of a vertical segment below it and, with the same normal
    // and overlap, the interior of a horizontal segment.
    CAssembly k(0, 0.4, {FixedLine(0, -3, 0, 0), FixedLine(-5, 0, 5, 0)}, {0.5, 0.5});
    k.Assemble();
    EXPECT_FALSE(k.Record(0).OnSegment);
    EXPECT_EQ(k.Record(0).ContactState, 0);
    EXPECT_EQ(k.Record(1).ContactState, 5);
    EXPECT_NEAR(k.arrays.DiskTermLoadV[0], 0.1e6, 1e-6);
}

TEST(LineContactAssembly, MovableLineTermsLoadingLineAndFriction)
{
    CSolverArrays a = MakeArrays({{5, 0.4, 0.5}}, -20, -20, 20, 20, 2.0);
    a.DiskVelocityX[0] = 1.0;
    CSolverMovableLine loading = MovableLine(0, 0, 10, 0);
    loading.UseModeLoad = 1;
    loading.ModeLoadVx = 2, loading.ModeLoadVy = -3;
    loading.ContactDiskCount = 4;
    CSolverMovableLine wall = MovableLine(0, 0, 0, 10); // x = 0, not touching: only stored geometry counts
    wall.VelocityReductionIndex = 0;
    wall.AntiRollingCoefficient = 0;
    a.SolverMovableLines = {loading, wall};
    a.DisksWithLineContacts = {0};
    CLineContactState state;
    state.FixedContacts.resize(1);
    state.MovableContacts.resize(1);
    CDiskMovableLineContact onLoad;
    onLoad.LineIndex = 0;
    onLoad.NormalX = 0, onLoad.NormalY = 1;
    onLoad.Overlap = 0.1;
    onLoad.ReferenceRadius = 0.5;
    onLoad.ContactX = 5, onLoad.ContactY = 0;
    onLoad.OnSegment = true;
    CDiskMovableLineContact onWall = onLoad;
    onWall.LineIndex = 1;
    onWall.NormalX = 1, onWall.NormalY = 0; // a different normal: both act
    onWall.ContactX = 4.6, onWall.ContactY = 0.4;
    // The disk shrank by 0.05 since the contact was made: the detection took its overlap against the
    // record's radius, 0.15 where the disk's own reaches 0.1.
    onWall.ReferenceRadius = 0.55;
    onWall.Overlap = 0.15;
    onWall.NormalStiffness = 1e6;
    onWall.FrictionCoefficient = 0.3;
    onWall.LineVelocityY = -2.0; // the disk slides up along the wall relative to it
    state.MovableContacts[0] = {onLoad, onWall};
    AssembleDiskLineContacts(a, state);

    const CDiskMovableLineContact& w = state.MovableContacts[0][1];
    EXPECT_EQ(state.MovableContacts[0][0].ContactState, -1); // a loading line changes no state
    EXPECT_EQ(w.ContactState, 3);
    EXPECT_NEAR(w.Overlap, 0.15, 1e-12);
    const double normal = 0.15 * 1e6, friction = 0.3 * normal;
    EXPECT_NEAR(a.DiskTermUU[0], 1e6, 1e-6);
    EXPECT_NEAR(a.DiskTermLoadU[0], 2.0 * 10 / 4 + normal, 1e-6);
    // Relative tangential velocity w·(−ny, nx) = 2 > 0: friction along (ny, −nx) = (0, −1).
    EXPECT_NEAR(a.DiskTermLoadV[0], -3.0 * 10 / 4 - friction, 1e-6);
    EXPECT_NEAR(a.DiskTermLoadR[0], -0.4 * -friction, 1e-6); // rx·fy − ry·fx with r = (−0.4, 0)
}

TEST(LineContactOpenClose, TrialDisplacementClosesAnOpenContactWithStiffnessAndGapLoad)
{
    struct CCase
    {
        const char* name;
        double x, y, u, v;
        bool closes;
    } cases[] = {
        {"moves into the line", 5, 0.6, 0, -0.2, true},
        {"stays clear", 5, 0.6, 0, -0.05, false},
        {"reaches the line but not the end", 10.3, 0.6, 0, -0.2, false},
        {"reaches the end", 10.2, 0.6, 0, -0.2, true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CAssembly k(c.x, c.y, {FixedLine(0, 0, 10, 0)}, {0.5});
        k.Assemble();
        ASSERT_EQ(k.Record(0).ContactState, 0);
        const std::vector<std::int32_t> entries{0};
        const std::vector<double> u{c.u}, v{c.v};
        std::vector<double> uu{7}, uv{7}, vv{7}, lu{7}, lv{7};
        ClearLineContactTerms(uu, uv, vv, lu, lv);
        EXPECT_EQ(uu[0] + uv[0] + vv[0] + lu[0] + lv[0], 0);
        const bool changed = CloseOpenLineContacts(k.arrays, k.state, entries, u, v, uu, uv, vv, lu, lv);
        EXPECT_EQ(changed, c.closes);
        EXPECT_EQ(k.Record(0).ContactState, c.closes ? 5 : 0);
        const double nx = k.Record(0).NormalX, ny = k.Record(0).NormalY;
        EXPECT_NEAR(vv[0], c.closes ? 1e6 * ny * ny : 0, 1e-6);
        EXPECT_NEAR(uu[0], c.closes ? 1e6 * nx * nx : 0, 1e-6);
        EXPECT_NEAR(uv[0], c.closes ? 1e6 * nx * ny : 0, 1e-6);
        // The closing load holds the spring back until the gap of the start of the step is closed.
        const double gap = -k.Record(0).Overlap;
        ASSERT_GT(gap, 0.09);
        EXPECT_NEAR(lu[0], c.closes ? -1e6 * gap * nx : 0, 1e-6);
        EXPECT_NEAR(lv[0], c.closes ? -1e6 * gap * ny : 0, 1e-6);
    }
}
