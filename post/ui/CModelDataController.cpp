// CModelDataController: opening a file, the disk and element selections and the selection-line,
// selection-square and cutting-line operations, each after its file dialog, question or dialog.
#include "CModelDataController.h"
#include "SaveFileNames.h"

#include "CModelDataSubsetExport.h"
#include "IPrompt.h"

#include <iostream>

using Dialog = IModelDataDialogs::Dialog;
using Requirement = CModelData::Requirement;

// Without a prompt the result is an empty string, which the callers treat the same as no file
// chosen.
std::string CModelDataController::AskOpenFileName(const char* caption, const char* filter)
{
    return m_prompt ? m_prompt->GetOpenFileName(caption, "", filter) : std::string();
}

std::string CModelDataController::AskSaveFileName(const char* caption, const char* filter)
{
    std::string chosenFilter;
    // The leading :: selects the free function from SaveFileNames.h; without it the name would
    // resolve to this two-argument member. The filter it reports in chosenFilter is dropped here.
    return m_prompt ? ::AskSaveFileName(*m_prompt, caption, "", filter, chosenFilter) : std::string();
}

bool CModelDataController::AskDelete(const char* question)
{
    // With nobody to ask, the question goes to the error stream and the answer is no, so the
    // delete operations leave the model untouched.
    if (!m_prompt)
    {
        std::cerr << "确定删除: " << question << std::endl;
        return false;
    }
    return m_prompt->Question("确定删除", question);
}

// Resets index to 0 whatever the caller passed, so a chooser opens from its first choice. True
// implies that m_dialogs is set, which is why callers go on to use m_dialogs without testing it
// again. Keep that guarantee when changing this method.
bool CModelDataController::RunChooser(Dialog dialog, int& index)
{
    index = 0;
    return m_dialogs && m_dialogs->RunChooser(dialog, index);
}

// ---- the file ----

void CModelDataController::OpenCalculationProcessFile()
{
    // Tested before the file dialog, so a user who cannot open a file now is not asked to pick one
    // first.
    if (!m_model.Require(Requirement::NoFileOpen))
        return;
    const std::string path = AskOpenFileName("打开", "VXFP2 文档 (*.VXFP2);;所有文件(*.*)");
    if (!path.empty())
        m_model.OpenFile(path);
}

void CModelDataController::ExportCalculationProcessData()
{
    if (!m_model.Require(Requirement::ProcessFrames))
        return;
    // The dialog edits this local copy of the model's defaults. On acceptance just its Choices
    // part goes to the model; on cancel the copy is discarded.
    CalculationProcessExportDialogValues values = m_model.CalculationProcessExportDefaults();
    if (m_dialogs && m_dialogs->RunCalculationProcessExport(values))
        m_model.ExportCalculationProcessSubset(values.Choices);
}

// ---- disk selections ----

void CModelDataController::SelectDisksByCoordinateSpan()
{
    if (!m_model.Require(Requirement::Disks))
        return;
    SpanParameters span; // opens with zeros and both options off
    if (m_dialogs && m_dialogs->RunSpan(Dialog::DiskCoordinateSpan, span))
        m_model.SelectDisksByCoordinateSpan(span);
}

// Two steps: a chooser gives the kind of selection, then that kind's own dialog asks for its
// values. Circle and radius range are handled here, group range and bond count in their own
// methods. Cancelling either step leaves the selection as it was.
void CModelDataController::SelectDisksByOtherMode()
{
    if (!m_model.Require(Requirement::Disks))
        return;
    int operation = 0;
    if (!RunChooser(Dialog::OtherDiskSelection, operation))
        return;
    switch (operation)
    {
    case 0: {
        CircleParameters circle;
        // Starts from the circle kept in the model's selection, which SelectElementsByDialog reads
        // as well.
        circle.X = m_model.Selection().CircleX;
        circle.Y = m_model.Selection().CircleY;
        circle.Radius = m_model.Selection().CircleRadius;
        if (m_dialogs->RunCircle(Dialog::DiskCircle, circle))
            m_model.SelectDisksByCircle(circle);
        break;
    }
    case 1: {
        RadiusRangeParameters range;
        // The range starts as the loaded frame's radius limits, so the user narrows it from there.
        range.Min = m_model.Frame().MinRadius;
        range.Max = m_model.Frame().MaxRadius;
        if (m_dialogs->RunRadiusRange(range))
            m_model.SelectDisksByRadiusRange(range);
        break;
    }
    // Cases 2 and 3 call public methods that can also be run on their own, so those test m_dialogs
    // themselves.
    case 2: SelectDisksByGroupRange(); break;
    case 3: SelectDisksByBondCount(); break;
    default: break;
    }
}

// When reached through SelectDisksByOtherMode, the check for disks has already been made there.
void CModelDataController::SelectDisksByGroupRange()
{
    GroupRangeParameters range; // opens with both bounds at 0
    if (m_dialogs && m_dialogs->RunGroupRange(range))
        m_model.SelectDisksByGroupRange(range);
}

void CModelDataController::SelectDisksByBondCount()
{
    // Bonds are a further requirement on top of the disks checked by SelectDisksByOtherMode, so
    // choosing this kind can still end here before its dialog opens.
    if (!m_model.Require(Requirement::Bonds))
        return;
    int bondCount = 1;
    if (m_dialogs && m_dialogs->RunInteger(Dialog::DiskBondCount, bondCount))
        m_model.SelectDisksByBondCount(bondCount);
}

