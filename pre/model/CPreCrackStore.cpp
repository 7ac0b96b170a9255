// CPreCrackStore and its implementation: kind and disk queries, removals and the crack section.
#include "CPreCrackStore.h"

#include "CDataStream.h"
#include "CStreamCursor.h"
#include "CPreCrackStoreImpl.h"

#include <algorithm>
#include <set>

namespace
{
// INT32 type; DOUBLE x1, y1, x2, y2; INT32 element key; INT32 second key.
constexpr std::size_t kCrackRecordBytes = 5 + 4 * 9 + 2 * 5;
} // namespace

// Null gives 0, which is also kPrimary, so a caller that must tell a missing crack from a primary
// one tests the pointer first.
int CPreCrack::GetType(const CPreCrack* crack) { return crack ? crack->Type : 0; }

// The cast to float keeps about seven significant digits: near 1000, neighbouring values are about
// 0.00006 apart. Computations that need the full precision read the double fields directly.
float CPreCrack::GetX1(const CPreCrack* crack) { return crack ? static_cast<float>(crack->X1) : 0.0f; }

float CPreCrack::GetY1(const CPreCrack* crack) { return crack ? static_cast<float>(crack->Y1) : 0.0f; }

float CPreCrack::GetX2(const CPreCrack* crack) { return crack ? static_cast<float>(crack->X2) : 0.0f; }

float CPreCrack::GetY2(const CPreCrack* crack) { return crack ? static_cast<float>(crack->Y2) : 0.0f; }

// --- implementation ---------------------------------------------------------------------------

std::vector<CPreCrack> CPreCrackStoreImpl::GetCracksOfType(int type) const
{
    std::vector<CPreCrack> cracks;
    std::copy_if(m_cracks.begin(), m_cracks.end(), std::back_inserter(cracks),
                 [type](const CPreCrack& c) { return c.Type == type; });
    return cracks;
}

std::vector<CPreCrack> CPreCrackStoreImpl::GetCracksOfKey(int diskId) const
{
    // Only ElementKey is compared, by a linear scan. Passing -1 returns the cracks whose element
    // key was left at its default.
    std::vector<CPreCrack> cracks;
    std::copy_if(m_cracks.begin(), m_cracks.end(), std::back_inserter(cracks),
                 [diskId](const CPreCrack& c) { return c.ElementKey == diskId; });
    return cracks;
}

void CPreCrackStoreImpl::RemovePrimaryCracks()
{
    std::erase_if(m_cracks, [](const CPreCrack& c) { return c.Type == CPreCrack::kPrimary; });
    NotifyDataChanged();
}

void CPreCrackStoreImpl::RemoveCracksOfDisks(const std::vector<int>& diskIds)
{
    // The set collapses repeated ids and makes each crack's test a logarithmic lookup instead of a
    // scan of the id list. An empty list removes nothing but still notifies.
    const std::set<int> ids(diskIds.begin(), diskIds.end());
    std::erase_if(m_cracks, [&ids](const CPreCrack& c) { return ids.count(c.ElementKey) > 0; });
    NotifyDataChanged();
}

void CPreCrackStoreImpl::SaveSection(CDataStream& stream) const
{
    stream.WriteInt32(static_cast<int>(m_cracks.size()));
    for (const CPreCrack& c : m_cracks)
    {
        stream.WriteInt32(c.Type);
        // The braced list fixes the order X1, Y1, X2, Y2, which LoadSection must read back in the
        // same order.
        for (double value : {c.X1, c.Y1, c.X2, c.Y2})
            stream.WriteDouble(value);
        stream.WriteInt32(c.ElementKey);
        stream.WriteInt32(c.SecondKey);
    }
}

bool CPreCrackStoreImpl::LoadSection(CDataStream& stream)
{
    const std::uint64_t start = stream.Position();
    // Each failure after this point leaves through this lambda, so the rewind to the section start
    // cannot be forgotten.
    const auto fail = [&stream, start] {
        stream.SetPosition(start);
        return false;
    };
    CStreamCursor in(stream);
    // The cursor checks the count against the bytes left at 51 bytes a crack (5 + 36 + 10), before
    // the vector is sized from it. With 510 bytes left, at most 10 cracks fit.
    std::vector<CPreCrack> cracks(static_cast<std::size_t>(in.Count(kCrackRecordBytes)));
    for (CPreCrack& c : cracks)
    {
        // The comma operator evaluates left to right, so the fields are read in file order. As
        // arguments of one call they would have no fixed order.
        in.Int(c.Type), in.Double(c.X1), in.Double(c.Y1), in.Double(c.X2), in.Double(c.Y2);
        in.Int(c.ElementKey), in.Int(c.SecondKey);
        if (in.Failed() || c.Type < CPreCrack::kPrimary || c.Type > CPreCrack::kTensile)
            return fail();
    }
    // Catches a count that could not be read when there were no records for the loop to check.
    if (in.Failed())
        return fail();
    // The only change to the store, made once the whole section has been read. The previous cracks
    // are freed with the local vector.
    m_cracks.swap(cracks);
    return true;
}

// --- handle ------------------------------------------------------------------------------------

CPreCrackStore::CPreCrackStore(CPreModelContext* context) : CPreStore(std::make_unique<CPreCrackStoreImpl>(context)) {}

// Defined here because the header only forward-declares CPreCrackStoreImpl, and deleting the
// object handed to the base as a unique_ptr needs the complete type.
CPreCrackStore::~CPreCrackStore() = default;

std::vector<CPreCrack> CPreCrackStore::GetPrimaryCracks() const
{
    return ImplRef().GetCracksOfType(CPreCrack::kPrimary);
}

std::vector<CPreCrack> CPreCrackStore::GetShearCracks() const { return ImplRef().GetCracksOfType(CPreCrack::kShear); }

std::vector<CPreCrack> CPreCrackStore::GetTensileCracks() const
{
    return ImplRef().GetCracksOfType(CPreCrack::kTensile);
}

std::vector<CPreCrack> CPreCrackStore::GetCracksOfKey(int diskId) const { return ImplRef().GetCracksOfKey(diskId); }

int CPreCrackStore::GetCrackCount() const { return static_cast<int>(ImplRef().GetCracks().size()); }

void CPreCrackStore::RemovePrimaryCracks() { ImplRef().RemovePrimaryCracks(); }
