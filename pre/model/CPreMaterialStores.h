// The four material stores of the model: CPreDiskMaterialStore, CPreLineMaterialStore (fixed and
// movable lines), CPreBondMaterialStore and CPreBoltMaterialStore (bolts and the tree's LBM
// fluid materials).
//
// The tree edits values through one set of field operations that serve the field at the same
// position of every kind: GetDensity is the disk's Density, the line's YoungModulus and the
// bolt's Diameter, and so on (see each store below). An absent id is never an error: getters
// answer 0.0 (doubles) or -1 (ints), setters do nothing, CopyMaterial answers -1 and
// RenameMaterial, RemoveMaterial and SetCustomVariables false. GetMaterial gives the whole record
// (null for an absent id) to readers that want the fields by their own names.
#pragma once

#include "CPreMaterialStoreImpl.h"
#include "CPreStoreBase.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

template <class TImpl> class CPreMaterialStoreT : public CPreStore<TImpl>
{
public:
    using Impl = TImpl;
    using Material = typename TImpl::Material;

    int AddMaterial(const std::string& name) { return this->ImplRef().AddMaterial(name); }
    int CopyMaterial(int id, const std::string& newName) { return this->ImplRef().CopyMaterial(id, newName); }
    bool RenameMaterial(int id, const std::string& name) { return this->ImplRef().RenameMaterial(id, name); }
    bool RemoveMaterial(int id) { return this->ImplRef().RemoveMaterial(id); }
    std::vector<std::pair<int, std::string>> ListMaterials() const { return this->ImplRef().ListMaterials(); }
    bool HasMaterial(int id) const { return this->ImplRef().HasMaterial(id); }
    void Clear() { this->ImplRef().Clear(); }
    bool SetCustomVariables(int id, const std::map<std::string, double>& variables)
    {
        return this->ImplRef().SetCustomVariables(id, variables);
    }
    const Material* GetMaterial(int id) const { return this->ImplRef().Find(id); }
    int GetNextId() const { return this->ImplRef().GetNextId(); }

protected:
    CPreMaterialStoreT() : CPreStore<TImpl>(std::make_unique<TImpl>()) {}
    ~CPreMaterialStoreT() = default;

    double GetField(int id, double Material::*field) const
    {
        const Material* m = this->ImplRef().Find(id);
        return m ? m->*field : 0.0;
    }
    void SetField(int id, double Material::*field, double value)
    {
        if (Material* m = this->ImplRef().Find(id))
            m->*field = value;
    }
    int GetIntField(int id, int Material::*field) const
    {
        const Material* m = this->ImplRef().Find(id);
        return m ? m->*field : -1;
    }
    void SetIntField(int id, int Material::*field, int value)
    {
        if (Material* m = this->ImplRef().Find(id))
            m->*field = value;
    }
};

class CPreDiskMaterialStore : public CPreMaterialStoreT<CPreDiskMaterialStoreImpl>
{
public:
    CPreDiskMaterialStore() = default;
    ~CPreDiskMaterialStore() = default;

    double GetDensity(int id) const { return GetField(id, &Material::Density); }
    void SetDensity(int id, double v) { SetField(id, &Material::Density, v); }
    double GetYoungModulus(int id) const { return GetField(id, &Material::YoungModulus); }
    void SetYoungModulus(int id, double v) { SetField(id, &Material::YoungModulus, v); }
    double GetFrictionalCoefficient(int id) const { return GetField(id, &Material::FrictionalCoefficient); }
    void SetFrictionalCoefficient(int id, double v) { SetField(id, &Material::FrictionalCoefficient, v); }
    double GetVelocityReductionIndex(int id) const { return GetField(id, &Material::VelocityReductionIndex); }
    void SetVelocityReductionIndex(int id, double v) { SetField(id, &Material::VelocityReductionIndex, v); }
    double GetAntiRollingCoefficient(int id) const { return GetField(id, &Material::AntiRollingCoefficient); }
    void SetAntiRollingCoefficient(int id, double v) { SetField(id, &Material::AntiRollingCoefficient, v); }
    double GetCohesion(int id) const { return GetField(id, &Material::Cohesion); }
    void SetCohesion(int id, double v) { SetField(id, &Material::Cohesion, v); }
};

// Positions: Density = YoungModulus, YoungModulus = FrictionalCoefficient, FrictionalCoefficient
// = VelocityReductionIndex, VelocityReductionIndex = AntiRollingCoefficient.
class CPreLineMaterialStore : public CPreMaterialStoreT<CPreLineMaterialStoreImpl>
{
public:
    CPreLineMaterialStore() = default;
    ~CPreLineMaterialStore() = default;

