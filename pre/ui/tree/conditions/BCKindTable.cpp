// The eleven boundary-condition kinds of the model tree, and the conversions between a condition
// and an item's property map.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "BCKindTable.h"

#include "CBoundaryCondition.h"
#include "MGBCTreeItems.h"
#include "PreKeys.h"

#include <QList>
#include <QLocale>

#include <tuple>
#include <type_traits>

namespace
{
namespace Keys = PreKeys::BC;

// Describes the boundary-condition kinds in one table and moves their values between a condition
// and a property map. A row's shape decides which setters and getters are used. ReadValues and
// WriteValues exchange a BCValues whose slots follow the row's key order, and NumberCount tells
// how many leading keys are plain numbers. The public functions only join these steps, so the
// three switches over the shape must agree on every slot. Make turns each item class into a
// function pointer of one common type for the table.
template <class Item>
MGBCTreeItem* Make(MGBCTopTreeItem* owner, const QString& name, int conditionId)
{
    // Each item class in the table needs a constructor with these three parameters. The item's
    // base class receives the owner as its parent.
    return new Item(owner, name, conditionId);
}

// The two factors are rounded, so going to radians and back can change the last bit; ReadValues
// rounds that away.
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Keys and creation values share one index, in the order the shape prescribes. In the row of id 9,
// slots 0 to 3 give the line from (0, 0) to (0, 1), slots 4 and 5 the loads 0 and 1, and slots 6
// and 7 the direction (1, 0). The array size is fixed: with fewer rows the rest would be
// zero-filled, with a null name and a null make.
const std::array<BCKindSpec, 11> kKinds = {{
    {4, "初始位移", "初始位移", "创建初始位移场", "初始位移场", ":/Tree/BoundaryCondition/InitDisplacement.svg",
     EBCShape::Pair, {Keys::InitDisplacementX, Keys::InitDisplacementY}, {0, 0}, &Make<MGInitDisplacementTreeItem>},
    {5, "初始速度", "初始速度", "创建初始速度场", "初始速度场", ":/Tree/BoundaryCondition/InitVelocity.svg",
     EBCShape::AngularTriple, {Keys::InitVelocityX, Keys::InitVelocityY, Keys::InitRotationVelocity}, {0, 0, 0},
     &Make<MGInitVelocityTreeItem>},
    {6, "瞬时点荷载", "瞬时点荷载", "创建瞬时点荷载", "瞬时点荷载", ":/Tree/BoundaryCondition/InitLoad.svg",
     EBCShape::PointLoad, {Keys::InitPointLoadX, Keys::InitPointLoadY, Keys::InitPointLoadAverage}, {1, 1, 0},
     &Make<MGInitPointLoadTreeItem>},
    {7, "重力", "重力", "创建重力场", "重力场", ":/Tree/BoundaryCondition/Gravity.svg", EBCShape::Pair,
     {Keys::GravityX, Keys::GravityY}, {0, -9.8}, &Make<MGGravityLoadTreeItem>},
    {8, "恒定点荷载", "恒定荷载", "创建恒定点荷载", "恒定荷载", ":/Tree/BoundaryCondition/ConstantLoad.svg",
     EBCShape::PointLoad, {Keys::ConstantPointLoadX, Keys::ConstantPointLoadY, Keys::ConstantPointLoadAverage}, {1, 1, 0},
     &Make<MGConstantPointLoadTreeItem>},
    {9, "恒定分布荷载", "恒定分布荷载", "创建恒定线荷载", "恒定分布荷载",
     ":/Tree/BoundaryCondition/ConstantDistributionLoad.svg", EBCShape::DistributedLoad,
     {Keys::LocationBeginX, Keys::LocationBeginY, Keys::LocationEndX, Keys::LocationEndY, Keys::BeginLoad, Keys::EndLoad, Keys::LoadVx, Keys::LoadVy},
     {0, 0, 0, 1, 0, 1, 1, 0}, &Make<MGConstantDistributionLoadTreeItem>},
    {10, "点位移约束", "点位移约束", "创建固定点位移约束", "点位移约束", ":/Tree/BoundaryCondition/PointConstraint.svg",
     EBCShape::Triple, {Keys::DisplacementConstraintX, Keys::DisplacementConstraintY, Keys::DisplacementConstraintYangModulus},
     {0, 0, 1e14}, &Make<MGPointDisplacementConstraintTreeItem>},
    {11, "方向位移约束", "方向位移约束", "创建方向位移约束", "方向位移约束",
     ":/Tree/BoundaryCondition/DirectionalConstraint.svg", EBCShape::DirectionalConstraint,
     {Keys::DirectionalityConstraintX, Keys::DirectionalityConstraintY, Keys::DirectionalityConstraintDisplacement,
      Keys::DirectionalityConstraintYangModulus},
     {0, 1, 0, 1e14}, &Make<MGDirectionalConstraintTreeItem>},
    {12, "时变荷载", "时变荷载", "创建时变荷载", "时变荷载", ":/Tree/BoundaryCondition/TimeDependentLoad.svg",
     EBCShape::TimeTable, {Keys::TimeLoadDirectionX, Keys::TimeLoadDirectionY, Keys::TimeLoadData}, {0, 1},
     &Make<MGTimeDependentLoadTreeItem>},
    {13, "时变速度", "时变速度", "创建时变速度", "时变速度", ":/Tree/BoundaryCondition/TimeDependentVelocity.svg",
     EBCShape::TimeTable, {Keys::TimeVelocityDirectionX, Keys::TimeVelocityDirectionY, Keys::TimeVelocityData}, {0, 1},
     &Make<MGTimeDependentVelocityTreeItem>},
    {14, "无反射边界", "无反射边界", "创建无反射边界", "无反射边界", ":/Tree/BoundaryCondition/NonReflectingBoundary.svg",
     EBCShape::Pair, {Keys::WaveVelocityX, Keys::WaveVelocityY}, {0, 0}, &Make<MGNonReflectingBoundaryTreeItem>},
}};

// The values of a condition in the key order of its kind.
struct BCValues
{
    // Eight slots fit the largest shape, DistributedLoad. Slots a shape does not use stay 0.
    std::array<double, 8> numbers{};
    bool average = false;
    std::vector<double> table;
};

// Counts only the keys stored as number texts. PointLoad and TimeTable have a third key, but it
// holds a flag or a table, so they count 2 and their callers handle key 2 separately.
int NumberCount(EBCShape shape)
{
    switch (shape)
    {
    case EBCShape::Pair:
    case EBCShape::PointLoad:
    case EBCShape::TimeTable:
        return 2;
    case EBCShape::Triple:
    case EBCShape::AngularTriple:
        return 3;
    case EBCShape::DirectionalConstraint:
        return 4;
    case EBCShape::DistributedLoad:
        return 8;
    }
    // Reached only for a value that is no enumerator; no keys are then touched.
    return 0;
}

// Calls f with the time-table condition, whichever of the two kinds it is (Base is the condition
// base class, const or not).
template <class Base, class F>
void WithTimeTable(Base& condition, F&& f)
{
    // Constness follows Base, so the same template serves ReadValues with a const condition and
    // WriteValues with a mutable one.
    constexpr bool isConst = std::is_const_v<Base>;
    using Load = std::conditional_t<isConst, const CBCTimeDependentLoad, CBCTimeDependentLoad>;
    using Velocity = std::conditional_t<isConst, const CBCTimeDependentVelocity, CBCTimeDependentVelocity>;
    // The two classes are tried in turn, so f must accept both, which the callers do with a
    // generic lambda. For any other class f is not called.
    if (auto* load = dynamic_cast<Load*>(&condition))
        f(*load);
    else if (auto* velocity = dynamic_cast<Velocity*>(&condition))
        f(*velocity);
}

// Slots that are not filled keep their zeros, so a condition whose class does not match the shape
// gives zeros and an empty table instead of failing.
BCValues ReadValues(const BCKindSpec& kind, const CBoundaryConditionBase& condition)
{
    BCValues v;
    auto& n = v.numbers;
    switch (kind.shape)
    {
    case EBCShape::Pair:
    case EBCShape::PointLoad:
        std::tie(n[0], n[1]) = condition.GetPair();
        // Also read for Pair, where it has no effect: FillBCMapFromCondition writes the flag for
        // PointLoad alone.
        v.average = condition.GetAverage();
        break;
    case EBCShape::Triple:
    case EBCShape::AngularTriple:
    {
        const std::array<double, 3> triple = condition.GetTriple();
        std::copy(triple.begin(), triple.end(), n.begin());
        // Only the third value is an angle; x and y pass unchanged. A stored 0.5235987755982988
        // becomes 30.
        if (kind.shape == EBCShape::AngularTriple)
            // Fifteen significant digits drop the conversion's last-bit noise: 30 comes back as 30.
            n[2] = QString::number(n[2] * kDegreesPerRadian, 'g', 15).toDouble();
        break;
    }
    case EBCShape::DistributedLoad:
        if (auto* load = dynamic_cast<const CBCConstantDistributionLoad*>(&condition))
        {
            std::tie(n[0], n[1]) = load->GetBeginLocation();
            std::tie(n[2], n[3]) = load->GetEndLocation();
            // The loads sit in slots 4 and 5, before the direction in 6 and 7, as the keys of the
            // row do.
            std::tie(n[4], n[5]) = load->GetPair();
            std::tie(n[6], n[7]) = load->GetLoadDirection();
        }
        break;
    case EBCShape::DirectionalConstraint:
        if (auto* constraint = dynamic_cast<const CBCDirectionalDisplacementConstraint*>(&condition))
        {
            const std::array<double, 4> values = constraint->Get();
            std::copy(values.begin(), values.end(), n.begin());
        }
        break;
    case EBCShape::TimeTable:
        WithTimeTable(condition, [&](auto& timed) {
            std::tie(n[0], n[1]) = timed.GetDirection();
            v.table = timed.GetTimeTable();
        });
        break;
    }
    return v;
}

// The counterpart of ReadValues: each slot must go to the setter that matches the getter it was
// read from, or filling a map and applying it would swap values.
void WriteValues(const BCKindSpec& kind, BCValues v, CBoundaryConditionBase& condition)
{
    const auto& n = v.numbers;
    switch (kind.shape)
    {
    case EBCShape::Pair:
        condition.SetPair(n[0], n[1]);
        break;
    case EBCShape::PointLoad:
        condition.SetPair(n[0], n[1]);
        condition.SetAverage(v.average);
        break;
    case EBCShape::Triple:
        condition.SetTriple(n[0], n[1], n[2]);
        break;
    case EBCShape::AngularTriple:
        // Turns the map's degrees back into radians: 90 is stored as about 1.5708.
        condition.SetTriple(n[0], n[1], n[2] * kRadiansPerDegree);
        break;
    case EBCShape::DistributedLoad:
        if (auto* load = dynamic_cast<CBCConstantDistributionLoad*>(&condition))
        {
            // Locations, direction and loads have separate setters, so a direction that its setter
            // refuses does not hold back the other values.
            load->SetBeginLocation(n[0], n[1]);
            load->SetEndLocation(n[2], n[3]);
            load->SetLoadDirection(n[6], n[7]);
            load->SetPair(n[4], n[5]);
        }
        break;
    case EBCShape::DirectionalConstraint:
        if (auto* constraint = dynamic_cast<CBCDirectionalDisplacementConstraint*>(&condition))
            constraint->Set(n[0], n[1], n[2], n[3]);
        break;
    case EBCShape::TimeTable:
        // Direction and table go in one call, so a refused direction leaves the old table in place
        // as well.
        WithTimeTable(condition, [&](auto& timed) { timed.SetDirectionAndTable(n[0], n[1], v.table); });
        break;
    }
}

QString Key(const char* key)
{
    // Callers pass only keys that the shape uses. The unused entries are null and would all turn
    // into the same empty map key.
    return QString::fromLatin1(key);
}
} // namespace

