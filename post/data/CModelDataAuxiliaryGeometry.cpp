// CModelData: selection lines, selection squares and cutting lines: importing them from their
// text files, deleting them (the caller asks first), and selecting disks by selection lines and
// selection squares as functions over the header and selection values (PostSelections.h).
//
// The disk selections test every unselected disk in a parallel loop in which each disk writes
// only its own flag; the list is rebuilt from the flags afterwards, so the result does not
// depend on the thread count.
#include "CModelData.h"
#include "ParallelTeam.h"
#include "PostSelections.h"
#include "PostTolerances.h"

#include "SelectionFileParser.h"
#include "SelectionText.h"
#include "QtFilePath.h"

#include <QFile>

#include <climits>
#include <cmath>

namespace
{
// The new records go behind the old ones, so records already in the list keep their positions.
template <class Record> void AppendRecords(std::vector<Record>& records, const std::vector<Record>& added)
{
    records.insert(records.end(), added.begin(), added.end());
}

// The whole file as text, or false when it cannot be opened for reading.
bool ReadTextFile(const std::string& path, QByteArray& text)
{
    // Text mode turns "\r\n" into "\n" while reading, so the parsers get the same text from files
    // with either line ending.
    QFile file(ToQtFileName(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    text = file.readAll();
    // readAll reports a read error only by returning what it got so far, perhaps nothing, so the
    // file's error state decides. An empty file still counts as read.
    return file.error() == QFileDevice::NoError;
}

// Element counts are held as int, so a list must not grow past INT_MAX. Subtracting on the right
// avoids an overflow in the sum: with 2147483640 existing records 7 more fit and 8 do not.
// existing must not be negative.
bool FitsCount(int existing, std::size_t added) { return added <= static_cast<std::size_t>(INT_MAX - existing); }
} // namespace

// ---- imports ----

int CModelData::ImportSelectionLines(const std::string& path) { return ImportSegmentFile(path, false); }
int CModelData::ImportCuttingLines(const std::string& path) { return ImportSegmentFile(path, true); }

// Shared by both line kinds: cutting only picks the target list, the texts and the layer to
// refresh. The import is all or nothing and returns the number of lines added, 0 when the list was
// left as it was.
int CModelData::ImportSegmentFile(const std::string& path, bool cutting)
{
    QByteArray text;
    if (!ReadTextFile(path, text))
    {
        ShowMessage(false, "文件无法打开！");
        return 0;
    }
    // The view borrows the buffer of text, which must stay alive and unchanged while the parser
    // reads it.
    const SelectionLineFileContent content =
        ParseSelectionLineText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // Parser warnings are shown whether or not lines are added, and before the message with the
    // result.
    for (const std::string& warning : content.Warnings)
        ShowMessage(true, warning);
    std::vector<CPostSelectionLine>& lines = cutting ? m_Selection.CuttingLines : m_Selection.SelectionLines;
    // Tested before anything is appended, so a refused file leaves the list untouched and no layer
    // is refreshed.
    if (content.Lines.empty() || !FitsCount(CountOf(lines), content.Lines.size()))
    {
        ShowMessage(true, cutting ? "切割线数目未增加，数据文件无效。" : "选择线数目未增加，数据文件无效。");
        return 0;
    }
    AppendRecords(lines, content.Lines);
    UpdateViewData(cutting ? "CuttingLine" : "SelectionLine");
    // FitsCount has already bounded this number by INT_MAX, so the cast to int on return loses
    // nothing.
    const auto added = static_cast<long long>(content.Lines.size());
    ShowMessage(false, FillCount(cutting ? "新增%1条切割线。" : "新增%1条选择线。", added));
    return static_cast<int>(added);
}

// Follows the same steps as ImportSegmentFile, but the parser gives one warning text instead of a
// list. It replaces the standard message when no square is added.
int CModelData::ImportSelectionSquares(const std::string& path)
{
    QByteArray text;
    if (!ReadTextFile(path, text))
    {
        ShowMessage(false, "文件无法打开！");
        return 0;
    }
    const SelectionSquareFileContent content =
        ParseSelectionSquareText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (content.Squares.empty() || !FitsCount(CountOf(m_Selection.SelectionSquares), content.Squares.size()))
    {
        ShowMessage(true, content.Warning.empty() ? SelectionFileText::kNoSquareAdded : content.Warning);
        return 0;
    }
    AppendRecords(m_Selection.SelectionSquares, content.Squares);
    UpdateViewData("SelectionSquare");
    const auto added = static_cast<long long>(content.Squares.size());
    ShowMessage(false, FillCount("新增%1条选择框。", added));
    return static_cast<int>(added);
}

// ---- deletes ----

void CModelData::DeleteAllSelectionLines()
{
    // Only the lines go: disks that were selected with them keep their flags and stay in the
    // selected list.
    if (!Require(Requirement::SelectionLines))
        return;
    m_Selection.SelectionLines.clear();
    UpdateViewData("SelectionLine");
}

void CModelData::DeleteAllSelectionSquares()
{
    if (!Require(Requirement::SelectionSquares))
        return;
    m_Selection.SelectionSquares.clear();
    UpdateViewData("SelectionSquare");
}

void CModelData::DeleteAllCuttingLines()
{
    if (!Require(Requirement::CuttingLines))
        return;
    m_Selection.CuttingLines.clear();
    UpdateViewData("CuttingLine");
}

// ---- disk selections by selection lines and squares ----

bool CModelData::CheckDisksToSelect()
{
    // Compares list length with disk count, which relies on each selected disk being listed once.
    // With no disks at all, 0 >= 0 also ends here. The max keeps a negative count from becoming a
    // huge unsigned number.
    if (m_Selection.SelectedDisks.size() >= static_cast<std::size_t>(std::max(m_Header.DiskCount(), 0)))
    {
        ShowMessage(true, "无待选圆盘。");
        return false;
    }
    return true;
}

// The disk test comes first, so when every disk is already selected the lines are not checked and
// only one message appears.
bool CModelData::CheckSelectionLineSelection() { return CheckDisksToSelect() && Require(Requirement::SelectionLines); }

namespace DiskSelections
{
namespace
{
// Must run after the parallel loop, when all flags are final. The result names the "Disk" layer,
// which ReportSelection refreshes before it shows the count.
SelectionOutcome Finish(CPostHeader& header, CPostSelection& selection)
{
    RebuildList(selection.SelectedDisks, header.Disks.data(), header.DiskCount());
    return {"Disk", false, FillCount("共有%1个圆盘被选中。", static_cast<long long>(selection.SelectedDisks.size()))};
}
} // namespace

// Adds the disks whose centre lies within d of at least one line segment, rounded ends included.
// The disk radius plays no part, and a negative d selects nothing.
SelectionOutcome BySelectionLineDistance(CPostHeader& header, CPostSelection& selection, double d)
{
    // The product given to TeamFor is widened to 64 bits first: 100000 disks times 50000 lines is
    // 5000000000, more than an int holds.
    const int n = header.DiskCount(), lineCount = CountOf(selection.SelectionLines);
    CPostDisk* disks = header.Disks.data();
    const CPostSelectionLine* lines = selection.SelectionLines.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(std::int64_t{n} * lineCount))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 256) nowait
        for (int i = 0; i < n; ++i)
        {
            CPostDisk& disk = disks[i];
            if (disk.Selected == 1)
                continue;
            const double px = disk.X, py = disk.Y;
            for (int k = 0; k < lineCount; ++k)
            {
                const CPostSelectionLine& l = lines[k];
                // This is the distance to the endless line, given a normal of length one. The
                // negated test also drops the line when the result is NaN.
                if (!(std::fabs(l.NormalX * px + l.NormalY * py + l.LineOffset) <= d))
                    continue;
                // Position of the centre along the line, 0 at the first end and 1 at the second.
                // This needs (-NormalY, NormalX) to point from the first end to the second. For a
                // line from (0,0) to (10,0) the normal is (0,-1), and a centre at (5,2) gives t =
                // 0.5.
                const double t = ((py - l.Y1) * l.NormalX - (px - l.X1) * l.NormalY) / l.Length;
                // Beyond an end the distance to that end counts. On the same line with d = 2, a
                // centre at (12,1) has t = 1.2 and is 2.24 from the second end, so it is not hit
                // although the endless line is only 1 away.
                const bool hit = (t >= 0 && t <= 1) || (t > 1 && std::hypot(px - l.X2, py - l.Y2) <= d) ||
                                 (t < 0 && std::hypot(px - l.X1, py - l.Y1) <= d);
                if (hit)
                {
                    disk.Selected = 1;
                    break;
                }
            }
        }
    }
    // The end of the parallel region waits for all threads even though the loop is nowait, so
    // every flag is written before the list is rebuilt.
    return Finish(header, selection);
}