    double GetDensity(int id) const { return GetField(id, &Material::YoungModulus); }
    void SetDensity(int id, double v) { SetField(id, &Material::YoungModulus, v); }
    double GetYoungModulus(int id) const { return GetField(id, &Material::FrictionalCoefficient); }
    void SetYoungModulus(int id, double v) { SetField(id, &Material::FrictionalCoefficient, v); }
    double GetFrictionalCoefficient(int id) const { return GetField(id, &Material::VelocityReductionIndex); }
    void SetFrictionalCoefficient(int id, double v) { SetField(id, &Material::VelocityReductionIndex, v); }
    double GetVelocityReductionIndex(int id) const { return GetField(id, &Material::AntiRollingCoefficient); }
    void SetVelocityReductionIndex(int id, double v) { SetField(id, &Material::AntiRollingCoefficient, v); }
};

// Positions: YoungModulus = stiffness (the tree's "YoungModulus" or "ElasticFactor"),
// FrictionalCoefficient = PoissonRatio, VelocityReductionIndex = TensileStrength,
// AntiRollingCoefficient = InternalFrictionAngle, Cohesion = Cohesion, Prestress =
// VelocityReductionIndex.
class CPreBondMaterialStore : public CPreMaterialStoreT<CPreBondMaterialStoreImpl>
{
public:
    CPreBondMaterialStore() = default;
    ~CPreBondMaterialStore() = default;

    double GetYoungModulus(int id) const { return GetField(id, &Material::Stiffness); }
    void SetYoungModulus(int id, double v) { SetField(id, &Material::Stiffness, v); }
    double GetFrictionalCoefficient(int id) const { return GetField(id, &Material::PoissonRatio); }
    void SetFrictionalCoefficient(int id, double v) { SetField(id, &Material::PoissonRatio, v); }
    double GetVelocityReductionIndex(int id) const { return GetField(id, &Material::TensileStrength); }
    void SetVelocityReductionIndex(int id, double v) { SetField(id, &Material::TensileStrength, v); }
    double GetAntiRollingCoefficient(int id) const { return GetField(id, &Material::InternalFrictionAngle); }
    void SetAntiRollingCoefficient(int id, double v) { SetField(id, &Material::InternalFrictionAngle, v); }
    double GetCohesion(int id) const { return GetField(id, &Material::Cohesion); }
    void SetCohesion(int id, double v) { SetField(id, &Material::Cohesion, v); }
    double GetPrestress(int id) const { return GetField(id, &Material::VelocityReductionIndex); }
    void SetPrestress(int id, double v) { SetField(id, &Material::VelocityReductionIndex, v); }
    int GetBondType(int id) const { return GetIntField(id, &Material::BondType); }
    // Stores 1 for any non-zero value.
    void SetBondType(int id, int v) { SetIntField(id, &Material::BondType, v != 0 ? 1 : 0); }
    int GetBondCBB(int id) const { return GetIntField(id, &Material::BondCBB); }
    void SetBondCBB(int id, int v) { SetIntField(id, &Material::BondCBB, v != 0 ? 1 : 0); }
};

// Positions: Density = Diameter, YoungModulus = YoungModulus, FrictionalCoefficient =
// PoissonRatio, AntiRollingCoefficient = TensileStrength, Cohesion = UltimateElongation. The
// bolt's own VelocityReductionIndex operation serves its VelocityReductionIndex, so its yield
// strength has an operation by its own name.
class CPreBoltMaterialStore : public CPreMaterialStoreT<CPreBoltMaterialStoreImpl>
{
public:
    CPreBoltMaterialStore() = default;
    ~CPreBoltMaterialStore() = default;

    double GetDensity(int id) const { return GetField(id, &Material::Diameter); }
    void SetDensity(int id, double v) { SetField(id, &Material::Diameter, v); }
    double GetYoungModulus(int id) const { return GetField(id, &Material::YoungModulus); }
    void SetYoungModulus(int id, double v) { SetField(id, &Material::YoungModulus, v); }
    double GetFrictionalCoefficient(int id) const { return GetField(id, &Material::PoissonRatio); }
    void SetFrictionalCoefficient(int id, double v) { SetField(id, &Material::PoissonRatio, v); }
    double GetYieldStrength(int id) const { return GetField(id, &Material::YieldStrength); }
    void SetYieldStrength(int id, double v) { SetField(id, &Material::YieldStrength, v); }
    double GetAntiRollingCoefficient(int id) const { return GetField(id, &Material::TensileStrength); }
    void SetAntiRollingCoefficient(int id, double v) { SetField(id, &Material::TensileStrength, v); }
    double GetCohesion(int id) const { return GetField(id, &Material::UltimateElongation); }
    void SetCohesion(int id, double v) { SetField(id, &Material::UltimateElongation, v); }
    double GetPrestress(int id) const { return GetField(id, &Material::Prestress); }
    void SetPrestress(int id, double v) { SetField(id, &Material::Prestress, v); }
    double GetVelocityReductionIndex(int id) const { return GetField(id, &Material::VelocityReductionIndex); }
    void SetVelocityReductionIndex(int id, double v) { SetField(id, &Material::VelocityReductionIndex, v); }
    int GetBoltType(int id) const { return GetIntField(id, &Material::BoltType); }
    void SetBoltType(int id, int v) { SetIntField(id, &Material::BoltType, v); }
};
