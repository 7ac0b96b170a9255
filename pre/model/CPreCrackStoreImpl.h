// CPreCrackStoreImpl: the crack list behind CPreCrackStore, reached by the disk and bond stores,
// the project file and the model-file import through the context.
#pragma once

#include "CPreCrackStore.h"
#include "CPreStoreBase.h"

#include <vector>

class CDataStream;

class CPreCrackStoreImpl : public CPreStoreImplBase
{
public:
    explicit CPreCrackStoreImpl(CPreModelContext* context) : m_context(context) {}

    CPreModelContext* GetContext() const { return m_context; }

    // Appends without notifying; the caller notifies once after a batch.
    void Append(const CPreCrack& crack) { m_cracks.push_back(crack); }
    const std::vector<CPreCrack>& GetCracks() const { return m_cracks; }
    // For edits in place (the disk store moves the cracks of moved disks). References into the
    // list must not be kept across an append or a removal.
    std::vector<CPreCrack>& MutableCracks() { return m_cracks; }

    std::vector<CPreCrack> GetCracksOfType(int type) const;
    std::vector<CPreCrack> GetCracksOfKey(int diskId) const;
    void RemovePrimaryCracks();
    // Removes the cracks whose element key is one of the disk ids; then notifies.
    void RemoveCracksOfDisks(const std::vector<int>& diskIds);
    // Empties the list without notifying.
    void Clear() override { m_cracks.clear(); }
    // Exchanges the list with a store of another model; observers and hold flags stay.
    void SwapContent(CPreCrackStoreImpl& other) { m_cracks.swap(other.m_cracks); }

    // INT32 n; per crack INT32 type, DOUBLE x1, y1, x2, y2, INT32 element key, INT32 second key.
    void SaveSection(CDataStream& stream) const override;
    // Replaces the list by a section written by SaveSection (values 0.0). On a missing or
    // oversized count, a missing field or an unknown kind the list and the stream position stay
    // as they were and false is returned. Sends nothing.
    bool LoadSection(CDataStream& stream) override;

private:
    std::vector<CPreCrack> m_cracks;
    CPreModelContext* m_context;
};