void CModelDataController::SetSelectedDiskGroup()
{
    if (!m_model.Require(Requirement::SelectedDisksWarn))
        return;
    // front() needs a non-empty selection, so the check above must stay first. The stored value is
    // an index into Header().Disks: with 7 and 3 selected in that order, the dialog opens with the
    // group of disk 7, even if disk 3 has another.
    int groupId = m_model.Header().Disks[m_model.Selection().SelectedDisks.front()].GroupId;
    if (m_dialogs && m_dialogs->RunInteger(Dialog::DiskGroup, groupId))
        m_model.SetSelectedDiskGroup(groupId);
}

// ---- bolts and lines ----

void CModelDataController::SelectBoltsByDialog() { SelectElementsByDialog(ElementKind::Bolt); }
void CModelDataController::SelectFixedLinesByDialog() { SelectElementsByDialog(ElementKind::FixedLine); }
void CModelDataController::SelectMovableLinesByDialog() { SelectElementsByDialog(ElementKind::MovableLine); }

// The span opens with the calculation area, the circle with the values the last circle
// selection (of disks or elements) stored, the group with 0.
void CModelDataController::SelectElementsByDialog(ElementKind kind)
{
    // The check depends on the kind, so bolts, fixed lines and movable lines are each tested for
    // themselves.
    if (!m_model.RequireElements(kind))
        return;
    int mode = 0;
    if (!RunChooser(Dialog::ElementSelectionMode, mode))
        return;
    ElementSelectionParameters p;
    // The chooser's index is cast directly, so the enumerators must keep the order of the dialog's
    // choices. An unmatched value ends in the default branch.
    p.Mode = static_cast<ElementSelectionMode>(mode);
    switch (p.Mode)
    {
    case ElementSelectionMode::CoordinateSpan:
        p.Span.XMin = m_model.Header().Settings.CAX1;
        p.Span.XMax = m_model.Header().Settings.CAX2;
        p.Span.YMin = m_model.Header().Settings.CAY1;
        p.Span.YMax = m_model.Header().Settings.CAY2;
        // Cancelling returns rather than breaks, because every break leads to the SelectElements
        // call at the end.
        if (!m_dialogs->RunSpan(Dialog::ElementCoordinateSpan, p.Span))
            return;
        break;
    case ElementSelectionMode::Circle:
        p.Circle.X = m_model.Selection().CircleX;
        p.Circle.Y = m_model.Selection().CircleY;
        p.Circle.Radius = m_model.Selection().CircleRadius;
        if (!m_dialogs->RunCircle(Dialog::ElementCircle, p.Circle))
            return;
        break;
    case ElementSelectionMode::Group:
        p.Group = 0;
        if (!m_dialogs->RunInteger(Dialog::ElementGroup, p.Group))
            return;
        break;
    // These three need no values; p.Mode alone tells the model what to do.
    case ElementSelectionMode::All:
    case ElementSelectionMode::Clear:
    case ElementSelectionMode::Swap: break;
    default: return; // an index the dialog does not offer
    }
    // Shared end of all accepted modes. Besides Mode, just the member belonging to it was filled
    // in; the others keep their initial values.
    m_model.SelectElements(kind, p);
}

// ---- selection lines, selection squares and cutting lines ----

void CModelDataController::ImportSelectionLines()
{
    // Imports ask for the file straight away, with no requirement tested here.
    const std::string path = AskOpenFileName("选择选择线数据文件", "SL文档 (*.SL);;所有文件(*.*)");
    if (!path.empty())
        m_model.ImportSelectionLines(path);
}

void CModelDataController::ImportCuttingLines()
{
    const std::string path = AskOpenFileName("选择切割数据文件", "CutL2 文档 (*.CutL2);;所有文件(*.*)");
    if (!path.empty())
        m_model.ImportCuttingLines(path);
}

void CModelDataController::ImportSelectionSquares()
{
    const std::string path = AskOpenFileName("选择选择框数据文件", "SS文档 (*.SS);;所有文件(*.*)");
    if (!path.empty())
        m_model.ImportSelectionSquares(path);
}

void CModelDataController::DeleteAllSelectionLines()
{
    // The order of the two conditions matters: && skips the question when the requirement fails,
    // so the user is not asked to confirm deleting lines that do not exist. The two deletes below
    // work the same way.
    if (m_model.Require(Requirement::SelectionLines) && AskDelete("确定删除所有选择线吗？"))
        m_model.DeleteAllSelectionLines();
}

void CModelDataController::DeleteAllSelectionSquares()
{
    if (m_model.Require(Requirement::SelectionSquares) && AskDelete("确定删除所有选择框吗？"))
        m_model.DeleteAllSelectionSquares();
}

void CModelDataController::DeleteAllCuttingLines()
{
    if (m_model.Require(Requirement::CuttingLines) && AskDelete("确定删除所有切割线吗？"))
        m_model.DeleteAllCuttingLines();
}

// The distance opens with the largest radius of the loaded frame, the vector with the last one.
void CModelDataController::SelectDisksBySelectionLines()
{
    // A dedicated guard of the model replaces the usual Require call and likewise runs before the
    // chooser.
    if (!m_model.CheckSelectionLineSelection())
        return;
    int type = 0;
    if (!RunChooser(Dialog::SelectionLineSelection, type))
        return;
    // Type 0 selects by distance and type 1 by scan vector; another index changes nothing.
    if (type == 0)
    {
        double threshold = m_model.Frame().MaxRadius;
        // m_dialogs is used untested here and below because RunChooser has returned true.
        if (m_dialogs->RunDouble(Dialog::SelectionLineDistance, threshold))
            m_model.SelectDisksBySelectionLineDistance(threshold);
    }
    else if (type == 1)
    {
        ScanVectorParameters vector;
        vector.X = m_model.Selection().ScanVectorX;
        vector.Y = m_model.Selection().ScanVectorY;
        if (m_dialogs->RunScanVector(vector))
            m_model.SelectDisksBySelectionLineScan(vector);
    }
}
