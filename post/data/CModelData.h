// CModelData: the post-processor's model of one open calculation-process file (.VXFP2).
//
// It owns the file reader and its frame index, one header value (the run settings and element
// lists of the file header), one frame value (the element states of the one loaded frame), one
// selection value (PostModelValues.h), and one packed float buffer per view layer. The selection
// operations and exports read and write the values through Header(), Frame() and Selection();
// every list there carries its own count. Outside this library the three values are read-only:
// they change only through the model's operations. The per-disk tables of the loaded frame are
// the model's own: a frame load leaves them to be built on their first read through Frame() or
// Values(), so a reader always finds them describing the loaded frame and a replay that reads
// none builds none. The model asks the user nothing: its operations take
// the path or the values a dialog accepted (the window's CModelDataController asks first), and
// report their outcome as notices through the prompt. Every operation runs on the GUI thread
// (an open reads and parses its file on a thread of its own meanwhile, into objects apart);
// the view-layer packing uses OpenMP loops inside a call.
//
// File input is strict: every value must be present with its tag, every count must fit in
// the bytes left before anything is allocated, and every disk or line index must name an
// element of the header. A damaged header fails the open and leaves no file open; a damaged
// frame fails its load and leaves every frame field as it was.
#pragma once

#include "CCalculationProcessFileReader.h"
#include "CDataStream.h"
#include "PostModelValues.h"
#include "PostRecords.h"
#include "ProcessFileNames.h"
#include "TaskFileRecords.h"
#include "SelectionParameters.h"

#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CStreamCursor;
struct SelectionOutcome;
class QIODevice;
class IPrompt;
struct CalculationProcessExportDialogValues;
struct CalculationProcessSubsetChoices;
struct HistoryWalk;
struct HistoryWalkOutcome;
enum class SubsetExportResult;

// One packed view layer: float count and the floats, owned by the model.
struct ViewDataBuffer
{
    int Count = 0;
    std::unique_ptr<float[]> Data;

    // Reallocates only when the count changes; 0 leaves no array.
    void Resize(int count)
    {
        if (count == Count)
            return;
        Data.reset(count > 0 ? new float[static_cast<std::size_t>(count)] : nullptr);
        Count = count;
    }
};

class CModelData : public QObject
{
    Q_OBJECT

public:
    // The view layers in the order they are produced.
    enum class ViewLayer
    {
        ColorBarAutoNumericalRange,
        Disk,
        CalculationArea,
        SelectionLine,
        SelectionSquare,
        FixedLine,
        MovableLine,
        Bond,
        MicroCrack,
        CuttingLine,
        Bolt,
    };
    static constexpr int kViewLayerCount = 11;

    CModelData();
    ~CModelData() override;

    // The notices of the operations (information and warning boxes) go through this prompt (not
    // owned); the model asks it for nothing. Without one, notices go to standard error.
    void SetPrompt(IPrompt* prompt) { m_pPrompt = prompt; }
    // Shows one notice titled "提示": a warning box when warning is set, else an information box.
    void ShowMessage(bool warning, const std::string& text);

    // What an operation needs of the model before it asks the user for anything. Require reports
    // the notice of an unmet requirement and returns false; the window's controller checks it
    // before its dialogs, and the operations check it again on their arguments.
    enum class Requirement
    {
        NoFileOpen,        // "请先关闭当前文件。"
        ProcessFrames,     // at least one frame indexed, else "无数据。"
        Disks,             // "无圆盘。"
        DiskData,          // at least one disk, else "无数据。"
        OpenFileDiskData,  // a file open with at least one disk, else "无数据。"
        Bonds,             // bonds in the loaded frame, else "无粘结单元。"
        SelectedDisks,     // "无选中圆盘。" as information
        SelectedDisksWarn, // "无选中圆盘。" as a warning
        SelectedBolts,     // "无选中锚杆。"
        SelectionLines,    // "无选择线。"
        SelectionSquares,  // "无选择框。"
        CuttingLines,      // "无切割线。"
    };
    bool Require(Requirement requirement);
    // The elements of one kind exist, else its "无…" information.
    bool RequireElements(ElementKind kind);
    // Disks left to select and selection lines to select them with.
    bool CheckSelectionLineSelection();