const std::array<BCKindSpec, 11>& BCKinds()
{
    return kKinds;
}

const BCKindSpec* FindBCKind(int typeId)
{
    // Type ids are unique in the table, so the first match is the only one. The pointer refers to
    // the static table and must not be deleted.
    for (const BCKindSpec& kind : kKinds)
        if (kind.typeId == typeId)
            return &kind;
    return nullptr;
}

QString BCValueText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::vector<double> BCTableOf(const QVariant& value)
{
    // Compares the exact stored type, so QVariant's own conversions cannot turn some other value
    // into a table.
    if (value.metaType() == QMetaType::fromType<std::vector<double>>())
        return value.value<std::vector<double>>();
    if (value.metaType() == QMetaType::fromType<QList<double>>())
    {
        const QList<double> list = value.value<QList<double>>();
        return std::vector<double>(list.begin(), list.end());
    }
    // A missing key arrives here as an invalid QVariant and gives an empty table, as does a plain
    // text.
    if (value.metaType() != QMetaType::fromType<QVariantList>())
        return {};
    std::vector<double> table;
    for (const QVariant& entry : value.toList())
    {
        bool ok = false;
        const double number = entry.toDouble(&ok);
        // One unreadable entry drops the whole table. Skipping just that entry would shift the
        // (time, value) pairs: 0, 5, "x", 7 would become 0, 5, 7, with 7 read as a time.
        if (!ok)
            return {};
        table.push_back(number);
    }
    return table;
}

