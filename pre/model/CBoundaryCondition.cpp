// Record reading and writing, the shared setters and the factory of the condition kinds.
#include "CBoundaryCondition.h"

#include "CDataStream.h"

#include <cmath>

namespace
{
// True for the kinds whose first two doubles are a plain pair. Kind 9 has eight doubles, and only
// its begin and end load count as the pair. Kinds 11, 12 and 13 also start with two doubles, but
// these form a unit direction, which SetPair would store without scaling.
bool HasPair(int typeId)
{
    switch (typeId)
    {
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
    case 14: return true;
    default: return false;
    }
}

bool HasTriple(int typeId) { return typeId == 5 || typeId == 10; }

// The average flag of the point loads; kind 0's flag is the clear flag, not an average.
bool HasAverage(int typeId) { return typeId == 6 || typeId == 8; }
} // namespace

// A kind 6 condition gives STRING, DOUBLE, DOUBLE, BOOL. The type id is not part of the record, so
// the reader must already have created the matching kind before it calls Load.
void CBoundaryConditionBase::Save(CDataStream& stream) const
{
    const CBCRecordFields fields = ConstFields();
    stream.WriteString(m_name);
    for (std::size_t i = 0; i < fields.valueCount; ++i)
        stream.WriteDouble(fields.values[i]);
    if (fields.flag)
        stream.WriteBool(*fields.flag);
    if (fields.groupIds)
        stream << *fields.groupIds;
    if (fields.timeTable)
        stream << *fields.timeTable;
}

bool CBoundaryConditionBase::Load(CDataStream& stream)
{
    const CBCRecordFields fields = Fields();
    // The &= does not short-circuit, so each read is still tried after an earlier one fails. If Fy
    // of a kind 6 record is missing and its flag comes next, Fy keeps its default, the flag is
    // still read and the result is false.
    bool complete = true;

    std::string name;
    complete &= stream.ReadString(name);
    for (std::size_t i = 0; i < fields.valueCount; ++i)
        complete &= stream.ReadDouble(fields.values[i]);
    if (fields.flag)
        complete &= stream.ReadBool(*fields.flag);
    if (fields.groupIds)
    {
        // Read into a local list and swapped in only on success, so a failed read cannot leave a
        // half-filled list in the condition.
        std::vector<int> ids;
        const bool read = stream.Read(ids);
        if (read)
            fields.groupIds->swap(ids);
        complete &= read;
    }
    if (fields.timeTable)
    {
        std::vector<double> table;
        const bool read = stream.Read(table);
        if (read)
            fields.timeTable->swap(table);
        complete &= read;
    }
    // Assigned even when the record was incomplete, so a false result does not mean the condition
    // is unchanged.
    m_name = std::move(name);
    return complete;
}

bool CBoundaryConditionBase::SetPair(double first, double second)
{
    // This check also keeps the indexes in range: each kind it admits has at least two doubles,
    // while kinds 0 to 3 have a null values pointer.
    if (!HasPair(m_typeId))
        return false;
    const CBCRecordFields fields = Fields();
    fields.values[0] = first;
    fields.values[1] = second;
    return true;
}

std::pair<double, double> CBoundaryConditionBase::GetPair() const
{
    if (!HasPair(m_typeId))
        return {0.0, 0.0};
    const CBCRecordFields fields = ConstFields();
    return {fields.values[0], fields.values[1]};
}

bool CBoundaryConditionBase::SetTriple(double first, double second, double third)
{
    if (!HasTriple(m_typeId))
        return false;
    const CBCRecordFields fields = Fields();
    fields.values[0] = first;
    fields.values[1] = second;
    fields.values[2] = third;
    return true;
}

std::array<double, 3> CBoundaryConditionBase::GetTriple() const
{
    if (!HasTriple(m_typeId))
        return {0.0, 0.0, 0.0};
    const CBCRecordFields fields = ConstFields();
    return {fields.values[0], fields.values[1], fields.values[2]};
}

bool CBoundaryConditionBase::SetAverage(bool average)
{
    if (!HasAverage(m_typeId))
        return false;
    *Fields().flag = average;
    return true;
}

// The kind is tested first because the flag pointer is null for kinds without a flag. Kind 0
// answers false even when its clear flag is set.
bool CBoundaryConditionBase::GetAverage() const { return HasAverage(m_typeId) && *ConstFields().flag; }