    // The element families of the exports, for their guards.
    enum class ExportKind
    {
        Bolts,
        CuttingLines,
        FixedLines,
        MovableLines,
        OtherData,
        Disks,
    };
    // The guards of the whole-run exports for a data-type index; true when the export may go on.
    bool CheckHistoryGuards(ExportKind kind, int dataType);
    // The guards of the line-force exports (cutting, fixed or movable lines), the last of them
    // that the file saved the contact records the export sums.
    bool CheckLineForceGuards(ExportKind kind);
    // The guards of the selected-disk table over the whole run: selected disks, else the warning
    // and false. Then, where the file did not save the contact records a line-pressure column
    // sums, a notice names the columns the table leaves empty (the export goes on).
    bool CheckDiskTableGuards();

    // A file is open exactly when the reader's frame index is not empty.
    bool IsFileOpen() const { return m_FileReader.GetFrameCount() > 0; }

    // Opens the given file (refused while a file is open). A file that cannot be read or parsed
    // is reported and leaves no file open. True when the file is open afterwards. With a prompt,
    // a modal bar without a button follows the open: the file is read and parsed on a thread of
    // its own into objects apart, so the window goes on drawing, and the model takes them on the
    // GUI thread once the whole header and the last frame are sound.
    bool OpenFile(const std::string& path);

    // Parses one frame block into the frame fields and builds the frame's per-disk tables. On
    // failure nothing changes and the reason is in LastFrameError().
    bool LoadFrame(qint64 FrameIndex);
    const std::string& LastFrameError() const { return m_strFrameError; }
    void UpdateViewData(const std::string& strDataType);

    bool HasParticleVelocityData() const { return HasQuantity(ProcessFile::Names::kParticleVelocity); }
    bool HasParticleDisplacementIncrementData() const
    {
        return HasQuantity(ProcessFile::Names::kParticleDisplacementIncrement);
    }
    bool HasParticleBondPositionData() const { return HasQuantity(ProcessFile::Names::kParticleBondPosition); }
    bool HasParticleBondForceData() const { return HasQuantity(ProcessFile::Names::kParticleBondForce); }
    bool HasParticleParticleContactForceData() const
    {
        return HasQuantity(ProcessFile::Names::kParticleParticleContactForce);
    }
    bool HasParticleFixedLineContactForceData() const
    {
        return HasQuantity(ProcessFile::Names::kParticleFixedLineContactForce);
    }
    bool HasParticleMovableLineContactForceData() const
    {
        return HasQuantity(ProcessFile::Names::kParticleMovableLineContactForce);
    }
    bool HasParticleMicroCrackData() const { return HasQuantity(ProcessFile::Names::kParticleMicroCrack); }
    bool HasMovableLineVelocityData() const { return HasQuantity(ProcessFile::Names::kMovableLineVelocity); }

    // The first header bond listed under disk1 whose second disk is disk2, or -1. A frame bond
    // without one has no stiffness or strength values.
    int FindHeaderBond(int disk1, int disk2) const;

    const ViewDataBuffer& GetViewData(ViewLayer layer) const { return m_ViewData[static_cast<int>(layer)]; }
    const CCalculationProcessFileReader& GetFileReader() const { return m_FileReader; }

    // The run settings and elements of the open file's header; the disks, lines and bolts hold
    // their state in the loaded frame.
    const CPostHeader& Header() const { return m_Header; }
    // The selected elements, the selection and cutting shapes and the selection dialogs' values.
    const CPostSelection& Selection() const { return m_Selection; }
    // The loaded frame's step, time, bonds, contacts, micro-cracks and per-disk tables.
    const CPostFrame& Frame() const
    {
        IndexFrame();
        return m_Frame;
    }
#ifdef VOREX_POSTDATA_EDIT
    // For this library's tests, benchmarks and fuzz target only (the definition comes with the
    // vorex_postdata_edit target): writable values for scenes built by hand, the parsers on an
    // in-memory block, and the per-disk tables built again after the lists were edited by hand.
    CPostHeader& Header() { return m_Header; }
    CPostSelection& Selection() { return m_Selection; }
    CPostFrame& Frame()
    {
        IndexFrame();
        return m_Frame;
    }
    // ParseHeader reads the header values that follow the version text, from the block's read
    // position; it fills the model only when the whole header is sound, otherwise it returns
    // false with the reason and the model is unchanged. ParseFrame is LoadFrame's parse of one
    // frame block, with the same all-or-nothing rule.
    bool ParseHeader(const CDataStream& block, std::string& error) { return ReadHeader(block, error); }
    bool ParseFrame(const char* data, std::size_t size, std::string& error) { return ReadFrame(data, size, 0, error); }
    void RebuildDiskTables()
    {
        BuildDiskInitialBondOffsets();
        BuildDiskTables();
        m_frameIndexed = true;
    }
#endif
    // The three values as the exports read them (the disk-file writers, the current-frame
    // quantities and the line forces take this view).
    CPostValues Values() const
    {
        IndexFrame();
        return {m_Header, m_Frame, m_Selection};
    }

