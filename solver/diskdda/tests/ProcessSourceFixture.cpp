// The process-output test state and its slot layout.
#include "ProcessSourceFixture.h"

#include "ProcessOutputNames.h"

#include <algorithm>
#include <type_traits>

namespace DiskDDASolver::Testing
{

// Source hands these arrays out one by one to the double fields of the segment list, so there must
// be at least as many arrays as such fields.
CProcessSourceFixture::CProcessSourceFixture() : SegmentDoubles(19)
{
    Task.Settings.CAX1 = -10;
    Task.Settings.CAY1 = -10;
    Task.Settings.CAX2 = 10;
    Task.Settings.CAY2 = 10;
    // These values and CPLIT below are exact in binary, so they can be compared for equality.
    Task.Settings.CustomVariableValues = {1.25, -2.5};
    Task.CPLIT = 0.125;
    Task.CustomData.WriteString("groups");
    Task.CustomData.WriteInt32(7);
}

std::set<std::string> CProcessSourceFixture::AllOutputNames()
{
    // The result is a set, so the order here has no effect. The last name is a literal, unlike the
    // constants before it.
    return {kBasicData,
            kParticleVelocity,
            kParticleDisplacementIncrement,
            kParticleBondPosition,
            kParticleBondForce,
            kParticleParticleContactForce,
            kParticleFixedLineContactForce,
            kParticleMovableLineContactForce,
            kParticleMicroCrack,
            kMovableLineVelocity,
            "ParticleTemperature"};
}

// Fills the task's disk and the solver arrays together, so all keep the same length and index. The
// returned index is what the bond, contact and crack methods expect as their disk.
int CProcessSourceFixture::AddDisk(double x, double y, double radius, int selected)
{
    const int i = static_cast<int>(DiskX.size());
    // Most values grow with f, so a mixed-up disk or field shows as a wrong number. The second
    // disk has f = 2 and gets velocity (0.2, -0.4) and angular velocity 0.6.
    const double f = i + 1;
    CTaskDisk t;
    t.X = x;
    t.Y = y;
    t.Radius = radius;
    t.Selected = selected;
    t.GravityX = 0.01 * f;
    t.GravityY = -9.8 - 0.01 * f;
    t.Density = 2000 + f;
    t.WaveVelocityX = 0.5 * f;
    t.WaveVelocityY = -0.5 * f;
    Task.TaskDisks.push_back(t);
    DiskX.push_back(x);
    DiskY.push_back(y);
    DiskRadius.push_back(radius);
    DiskVelocityX.push_back(0.1 * f);
    DiskVelocityY.push_back(-0.2 * f);
    DiskAngularVelocity.push_back(0.3 * f);
    DiskDisplacementIncrementX.push_back(1e-6 * f);
    DiskDisplacementIncrementY.push_back(-2e-6 * f);
    // The reference lies off the position so that the displacement is not zero: position minus
    // reference is (0.001, -0.002) for the first disk.
    DiskReferenceX.push_back(x - 0.001 * f);
    DiskReferenceY.push_back(y + 0.002 * f);
    // Uses the density set above: radius 0.1 and density 2001 give about 62.86.
    DiskMass.push_back(3.14159 * radius * radius * t.Density);
    DiskYoungModulus.push_back(1e9 + f);
    DiskFrictionalCoefficient.push_back(0.2 + 0.001 * f);
    DiskVelocityReductionIndex.push_back(0.01 * f);
    DiskAntiRollingCoefficient.push_back(0.3 + 0.001 * f);
    DiskCohesion.push_back(100 * f);
    DiskJointWidth.push_back(0.0001 * f);
    DiskJointFrictionFactor.push_back(0.4 + 0.001 * f);
    DiskJointYoungModulus.push_back(2e9 + f);
    // The normal has unit length, as 0.36 + 0.64 = 1.
    DiskJointNormalX.push_back(0.6);
    DiskJointNormalY.push_back(0.8);
    // Ids start at 10 here, 100 for fixed lines, 200 for movable lines and 300 for bolts, so the
    // kinds stay apart in small scenes.
    DiskGroupId.push_back(10 + i);
    DiskSelected.push_back(selected);
    // Cycles through -1, 0 and 1, so three disks cover all three values.
    DiskJointSide.push_back(i % 3 - 1);
    return i;
}

// The bond is stored in the slot range of the first disk, which must already exist when Source is
// called. The result indexes Bonds and, after Source, BondSlot.
int CProcessSourceFixture::AddBond(int disk, int other)
{
    const double f = static_cast<double>(Bonds.size() + 1);
    CFixtureBond b;
    b.Disk = disk;
    b.Other = other;
    // Type alternates 0, 1 and State cycles 1, 2, 3, both from the number of bonds already added:
    // the third bond gets type 0 and state 3.
    b.Type = static_cast<int>(Bonds.size() % 2);
    b.State = 1 + static_cast<int>(Bonds.size() % 3);
    b.NormalStiffness = 5e9 + f;
    b.ShearStiffness = 4e9 + f;
    b.TensileLimit = 1e-3 * f;
    b.FrictionAngle = 0.5 + 0.01 * f;
    b.CohesionForce = 1000 * f;
    b.Damping = 10 * f;
    b.Length = 0.2 + 0.01 * f;
    b.Shear = 1e-5 * f;
    b.Normal1 = 2e-5 * f;
    b.Normal2 = -3e-5 * f;
    Bonds.push_back(b);
    return static_cast<int>(Bonds.size()) - 1;
}

int CProcessSourceFixture::AddContact(int disk, int other)
{
    const double f = static_cast<double>(Contacts.size() + 1);
    CFixtureContact c;
    c.Disk = disk;
    c.Other = other;
    // The three cycles have lengths 6, 2 and 3, so the combination repeats after six contacts.
    c.State = static_cast<int>(Contacts.size() % 6);
    c.JointType = static_cast<int>(Contacts.size() % 2);
    c.RollingMode = static_cast<int>(Contacts.size() % 3);
    c.Reference = 0.2 + 0.001 * f;
    c.Shear = 1e-6 * f;
    c.SlideX = -1;
    c.SlideY = 0.01 * f;
    c.Rotation = 1e-4 * f;
    c.MinNormalForce = 888888.8 - f;
    Contacts.push_back(c);
    return static_cast<int>(Contacts.size()) - 1;
}

int CProcessSourceFixture::AddCrack(int disk, int type)
{
    const double f = static_cast<double>(Cracks.size() + 1);
    // The values fill the members in declaration order. The second crack gets 2, -2, 4, -4, all
    // different, so swapped coordinates are noticed.
    Cracks.push_back({disk, type, f, -f, 2 * f, -2 * f});
    return static_cast<int>(Cracks.size()) - 1;
}

int CProcessSourceFixture::AddFixedLine(int selected)
{
    // Taken before the line is added, so the first line has f = 1 and runs from (-1, -5) to (1,
    // -4.9).
    const double f = static_cast<double>(FixedLines.size() + 1);
    CProcessFixedLine l;
    l.GroupId = 100 + static_cast<int>(FixedLines.size());
    l.Selected = selected;
    l.X1 = -f;
    l.Y1 = -5;
    l.X2 = f;
    l.Y2 = -5 + 0.1 * f;
    l.YoungModulus = 3e9 + f;
    l.FrictionalCoefficient = 0.1 * f;
    l.VelocityReductionIndex = 0.2 * f;
    l.AntiRollingCoefficient = 0.3 * f;
    FixedLines.push_back(l);
    return static_cast<int>(FixedLines.size()) - 1;
}

int CProcessSourceFixture::AddMovableLine(int selected)
{
    const double f = static_cast<double>(MovableLines.size() + 1);
    CProcessMovableLine l;
    l.GroupId = 200 + static_cast<int>(MovableLines.size());
    l.Selected = selected;
    l.X1 = -2 * f;
    l.Y1 = 5;
    l.X2 = 2 * f;
    l.Y2 = 5 + 0.1 * f;
    l.YoungModulus = 6e9 + f;
    l.FrictionalCoefficient = 0.01 * f;
    l.VelocityReductionIndex = 0.02 * f;
    l.AntiRollingCoefficient = 0.03 * f;
    l.MoveMode = 2;
    l.ModeParameter = {1 * f, 2 * f, 3 * f, 4 * f, 5 * f, 6 * f};
    // True for the first line, false for the second, and so on; two lines cover both cases.
    l.MovePhase = MovableLines.size() % 2 == 0;
    l.UseModeLoad = 1;
    l.ModeLoadVx = 0.7 * f;
    l.ModeLoadVy = -0.7 * f;
    // A made-up number, 3 for the first line; it is not counted from MovableLineContacts and does
    // not change when contacts are added.
    l.ContactDiskCount = 3 + static_cast<int>(MovableLines.size());
    l.End1VelocityX = 1.1 * f;
    l.End1VelocityY = 1.2 * f;
    l.End2VelocityX = 1.3 * f;
    l.End2VelocityY = 1.4 * f;
    l.StartTime = 0.5 * f;
    l.EndTime = 100 * f;
    MovableLines.push_back(l);
    return static_cast<int>(MovableLines.size()) - 1;
}

void CProcessSourceFixture::AddFixedLineContact(int disk, int line)
{
    const double f = static_cast<double>(FixedLineContacts.size() + 1);
    // The values fill the members by position, so a change in the order of the record's members
    // must be followed here.
    FixedLineContacts.push_back({disk, line, static_cast<int>(FixedLineContacts.size() % 6), 0.3 + 0.01 * f, 1e-6 * f,
                                 -1, 0.1 * f, static_cast<int>(FixedLineContacts.size() % 3), 1e-3 * f});
}

void CProcessSourceFixture::AddMovableLineContact(int disk, int line)
{
    const double f = static_cast<double>(MovableLineContacts.size() + 1);
    // Only three members are given; others, if the record has them, take their default values.
    MovableLineContacts.push_back({disk, line, 0.25 + 0.01 * f});
}

// Bit s of brokenMask marks the segment added as number s, so segments must not exceed the bits of
// an unsigned, or the shift is undefined.
int CProcessSourceFixture::AddBolt(int segments, unsigned brokenMask)
{
    const int g = static_cast<int>(SolverBolts.size());
    CProcessBolt bolt;
    bolt.GroupId = 300 + g;
    bolt.Selected = 0;
    bolt.BoltType = g % 2;
    // Bolt and place can be read from the number: value 3 of the second bolt is 2003.
    for (std::size_t v = 0; v < bolt.BoltValues.size(); ++v)
        bolt.BoltValues[v] = 1000.0 * (g + 1) + static_cast<double>(v);
    // Begin and end form a half-open range of BoltSegmentList; a bolt with no segments has both
    // equal.
    bolt.SegmentBegin = static_cast<int>(BoltSegmentList.size());
    for (int s = 0; s < segments; ++s)
    {
        // The field arrays hold the segments in reverse order of the list, so the list matters.
        const int position = static_cast<int>(BoltSegmentState.size());
        // Each value names its segment and array: position 2 in array 5 holds 305. With 19 arrays
        // the last part stays below 100, so no two values coincide.
        for (std::size_t a = 0; a < SegmentDoubles.size(); ++a)
            SegmentDoubles[a].push_back(100.0 * (position + 1) + static_cast<double>(a));
        BoltSegmentState.push_back((brokenMask >> s) & 1u ? -100 : s);
        BoltSegmentList.push_back(position);
    }
    bolt.SegmentEnd = static_cast<int>(BoltSegmentList.size());
    // Reverses only this bolt's part of the list. With three segments in an empty fixture and mask
    // 2, the states are 0, -100, 2 and the list is 2, 1, 0, so walking the list meets them as 2,
    // -100, 0.
    std::reverse(BoltSegmentList.begin() + bolt.SegmentBegin, BoltSegmentList.end());
    SolverBolts.push_back(bolt);
    return g;
}

// Each disk's elements take consecutive slots in the order added, after one free slot, so the
// ranges start at non-trivial places and free slots lie between them.
template <class Element>
CProcessSourceFixture::CSlots CProcessSourceFixture::Layout(const std::vector<Element>& elements,
                                                            std::vector<int>& slotOf) const
{
    CSlots slots;
    const std::size_t n = DiskX.size();
    slots.Start.assign(n, 0);
    slots.Count.assign(n, 0);
    // The disk number is used as an index without a check, so each element must name an existing
    // disk.
    for (const Element& e : elements)
        ++slots.Count[e.Disk];
    int next = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Two disks with 2 and 1 elements get starts 1 and 4: next goes from 0 to 3 and then to 5.
        slots.Start[i] = next + 1; // one free slot before each disk's range
        next += 1 + slots.Count[i];
    }
    // A copy serves as the write position of each disk, so Start itself stays unchanged.
    std::vector<int> fill(slots.Start);
    slotOf.assign(elements.size(), -1);
    // One slot more than next leaves a free slot at the end too. In the example above there are 6
    // slots, with 0, 3 and 5 free and marked -1.
    slots.Order.assign(static_cast<std::size_t>(next) + 1, -1);
    for (std::size_t e = 0; e < elements.size(); ++e)
    {
        // The two maps are inverse to each other: slotOf leads from element to slot, Order from
        // slot to element.
        slotOf[e] = fill[elements[e].Disk]++;
        slots.Order[slotOf[e]] = static_cast<int>(e);
    }
    return slots;
}

