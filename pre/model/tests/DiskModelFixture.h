// A model context with the stores the disk and bond stores reach: conditions, cracks, initial
// contacts, disks and bonds, wired as the model wires them.
#pragma once

#include "CPreBondStore.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStore.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModelContext.h"

struct DiskModel
{
    DiskModel()
    {
        context.boundaryConditions = conditions.GetImpl();
        context.cracks = cracks.GetImpl();
        context.disks = disks.GetImpl();
        context.bonds = bonds.GetImpl();
        context.initialContacts = &contacts;
        contacts.SetDiskLookup([this](int id) { return disks.GetImpl()->FindDisk(id); });
    }

    CPreContactStore& Contacts() { return contacts; }

    // Adds a disk-disk contact between two existing disks.
    const CPreDiskDiskContact* Contact(int first, int second)
    {
        auto contact = std::make_unique<CPreDiskDiskContact>();
        contact->FirstDiskId = first;
        contact->SecondDiskId = second;
        contact->FirstDisk = disks.GetImpl()->FindDisk(first);
        contact->SecondDisk = disks.GetImpl()->FindDisk(second);
        return Contacts().AddDiskDiskContact(std::move(contact));
    }

    CPreModelContext context;
    CPreBoundaryConditionStore conditions;
    CPreCrackStore cracks{&context};
    CPreDiskStore disks{&context};
    CPreBondStore bonds{&context};
    CPreContactStore contacts{&context};
};
