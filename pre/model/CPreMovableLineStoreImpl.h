// CPreMovableLineStoreImpl: the data and operations behind CPreMovableLineStore.
#pragma once

#include "CPreLineElementStoreImpl.h"
#include "CPreMovableLine.h"

class CPreMovableLineStoreImpl : public CPreLineElementStoreImpl<CPreMovableLine>
{
public:
    explicit CPreMovableLineStoreImpl(CPreModelContext* context);

    int AddMovableLineToGroup(double x1, double y1, double x2, double y2, int groupId)
    {
        return AddToGroup(x1, y1, x2, y2, groupId);
    }
    // Adds prepared records (end points, mode and mode parameters) to an existing group, in list
    // order, each as AddMovableLineToGroup adds a line and then with the record's motion and
    // derived velocities. All or nothing: false (nothing added) for an unknown group, a record
    // whose end points coincide or are not finite, or too few ids left.
    bool AddMovableLinesToGroup(const std::vector<CPreMovableLine>& records, int groupId);

    int GetGroupMoveMode(int groupId) const;
    bool SetGroupMode1(int groupId, double speed, double directionX, double directionY);
    bool SetGroupMode2(int groupId, double interval, double displacementX, double displacementY);
    bool SetGroupMode3(int groupId, double centreX, double centreY, double angularSpeed, double centreSpeed,
                       double centreDirectionX, double centreDirectionY);
    bool SetGroupMode5(int groupId, double speed, double directionX, double directionY, double normalForce);
    bool SetGroupMode4Times(int groupId, double startTime, double endTime);
    bool SetGroupModeLoad(int groupId, double vx, double vy);
    bool SetGroupTimeRange(int groupId, double startTime, double endTime);

    bool MergeGroups(int sourceGroupId, int targetGroupId) override;
    void ImportFile(const std::filesystem::path& path) override;
    std::vector<std::string> ListImportExtensions() const override;
    std::vector<std::string> ListExportExtensions() const override;

protected:
    void SaveRecord(CDataStream& stream, const CPreMovableLine& line) const override;
    bool LoadRecord(CDataStream& stream, CPreMovableLine& line) const override;
    std::size_t MinRecordBytes() const override;
    void ExportElements(const std::filesystem::path& path, const std::vector<CPreMovableLine*>& lines) override;
    void BeforeErase(CPreMovableLine& line) override;
    void UnifyAfterMove(int targetGroupId, const std::vector<CPreMovableLine*>& before,
                        const std::vector<CPreMovableLine*>& moved) override;

private:
    // Gives every line of the group the mode and mode parameters of `model` (a copy, since the
    // model line may itself be in the group).
    void AdoptMotion(int groupId, CPreMovableLine model);
    // Mode 1, speed 0, direction (1, 0): the group stands still.
    void StopGroup(int groupId) { SetGroupMode1(groupId, 0.0, 1.0, 0.0); }
};
