// CPreMovableLineStore and its implementation: modes, loads, time windows, uniform group motion.
#include "CPreMovableLineStore.h"

#include "CDataStream.h"
#include "CPreContactStore.h"
#include "CPreFileIORegistry.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStoreImpl.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <set>

namespace
{
// A load component below this is no load.
constexpr double kLoadEpsilon = 1e-10;

// The setters call this before their first write, so one infinite or NaN argument refuses the
// whole call and no line of the group is left half changed.
bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// Only the end needs the finite test: a start below a finite end and not below zero is finite
// itself. NaN fails the comparisons. The default EndTime of 1e30 is finite and passes, a true
// infinity does not.
bool IsTimeWindow(double start, double end) { return start >= 0.0 && start < end && std::isfinite(end); }
} // namespace

// --- implementation: modes ----------------------------------------------------------------------

CPreMovableLineStoreImpl::CPreMovableLineStoreImpl(CPreModelContext* context)
    : CPreLineElementStoreImpl<CPreMovableLine>(context, true)
{
}

int CPreMovableLineStoreImpl::GetGroupMoveMode(int groupId) const
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    // The first line speaks for the group, which relies on moves and merges keeping the motion
    // uniform. The -1 matches no mode, so callers can compare the answer with 4 without testing
    // for an empty group first.
    return lines.empty() ? -1 : lines.front()->MoveMode;
}

bool CPreMovableLineStoreImpl::SetGroupMode1(int groupId, double speed, double directionX, double directionY)
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    // An unknown group and an empty one are not told apart here; both end as an empty list and a
    // refusal.
    if (lines.empty() || !AllFinite({speed, directionX, directionY}))
        return false;
    for (CPreMovableLine* line : lines)
    {
        line->MoveMode = 1;
        // Mode 1 reads slots 0 to 2 only. Slots 3 to 5 keep what an earlier mode left there, which
        // has no effect on the velocities.
        line->ModeParameter[0] = speed;
        line->ModeParameter[1] = directionX;
        line->ModeParameter[2] = directionY;
        // This has to follow the slot writes, because the velocities are computed from MoveMode
        // and the slots as they stand at the call.
        line->UpdateVelocities();
    }
    return true;
}

bool CPreMovableLineStoreImpl::SetGroupMode2(int groupId, double interval, double displacementX, double displacementY)
{
    // The velocity is displacement / interval: a zero or negative interval has none.
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    // With the interval checked here, UpdateVelocities cannot refuse mode 2 in the loop below, so
    // its result needs no test.
    if (lines.empty() || !(interval > 0.0) || !AllFinite({interval, displacementX, displacementY}))
        return false;
    for (CPreMovableLine* line : lines)
    {
        line->MoveMode = 2;
        line->ModeParameter[0] = interval;
        line->ModeParameter[1] = displacementX;
        line->ModeParameter[2] = displacementY;
        // The sign comes from the ModeFlag of each line, which this setter leaves alone. An
        // interval of 0.1 and a displacement of 0.02 give a speed of 0.2, against the displacement
        // where the flag is true.
        line->UpdateVelocities();
    }
    return true;
}

bool CPreMovableLineStoreImpl::SetGroupMode3(int groupId, double centreX, double centreY, double angularSpeed,
                                             double centreSpeed, double centreDirectionX, double centreDirectionY)
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    if (lines.empty() || !AllFinite({centreX, centreY, angularSpeed, centreSpeed, centreDirectionX, centreDirectionY}))
        return false;
    for (CPreMovableLine* line : lines)
    {
        line->MoveMode = 3;
        // The arguments arrive with the centre first, while the slots keep the motion of the
        // centre in 0 to 2, the angular speed in 3 and the centre in 4 and 5. UpdateVelocities and
        // GetMode3Parameters depend on this layout.
        line->ModeParameter[4] = centreX;
        line->ModeParameter[5] = centreY;
        line->ModeParameter[3] = angularSpeed;
        line->ModeParameter[0] = centreSpeed;
        line->ModeParameter[1] = centreDirectionX;
        line->ModeParameter[2] = centreDirectionY;
        // The slots are the same for the whole group, but the resulting velocities are not: each
        // line turns about the common centre with its own end points.
        line->UpdateVelocities();
    }
    return true;
}

