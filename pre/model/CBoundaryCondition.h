// CBoundaryConditionBase and the fifteen condition kinds: initial state, loads and constraints.
//
// A condition names no disks: disk groups hold condition ids, and the task export applies each
// condition to the disks of the groups that refer to it. Quantities are SI (m, s, N, Pa, rad/s).
//
// Every kind keeps its fields as one record: the double fields in record order, then a flag, an
// id list or a time table where the kind has one. Save writes the name as a STRING and then the
// record; Load reads the same values and keeps the default of any value that is missing or of
// another kind. The base class drives both from the kind's field list, so a kind only says what
// its fields are.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDataStream;

// The fifteen condition kinds, with the type ids that files carry.
enum class EConditionKind : int
{
    InitDiskDiskContact = 0,
    InitDiskFixedLineContact = 1,
    InitDiskMoveLineContact = 2,
    NonInterlockingJointModel = 3,
    InitDisplacement = 4,
    InitVelocity = 5,
    InitLoad = 6,
    GravityField = 7,
    ConstantLoad = 8,
    ConstantDistributionLoad = 9,
    PointDisplacementConstraint = 10,
    DirectionalDisplacementConstraint = 11,
    TimeDependentLoad = 12,
    TimeDependentVelocity = 13,
    NonReflectingBoundary = 14,
};
static_assert(static_cast<int>(EConditionKind::NonReflectingBoundary) == 14, "fifteen kinds, type ids 0 to 14");

// Where the fields of a condition lie, in record order: the doubles, then the flag, the group-id
// list or the time table (a kind has at most one of the three).
struct CBCRecordFields
{
    double* values = nullptr;
    std::size_t valueCount = 0;
    bool* flag = nullptr;
    std::vector<int>* groupIds = nullptr;
    std::vector<double>* timeTable = nullptr;
};

class CBoundaryConditionBase
{
public:
    static constexpr int kTypeCount = 15;

    virtual ~CBoundaryConditionBase() = default;

    int GetTypeId() const { return m_typeId; }
    EConditionKind GetKind() const { return static_cast<EConditionKind>(m_typeId); }
    // Byte string holding UTF-8; "BC" after construction.
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Appends the name and the record.
    virtual void Save(CDataStream& stream) const;
    // Reads a record into a condition fresh from its constructor. Returns true when every value
    // was there; a missing value, or one of another kind, is not consumed and its field keeps
    // the default (a missing name becomes empty).
    virtual bool Load(CDataStream& stream);

    // The first two doubles (kinds 4, 6, 7, 8, 14; begin and end load of kind 9). The setters
    // return false and change nothing on other kinds; the getters then answer zeros.
    bool SetPair(double first, double second);
    std::pair<double, double> GetPair() const;
    // The three doubles of kinds 5 and 10.
    bool SetTriple(double first, double second, double third);
    std::array<double, 3> GetTriple() const;
    // The average flag of kinds 6 and 8: the load is the group's total, shared equally.
    bool SetAverage(bool average);
    bool GetAverage() const;
    // The group ids of kinds 1 to 3, replaced by a copy of the given list.
    bool SetGroupIds(const std::vector<int>& ids);
    const std::vector<int>& GetGroupIds() const;
    // Every double field in record order.
    std::vector<double> GetValues() const;

    // Scales (x, y) to unit length. False, and nothing changes, for the zero vector or a
    // non-finite one, which have no direction.
    static bool NormalizeDirection(double& x, double& y);

protected:
    explicit CBoundaryConditionBase(int typeId) : m_typeId(typeId) {}
    CBoundaryConditionBase(const CBoundaryConditionBase&) = default;
    CBoundaryConditionBase& operator=(const CBoundaryConditionBase&) = default;

    virtual CBCRecordFields Fields() = 0;
    // Fields() of a const condition, for reading only.
    CBCRecordFields ConstFields() const { return const_cast<CBoundaryConditionBase*>(this)->Fields(); }

private:
    int m_typeId;
    std::string m_name = "BC";
};

