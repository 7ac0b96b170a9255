// CPreModelContext: the record through which the stores, and the exchange formats, reach each other.
//
// The store pointers are non-owning and point to the implementations of the model's twelve
// stores; a field stays null until its store exists. The initial-contact store is owned here.
// The model fills the record in its constructor; it lives as long as the model.
#pragma once

#include "CPreObserverList.h"

#include <memory>

class CPreDiskStoreImpl;
class CPreBondStoreImpl;
class CPreMovableLineStoreImpl;
class CPreFixedLineStoreImpl;
class CPreBoltStoreImpl;
class CPreJointStoreImpl;
class CPreBoundaryConditionStoreImpl;
class CPreCrackStoreImpl;
class CPreDiskMaterialStoreImpl;
class CPreLineMaterialStoreImpl;
class CPreBoltMaterialStoreImpl;
class CPreBondMaterialStoreImpl;
class CPreContactStore;

struct CPreModelContext
{
    CPreModelContext() = default;
    CPreModelContext(const CPreModelContext&) = delete;
    CPreModelContext& operator=(const CPreModelContext&) = delete;

    CPreDiskStoreImpl* disks = nullptr;
    CPreBondStoreImpl* bonds = nullptr;
    CPreMovableLineStoreImpl* movableLines = nullptr;
    CPreFixedLineStoreImpl* fixedLines = nullptr;
    CPreBoltStoreImpl* bolts = nullptr;
    CPreJointStoreImpl* joints = nullptr;
    CPreBoundaryConditionStoreImpl* boundaryConditions = nullptr;
    CPreCrackStoreImpl* cracks = nullptr;
    CPreDiskMaterialStoreImpl* diskMaterials = nullptr;
    CPreLineMaterialStoreImpl* lineMaterials = nullptr;
    CPreBoltMaterialStoreImpl* boltMaterials = nullptr;
    CPreBondMaterialStoreImpl* bondMaterials = nullptr;
    // Owned. The deleter comes with the pointer, so this header needs only the declaration:
    // whoever creates the store passes `{new CPreContactStore(...), [](CPreContactStore* p) { delete p; }}`.
    std::unique_ptr<CPreContactStore, void (*)(CPreContactStore*)> initialContacts{nullptr, nullptr};
    // The model's own observers (the solver manager of the tree), told when a model file is imported.
    CPreObserverList modelObservers;
};