bool CPreMovableLineStoreImpl::SetGroupMode5(int groupId, double speed, double directionX, double directionY,
                                             double normalForce)
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    if (lines.empty() || !AllFinite({speed, directionX, directionY, normalForce}))
        return false;
    for (CPreMovableLine* line : lines)
    {
        line->MoveMode = 5;
        line->ModeParameter[0] = speed;
        line->ModeParameter[1] = directionX;
        line->ModeParameter[2] = directionY;
        // The normal force takes slot 3, which holds the angular speed in mode 3 and the end time
        // in mode 4. UpdateVelocities does not use it in mode 5.
        line->ModeParameter[3] = normalForce;
        // The adaptive mode finds its own force; a load set before would fight it.
        line->UseModeLoad = 0;
        line->ModeLoadVx = 0.0;
        line->ModeLoadVy = 0.0;
        line->UpdateVelocities();
    }
    return true;
}

bool CPreMovableLineStoreImpl::SetGroupMode4Times(int groupId, double startTime, double endTime)
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    if (lines.empty() || !IsTimeWindow(startTime, endTime))
        return false;
    // SetMode4Times refuses lines in other modes and lines whose old window has no positive
    // duration. Its answer is not collected, so true from this method means that the window was
    // valid and the group had lines, not that a line changed. Each line is rescaled from its own
    // old window.
    for (CPreMovableLine* line : lines)
        line->SetMode4Times(startTime, endTime);
    return true;
}

bool CPreMovableLineStoreImpl::SetGroupModeLoad(int groupId, double vx, double vy)
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    if (lines.empty() || !AllFinite({vx, vy}))
        return false;
    // Both components must be negligible. A load of (5, 1e-12) counts as a load and is stored as
    // given, small component included.
    const bool noLoad = std::fabs(vx) < kLoadEpsilon && std::fabs(vy) < kLoadEpsilon;
    for (CPreMovableLine* line : lines)
    {
        // A start-to-end line follows its path whatever the force; it carries no load.
        const bool carries = !noLoad && line->MoveMode != 4;
        // Switch and components are written together, so a line without a load also holds zeros
        // and no stale values reappear if the switch is set later.
        line->UseModeLoad = carries ? 1 : 0;
        line->ModeLoadVx = carries ? vx : 0.0;
        line->ModeLoadVy = carries ? vy : 0.0;
    }
    return true;
}

bool CPreMovableLineStoreImpl::SetGroupTimeRange(int groupId, double startTime, double endTime)
{
    const std::vector<CPreMovableLine*> lines = GetGroupMembers(groupId);
    if (lines.empty() || !IsTimeWindow(startTime, endTime))
        return false;
    for (CPreMovableLine* line : lines)
    {
        // This is the period in which the line acts, separate from the start and end times in
        // slots 0 and 3 of mode 4. The end-point velocities do not depend on it, so they are not
        // derived again.
        line->StartTime = startTime;
        line->EndTime = endTime;
    }
    return true;
}

// --- implementation: uniform motion after moves and merges --------------------------------------

void CPreMovableLineStoreImpl::AdoptMotion(int groupId, CPreMovableLine model)
{
    // The reference points into the by-value copy, so the loops below can overwrite the line the
    // model came from without changing the values still to be handed on.
    const std::array<double, 6>& p = model.ModeParameter;
    switch (model.MoveMode)
    {
    case 1: SetGroupMode1(groupId, p[0], p[1], p[2]); return;
    // Only the window is handed on. Slots 1, 2, 4 and 5 are the path of each line; SetMode4Times
    // rescales them so that every line still covers its own displacement.
    case 4: SetGroupMode4Times(groupId, p[0], p[3]); return;
    case 2:
    case 3:
    case 5:
        for (CPreMovableLine* line : GetGroupMembers(groupId))
        {
            line->MoveMode = model.MoveMode;
            // Just the slots the mode uses are copied: 0 to 2 for mode 2, 0 to 3 for mode 5 with
            // its normal force, and all six for mode 3 with its angular speed and centre.
            const int slots = model.MoveMode == 2 ? 3 : model.MoveMode == 5 ? 4 : 6;
            for (int slot = 0; slot < slots; ++slot)
                line->ModeParameter[slot] = p[slot];
            if (model.MoveMode == 5)
            {
                // Same rule as in SetGroupMode5: a line that enters the adaptive mode loses its
                // mode load.
                line->UseModeLoad = 0;
                line->ModeLoadVx = 0.0;
                line->ModeLoadVy = 0.0;
            }
            line->UpdateVelocities();
        }
        return;
    // A mode outside 1 to 5 has no velocity rule, so the group is put into a defined state at
    // rest.
    default: StopGroup(groupId); return;
    }
}