    // Calculation-process subset export (CModelDataSubsetExport.h): writes the chosen part of
    // the open file as a new process file under a modal progress, reports through the prompt,
    // and leaves the frame on screen loaded again, whatever the outcome.
    SubsetExportResult ExportCalculationProcessSubset(const CalculationProcessSubsetChoices& choices);

    // What the "导出计算过程数据" dialog opens with for the open file: the run's frame range,
    // steps and times, the quantities the file holds, the default target and every frame of
    // every element chosen.
    CalculationProcessExportDialogValues CalculationProcessExportDefaults();

    // Whole-run exports. The histories write per frame what their current-frame twins write; each
    // takes the data-type index and the path and returns true when every frame was written. A walk
    // loads the frames with LoadFrame (no frame mutex, no view update) and loads the frame on
    // screen again at its end, whatever the outcome. With a prompt the walk runs on a thread of
    // its own behind a modal bar over the frames, without a button, and the model is the walk's
    // until it ends; without one it runs in the call. A damaged frame ends it with a warning
    // naming the frame (the frames before it stay written), a failed write keeps any previous
    // file and names the file.
    bool ExportSelectedBoltHistoryData(int dataType, const std::string& path);
    bool ExportCuttingLineHistoryForceData(int dataType, const std::string& path);
    bool ExportFixedLineHistoryForceData(int dataType, const std::string& path);
    bool ExportMovableLineHistoryForceData(int dataType, const std::string& path);
    bool ExportOtherHistoryData(int dataType, const std::string& path);
    bool ExportSelectedDiskHistoryData(int dataType, const std::string& path);
    // The table leaves empty each line-pressure column whose contact records the file lacks.
    bool ExportSelectedDiskHistoryTable(const std::string& path);
    bool ExportXStrainHistory(const std::string& path);
    bool ExportYStrainHistory(const std::string& path);

    // Disk selections without the mouse, on the values their dialogs accepted; each reports
    // through the prompt and leaves the selected-disk list equal to the disks flagged 1.
    void SelectAllDisks();
    void DeselectAllDisks();
    void InvertDiskSelection();
    void SelectDisksByCoordinateSpan(const SpanParameters& span);
    void SelectDisksByCircle(const CircleParameters& circle);
    void SelectDisksByRadiusRange(const RadiusRangeParameters& range);
    void SelectDisksByGroupRange(const GroupRangeParameters& range);
    void SelectDisksByBondCount(int bondCount);
    void SetSelectedDiskGroup(int groupId);

    // Picks in the view, in model coordinates; add writes 1, remove 0 into the elements hit.
    void SelectDiskAtPoint(double x, double y, bool add);
    void SelectDisksInRectangle(double xa, double ya, double xb, double yb, bool add);
    void SelectDisksInCircle(double cx, double cy, double radius, bool add);
    void SelectDisksInPolygon(const std::vector<double>& edges, bool add);
    void SelectFixedLineAtPoint(double x, double y, bool add);
    void SelectFixedLinesInRectangle(double xa, double ya, double xb, double yb, bool add);
    void SelectFixedLinesInCircle(double cx, double cy, double radius, bool add);
    void SelectFixedLinesInPolygon(const std::vector<double>& edges, bool add);
    void SelectMovableLineAtPoint(double x, double y, bool add);
    void SelectMovableLinesInRectangle(double xa, double ya, double xb, double yb, bool add);
    void SelectMovableLinesInCircle(double cx, double cy, double radius, bool add);
    void SelectMovableLinesInPolygon(const std::vector<double>& edges, bool add);
    void SelectBoltAtPoint(double x, double y, bool add);
    void SelectBoltsInRectangle(double xa, double ya, double xb, double yb, bool add);
    void SelectBoltsInCircle(double cx, double cy, double radius, bool add);
    void SelectBoltsInPolygon(const std::vector<double>& edges, bool add);
    // Rebuilds the selected-disk list from the flags in index order and returns its size.
    int RebuildSelectedDiskList();

    // Selection of bolts and lines with the values of the "设置选择方式" dialog.
    void SelectElements(ElementKind kind, const ElementSelectionParameters& parameters);