// Rebuilds all bond slots from Bonds, so repeated calls do not accumulate and changes to Bonds
// appear after the next call.
void CProcessSourceFixture::LayOutBonds()
{
    m_bondSlots = Layout(Bonds, BondSlot);
    const std::size_t slotCount = m_bondSlots.Order.size();
    // Free slots keep this filler, so a reader that ignores the disk ranges picks up conspicuous
    // numbers.
    for (auto& a : m_bondDoubles)
        a.assign(slotCount, -7.0);
    for (auto& a : m_bondInts)
        a.assign(slotCount, 0);
    for (std::size_t k = 0; k < slotCount; ++k)
    {
        if (m_bondSlots.Order[k] < 0)
            continue;
        const CFixtureBond& b = Bonds[m_bondSlots.Order[k]];
        // The order must match the double fields of the bond field list, because ViewSlots pairs
        // arrays and fields by position alone. A swap of two values would still compile. The
        // integers below follow the same rule.
        const double values[10] = {b.Length,          b.Shear,          b.Normal1,      b.Normal2,
                                   b.NormalStiffness, b.ShearStiffness, b.TensileLimit, b.FrictionAngle,
                                   b.CohesionForce,   b.Damping};
        for (int a = 0; a < 10; ++a)
            m_bondDoubles[a][k] = values[a];
        m_bondInts[0][k] = b.Other;
        m_bondInts[1][k] = b.Type;
        m_bondInts[2][k] = b.State;
    }
}