// A kind whose fields are N doubles (and what a derived kind adds after them).
template <int TypeId, std::size_t N> class CBCValueCondition : public CBoundaryConditionBase
{
public:
    static constexpr int kTypeId = TypeId;
    static constexpr EConditionKind kKind = static_cast<EConditionKind>(TypeId);

protected:
    explicit CBCValueCondition(const std::array<double, N>& defaults)
        : CBoundaryConditionBase(TypeId), m_values(defaults)
    {
    }
    CBCRecordFields Fields() override { return {m_values.data(), N}; }

    std::array<double, N> m_values;
};

// Kinds 6 and 8: Fx, Fy and the average flag.
template <int TypeId> class CBCPointLoadCondition : public CBCValueCondition<TypeId, 2>
{
protected:
    explicit CBCPointLoadCondition(const std::array<double, 2>& defaults) : CBCValueCondition<TypeId, 2>(defaults) {}
    CBCRecordFields Fields() override
    {
        CBCRecordFields fields = CBCValueCondition<TypeId, 2>::Fields();
        fields.flag = &m_average;
        return fields;
    }

private:
    bool m_average = false;
};

// Kinds 1 to 3: the line or joint groups a disk group's rule applies to.
template <int TypeId> class CBCGroupIdCondition : public CBCValueCondition<TypeId, 0>
{
protected:
    CBCGroupIdCondition() : CBCValueCondition<TypeId, 0>({}) {}
    CBCRecordFields Fields() override { return {nullptr, 0, nullptr, &m_groupIds, nullptr}; }

private:
    std::vector<int> m_groupIds;
};

// Kinds 12 and 13: a unit direction and a time table of (time, value) pairs, times ascending,
// the value acting along the direction. The record holds the direction before the table.
template <int TypeId> class CBCTimeTableCondition : public CBCValueCondition<TypeId, 2>
{
public:
    // Stores (x, y) scaled to unit length and exchanges the table with the caller's vector (the
    // caller gets the old table back; the condition's own table passed in stays as it is).
    // False, and nothing changes, for a zero direction.
    bool SetDirectionAndTable(double x, double y, std::vector<double>& table)
    {
        if (!CBoundaryConditionBase::NormalizeDirection(x, y))
            return false;
        this->m_values = {x, y};
        if (&table != &m_timeTable)
            m_timeTable.swap(table);
        return true;
    }
    std::pair<double, double> GetDirection() const { return {this->m_values[0], this->m_values[1]}; }
    const std::vector<double>& GetTimeTable() const { return m_timeTable; }

protected:
    CBCTimeTableCondition() : CBCValueCondition<TypeId, 2>({0.0, 1.0}) {}
    CBCRecordFields Fields() override
    {
        CBCRecordFields fields = CBCValueCondition<TypeId, 2>::Fields();
        fields.timeTable = &m_timeTable;
        return fields;
    }

private:
    std::vector<double> m_timeTable;
};

// Kind 0: the disk groups' choice for initial disk-disk contact forces. The store keeps two under
// the reserved ids: -1 with the flag set (contacts cleared), -2 with it clear (contacts saved).
class CBCInitDiskDiskContact final : public CBCValueCondition<0, 0>
{
public:
    CBCInitDiskDiskContact() : CBCValueCondition({}) {}
    bool GetClearFlag() const { return m_clear; }
    void SetClearFlag(bool clear) { m_clear = clear; }

protected:
    CBCRecordFields Fields() override { return {nullptr, 0, &m_clear, nullptr, nullptr}; }

private:
    bool m_clear = false;
};

// Kind 1: fixed-line group ids.
class CBCInitDiskFixedLineContact final : public CBCGroupIdCondition<1>
{
};

// Kind 2: movable-line group ids.
class CBCInitDiskMoveLineContact final : public CBCGroupIdCondition<2>
{
};

// Kind 3: joint group ids.
class CBCNonInterlockingJointModel final : public CBCGroupIdCondition<3>
{
};