    // Selection lines, selection squares and cutting lines. The imports return the number of
    // records added; the deletes (asked for by the caller) report when there is nothing to
    // delete.
    int ImportSelectionLines(const std::string& path);
    int ImportSelectionSquares(const std::string& path);
    int ImportCuttingLines(const std::string& path);
    void DeleteAllSelectionLines();
    void DeleteAllSelectionSquares();
    void DeleteAllCuttingLines();
    // Adds the disks whose centre lies at most the threshold from a selection line.
    void SelectDisksBySelectionLineDistance(double threshold);
    // Stores the vector, then adds the disks that touch a selection line or that the line
    // sweeps when moved along the vector.
    void SelectDisksBySelectionLineScan(const ScanVectorParameters& vector);
    void SelectDisksBySelectionSquares();

    // Disk files of the selected disks of the loaded frame; each returns whether the file was
    // written and reports a failure naming the file.
    bool WriteDiskFile(const std::string& path);
    bool WriteDisk2File(const std::string& path);
    bool WriteDiskC2File(const std::string& path);
    bool WriteDiskGFile(const std::string& path);
    bool WriteDiskG2File(const std::string& path);
    bool WriteDiskF2File(const std::string& path);

    // Appends the loaded frame to out as a model file (.VXF2) in the layout the solver writes and
    // the model-file import reads.
    void WriteModelFile(CDataStream& out);
    // Advanced function "当前数据按.VXF2文件导出": the loaded frame as a model file, written
    // atomically; returns whether it was written.
    bool ExportCurrentModelFile(const std::string& path);
    // The note shown before the save dialog of that export.
    static const char* const kModelFileNote;
    // Text exports of the loaded frame: each takes the data-type index and the path and returns
    // whether the file was written. Each leaves the frame on screen loaded and the model unchanged.
    bool ExportSelectedBoltCurrentData(int dataType, const std::string& path);
    bool ExportSelectedDiskCurrentData(int dataType, const std::string& path);
    bool ExportOtherCurrentData(int dataType, const std::string& path);

    // Forces of the loaded frame on the cutting lines and the selected fixed and movable lines,
    // one value written without a line end.
    bool ExportCuttingLineCurrentForceData(int dataType, const std::string& path);
    bool ExportFixedLineCurrentForceData(int dataType, const std::string& path);
    bool ExportMovableLineCurrentForceData(int dataType, const std::string& path);

    // Counts and extents of the loaded frame in an information box titled "模型信息".
    void ShowModelInformation();

signals:
    void FilePathNameChanged(QString strFilePathName);
    void InitDataChanged(qlonglong lTotalFrames, qlonglong lTotalStep, double dTotalTime, double dSDI,
                         int ReadFrameCostTime);
    void CurrentStepAndTimeChanged(qlonglong lCurrentStep, double dCurrentTime);
    // The pointer stays owned by the model and is valid until the layer is packed again.
    void DataChanged(const int iViewDataNum, const float* pViewData, const std::string strDataType);
    void ReshowFinished();
    void UpdateView();
    // A replayed frame could not be loaded; the previous frame stays shown. Emitted before the
    // frame on show is sent again and before the box that says why, so that the replay can stop.
    void FrameLoadFailed(qlonglong lFrame, QString strMessage);
    // The index of the frame on show after a replay's ask: the frame asked for when it loaded, else
    // the one shown before (also while a whole-run walk holds the model), so that the replay's
    // counter shows the frame whose step, time and picture are shown.
    void CurrentFrameChanged(qlonglong lFrame);

public slots:
    void PlayDesignatedFrame(int lFrameIn);
    // Closes the open file: empty view layers, zero frame range and an empty file path.
    void CloseCalculationProcessFile();

public:
    std::mutex m_FrameMutex;
    std::string m_strFilePathName;
    const std::string m_strPostVersion = ProcessFile::Names::kPostVersion;
    const std::string m_strSolverVersion = TaskFile::kSolverVersion;
    const std::string m_strPreVersion = TaskFile::kPreVersion;

