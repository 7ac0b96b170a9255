// MaterialKinds: the five material kinds of the model tree, their keys and store operations.
#include "MaterialKinds.h"

#include "CPreModel.h"
#include "PreKeys.h"

#include <QLocale>

#include <cmath>
#include <type_traits>

namespace
{
// Describes each material kind as data, so the tree items can work without knowing the store
// types. Templates turn a store accessor, a record field and a setter into key readers and
// writers, and StoreOps does the same for whole-record calls. The kinds table joins these with the
// texts, and MaterialKind looks an entry up. The functions at the end convert between the property
// map's texts and the record's doubles, which both reading and applying rely on.
CPreDiskMaterialStore& DiskStore(CPreModel& model) { return model.GetDiskMaterialStore(); }
CPreLineMaterialStore& LineStore(CPreModel& model) { return model.GetLineMaterialStore(); }
CPreBondMaterialStore& BondStore(CPreModel& model) { return model.GetBondMaterialStore(); }
CPreBoltMaterialStore& BoltStore(CPreModel& model) { return model.GetBoltMaterialStore(); }

// A number key: read from the record's Field, written through the store's Setter (none: the
// kind's own code writes it).
template <auto Store, auto Field, auto Setter> CMaterialKey NumberKey(const char* name)
{
    // The accessor, field and setter are template arguments, so the lambdas below capture nothing,
    // and the model is passed on each call rather than remembered.
    CMaterialKey key{name, nullptr, nullptr};
    key.read = [](CPreModel& model, int id) -> QVariant {
        const auto* record = Store(model).GetMaterial(id);
        // An id the store does not know gives an invalid QVariant, not the text of a zero.
        return record != nullptr ? QVariant(MaterialNumberText(record->*Field)) : QVariant();
    };
    // With a null Setter the call inside would not compile, so it is discarded and write stays
    // null, which ApplyProperties takes as a key to skip.
    if constexpr (!std::is_null_pointer_v<decltype(Setter)>)
        key.write = [](CPreModel& model, int id, const QVariant& value) {
            (Store(model).*Setter)(id, MaterialNumber(value));
        };
    return key;
}

// Differs from NumberKey in keeping the value an int in the map instead of a text, and in always
// having a writer.
template <auto Store, auto Field, auto Setter> CMaterialKey IntKey(const char* name)
{
    CMaterialKey key{name, nullptr, nullptr};
    key.read = [](CPreModel& model, int id) -> QVariant {
        const auto* record = Store(model).GetMaterial(id);
        return record != nullptr ? QVariant(record->*Field) : QVariant();
    };
    // A value that is no integer becomes 0, including a text such as "2.5".
    key.write = [](CPreModel& model, int id, const QVariant& value) { (Store(model).*Setter)(id, value.toInt()); };
    return key;
}

template <auto Store> CMaterialStoreOps StoreOps()
{
    using Variables = std::map<std::string, double>;
    // The entries are matched to the members of CMaterialStoreOps by position alone. The copy and
    // rename entries take the same parameters, so keep their order when editing.
    return {
        [](CPreModel& model, const std::string& name) { return Store(model).AddMaterial(name); },
        [](CPreModel& model, int id, const std::string& name) { return Store(model).CopyMaterial(id, name); },
        [](CPreModel& model, int id, const std::string& name) { return Store(model).RenameMaterial(id, name); },
        [](CPreModel& model, int id) { return Store(model).RemoveMaterial(id); },
        [](CPreModel& model) { return Store(model).ListMaterials(); },
        [](CPreModel& model, int id, const Variables& variables) {
            return Store(model).SetCustomVariables(id, variables);
        },
        [](CPreModel& model, int id) -> const Variables* {
            // The result points into the store's record, so it is good only while that record
            // stands; ReadRecord formats it at once. Null means there is no such record, which
            // differs from an empty set of variables.
            const auto* record = Store(model).GetMaterial(id);
            return record != nullptr ? &record->CustomVariables : nullptr;
        },
        [](CPreModel& model) -> CPreStoreHandle& { return Store(model); },
    };
}

using Disk = CPreDiskMaterial;
using DiskS = CPreDiskMaterialStore;
using Line = CPreLineMaterial;
using LineS = CPreLineMaterialStore;
using Bond = CPreBondMaterial;
using BondS = CPreBondMaterialStore;
using Bolt = CPreBoltMaterial;
using BoltS = CPreBoltMaterialStore;

// Each key names the record field it shows and the store operation that serves that field.
const CMaterialKey kDiskKeys[] = {
    NumberKey<DiskStore, &Disk::Density, &DiskS::SetDensity>(PreKeys::Material::Density),
    NumberKey<DiskStore, &Disk::YoungModulus, &DiskS::SetYoungModulus>(PreKeys::Material::YoungModulus),
    NumberKey<DiskStore, &Disk::FrictionalCoefficient, &DiskS::SetFrictionalCoefficient>(
        PreKeys::Material::FrictionalCoefficient),
    NumberKey<DiskStore, &Disk::VelocityReductionIndex, &DiskS::SetVelocityReductionIndex>(
        PreKeys::Material::VelocityReductionIndex),
    NumberKey<DiskStore, &Disk::AntiRollingCoefficient, &DiskS::SetAntiRollingCoefficient>(
        PreKeys::Material::AntiRollingCoefficient),
    NumberKey<DiskStore, &Disk::Cohesion, &DiskS::SetCohesion>(PreKeys::Material::Cohesion),
};

const CMaterialKey kLineKeys[] = {
    NumberKey<LineStore, &Line::YoungModulus, &LineS::SetDensity>(PreKeys::Material::YoungModulus),
    NumberKey<LineStore, &Line::FrictionalCoefficient, &LineS::SetYoungModulus>(
        PreKeys::Material::FrictionalCoefficient),
    NumberKey<LineStore, &Line::VelocityReductionIndex, &LineS::SetFrictionalCoefficient>(
        PreKeys::Material::VelocityReductionIndex),
    NumberKey<LineStore, &Line::AntiRollingCoefficient, &LineS::SetVelocityReductionIndex>(
        PreKeys::Material::AntiRollingCoefficient),
};

// The record has one stiffness: both keys show it, and the bond item writes the one its
// "BondType" chooses.
const CMaterialKey kBondKeys[] = {
    IntKey<BondStore, &Bond::BondType, &BondS::SetBondType>(PreKeys::Material::BondType),
    IntKey<BondStore, &Bond::BondCBB, &BondS::SetBondCBB>(PreKeys::Material::BondCBB),
    NumberKey<BondStore, &Bond::Stiffness, nullptr>(PreKeys::Material::YoungModulus),
    NumberKey<BondStore, &Bond::Stiffness, nullptr>(PreKeys::Material::ElasticFactor),
    NumberKey<BondStore, &Bond::PoissonRatio, &BondS::SetFrictionalCoefficient>(PreKeys::Material::PoissonRatio),
    NumberKey<BondStore, &Bond::TensileStrength, &BondS::SetVelocityReductionIndex>(PreKeys::Material::TensileStrength),
    NumberKey<BondStore, &Bond::InternalFrictionAngle, &BondS::SetAntiRollingCoefficient>(
        PreKeys::Material::InternalFrictionAngle),
    NumberKey<BondStore, &Bond::Cohesion, &BondS::SetCohesion>(PreKeys::Material::Cohesion),
    NumberKey<BondStore, &Bond::VelocityReductionIndex, &BondS::SetPrestress>(
        PreKeys::Material::VelocityReductionIndex),
};

// Serves both the Bolt and the LBM kind, so a key added here appears on the items of both.
// ApplyProperties writes in this order.
const CMaterialKey kBoltKeys[] = {
    IntKey<BoltStore, &Bolt::BoltType, &BoltS::SetBoltType>(PreKeys::Material::BoltType),
    NumberKey<BoltStore, &Bolt::Diameter, &BoltS::SetDensity>(PreKeys::Material::Diameter),
    NumberKey<BoltStore, &Bolt::YoungModulus, &BoltS::SetYoungModulus>(PreKeys::Material::YoungModulus),
    NumberKey<BoltStore, &Bolt::PoissonRatio, &BoltS::SetFrictionalCoefficient>(PreKeys::Material::PoissonRatio),
    NumberKey<BoltStore, &Bolt::YieldStrength, &BoltS::SetYieldStrength>(PreKeys::Material::YieldStrength),
    NumberKey<BoltStore, &Bolt::TensileStrength, &BoltS::SetAntiRollingCoefficient>(PreKeys::Material::TensileStrength),
    NumberKey<BoltStore, &Bolt::UltimateElongation, &BoltS::SetCohesion>(PreKeys::Material::UltimateElongation),
    NumberKey<BoltStore, &Bolt::Prestress, &BoltS::SetPrestress>(PreKeys::Material::Prestress),
    NumberKey<BoltStore, &Bolt::VelocityReductionIndex, &BoltS::SetVelocityReductionIndex>(
        PreKeys::Material::VelocityReductionIndex),
};

// The rows must stand in the order of the EMaterialKind values, because MaterialKind uses the
// value as index. Bolt and LBM share the bolt store's operations, so their ids come from one store
// and an id alone does not tell which of the two a record belongs to. The key tables must stay
// above this one so that they are initialized first.
const CMaterialKind kKinds[] = {
    {EMaterialKind::Disk, "颗粒材料分组", ":/Tree/Material/DiskMaterial.png", "圆盘材料分组", "圆盘材料",
     "创建颗粒材料", "导入颗粒材料", "颗粒材料", "已删除所有颗粒材料节点", false, StoreOps<DiskStore>(), kDiskKeys},
    {EMaterialKind::Line, "线材料分组", ":/Tree/Material/LineMaterial.png", "线材料分组", "线材料", "创建线材料",
     "导入线材料", "线材料", "已删除所有线材料节点", false, StoreOps<LineStore>(), kLineKeys},
    {EMaterialKind::Bond, "粘结材料分组", ":/Tree/Material/BondMaterial.png", "粘结材料分组", "粘结材料",
     "创建粘结材料", "导入粘结材料", "粘结材料", "已删除所有粘结材料节点", false, StoreOps<BondStore>(), kBondKeys},
    {EMaterialKind::Bolt, "杆单元材料分组", ":/Tree/Material/RockBoltMaterial.png", "锚杆材料分组", "锚杆材料",
     "创建杆单元材料", "导入杆单元材料", "杆单元材料", "已删除所有杆单元材料节点", true, StoreOps<BoltStore>(),
     kBoltKeys},
    {EMaterialKind::LBM, "LBM材料分组", ":/Tree/Material/RockBoltMaterial.png", "LBM材料分组", "LBM材料",
     "创建锚杆材料", "导入锚杆材料", "LBM材料", "已删除所有锚杆材料节点", true, StoreOps<BoltStore>(), kBoltKeys},
};
} // namespace