// Adds the disks that a line touches, or whose centre it passes when moved along the vector. Only
// the vector's direction counts, so the sweep has no far limit.
SelectionOutcome BySelectionLineScan(CPostHeader& header, CPostSelection& selection, const ScanVectorParameters& vector)
{
    // Stored before the zero test, so a refused vector is remembered too.
    selection.ScanVectorX = vector.X;
    selection.ScanVectorY = vector.Y;
    const double length = std::hypot(vector.X, vector.Y);
    // Written as a negation so that a NaN length is refused as well. It guards the division below,
    // and the title makes ReportSelection show a titled warning.
    if (!(length >= PostTolerance::kZeroLength))
        return {nullptr, true, "扫描向量不能为零向量。", "输入错误"};
    const double ux = vector.X / length, uy = vector.Y / length;
    const int n = header.DiskCount(), lineCount = CountOf(selection.SelectionLines);
    CPostDisk* disks = header.Disks.data();
    const CPostSelectionLine* lines = selection.SelectionLines.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(std::int64_t{n} * lineCount))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 256) nowait
        for (int i = 0; i < n; ++i)
        {
            CPostDisk& disk = disks[i];
            if (disk.Selected == 1)
                continue;
            const double px = disk.X, py = disk.Y, r = disk.Radius;
            for (int k = 0; k < lineCount; ++k)
            {
                const CPostSelectionLine& l = lines[k];
                const double a = l.NormalX, b = l.NormalY;
                bool hit = false;
                // Touching test with the disk's own radius. It is strict, so a disk that is merely
                // tangent does not count, unlike the inclusive limit in BySelectionLineDistance.
                if (std::fabs(a * px + b * py + l.LineOffset) < r)
                {
                    const double t = ((py - l.Y1) * a - (px - l.X1) * b) / l.Length;
                    hit = (t >= 0 && t <= 1) || (t < 0 && std::hypot(px - l.X1, py - l.Y1) < r) ||
                          (t > 1 && std::hypot(px - l.X2, py - l.Y2) < r);
                }
                if (!hit)
                {
                    // Cosine of the angle between scan direction and normal. Near zero the line
                    // slides along itself and sweeps no area, so it can then select only by
                    // touching.
                    const double facing = ux * a + uy * b;
                    // The two cross products differ in sign when the centre lies between the
                    // tracks of the two ends; the last factor requires it on the side the line
                    // moves to. For the line (0,0) to (10,0), normal (0,-1) and scan (0,1), a
                    // centre at (5,3) gives 5 * -5 <= 0 and -3 * -1 >= 0, a hit. At (5,-3) the
                    // last product is -3, no hit.
                    hit = std::fabs(facing) >= PostTolerance::kZeroDirection &&
                          (ux * (py - l.Y2) - uy * (px - l.X2)) * (ux * (py - l.Y1) - uy * (px - l.X1)) <= 0 &&
                          (a * (px - l.X1) + b * (py - l.Y1)) * facing >= 0;
                }
                if (hit)
                {
                    disk.Selected = 1;
                    break;
                }
            }
        }
    }
    return Finish(header, selection);
}

