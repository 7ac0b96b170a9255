// The calculation-process subset export of CModelData: a new process file holding a range of
// the open file's frames at an interval, the chosen disks, fixed lines and movable lines, and
// the ticked optional per-frame quantities. The file is opened again like one from the solver.
//
// CModelData::ExportCalculationProcessSubset runs the export from a plain record of choices,
// without any dialog; the entry point of the program fills the record from its dialog.
#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

class CModelData;

// The choices of one subset export.
struct CalculationProcessSubsetChoices
{
    // Frame range (frame indices from 0, both ends included) and every Interval-th frame of it
    // (an interval below 1 counts as 1). A range past the file's frames is clamped to them.
    qint64 StartFrame = 0;
    qint64 EndFrame = 0;
    int Interval = 1;
    // Per element kind: 0 "全部" every element, 1 "当前被选" those whose Selected is 1, 2 "无" none.
    int ParticleChoice = 0;
    int FixedLineChoice = 0;
    int MovableLineChoice = 0;
    // Ticked quantities by their index in SubsetExportQuantityName.
    std::vector<int> QuantityIndices;
    // Target path, UTF-8.
    std::string OutputPath;
};

// What the "导出计算过程数据" dialog opens with and, when accepted, the choices it hands back.
struct CalculationProcessExportDialogValues
{
    double TimePerFrame = 0;  // the save interval (s)
    double StepsPerFrame = 0; // save interval / time step
    qint64 LastFrame = 0;     // index of the last frame
    qint64 FirstStep = 0, LastStep = 0;
    double FirstTime = 0, LastTime = 0;
    std::vector<int> QuantityFlags; // SubsetExportQuantityFlags of the open file
    std::string DefaultPath;        // SubsetExportDefaultPath of the open file
    std::string OpenFilePath;       // the open file, which the dialog refuses as target
    // Filled with the whole file, every present quantity and the default path before the
    // dialog runs; read back on acceptance.
    CalculationProcessSubsetChoices Choices;
};

enum class SubsetExportResult
{
    Written,   // every frame of the range written
    Cancelled, // the user cancelled; the frames written so far form the file
    Failed,    // a write failed (target unchanged), or a source frame is damaged (frames before it kept)
    NoData,    // no file open, or an empty range: nothing written
    Refused,   // the target is the open file: nothing written
};

// The 14 quantities the export offers, in the order of the dialog's tick list.
constexpr int kSubsetExportQuantityCount = 14;
const char* SubsetExportQuantityName(int index);
// Whether the quantity of that index can enter an exported file (temperature and the four
// user-property quantities never do: the solver writes no data for them).
bool SubsetExportQuantityIsWritten(int index);
// One flag per offered quantity: 1 when the open file's quantity set names it.
std::vector<int> SubsetExportQuantityFlags(const CModelData& model);
// The proposed target: the open file's folder, its name up to the last ".", "_Output.VXFP2".
std::string SubsetExportDefaultPath(const CModelData& model);
