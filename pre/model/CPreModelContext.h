// CPreModelContext: the record through which the stores, and the exchange formats, reach each other.
//
// The pointers are non-owning: the implementations of the model's thirteen stores and the
// registry of exchange formats the stores import and export through; a field stays null until
// its store exists. The model fills the record in its constructor; it lives as long as the model.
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
class CPreFileIORegistry;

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
    CPreContactStore* initialContacts = nullptr;
    // The exchange formats; null falls back to the program's registry (FileFormatsOf).
    CPreFileIORegistry* fileFormats = nullptr;
    // The model's own observers (the solver manager of the tree), told when a model file is imported.
    CPreObserverList modelObservers;
};

// The exchange formats a store reaches through its context: the context's registry, or the
// program's one (CPreFileIORegistry::Instance()) for a store without a context or registry.
CPreFileIORegistry& FileFormatsOf(const CPreModelContext* context);
