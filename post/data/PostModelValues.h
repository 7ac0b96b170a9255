// The values CModelData is made of: what one frame of a calculation-process file gives.
//
// Each value owns its records in sized containers: a record count is always its vector's size,
// so a count can never disagree with its array. The per-disk first-index tables hold one entry
// per disk plus one once built (entry d is the first record of disk d, so disk d's records are
// [table[d], table[d + 1])) and are empty until built.
#pragma once

#include "PostRecords.h"

#include <QtGlobal>

#include <vector>

// The record count of a list as the int every index of the model uses; the reader refuses any
// count that does not fit an int.
template <class Record> int CountOf(const std::vector<Record>& records) { return static_cast<int>(records.size()); }

// The element states of the loaded frame that the header does not hold.
struct CPostFrame
{
    qint64 CurrentStep = 0;
    double CurrentTime = 0;              // s
    double MaxRadius = 0, MinRadius = 0; // largest and smallest disk radius of the frame (m)
    std::vector<CPostBondState> Bonds;   // ordered by Disk1
    std::vector<int> DiskBondStart;
    std::vector<CPostParticleContact> PPContacts; // ordered by Disk1
    std::vector<int> DiskPPContactStart;
    std::vector<CPostFixedLineContact> PFLContacts; // ordered by Disk
    std::vector<int> DiskPFLContactStart;
    std::vector<CPostMovableLineContact> PMLContacts; // ordered by Disk
    std::vector<int> DiskPMLContactStart;
    std::vector<CPostMicroCrack> MicroCracks; // two records per crack, ordered by Disk
    std::vector<int> DiskMicroCrackStart;
};