// The index is not checked, so the kind must be one of the enumerators. The entry is static, which
// lets the items keep it as a reference for their whole life.
const CMaterialKind& MaterialKind(EMaterialKind kind) { return kKinds[static_cast<int>(kind)]; }

QString MaterialNumberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

double MaterialNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    // Empty, invalid and non-finite input all give 0: "abc" and "1,5" fail to parse, while "inf"
    // parses but is stopped by isfinite. The caller cannot tell such a 0 from an entered one.
    return ok && std::isfinite(number) ? number : 0.0;
}

std::map<std::string, double> ParseCustomVariables(const QStringList& entries)
{
    std::map<std::string, double> variables;
    // Steps over name and value pairs; a last name without a value is dropped, so "a", "1", "b"
    // gives only a = 1. The size is signed, so an empty list simply skips the loop.
    for (qsizetype k = 0; k + 1 < entries.size(); k += 2)
        variables[entries[k].toStdString()] = MaterialNumber(entries[k + 1]);
    return variables;
}

QStringList FormatCustomVariables(const std::map<std::string, double>& variables)
{
    QStringList entries;
    // The map iterates in name order, so the list comes back sorted, not as typed: "b", "2", "a",
    // "1" returns from the store as "a", "1", "b", "2". For finite values ParseCustomVariables
    // restores the same map.
    for (const auto& [name, value] : variables)
        entries << QString::fromStdString(name) << MaterialNumberText(value);
    return entries;
}
