// CPreJointStoreImpl: the data and operations behind CPreJointStore.
#pragma once

#include "CPreJoint.h"
#include "CPreLineElementStoreImpl.h"

// Fits the shared line-element store to joints, which carry their own parameters instead of a
// material. SetGroupProperties writes those parameters to a whole group, and UnifyAfterMove uses
// it to bring a group back to one set after a move. The record overrides share one layout and must
// change together. Import and export go through the format registry found through the context.
class CPreJointStoreImpl : public CPreLineElementStoreImpl<CPreJoint>
{
public:
    explicit CPreJointStoreImpl(CPreModelContext* context);

    int AddJointToGroup(double x1, double y1, double x2, double y2, int groupId)
    {
        return AddToGroup(x1, y1, x2, y2, groupId);
    }
    bool SetGroupProperties(int groupId, double youngModulus, double frictionFactor, double jointWidth);
    void ImportFile(const std::filesystem::path& path) override;
    std::vector<std::string> ListImportExtensions() const override;
    std::vector<std::string> ListExportExtensions() const override;

protected:
    void SaveRecord(CDataStream& stream, const CPreJoint& joint) const override;
    bool LoadRecord(CDataStream& stream, CPreJoint& joint) const override;
    std::size_t MinRecordBytes() const override;
    void ExportElements(const std::filesystem::path& path, const std::vector<CPreJoint*>& joints) override;
    void UnifyAfterMove(int targetGroupId, const std::vector<CPreJoint*>& before,
                        const std::vector<CPreJoint*>& moved) override;
};