void CProcessSourceFixture::LayOutContacts()
{
    m_contactSlots = Layout(Contacts, ContactSlot);
    const std::size_t slotCount = m_contactSlots.Order.size();
    for (auto& a : m_contactDoubles)
        a.assign(slotCount, -7.0);
    for (auto& a : m_contactInts)
        a.assign(slotCount, 0);
    for (std::size_t k = 0; k < slotCount; ++k)
    {
        if (m_contactSlots.Order[k] < 0)
            continue;
        const CFixtureContact& c = Contacts[m_contactSlots.Order[k]];
        // Same rule as for bonds: this is the order in which ViewSlots gives the arrays to the
        // contact fields.
        const double values[6] = {c.Reference, c.Shear, c.SlideX, c.SlideY, c.Rotation, c.MinNormalForce};
        for (int a = 0; a < 6; ++a)
            m_contactDoubles[a][k] = values[a];
        m_contactInts[0][k] = c.Other;
        m_contactInts[1][k] = c.State;
        m_contactInts[2][k] = c.JointType;
        m_contactInts[3][k] = c.RollingMode;
    }
}

void CProcessSourceFixture::LayOutCracks()
{
    m_crackSlots = Layout(Cracks, CrackSlot);
    const std::size_t slotCount = m_crackSlots.Order.size();
    for (auto& a : m_crackDoubles)
        a.assign(slotCount, -7.0);
    // Cracks have a single int array, which ViewSlots passes as a list of one.
    m_crackType.assign(slotCount, 0);
    for (std::size_t k = 0; k < slotCount; ++k)
    {
        if (m_crackSlots.Order[k] < 0)
            continue;
        const CFixtureCrack& c = Cracks[m_crackSlots.Order[k]];
        m_crackDoubles[0][k] = c.X1;
        m_crackDoubles[1][k] = c.Y1;
        m_crackDoubles[2][k] = c.X2;
        m_crackDoubles[3][k] = c.Y2;
        m_crackType[k] = c.Type;
    }
}