SelectionOutcome BySelectionSquares(CPostHeader& header, CPostSelection& selection)
{
    const int n = header.DiskCount(), squareCount = CountOf(selection.SelectionSquares);
    CPostDisk* disks = header.Disks.data();
    const CPostSelectionSquare* squares = selection.SelectionSquares.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(std::int64_t{n} * squareCount))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 256) nowait
        for (int i = 0; i < n; ++i)
        {
            CPostDisk& disk = disks[i];
            if (disk.Selected == 1)
                continue;
            for (int k = 0; k < squareCount; ++k)
            {
                const CPostSelectionSquare& s = squares[k];
                // Only the centre is tested and all four bounds are strict, so a centre exactly on
                // an edge stays unselected.
                if (s.XMin < disk.X && disk.X < s.XMax && s.YMin < disk.Y && disk.Y < s.YMax)
                {
                    disk.Selected = 1;
                    break;
                }
            }
        }
    }
    return Finish(header, selection);
}
} // namespace DiskSelections

void CModelData::SelectDisksBySelectionLineDistance(double threshold)
{
    if (CheckSelectionLineSelection())
        ReportSelection(DiskSelections::BySelectionLineDistance(m_Header, m_Selection, threshold));
}

void CModelData::SelectDisksBySelectionLineScan(const ScanVectorParameters& vector)
{
    if (CheckSelectionLineSelection())
        ReportSelection(DiskSelections::BySelectionLineScan(m_Header, m_Selection, vector));
}

void CModelData::SelectDisksBySelectionSquares()
{
    // As in CheckSelectionLineSelection, a fully selected model ends the call before the squares
    // are asked for.
    if (CheckDisksToSelect() && Require(Requirement::SelectionSquares))
        ReportSelection(DiskSelections::BySelectionSquares(m_Header, m_Selection));
}
