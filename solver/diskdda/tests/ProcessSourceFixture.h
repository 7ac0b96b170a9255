// A small solver state for the process-output tests: disks with every per-disk array, bonds,
// contacts and cracks kept per disk and laid out as slot ranges on demand, lines, line
// contacts and bolts. Every value is distinct and derived from its element's index, so a
// decoder can tell which element a value came from.
#pragma once

#include "ProcessOutputSource.h"

#include <set>
#include <string>
#include <vector>

namespace DiskDDASolver::Testing
{

struct CFixtureBond
{
    int Disk = 0, Other = 0;
    int Type = 0, State = 1;
    double NormalStiffness = 0, ShearStiffness = 0, TensileLimit = 0, FrictionAngle = 0, CohesionForce = 0, Damping = 0;
    double Length = 0, Shear = 0, Normal1 = 0, Normal2 = 0;
};

struct CFixtureContact
{
    int Disk = 0, Other = 0, State = 1, JointType = 0, RollingMode = 0;
    double Reference = 0, Shear = 0, SlideX = 0, SlideY = 0, Rotation = 0, MinNormalForce = 0;
};

struct CFixtureCrack
{
    int Disk = 0, Type = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

class CProcessSourceFixture
{
public:
    CProcessSourceFixture();

    int AddDisk(double x, double y, double radius, int selected = 1);
    int AddBond(int disk, int other); // index into Bonds
    int AddContact(int disk, int other);
    int AddCrack(int disk, int type);
    int AddFixedLine(int selected = 1);
    int AddMovableLine(int selected = 1);
    void AddFixedLineContact(int disk, int line); // line may be a calculation-area edge
    void AddMovableLineContact(int disk, int line);
    // A bolt of `segments` segments; segment s is broken when bit s of brokenMask is set.
    int AddBolt(int segments, unsigned brokenMask = 0);

    void SetOutputNames(std::set<std::string> names) { Task.OutputQuantitySet = std::move(names); }
    static std::set<std::string> AllOutputNames();

    // Lays out the slot arrays and returns views of everything; valid until the next change.
    CProcessOutputSource Source();

    CTaskModel Task;
#define VOREX_FIXTURE_DISK_ARRAY(T, Name) std::vector<T> Name;
    VOREX_PROCESS_DISK_FIELDS(VOREX_FIXTURE_DISK_ARRAY) // the disk arrays of the view, by its names
#undef VOREX_FIXTURE_DISK_ARRAY
    std::vector<CFixtureBond> Bonds; // in the order added; laid out by disk
    std::vector<CFixtureContact> Contacts;
    std::vector<CFixtureCrack> Cracks;
    std::vector<CProcessFixedLine> FixedLines;
    std::vector<CProcessMovableLine> MovableLines;
    std::vector<CProcessFixedLineContact> FixedLineContacts;
    std::vector<CProcessMovableLineContact> MovableLineContacts;
    std::vector<CProcessBolt> SolverBolts;
    std::vector<int> BoltSegmentList;
    // Segment field arrays, in the order of CProcessBoltArrays.
    std::vector<std::vector<double>> SegmentDoubles; // 19 arrays
    std::vector<int> BoltSegmentState;
    std::int64_t StepCount = 0;
    double CurrentTime = 0;

    // Slot layout made by Source(): the slot of each bond, contact and crack (index as added).
    std::vector<int> BondSlot, ContactSlot, CrackSlot;

private:
    struct CSlots
    {
        std::vector<int> Start, Count, Order; // Order: element index per slot
    };
    template <class Element> CSlots Layout(const std::vector<Element>& elements, std::vector<int>& slotOf) const;
    // Each fills the slot arrays of its kind from the elements as added.
    void LayOutBonds();
    void LayOutContacts();
    void LayOutCracks();
    // Views of the slot arrays, in the order of the view's field lists.
    void ViewSlots(CProcessOutputSource& source) const;

    std::vector<double> m_bondDoubles[10];
    std::vector<int> m_bondInts[3];
    std::vector<double> m_contactDoubles[6];
    std::vector<int> m_contactInts[4];
    std::vector<double> m_crackDoubles[4];
    std::vector<int> m_crackType;
    CSlots m_bondSlots, m_contactSlots, m_crackSlots;
};

} // namespace DiskDDASolver::Testing