namespace
{
// The next array of the element type: the double and int arrays are kept in field-list order.
struct CNextArray
{
    const std::vector<double>* Doubles;
    const std::vector<int>* Ints;
    int NextDouble = 0, NextInt = 0;
    // Any type other than double takes the next int array. The index is not checked, so a field
    // list must not ask for more arrays than exist. The span refers to the vector and ends with
    // its storage.
    template <class T> std::span<const T> Take()
    {
        if constexpr (std::is_same_v<T, double>)
            return Doubles[NextDouble++];
        else
            return Ints[NextInt++];
    }
};
} // namespace

// The three layouts must be current when this runs, since it only points at their arrays.
void CProcessSourceFixture::ViewSlots(CProcessOutputSource& s) const
{
    CNextArray bonds{m_bondDoubles, m_bondInts}, contacts{m_contactDoubles, m_contactInts};
    CNextArray cracks{m_crackDoubles, &m_crackType};
// Each field list expands to one assignment per field, and each assignment advances its own
// counter, so the order of fields in the list selects the array.
#define VOREX_FIXTURE_BOND(T, Name)    s.Bonds.Name = bonds.Take<T>();
#define VOREX_FIXTURE_CONTACT(T, Name) s.Contacts.Name = contacts.Take<T>();
#define VOREX_FIXTURE_CRACK(T, Name)   s.Cracks.Name = cracks.Take<T>();
    VOREX_PROCESS_BOND_SLOT_FIELDS(VOREX_FIXTURE_BOND)
    VOREX_PROCESS_CONTACT_SLOT_FIELDS(VOREX_FIXTURE_CONTACT)
    VOREX_PROCESS_CRACK_SLOT_FIELDS(VOREX_FIXTURE_CRACK)
#undef VOREX_FIXTURE_BOND
#undef VOREX_FIXTURE_CONTACT
#undef VOREX_FIXTURE_CRACK
    s.Bonds.DiskBondStart = m_bondSlots.Start;
    s.Bonds.DiskBondCount = m_bondSlots.Count;
    s.Contacts.DiskContactStart = m_contactSlots.Start;
    s.Contacts.DiskContactCount = m_contactSlots.Count;
    s.Cracks.DiskCrackStart = m_crackSlots.Start;
    s.Cracks.DiskCrackCount = m_crackSlots.Count;
}