void CPreMovableLineStoreImpl::UnifyAfterMove(int targetGroupId, const std::vector<CPreMovableLine*>& before,
                                              const std::vector<CPreMovableLine*>& moved)
{
    // `before` holds the lines the group had before the move. The first of them is the model, so
    // the newcomers adapt to the group and not the other way round.
    if (!before.empty())
    {
        // The group keeps its motion. Start-to-end lines cannot take another mode's parameters
        // (their slots hold their own path) and no other line can become one, so only a group
        // that would mix the two stops.
        const CPreMovableLine& first = *before.front();
        SetGroupMaterial(targetGroupId, first.MaterialId);
        bool anyStartToEnd = false;
        bool anyOther = false;
        // The conditional selects which of the two flags to set. After the loop both are true only
        // if mode 4 and another mode meet in the group.
        for (const CPreMovableLine* line : GetGroupMembers(targetGroupId))
            (line->MoveMode == 4 ? anyStartToEnd : anyOther) = true;
        if (anyStartToEnd && anyOther)
            StopGroup(targetGroupId);
        else
            AdoptMotion(targetGroupId, first);
        return;
    }

    // The moved lines must already be members of the target at this point: front() on an empty
    // list is undefined.
    const CPreMovableLine& first = *GetGroupMembers(targetGroupId).front();
    SetGroupMaterial(targetGroupId, first.MaterialId);
    std::set<int> modes;
    for (const CPreMovableLine* line : moved)
        modes.insert(line->MoveMode);
    // A shared mode does not mean shared parameters. Two mode 1 lines with speeds 2 and 5 both end
    // with the speed and direction of the group's first line. Mode 4 lines share only the window
    // and keep their own paths.
    if (modes.size() == 1)
        AdoptMotion(targetGroupId, first);
    else
        StopGroup(targetGroupId);
}

bool CPreMovableLineStoreImpl::MergeGroups(int sourceGroupId, int targetGroupId)
{
    // Merging a group into itself must be stopped here, because the tables of the source group are
    // erased at the end.
    if (sourceGroupId == targetGroupId || !HasGroup(sourceGroupId) || !HasGroup(targetGroupId))
        return false;
    // An empty target answers -1, so it passes the mode 4 test below and accepts lines of whatever
    // mode.
    const int targetMode = GetGroupMoveMode(targetGroupId);
    // A start-to-end group accepts only start-to-end lines.
    if (targetMode == 4 && GetGroupMoveMode(sourceGroupId) != 4)
        return false;
    // Both lists are taken before a line moves. Afterwards the target would hold old and new lines
    // together, and neither the model line nor the lines to adapt could be picked out.
    const std::vector<CPreMovableLine*> before = GetGroupMembers(targetGroupId);
    const std::vector<CPreMovableLine*> moving = GetGroupMembers(sourceGroupId);
    if (before.empty() && moving.empty())
        return false;

    for (CPreMovableLine* line : moving)
        MoveMember(*line, targetGroupId);
    // An empty target has no motion to hand on: the lines keep their own.
    if (!before.empty())
    {
        // The model is a line the target had from the start. The source lines are a separate list,
        // so the loop does not write to the line it copies from.
        const CPreMovableLine model = *before.front();
        for (CPreMovableLine* line : moving)
        {
            if (targetMode == 4)
            {
                // Copying the whole slot array would replace the path of the line with the
                // model's. Passing only the window keeps its displacement: 6 units in 2 s become 6
                // units in 4 s at half the velocity.
                line->SetMode4Times(model.ModeParameter[0], model.ModeParameter[3]);
            }
            else
            {
                line->MoveMode = model.MoveMode;
                // Here all six slots and the flag are taken over, whatever mode the line had. A
                // former mode 4 line gives up its own path and follows the target.
                line->ModeParameter = model.ModeParameter;
                line->ModeFlag = model.ModeFlag;
                // The velocities are derived again instead of copied, since in mode 3 they depend
                // on the end points of the line itself.
                line->UpdateVelocities();
            }
            // Load and acting period come from the model in both branches, so the whole target
            // group starts, stops and is loaded alike, provided it was uniform before.
            line->UseModeLoad = model.UseModeLoad;
            line->ModeLoadVx = model.ModeLoadVx;
            line->ModeLoadVy = model.ModeLoadVy;
            line->StartTime = model.StartTime;
            line->EndTime = model.EndTime;
        }
    }
    // The source tables go only after its lines have been moved out and adapted.
    EraseGroupTables(sourceGroupId);
    // The material entry of the target wins over what the source lines brought along. It is
    // applied once more because the group now has new members. UnifyAfterMove differs: it takes
    // the material of the first line.
    SetGroupMaterial(targetGroupId, GetGroupMaterialEntry(targetGroupId));
    return true;
}

