// CPreBoltStoreImpl: the data and operations behind CPreBoltStore, the old-bolt list included.
#pragma once

#include "CPreBolt.h"
#include "CPreLineElementStoreImpl.h"

#include <vector>

class CPreBoltStoreImpl : public CPreLineElementStoreImpl<CPreBolt>
{
public:
    explicit CPreBoltStoreImpl(CPreModelContext* context);

    int AddBoltToGroup(double x1, double y1, double x2, double y2, int groupId)
    {
        return AddToGroup(x1, y1, x2, y2, groupId);
    }

    void AppendOldBolt(const CPreOldBolt& oldBolt) { m_oldBolts.push_back(oldBolt); }
    const std::vector<CPreOldBolt>& GetOldBolts() const { return m_oldBolts; }
    std::vector<double> GetOldBoltData() const;
    void ClearOldBolts() { m_oldBolts.clear(); }

    void ImportFile(const std::filesystem::path& path) override;
    std::vector<std::string> ListImportExtensions() const override;
    std::vector<std::string> ListExportExtensions() const override;

    // The shared section followed by INT32 m and m old-bolt records (INT32 x3, DOUBLE x14,
    // INT32 piece marker, DOUBLE x19), all or nothing.
    void SaveSection(CDataStream& stream) const override;
    bool LoadSection(CDataStream& stream) override;
    // Also empties the old-bolt list.
    void Clear() override;
    // Exchanges the content, old bolts included, with a store of another model; observers and
    // hold flags stay with their stores.
    void SwapContent(CPreBoltStoreImpl& other);

protected:
    void SaveRecord(CDataStream& stream, const CPreBolt& bolt) const override;
    bool LoadRecord(CDataStream& stream, CPreBolt& bolt) const override;
    std::size_t MinRecordBytes() const override;
    void ExportElements(const std::filesystem::path& path, const std::vector<CPreBolt*>& bolts) override;
    void UnifyAfterMove(int targetGroupId, const std::vector<CPreBolt*>& before,
                        const std::vector<CPreBolt*>& moved) override;

private:
    std::vector<CPreOldBolt> m_oldBolts;
};
