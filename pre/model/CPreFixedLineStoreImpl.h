// CPreFixedLineStoreImpl: the data and operations behind CPreFixedLineStore, reached by the
// exchange formats, the checks, the contact detection and the task export through the context.
#pragma once

#include "CPreFixedLine.h"
#include "CPreLineElementStoreImpl.h"

// Fits the shared line-element store to fixed lines by overriding its hooks. SaveRecord,
// LoadRecord and MinRecordBytes describe one record layout and must change together. The import
// and export overrides pass the work to the format registry found through the context. BeforeErase
// drops the contacts that refer to a line, while MergeGroups and UnifyAfterMove keep one material
// across a group whose members have changed.
class CPreFixedLineStoreImpl : public CPreLineElementStoreImpl<CPreFixedLine>
{
public:
    explicit CPreFixedLineStoreImpl(CPreModelContext* context);

    int AddFixedLineToGroup(double x1, double y1, double x2, double y2, int groupId)
    {
        return AddToGroup(x1, y1, x2, y2, groupId);
    }
    bool MergeGroups(int sourceGroupId, int targetGroupId) override;
    void ImportFile(const std::filesystem::path& path) override;
    std::vector<std::string> ListImportExtensions() const override;
    std::vector<std::string> ListExportExtensions() const override;

protected:
    void SaveRecord(CDataStream& stream, const CPreFixedLine& line) const override;
    bool LoadRecord(CDataStream& stream, CPreFixedLine& line) const override;
    std::size_t MinRecordBytes() const override;
    void ExportElements(const std::filesystem::path& path, const std::vector<CPreFixedLine*>& lines) override;
    void BeforeErase(CPreFixedLine& line) override;
    void UnifyAfterMove(int targetGroupId, const std::vector<CPreFixedLine*>& before,
                        const std::vector<CPreFixedLine*>& moved) override;
};