// --- implementation: files and contacts ---------------------------------------------------------

bool CPreMovableLineStoreImpl::AddMovableLinesToGroup(const std::vector<CPreMovableLine>& records, int groupId)
{
    // Ids are int, so the remaining range is checked before anything is added. If the next id is
    // INT_MAX - 2, two records fit and a third refuses the whole list.
    if (!HasGroup(groupId) || records.size() > static_cast<std::size_t>(INT_MAX - GetNextElementId()))
        return false;
    // The segments are checked in a pass of their own, so a bad last record is found before the
    // first one is added.
    for (const CPreMovableLine& record : records)
    {
        if (!CPreLineSegment::IsValidSegment(record.X1, record.Y1, record.X2, record.Y2))
            return false;
    }
    for (const CPreMovableLine& record : records)
    {
        const int id = AddToGroup(record.X1, record.Y1, record.X2, record.Y2, groupId);
        // AddToGroup returns only an id, so the stored line is looked up to receive the motion of
        // the record.
        CPreMovableLine* line = FindElement(id);
        if (!line)
            return false;
        // Mode and slots are all that is taken besides the end points. ModeFlag, load, acting
        // period, id and material in a record are ignored.
        line->MoveMode = record.MoveMode;
        line->ModeParameter = record.ModeParameter;
        // The velocities in the record are not trusted to match; they are derived from the slots
        // and the new line's own end points.
        line->UpdateVelocities();
    }
    return true;
}

void CPreMovableLineStoreImpl::ImportFile(const std::filesystem::path& path)
{
    FileFormatsOf(GetContext()).ImportMovableLines(path, GetContext());
}

std::vector<std::string> CPreMovableLineStoreImpl::ListImportExtensions() const
{
    // The list comes from the keys of the registry's import table, so import formats are added
    // there and not in this class.
    return FileFormatsOf(GetContext()).movableLineImport.Keys();
}

std::vector<std::string> CPreMovableLineStoreImpl::ListExportExtensions() const
{
    // Export has a table of its own, so the two lists of extensions can differ.
    return FileFormatsOf(GetContext()).movableLineExport.Keys();
}

void CPreMovableLineStoreImpl::ExportElements(const std::filesystem::path& path,
                                              const std::vector<CPreMovableLine*>& lines)
{
    FileFormatsOf(GetContext()).ExportMovableLines(path, GetContext(), lines);
}

void CPreMovableLineStoreImpl::BeforeErase(CPreMovableLine& line)
{
    // Contacts are found by the address of the line, so they have to go while the line still
    // exists. A model without a context or without a contact store has nothing to remove.
    if (GetContext() && GetContext()->initialContacts)
        GetContext()->initialContacts->RemoveMovableLineContacts(&line);
}