bool CBoundaryConditionBase::SetGroupIds(const std::vector<int>& ids)
{
    // Asks the field list instead of the type id: only kinds 1 to 3 supply a groupIds pointer. An
    // empty list is accepted and clears the ids.
    const CBCRecordFields fields = Fields();
    if (!fields.groupIds)
        return false;
    *fields.groupIds = ids;
    return true;
}

const std::vector<int>& CBoundaryConditionBase::GetGroupIds() const
{
    // Static, so the returned reference stays valid after the call for kinds without an id list.
    static const std::vector<int> kNone;
    const CBCRecordFields fields = ConstFields();
    return fields.groupIds ? *fields.groupIds : kNone;
}

std::vector<double> CBoundaryConditionBase::GetValues() const
{
    const CBCRecordFields fields = ConstFields();
    // Kinds 0 to 3 have no doubles; their range is empty and so is the result.
    return std::vector<double>(fields.values, fields.values + fields.valueCount);
}

bool CBoundaryConditionBase::NormalizeDirection(double& x, double& y)
{
    // hypot neither overflows nor underflows where x*x + y*y would.
    const double length = std::hypot(x, y);
    // Written as a negated comparison so that a NaN length is rejected along with zero; isfinite
    // then rejects infinity. For (3, 4) the length is 5 and the result (0.6, 0.8).
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    x /= length;
    y /= length;
    return true;
}

bool CBCConstantDistributionLoad::SetLoadDirection(double x, double y)
{
    if (!NormalizeDirection(x, y))
        return false;
    // Slots 2 and 3 follow the begin and end load in the record. x and y are by-value copies, so
    // the caller's numbers stay unscaled.
    m_values[2] = x;
    m_values[3] = y;
    return true;
}

bool CBCDirectionalDisplacementConstraint::Set(double x, double y, double displacement, double springModulus)
{
    if (!NormalizeDirection(x, y))
        return false;
    m_values = {x, y, displacement, springModulus};
    return true;
}

std::unique_ptr<CBoundaryConditionBase> CreateBoundaryCondition(int typeId)
{
    // A new kind needs a larger kTypeCount as well as its own case below, or this test turns its
    // id away with null.
    if (typeId < 0 || typeId >= CBoundaryConditionBase::kTypeCount)
        return nullptr;
    switch (static_cast<EConditionKind>(typeId))
    {
    case EConditionKind::InitDiskDiskContact: return std::make_unique<CBCInitDiskDiskContact>();
    case EConditionKind::InitDiskFixedLineContact: return std::make_unique<CBCInitDiskFixedLineContact>();
    case EConditionKind::InitDiskMoveLineContact: return std::make_unique<CBCInitDiskMoveLineContact>();
    case EConditionKind::NonInterlockingJointModel: return std::make_unique<CBCNonInterlockingJointModel>();
    case EConditionKind::InitDisplacement: return std::make_unique<CBCInitDisplacement>();
    case EConditionKind::InitVelocity: return std::make_unique<CBCInitVelocity>();
    case EConditionKind::InitLoad: return std::make_unique<CBCInitLoad>();
    case EConditionKind::GravityField: return std::make_unique<CBCGravityField>();
    case EConditionKind::ConstantLoad: return std::make_unique<CBCConstantLoad>();
    case EConditionKind::ConstantDistributionLoad: return std::make_unique<CBCConstantDistributionLoad>();
    case EConditionKind::PointDisplacementConstraint: return std::make_unique<CBCPointDisplacementConstraint>();
    case EConditionKind::DirectionalDisplacementConstraint:
        return std::make_unique<CBCDirectionalDisplacementConstraint>();
    case EConditionKind::TimeDependentLoad: return std::make_unique<CBCTimeDependentLoad>();
    case EConditionKind::TimeDependentVelocity: return std::make_unique<CBCTimeDependentVelocity>();
    case EConditionKind::NonReflectingBoundary: return std::make_unique<CBCNonReflectingBoundary>();
    }
    return nullptr;
}

const std::vector<double>* TimeTableOf(const CBoundaryConditionBase* condition)
{
    // dynamic_cast of a null pointer gives null, so a null condition falls through both tests. The
    // two kinds are tested separately because they derive from different instantiations of the
    // table template. The returned pointer refers into the condition and must not outlive it.
    if (const auto* load = dynamic_cast<const CBCTimeDependentLoad*>(condition))
        return &load->GetTimeTable();
    if (const auto* velocity = dynamic_cast<const CBCTimeDependentVelocity*>(condition))
        return &velocity->GetTimeTable();
    return nullptr;
}
