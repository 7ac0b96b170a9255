// CModelDataDialogs: each request of the model's dialog seam runs its real dialog.
#include "CModelDataDialogs.h"

#include "CModelDataSetExportCalculationProcessDataDlg.h"
#include "DiskSelectionDialogs.h"
#include "ExportDataDialogs.h"
#include "OtherElementDialogs.h"

#include <memory>

namespace
{
// Runs modal Qt dialogs on behalf of the model and copies an answer into the caller's variables
// only after acceptance, so a cancel returns false and leaves them as they were. Make builds a
// dialog and hands it the prompt, Choose handles dialogs whose answer is a single index member,
// and RunValues handles dialogs that are filled from a record and read back. The Run methods
// mainly map a request to a dialog class and its members. A dialog lives only as long as the call,
// so its answers are copied out before the helper returns.
template <class Dlg, class... Args> std::unique_ptr<Dlg> Make(IPrompt* prompt, Args... args)
{
    // The parent is nullptr, so the unique_ptr is the sole owner and no Qt parent can delete the
    // dialog a second time.
    auto dialog = std::make_unique<Dlg>(nullptr, args...);
    if (prompt)
        dialog->SetPrompt(prompt);
    return dialog;
}

// Runs a chooser whose answer is the member `index`; `args` follow the parent in its constructor.
template <class Dlg, class Base, class Index, class... Args>
bool Choose(IPrompt* prompt, Index Base::*index, int& value, Args... args)
{
    auto dialog = Make<Dlg>(prompt, args...);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    // Base is a template parameter of its own because a pointer written as &Dlg::member carries
    // the class that declares the member, which may be a base of Dlg. The value is read while the
    // dialog still exists.
    value = (*dialog).*index;
    return true;
}

// Runs a value dialog: `in` fills its members, `out` reads them back after acceptance.
template <class Dlg, class In, class Out> bool RunValues(IPrompt* prompt, In in, Out out)
{
    auto dialog = Make<Dlg>(prompt);
    // The order is fixed: `in` sets the members before ShowValues presents them, and after
    // acceptance ReadValues refreshes them before `out` copies them. Running `out` ahead of
    // ReadValues would hand back the values that went in.
    in(*dialog);
    dialog->ShowValues();
    if (dialog->exec() != QDialog::Accepted)
        return false;
    dialog->ReadValues();
    out(*dialog);
    return true;
}
} // namespace

bool CModelDataDialogs::RunChooser(Dialog dialog, int& operationIndex)
{
    // A kind without a case, such as a span or circle request, gives false just as a cancel does,
    // and operationIndex keeps the caller's value.
    switch (dialog)
    {
    case Dialog::OtherDiskSelection:
        return Choose<CDiskDDAControllerOtherSelectDiskDlg>(
            m_prompt, &CDiskDDAControllerOtherSelectDiskDlg::m_operationIndex, operationIndex);
    case Dialog::SelectionLineSelection:
        return Choose<CDiskDDAControllerSelectionLineSelectDiskDlg>(
            m_prompt, &CDiskDDAControllerSelectionLineSelectDiskDlg::m_operationIndex, operationIndex);
    case Dialog::ElementSelectionMode:
        return Choose<CModelDataSetSelectLineSegmentDlg>(
            m_prompt, &CModelDataSetSelectLineSegmentDlg::m_selectingModeIndex, operationIndex);
    case Dialog::ExportBoltData:
        return Choose<CModelDataSetExportBoltDataDlg>(m_prompt, &CModelDataSetExportBoltDataDlg::m_dataTypeIndex,
                                                      operationIndex);
    case Dialog::ExportDiskData:
        return Choose<CModelDataSetExportDiskDataDlg>(m_prompt, &CModelDataSetExportDiskDataDlg::m_dataTypeIndex,
                                                      operationIndex);
    // Uses the same dialog class as the current-frame export; the extra argument is forwarded
    // through Choose and Make to the constructor, after the null parent.
    case Dialog::ExportDiskHistoryData:
        return Choose<CModelDataSetExportDiskDataDlg>(m_prompt, &CModelDataSetExportDiskDataDlg::m_dataTypeIndex,
                                                      operationIndex, CModelDataSetExportDiskDataDlg::EFrames::Whole);
    case Dialog::ExportOtherData:
        return Choose<CModelDataSetExportOtherDataDlg>(m_prompt, &CModelDataSetExportOtherDataDlg::m_dataTypeIndex,
                                                       operationIndex);
    case Dialog::ExportCuttingLineData:
        return Choose<CModelDataSetExportCuttingLineDataDlg>(
            m_prompt, &CModelDataSetExportCuttingLineDataDlg::m_dataTypeIndex, operationIndex);
    case Dialog::ExportLineData:
        return Choose<CModelDataSetExportDLDataDlg>(m_prompt, &CModelDataSetExportDLDataDlg::m_dataTypeIndex,
                                                    operationIndex);
    default: return false;
    }
}