    qint64 m_lTotalFrames = 999; // index of the last frame
    qint64 m_lCurrentFrame = 0;

private:
    static const char* ViewLayerName(ViewLayer layer);
    void ClearModel();
    // An open's read into objects apart (CModelData.cpp): ReadOpenedFile touches nothing of the
    // model and runs off the GUI thread; TakeOpenedFile makes a sound read the model's.
    struct COpenRead;
    static void ReadOpenedFile(const std::string& path, COpenRead& read);
    void RunOpenRead(const std::string& path, COpenRead& read);
    void TakeOpenedFile(COpenRead& read);
    bool ReadHeader(const CDataStream& block, std::string& error);
    // The header into h alone, read in place from the block's read position on; `parsed` (when
    // given) follows the block's bytes parsed so far. `fileOffset` is where the block's first
    // byte stands in the file, so that a refusal names the file's byte.
    static bool ParseHeaderInto(CDataStream& block, CPostHeader& h, std::string& error,
                                std::atomic<std::uint64_t>* parsed, std::uint64_t fileOffset);
    void TakeHeader(CPostHeader&& h);
    bool ReadFrame(const char* data, std::size_t size, std::uint64_t fileOffset, std::string& error);
    // Both passes over a frame block kept in `stream`, writing header and frame only when the
    // checking pass succeeded; `fileOffset` as for the header.
    static bool ParseFrameInto(const char* data, std::size_t size, std::uint64_t fileOffset, CDataStream& stream,
                               CPostHeader& header, CPostFrame& frame, std::string& error);
    // The per-disk first-index tables: the header's initial bonds when the header is read, the
    // frame's bonds, contacts and micro-cracks when a frame is read.
    void BuildDiskInitialBondOffsets();
    void BuildDiskTables();
    // Builds the loaded frame's tables when a load has left them to be built (GUI thread).
    void IndexFrame() const;
    int RebuildSelectedFixedLineList();
    int RebuildSelectedMovableLineList();
    int RebuildSelectedBoltList();
    std::string ModelInformationText() const;
    bool HasQuantity(const char* name) const { return m_Header.OutputQuantitySet.count(name) != 0; }
    void ShowTitledWarning(const std::string& title, const std::string& text);
    void ReportSelection(const SelectionOutcome& outcome);
    bool CheckDisksToSelect();
    template <class Record>
    void PickLines(Record* records, int count, bool add, const char* layer, int (CModelData::*rebuild)(),
                   bool fixedLineMessages, const std::function<bool(const Record&)>& hit);
    void PickDisks(bool add, const std::function<bool(const CPostDisk&)>& hit, bool parallel);
    void ReportPick(std::size_t before, bool add, const char* addedText, const char* removedText, std::size_t after);
    bool SaveDiskFile(const std::string& path, bool (*writer)(QIODevice&, const CPostValues&));
    // Writes a text or Qt-stream file through QSaveFile; reports a file that does not open or a
    // failed write (naming the file) and returns whether the file was committed.
    bool CommitFile(const std::string& path, const std::function<bool(QIODevice&)>& write);
    bool WriteHistoryFile(const std::string& path, const HistoryWalk& walk);
    void ShowWalkOutcome(const std::string& path, const HistoryWalkOutcome& outcome);
    bool ExportStrainHistory(bool horizontal, const std::string& path);
    bool WriteForceValue(const std::string& path, double value);
    bool CheckContactData(ExportKind kind);
    int ImportSegmentFile(const std::string& path, bool cutting);
    void RefuseFile(const std::string& message);
    // One pass over a frame block; with apply false it only checks, with apply true it writes.
    static bool ParseFramePass(CDataStream& stream, std::uint64_t fileOffset, CPostHeader& header,
                               CPostFrame& frame, bool apply, std::string& error);
    CDataStream m_frameStream; // the bytes of the frame being parsed
    template <class Record, class DiskOf>
    void BuildOffsets(std::vector<int>& table, const Record* records, int count, DiskOf diskOf);

    void PackColorBarRange();
    void PackDisks();
    void PackCalculationArea();
    void PackSelectionLines(ViewLayer layer, const CPostSelectionLine* lines, int count);
    void PackSelectionSquares();
    void PackFixedLines();
    void PackMovableLines();
    void PackBonds();
    void PackMicroCracks();
    void PackBolts();
    void EmitLayer(ViewLayer layer);

    CCalculationProcessFileReader m_FileReader;
    CPostHeader m_Header;
    CPostFrame m_Frame;
    mutable bool m_frameIndexed = true; // false from a frame load to the first read of its tables
    CPostSelection m_Selection;
    std::array<ViewDataBuffer, kViewLayerCount> m_ViewData;
    std::vector<int> m_vIntactBoltScratch, m_vBrokenBoltScratch; // reused by the bolt packing
    std::string m_strFrameError;
    IPrompt* m_pPrompt = nullptr;
    // GUI thread only. True while a whole-run walk loads frames into the model on a thread of
    // its own and while its messages are shown; a frame asked for meanwhile (the replay's timer
    // goes on) waits for their end.
    bool m_walking = false;
    qint64 m_walkShownFrame = 0; // the frame on show while the walk holds the model
    qint64 m_frameAskedDuringWalk = -1;
};