// Goes through WriteValues, so the creation values use the map's units, degrees included. A
// time-table kind starts with direction (0, 1) and an empty table.
void SetBCCreationValues(const BCKindSpec& kind, CBoundaryConditionBase& condition)
{
    BCValues v;
    v.numbers = kind.creation;
    v.average = false;
    WriteValues(kind, std::move(v), condition);
}

void FillBCMapFromCondition(const BCKindSpec& kind, const CBoundaryConditionBase& condition, QVariantMap& map)
{
    const BCValues v = ReadValues(kind, condition);
    const int count = NumberCount(kind.shape);
    // For gravity with its creation values this writes two texts, "0" and "-9.8".
    for (int i = 0; i < count; ++i)
        map.insert(Key(kind.keys[i]), BCValueText(v.numbers[i]));
    if (kind.shape == EBCShape::PointLoad)
        map.insert(Key(kind.keys[2]), v.average);
    // Stored as std::vector<double>, the form BCTableOf takes without converting entries.
    if (kind.shape == EBCShape::TimeTable)
        map.insert(Key(kind.keys[2]), QVariant::fromValue(v.table));
}

void ApplyBCMapToCondition(const BCKindSpec& kind, const QVariantMap& map, CBoundaryConditionBase& condition)
{
    BCValues v;
    const int count = NumberCount(kind.shape);
    // A missing key also reads as 0 and overwrites the condition's value, so the map must hold all
    // keys of the kind, not just the edited ones.
    for (int i = 0; i < count; ++i)
        v.numbers[i] = map.value(Key(kind.keys[i])).toDouble();
    if (kind.shape == EBCShape::PointLoad)
        v.average = map.value(Key(kind.keys[2])).toBool();
    if (kind.shape == EBCShape::TimeTable)
        v.table = BCTableOf(map.value(Key(kind.keys[2])));
    WriteValues(kind, std::move(v), condition);
}