bool CModelDataDialogs::RunSpan(Dialog dialog, SpanParameters& v)
{
    // Only the disk dialog offers inversion and the restriction to the current selection. Every
    // other kind lands in the second dialog, which knows just the four limits, so v.Invert and
    // v.WithinSelection stay as the caller set them.
    if (dialog == Dialog::DiskCoordinateSpan)
        return RunValues<CDiskDDAControllerCoordinateSpanSelectDiskDlg>(
            m_prompt,
            [&](auto& d) {
                // Both lambdas hold v by reference. That is sound because RunValues calls them
                // before it returns and stores neither.
                d.m_xFrom = v.XMin, d.m_xTo = v.XMax, d.m_yFrom = v.YMin, d.m_yTo = v.YMax;
                d.m_invert = v.Invert, d.m_withinSelected = v.WithinSelection;
            },
            [&](auto& d) {
                // Runs only after acceptance, so a cancelled dialog cannot leave the record half
                // changed.
                v.XMin = d.m_xFrom, v.XMax = d.m_xTo, v.YMin = d.m_yFrom, v.YMax = d.m_yTo;
                v.Invert = d.m_invert, v.WithinSelection = d.m_withinSelected;
            });
    return RunValues<CModelDataCoordinateSpanSelectOtherElementDlg>(
        m_prompt, [&](auto& d) { d.m_xFrom = v.XMin, d.m_xTo = v.XMax, d.m_yFrom = v.YMin, d.m_yTo = v.YMax; },
        [&](auto& d) { v.XMin = d.m_xFrom, v.XMax = d.m_xTo, v.YMin = d.m_yFrom, v.YMax = d.m_yTo; });
}

bool CModelDataDialogs::RunCircle(Dialog dialog, CircleParameters& v)
{
    // The split is that of RunSpan: a kind other than DiskCircle gets the dialog without the two
    // flags, and the record's flags pass through unchanged.
    if (dialog == Dialog::DiskCircle)
        return RunValues<CDiskDDAControllerCircleSelectDiskDlg>(
            m_prompt,
            [&](auto& d) {
                d.m_centerX = v.X, d.m_centerY = v.Y, d.m_radius = v.Radius;
                d.m_invert = v.Invert, d.m_withinSelected = v.WithinSelection;
            },
            [&](auto& d) {
                v.X = d.m_centerX, v.Y = d.m_centerY, v.Radius = d.m_radius;
                v.Invert = d.m_invert, v.WithinSelection = d.m_withinSelected;
            });
    return RunValues<CModelDataCircleSelectOtherElementDlg>(
        m_prompt, [&](auto& d) { d.m_centerX = v.X, d.m_centerY = v.Y, d.m_radius = v.Radius; },
        [&](auto& d) { v.X = d.m_centerX, v.Y = d.m_centerY, v.Radius = d.m_radius; });
}

bool CModelDataDialogs::RunRadiusRange(RadiusRangeParameters& v)
{
    // The request takes no Dialog argument, since a single dialog class serves it.
    return RunValues<CDiskDDAControllerRadiusSelectDiskDlg>(
        m_prompt,
        [&](auto& d) {
            d.m_lowerRadius = v.Min, d.m_upperRadius = v.Max;
            d.m_invert = v.Invert, d.m_withinSelected = v.WithinSelection;
        },
        [&](auto& d) {
            v.Min = d.m_lowerRadius, v.Max = d.m_upperRadius;
            v.Invert = d.m_invert, v.WithinSelection = d.m_withinSelected;
        });
}

