// CPreCrackStore: the model's micro-cracks, short segments attached to disks.
//
// Kinds: 0 original (primary, made when the bond store cuts a bond), 1 shear and 2 tensile (from
// a solver run, through the model-file import). The queries hand out copies, so nothing outside
// the store holds a pointer into its list. Removals notify OnDataChanged (dropped while the store
// is held). GUI thread only.
#pragma once

#include "CPreStoreBase.h"

#include <vector>

class CPreCrackStoreImpl;
struct CPreModelContext;

struct CPreCrack
{
    static constexpr int kPrimary = 0;
    static constexpr int kShear = 1;
    static constexpr int kTensile = 2;

    int Type = kPrimary;
    double X1 = 0.0;
    double Y1 = 0.0;
    double X2 = 0.0;
    double Y2 = 0.0;
    // Carried with the crack; 0 for every crack the pre-processor makes or imports, not saved.
    double Value = 0.0;
    // Id of the disk the crack belongs to.
    int ElementKey = -1;
    // For the crack at a bond's first disk that disk's id, otherwise -1.
    int SecondKey = -1;

    // The field (coordinates in single precision, for drawing data); 0 for a null pointer.
    static int GetType(const CPreCrack* crack);
    static float GetX1(const CPreCrack* crack);
    static float GetY1(const CPreCrack* crack);
    static float GetX2(const CPreCrack* crack);
    static float GetY2(const CPreCrack* crack);
};

class CPreCrackStore : public CPreStore<CPreCrackStoreImpl>
{
public:
    using Impl = CPreCrackStoreImpl;

    explicit CPreCrackStore(CPreModelContext* context);
    ~CPreCrackStore();

    // Copies of the cracks of one kind, in list order.
    std::vector<CPreCrack> GetPrimaryCracks() const;
    std::vector<CPreCrack> GetShearCracks() const;
    std::vector<CPreCrack> GetTensileCracks() const;
    // Copies of the cracks that belong to the disk, in list order.
    std::vector<CPreCrack> GetCracksOfKey(int diskId) const;
    int GetCrackCount() const;
    // Removes the original cracks, the others keeping their order; then notifies (also when
    // there was none).
    void RemovePrimaryCracks();
};