// The fixed-line fields (INT32 Id, GroupId, MaterialId; DOUBLE X1, Y1, X2, Y2; DOUBLE
// LineParameters 2 to 5), then INT32 MoveMode; DOUBLE slots 0 to 2; BOOL ModeFlag; DOUBLE slots 3
// to 5; INT32 UseModeLoad; DOUBLE ModeLoadVx, ModeLoadVy; INT32 ReservedInt; DOUBLE the four
// end-point velocities; DOUBLE StartTime, EndTime.
void CPreMovableLineStoreImpl::SaveRecord(CDataStream& stream, const CPreMovableLine& line) const
{
    // LoadRecord reads the same fields in the same order and with the same types. A field added,
    // dropped or moved in one has to change in the other, or the values after it are misread.
    stream.WriteInt32(line.Id);
    stream.WriteInt32(line.GroupId);
    stream.WriteInt32(line.MaterialId);
    for (double value : {line.X1, line.Y1, line.X2, line.Y2})
        stream.WriteDouble(value);
    // Slots 0 and 1 are not part of the record; after loading, a line holds whatever it had in
    // them before.
    for (int slot = 2; slot < 6; ++slot)
        stream.WriteDouble(line.LineParameters[slot]);
    stream.WriteInt32(line.MoveMode);
    for (int slot = 0; slot < 3; ++slot)
        stream.WriteDouble(line.ModeParameter[slot]);
    // The flag sits between slots 2 and 3, which is why the six slots are written in two loops.
    stream.WriteBool(line.ModeFlag);
    for (int slot = 3; slot < 6; ++slot)
        stream.WriteDouble(line.ModeParameter[slot]);
    stream.WriteInt32(line.UseModeLoad);
    stream.WriteDouble(line.ModeLoadVx);
    stream.WriteDouble(line.ModeLoadVy);
    stream.WriteInt32(line.ReservedInt);
    // The derived velocities are stored as well, so a loaded line has them without a call to
    // UpdateVelocities.
    for (double value :
         {line.EndVelocity1X, line.EndVelocity1Y, line.EndVelocity2X, line.EndVelocity2Y, line.StartTime, line.EndTime})
        stream.WriteDouble(value);
}

bool CPreMovableLineStoreImpl::LoadRecord(CDataStream& stream, CPreMovableLine& line) const
{
    // Reading stops at the first failure, because && skips the remaining calls. The fields read so
    // far stay in `line`, so on false the caller must not use it.
    bool ok = stream.ReadInt32(line.Id) && stream.ReadInt32(line.GroupId) && stream.ReadInt32(line.MaterialId) &&
              stream.ReadDouble(line.X1) && stream.ReadDouble(line.Y1) && stream.ReadDouble(line.X2) &&
              stream.ReadDouble(line.Y2);
    // `ok` is part of the loop condition, so a failed read ends the loop and no later field is
    // taken from the wrong position.
    for (int slot = 2; ok && slot < 6; ++slot)
        ok = stream.ReadDouble(line.LineParameters[slot]);
    ok = ok && stream.ReadInt32(line.MoveMode);
    for (int slot = 0; ok && slot < 3; ++slot)
        ok = stream.ReadDouble(line.ModeParameter[slot]);
    ok = ok && stream.ReadBool(line.ModeFlag);
    for (int slot = 3; ok && slot < 6; ++slot)
        ok = stream.ReadDouble(line.ModeParameter[slot]);
    return ok && stream.ReadInt32(line.UseModeLoad) && stream.ReadDouble(line.ModeLoadVx) &&
           stream.ReadDouble(line.ModeLoadVy) && stream.ReadInt32(line.ReservedInt) &&
           stream.ReadDouble(line.EndVelocity1X) && stream.ReadDouble(line.EndVelocity1Y) &&
           stream.ReadDouble(line.EndVelocity2X) && stream.ReadDouble(line.EndVelocity2Y) &&
           stream.ReadDouble(line.StartTime) && stream.ReadDouble(line.EndTime);
}

std::size_t CPreMovableLineStoreImpl::MinRecordBytes() const
{
    // 11 fixed-line values, then 4 INT32, 12 DOUBLE and 1 BOOL.
    return (3 * 5 + 8 * 9) + 4 * 5 + 12 * 9 + 2;
}