bool CModelDataDialogs::RunGroupRange(GroupRangeParameters& v)
{
    // First and Second travel in the order given. Nothing here sorts them, so a pair such as 7 and
    // 3 reaches the dialog, and can come back, as 7 and 3.
    return RunValues<CDiskDDAControllerGroupRangeSelectDiskDlg>(
        m_prompt, [&](auto& d) { d.m_firstGroupNumber = v.First, d.m_secondGroupNumber = v.Second; },
        [&](auto& d) { v.First = d.m_firstGroupNumber, v.Second = d.m_secondGroupNumber; });
}

bool CModelDataDialogs::RunInteger(Dialog dialog, int& value)
{
    // The one int is both the starting value shown and the answer. An unsupported kind returns
    // false without creating a dialog.
    switch (dialog)
    {
    case Dialog::DiskBondCount:
        return RunValues<CDiskDDAControllerBondNumberSelectDiskDlg>(
            m_prompt, [&](auto& d) { d.m_bondNumber = value; }, [&](auto& d) { value = d.m_bondNumber; });
    case Dialog::DiskGroup:
        return RunValues<CModelDataSetDiskGroupDlg>(
            m_prompt, [&](auto& d) { d.m_groupNumber = value; }, [&](auto& d) { value = d.m_groupNumber; });
    case Dialog::ElementGroup:
        return RunValues<CModelDataGroupSelectLineSegmentDlg>(
            m_prompt, [&](auto& d) { d.m_groupNumber = value; }, [&](auto& d) { value = d.m_groupNumber; });
    default: return false;
    }
}

bool CModelDataDialogs::RunDouble(Dialog dialog, double& value)
{
    // Just one kind carries a double, so the others are turned away up front, which looks like a
    // cancel to the caller.
    if (dialog != Dialog::SelectionLineDistance)
        return false;
    return RunValues<CDiskDDAControllerSelectionLineDistanceSelectDiskDlg>(
        m_prompt, [&](auto& d) { d.m_distanceThreshold = value; }, [&](auto& d) { value = d.m_distanceThreshold; });
}

bool CModelDataDialogs::RunScanVector(ScanVectorParameters& v)
{
    return RunValues<CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg>(
        m_prompt, [&](auto& d) { d.m_scanX = v.X, d.m_scanY = v.Y; },
        [&](auto& d) { v.X = d.m_scanX, v.Y = d.m_scanY; });
}

bool CModelDataDialogs::RunCalculationProcessExport(CalculationProcessExportDialogValues& v)
{
    // The steps of RunValues are written out here because question and answer are different parts
    // of the record: the run's frame, step and time data go in, and only v.Choices is written
    // back.
    auto d = Make<CModelDataSetExportCalculationProcessDataDlg>(m_prompt);
    d->m_saveDataTimeInterval = v.TimePerFrame;
    d->m_stepsPerSavedFrame = v.StepsPerFrame;
    d->m_lastFrameIndex = v.LastFrame;
    d->m_startTime = v.FirstTime, d->m_endTime = v.LastTime;
    d->m_startTimeStep = v.FirstStep, d->m_endTimeStep = v.LastStep;
    // This member serves both directions. It goes in as QuantityFlags and, after ReadValues, is
    // taken out as QuantityIndices, so it must not be copied back any earlier.
    d->m_fieldOutputList = v.QuantityFlags;
    d->m_outputPath = v.DefaultPath;
    d->m_openFilePath = v.OpenFilePath;
    d->ShowValues();
    if (d->exec() != QDialog::Accepted)
        return false;
    d->ReadValues();
    // The reference names the caller's own v.Choices, so the assignments below fill the record
    // directly. A cancel has already returned and leaves the earlier choices in place.
    CalculationProcessSubsetChoices& c = v.Choices;
    c.StartFrame = d->m_startFrame;
    c.EndFrame = d->m_endFrame;
    c.Interval = d->m_exportInterval;
    c.ParticleChoice = d->m_particleOutputChoice;
    c.FixedLineChoice = d->m_fixedLineOutputChoice;
    c.MovableLineChoice = d->m_movableLineOutputChoice;
    c.QuantityIndices = d->m_fieldOutputList;
    c.OutputPath = d->m_outputPath;
    return true;
}