// Kind 4: initial displacement dx, dy (m).
class CBCInitDisplacement final : public CBCValueCondition<4, 2>
{
public:
    CBCInitDisplacement() : CBCValueCondition({0.0, 0.0}) {}
};

// Kind 5: initial velocity vx, vy (m/s) and angular velocity (rad/s).
class CBCInitVelocity final : public CBCValueCondition<5, 3>
{
public:
    CBCInitVelocity() : CBCValueCondition({0.0, 0.0, 0.0}) {}
};

// Kind 6: initial point load Fx, Fy (N) and the average flag.
class CBCInitLoad final : public CBCPointLoadCondition<6>
{
public:
    CBCInitLoad() : CBCPointLoadCondition({0.0, 0.0}) {}
};

// Kind 7: gravity gx, gy (m/s^2).
class CBCGravityField final : public CBCValueCondition<7, 2>
{
public:
    CBCGravityField() : CBCValueCondition({0.0, -9.8}) {}
};

// Kind 8: constant point load Fx, Fy (N) and the average flag.
class CBCConstantLoad final : public CBCPointLoadCondition<8>
{
public:
    CBCConstantLoad() : CBCPointLoadCondition({0.0, 1.0}) {}
};

// Kind 9: a load varying linearly from a begin point to an end point, along a unit direction.
// Record: begin load, end load, direction x, y, begin point x, y, end point x, y.
class CBCConstantDistributionLoad final : public CBCValueCondition<9, 8>
{
public:
    CBCConstantDistributionLoad() : CBCValueCondition({1.0, 1.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0}) {}

    void SetBeginLocation(double x, double y)
    {
        m_values[4] = x;
        m_values[5] = y;
    }
    std::pair<double, double> GetBeginLocation() const { return {m_values[4], m_values[5]}; }
    void SetEndLocation(double x, double y)
    {
        m_values[6] = x;
        m_values[7] = y;
    }
    std::pair<double, double> GetEndLocation() const { return {m_values[6], m_values[7]}; }
    // Stores (x, y) scaled to unit length; false, and nothing changes, for a zero direction.
    bool SetLoadDirection(double x, double y);
    std::pair<double, double> GetLoadDirection() const { return {m_values[2], m_values[3]}; }
};

// Kind 10: a point held at (x, y) (m) by a spring of the given modulus (Pa).
class CBCPointDisplacementConstraint final : public CBCValueCondition<10, 3>
{
public:
    CBCPointDisplacementConstraint() : CBCValueCondition({0.0, 0.0, 1e14}) {}
};

// Kind 11: the displacement along a unit direction held at a prescribed value by a spring.
// Record: direction x, y, prescribed displacement (m), spring modulus (Pa).
class CBCDirectionalDisplacementConstraint final : public CBCValueCondition<11, 4>
{
public:
    CBCDirectionalDisplacementConstraint() : CBCValueCondition({1.0, 0.0, 0.0, 1e14}) {}

    // Stores the direction scaled to unit length, the displacement and the modulus; false, and
    // nothing changes, for a zero direction.
    bool Set(double x, double y, double displacement, double springModulus);
    std::array<double, 4> Get() const { return m_values; }
};

// Kind 12: a load (N) following a time table along a unit direction.
class CBCTimeDependentLoad final : public CBCTimeTableCondition<12>
{
};

// Kind 13: a velocity (m/s) following a time table along a unit direction.
class CBCTimeDependentVelocity final : public CBCTimeTableCondition<13>
{
};

// Kind 14: non-reflecting boundary with wave velocities x, y (m/s).
class CBCNonReflectingBoundary final : public CBCValueCondition<14, 2>
{
public:
    CBCNonReflectingBoundary() : CBCValueCondition({0.0, 0.0}) {}
};

// A new condition of the kind with its defaults; null for a type id outside 0 to 14.
std::unique_ptr<CBoundaryConditionBase> CreateBoundaryCondition(int typeId);

// The time table of a time-dependent load or velocity; null for every other kind and for null.
const std::vector<double>* TimeTableOf(const CBoundaryConditionBase* condition);