// The source points at the fixture's task and slot arrays, so the fixture must outlive it. Call
// again after adding elements; the new call refills the slot arrays that an earlier source refers
// to.
CProcessOutputSource CProcessSourceFixture::Source()
{
    LayOutBonds();
    LayOutContacts();
    LayOutCracks();

    CProcessOutputSource s;
    s.Task = &Task;
    s.StepCount = StepCount;
    s.CurrentTime = CurrentTime;
// The fixture's disk arrays bear the same names as the fields in the list, so a field added there
// needs an array of that name here.
#define VOREX_FIXTURE_DISK(T, Name) s.Disks.Name = Name;
    VOREX_PROCESS_DISK_FIELDS(VOREX_FIXTURE_DISK)
#undef VOREX_FIXTURE_DISK
    ViewSlots(s);

    CProcessBoltArrays& t = s.Bolts;
    t.SolverBolts = SolverBolts;
    t.BoltSegmentList = BoltSegmentList;
    // There are no int arrays to take, so the segment list may hold only double fields; an int
    // field would go through the null pointer. The int states are assigned separately below.
    CNextArray segments{SegmentDoubles.data(), nullptr};
#define VOREX_FIXTURE_SEGMENT(T, Name) t.Name = segments.Take<T>();
    VOREX_PROCESS_BOLT_SEGMENT_FIELDS(VOREX_FIXTURE_SEGMENT)
#undef VOREX_FIXTURE_SEGMENT
    t.BoltSegmentState = BoltSegmentState;

    s.FixedLines = FixedLines;
    s.MovableLines = MovableLines;
    s.FixedLineContacts = FixedLineContacts;
    s.MovableLineContacts = MovableLineContacts;
    return s;
}

} // namespace DiskDDASolver::Testing