// --- handle ------------------------------------------------------------------------------------

CPreMovableLineStore::CPreMovableLineStore(CPreModelContext* context)
    : CPreLineElementStore(std::make_unique<CPreMovableLineStoreImpl>(context))
{
}

// Defaulted here and not in the header, where CPreMovableLineStoreImpl is only declared: a
// unique_ptr needs the complete type to delete its object.
CPreMovableLineStore::~CPreMovableLineStore() = default;

int CPreMovableLineStore::AddMovableLine(double x1, double y1, double x2, double y2, int groupId)
{
    return ImplRef().AddToGroup(x1, y1, x2, y2, groupId);
}

int CPreMovableLineStore::AddMovableLineToGroup(double x1, double y1, double x2, double y2, int groupId)
{
    // The same call as in AddMovableLine; the two names have one behaviour.
    return ImplRef().AddToGroup(x1, y1, x2, y2, groupId);
}

void CPreMovableLineStore::DeleteMovableLines(const std::vector<int>& ids) { ImplRef().DeleteElements(ids); }

int CPreMovableLineStore::GetMovableLineCount() const { return ImplRef().GetElementCount(); }

std::vector<CPreMovableLine*> CPreMovableLineStore::GetMovableLinesOfGroup(int groupId) const
{
    // The pointers lead to the stored lines, not to copies. A caller that changes a mode or slot
    // through one has to call UpdateVelocities itself, and bypasses the checks of the group
    // setters.
    return ImplRef().GetGroupMembers(groupId);
}

int CPreMovableLineStore::GetGroupMovableLineCount(int groupId) const
{
    return ImplRef().GetGroupElementCount(groupId);
}

std::vector<int> CPreMovableLineStore::GetSelectedMovableLineIds(int groupId) const
{
    return ImplRef().GetSelectedIds(groupId);
}

bool CPreMovableLineStore::MoveMovableLinesToGroup(const std::vector<int>& ids, int targetGroupId)
{
    return ImplRef().MoveElementsToGroup(ids, targetGroupId);
}

bool CPreMovableLineStore::SetGroupMaterial(int groupId, int materialId)
{
    return ImplRef().SetGroupMaterial(groupId, materialId);
}

int CPreMovableLineStore::GetGroupMaterialId(int groupId) const { return ImplRef().GetGroupMaterialEntry(groupId); }

int CPreMovableLineStore::GetGroupMoveMode(int groupId) const { return ImplRef().GetGroupMoveMode(groupId); }

bool CPreMovableLineStore::SetGroupMode1(int groupId, double speed, double directionX, double directionY)
{
    return ImplRef().SetGroupMode1(groupId, speed, directionX, directionY);
}

bool CPreMovableLineStore::SetGroupMode2(int groupId, double interval, double displacementX, double displacementY)
{
    return ImplRef().SetGroupMode2(groupId, interval, displacementX, displacementY);
}

bool CPreMovableLineStore::SetGroupMode3(int groupId, double centreX, double centreY, double angularSpeed,
                                         double centreSpeed, double centreDirectionX, double centreDirectionY)
{
    return ImplRef().SetGroupMode3(groupId, centreX, centreY, angularSpeed, centreSpeed, centreDirectionX,
                                   centreDirectionY);
}

bool CPreMovableLineStore::SetGroupMode5(int groupId, double speed, double directionX, double directionY,
                                         double normalForce)
{
    return ImplRef().SetGroupMode5(groupId, speed, directionX, directionY, normalForce);
}

bool CPreMovableLineStore::SetGroupMode4Times(int groupId, double startTime, double endTime)
{
    return ImplRef().SetGroupMode4Times(groupId, startTime, endTime);
}

bool CPreMovableLineStore::SetGroupModeLoad(int groupId, double vx, double vy)
{
    return ImplRef().SetGroupModeLoad(groupId, vx, vy);
}

bool CPreMovableLineStore::SetGroupTimeRange(int groupId, double startTime, double endTime)
{
    return ImplRef().SetGroupTimeRange(groupId, startTime, endTime);
}
