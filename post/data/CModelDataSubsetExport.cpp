// CModelData: the calculation-process subset export.
//
// The new file is streamed record by record into a temporary file beside the target and
// renamed over it at the end, so the target never holds a half-written record: a write failure
// leaves the target as it was, while a cancel or a damaged source frame ends the file after the
// last complete frame written. Every index written is a new index from the element maps; a
// record that names an element left out is left out itself.
#include "CModelData.h"
#include "CModelDataSubsetExport.h"

#include "CAtomicFileWriter.h"
#include "ProcessFileVisitors.h"
#include "IPrompt.h"
#include "ProgressJob.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace
{
namespace fs = std::filesystem;

const char* const kTitleNotice = "提示";
const char* const kNoDataText = "无数据。";
const char* const kSuccessText = "导出过程数据成功！";
const char* const kCancelText = "导出任务已被取消！";
const char* const kFailureText = "导出过程失败！";
const char* const kOpenFileAsTargetText = "导出路径不能是当前打开的文件！";
const char* const kProgressLabel = "正在导出计算过程文件，请稍候...";
const char* const kProgressCancel = "取消";

struct QuantityEntry
{
    const char* name;
    bool written;
};
constexpr QuantityEntry kQuantities[kSubsetExportQuantityCount] = {
    {ProcessFile::Names::kParticleDisplacementIncrement, true},
    {ProcessFile::Names::kParticleVelocity, true},
    {ProcessFile::Names::kParticleTemperature, false},
    {ProcessFile::Names::kParticleMicroCrack, true},
    {ProcessFile::Names::kParticleBondPosition, true},
    {ProcessFile::Names::kParticleBondForce, true},
    {ProcessFile::Names::kMovableLineVelocity, true},
    {ProcessFile::Names::kParticleParticleContactForce, true},
    {ProcessFile::Names::kParticleFixedLineContactForce, true},
    {ProcessFile::Names::kParticleMovableLineContactForce, true},
    {ProcessFile::Names::kParticleUserProperty, false},
    {ProcessFile::Names::kBondUserProperty, false},
    {ProcessFile::Names::kLineUserProperty, false},
    {ProcessFile::Names::kSolverUserProperty, false},
};

fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

// One element kind: the new index of every element of the open file (-1 when left out) and
// the exported elements in ascending index.
struct ElementMap
{
    std::vector<int> newIndex;
    std::vector<int> exported;

    bool Has(int i) const { return newIndex[static_cast<std::size_t>(i)] >= 0; }
    int operator[](int i) const { return newIndex[static_cast<std::size_t>(i)]; }
};

template <class Record> ElementMap MapElements(int choice, const Record* records, int count)
{
    ElementMap map;
    map.newIndex.assign(static_cast<std::size_t>(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i)
    {
        if (choice == 0 || (choice == 1 && records[i].Selected == 1))
        {
            map.newIndex[static_cast<std::size_t>(i)] = static_cast<int>(map.exported.size());
            map.exported.push_back(i);
        }
    }
    return map;
}

// What one export writes: the element maps and the quantities of the new file.
struct ExportPlan
{
    ElementMap disks, fixedLines, movableLines;
    std::set<std::string> quantities;
    ProcessFile::CFrameContent content; // the blocks the quantities switch on
};

ExportPlan MakePlan(const CModelData& m, const CalculationProcessSubsetChoices& choices)
{
    ExportPlan plan;
    plan.disks = MapElements(choices.ParticleChoice, m.Header().Disks.data(), m.Header().DiskCount());
    plan.fixedLines =
        MapElements(choices.FixedLineChoice, m.Header().FixedLines.data(), CountOf(m.Header().FixedLines));
    plan.movableLines =
        MapElements(choices.MovableLineChoice, m.Header().MovableLines.data(), CountOf(m.Header().MovableLines));
    plan.quantities.insert(ProcessFile::Names::kBasicData);
    for (int index : choices.QuantityIndices)
    {
        // A quantity the open file lacks has no data to copy, so it does not enter either.
        if (SubsetExportQuantityIsWritten(index) && m.Header().OutputQuantitySet.count(kQuantities[index].name) != 0)
            plan.quantities.insert(kQuantities[index].name);
    }
    plan.content = ProcessFile::CFrameContent::Of(plan.quantities);
    return plan;
}

// Which records of a list an export keeps: those whose references all name exported elements,
// and how it renumbers them.
bool Kept(const ExportPlan& p, const CPostBond& b) { return p.disks.Has(b.Disk1) && p.disks.Has(b.Disk2); }
bool Kept(const ExportPlan& p, const CPostBondState& b) { return p.disks.Has(b.Disk1) && p.disks.Has(b.Disk2); }
bool Kept(const ExportPlan& p, const CPostParticleContact& c) { return p.disks.Has(c.Disk1) && p.disks.Has(c.Disk2); }
bool Kept(const ExportPlan& p, const CPostFixedLineContact& c)
{
    return p.disks.Has(c.Disk) && p.fixedLines.Has(c.Line);
}
bool Kept(const ExportPlan& p, const CPostMovableLineContact& c)
{
    return p.disks.Has(c.Disk) && p.movableLines.Has(c.Line);
}
// A crack whose other disk is left out keeps its one record.
bool Kept(const ExportPlan& p, const CPostMicroCrack& c) { return p.disks.Has(c.Disk); }

template <class Record>
requires requires(Record r) { r.Disk1, r.Disk2; }
void Renumber(const ExportPlan& p, Record& r)
{
    r.Disk1 = p.disks[r.Disk1];
    r.Disk2 = p.disks[r.Disk2];
}
void Renumber(const ExportPlan& p, CPostFixedLineContact& c)
{
    c.Disk = p.disks[c.Disk];
    c.Line = p.fixedLines[c.Line];
}
void Renumber(const ExportPlan& p, CPostMovableLineContact& c)
{
    c.Disk = p.disks[c.Disk];
    c.Line = p.movableLines[c.Line];
}
void Renumber(const ExportPlan& p, CPostMicroCrack& c) { c.Disk = p.disks[c.Disk]; }

// The records of the last list kept, by index; a following block of the same list (the bond
// forces after the bond pairs) writes the same records.
class KeptRecords
{
public:
    template <class Record> std::size_t Keep(const ExportPlan& plan, const std::vector<Record>& records)
    {
        m_kept.clear();
        for (std::size_t k = 0; k < records.size(); ++k)
            if (Kept(plan, records[k]))
                m_kept.push_back(k);
        return m_kept.size();
    }
    // Each kept record renumbered, through the table.
    template <class Layout, class Record>
    void Write(ProcessFile::CStreamWriter& w, const ExportPlan& plan, const std::vector<Record>& records) const
    {
        for (std::size_t k : m_kept)
        {
            Record r = records[k];
            Renumber(plan, r);
            w.Write<Layout>(r);
        }
    }

private:
    std::vector<std::size_t> m_kept;
};

// The header in the layout the solver writes, with the open file's settings and task block.
class CHeaderExport
{
public:
    CHeaderExport(const CModelData& m, const ExportPlan& plan, CDataStream& s) : m_h(m.Header()), m_plan(plan), m_s(s)
    {
    }

    ProcessFile::CFrameContent Content() const { return m_plan.content; }
    void operator()(ProcessFile::HeaderBlock::Version) { m_s.WriteString(ProcessFile::Names::kPostVersion); }
    void operator()(ProcessFile::HeaderBlock::Quantities) { m_s << m_plan.quantities; }
    void operator()(ProcessFile::HeaderBlock::RunSettings) { m_w.Write<ProcessFile::Settings>(m_h.Settings); }
    void operator()(ProcessFile::HeaderBlock::FixedLines b) { Exported(b, m_h.FixedLines, m_plan.fixedLines); }
    void operator()(ProcessFile::HeaderBlock::MovableLines b) { Exported(b, m_h.MovableLines, m_plan.movableLines); }
    void operator()(ProcessFile::HeaderBlock::Disks b) { Exported(b, m_h.Disks, m_plan.disks); }
    void operator()(ProcessFile::HeaderBlock::Bonds)
    {
        m_w.Count(m_kept.Keep(m_plan, m_h.InitialBonds));
        m_kept.Write<ProcessFile::HeaderBond>(m_w, m_plan, m_h.InitialBonds);
    }
    // Bolts are kept whole whatever the element choices.
    void operator()(ProcessFile::HeaderBlock::Bolts)
    {
        m_w.Count(m_h.Bolts.size());
        for (const CPostBolt& b : m_h.Bolts)
            m_w.Write<ProcessFile::HeaderBolt>(b);
    }
    void operator()(ProcessFile::HeaderBlock::Task) { m_s << m_h.TaskDataBlock; }

private:
    template <class Block, class Record> void Exported(Block, const std::vector<Record>& records, const ElementMap& map)
    {
        m_w.Count(map.exported.size());
        for (int i : map.exported)
            m_w.Write<typename Block::Layout>(records[static_cast<std::size_t>(i)]);
    }

    const CPostHeader& m_h;
    const ExportPlan& m_plan;
    CDataStream& m_s;
    ProcessFile::CStreamWriter m_w{m_s};
    KeptRecords m_kept;
};

// The loaded frame in the layout the solver writes.
class CFrameExport
{
public:
    CFrameExport(const CModelData& m, const ExportPlan& plan, CDataStream& s)
        : m_h(m.Header()), m_f(m.Frame()), m_plan(plan), m_w(s)
    {
    }

    void operator()(ProcessFile::FrameBlock::Time)
    {
        m_w.Write<ProcessFile::FrameTime>(ProcessFile::CFrameTime{m_f.CurrentStep, m_f.CurrentTime});
    }
    template <class Block>
    requires std::is_same_v<typename Block::Layout::Record, CPostDisk>
    void operator()(Block)
    {
        for (int i : m_plan.disks.exported)
            m_w.Write<typename Block::Layout>(m_h.Disks[static_cast<std::size_t>(i)]);
    }
    // The forces follow the listed bonds in the same order.
    void operator()(ProcessFile::FrameBlock::BondPairs b) { List(b, m_f.Bonds); }
    void operator()(ProcessFile::FrameBlock::BondForces)
    {
        m_kept.Write<ProcessFile::FrameBondForce>(m_w, m_plan, m_f.Bonds);
    }
    void operator()(ProcessFile::FrameBlock::ParticleContacts b) { List(b, m_f.PPContacts); }
    void operator()(ProcessFile::FrameBlock::FixedLineContacts b) { List(b, m_f.PFLContacts); }
    void operator()(ProcessFile::FrameBlock::MovableLineContacts b) { List(b, m_f.PMLContacts); }
    void operator()(ProcessFile::FrameBlock::MicroCracks b) { List(b, m_f.MicroCracks); }
    void operator()(ProcessFile::FrameBlock::MovableLineStates)
    {
        for (int i : m_plan.movableLines.exported)
            m_w.Write<ProcessFile::FrameMovableLineState>(m_h.MovableLines[static_cast<std::size_t>(i)]);
    }
    void operator()(ProcessFile::FrameBlock::MovableLineVelocities)
    {
        for (int i : m_plan.movableLines.exported)
            m_w.Write<ProcessFile::FrameMovableLineVelocity>(
                m_h.MovableLines[static_cast<std::size_t>(i)].VelocityValues);
    }
    void operator()(ProcessFile::FrameBlock::Bolts)
    {
        for (const CPostBolt& b : m_h.Bolts)
            m_w.Write<ProcessFile::FrameBolt>(b);
    }

private:
    template <class Block, class Record> void List(Block, const std::vector<Record>& records)
    {
        m_w.Count(m_kept.Keep(m_plan, records));
        m_kept.Write<typename Block::Layout>(m_w, m_plan, records);
    }

    const CPostHeader& m_h;
    const CPostFrame& m_f;
    const ExportPlan& m_plan;
    ProcessFile::CStreamWriter m_w;
    KeptRecords m_kept;
};

void WriteHeader(const CModelData& m, const ExportPlan& plan, CDataStream& s)
{
    ProcessFile::WalkHeader(CHeaderExport(m, plan, s));
}

void WriteFrame(const CModelData& m, const ExportPlan& plan, CDataStream& s)
{
    ProcessFile::WalkFrame(plan.content, CFrameExport(m, plan, s));
}

// One record: the 8-byte little-endian length, then the stream's bytes.
bool AppendRecord(CAtomicFileWriter& file, const CDataStream& record)
{
    const auto length = static_cast<std::int64_t>(record.Size());
    unsigned char prefix[8];
    for (int i = 0; i < 8; ++i)
        prefix[i] = static_cast<unsigned char>((static_cast<std::uint64_t>(length) >> (8 * i)) & 0xFF);
    return file.Write(prefix, sizeof prefix) && file.Write(record.Data(), record.Size());
}

// Whether the target names the open file: the same file on disk, or the same canonical path.
bool IsOpenFile(const std::string& target, const std::string& openFile)
{
    const fs::path t = PathOf(target), o = PathOf(openFile);
    std::error_code ec;
    if (fs::equivalent(t, o, ec) && !ec)
        return true;
    const fs::path ct = fs::weakly_canonical(t, ec);
    const fs::path ctResolved = ec ? fs::absolute(t).lexically_normal() : ct;
    const fs::path co = fs::weakly_canonical(o, ec);
    const fs::path coResolved = ec ? fs::absolute(o).lexically_normal() : co;
    return ctResolved == coResolved;
}

// Fills the header record and starts the file with it. False with the reason on failure.
bool WriteHeaderRecord(const CModelData& m, const ExportPlan& plan, const std::string& target, CAtomicFileWriter& file,
                       CDataStream& record, std::string& error)
{
    try
    {
        WriteHeader(m, plan, record);
    }
    catch (const std::length_error& e)
    {
        error = e.what();
        return false;
    }
    if (target.empty())
        return false;
    if (!file.Open(PathOf(target)) || !AppendRecord(file, record))
    {
        error = file.Error();
        return false;
    }
    return true;
}

struct FrameRange
{
    qint64 start, end, interval;
};

struct WalkOutcome
{
    SubsetExportResult result = SubsetExportResult::Written;
    std::string detail; // the damaged frame or the failed write
    qint64 framesWritten = 0;
};

// Loads, encodes and appends every frame of the range until the end, a cancel, a damaged frame
// or a failed write. Frames are loaded without the frame mutex and without view updates.
WalkOutcome WriteFrames(CModelData& m, const ExportPlan& plan, const FrameRange& range, CAtomicFileWriter& file,
                        CDataStream& record, IPrompt* prompt)
{
    WalkOutcome walk;
    for (qint64 f = range.start; f <= range.end; f += range.interval)
    {
        if (!m.LoadFrame(f))
        {
            const std::string& error = m.LastFrameError();
            walk.result = SubsetExportResult::Failed;
            walk.detail = error.find("帧 " + std::to_string(f)) == std::string::npos
                              ? "帧 " + std::to_string(f) + " 无法读取：" + error
                              : error;
            return walk;
        }
        record.Clear();
        try
        {
            WriteFrame(m, plan, record);
        }
        catch (const std::length_error& e)
        {
            walk.result = SubsetExportResult::Failed;
            walk.detail = "帧 " + std::to_string(f) + "：" + e.what();
            return walk;
        }
        if (!AppendRecord(file, record))
        {
            walk.result = SubsetExportResult::Failed;
            return walk;
        }
        ++walk.framesWritten;
        if (prompt && !prompt->SetProgress(f))
        {
            walk.result = SubsetExportResult::Cancelled;
            return walk;
        }
    }
    return walk;
}

// A file whose writes all went through ends after a complete frame and is kept; a failed write,
// or a file without any frame (no reader would open it), never reaches the target.
void FinishFile(CAtomicFileWriter& file, WalkOutcome& walk)
{
    const bool committed = !file.Failed() && walk.framesWritten > 0 && file.Commit();
    if (!committed)
    {
        file.Discard();
        walk.result = SubsetExportResult::Failed;
    }
    if (file.Failed())
        walk.detail = file.Error();
}
} // namespace

const char* SubsetExportQuantityName(int index)
{
    return index >= 0 && index < kSubsetExportQuantityCount ? kQuantities[index].name : "";
}

bool SubsetExportQuantityIsWritten(int index)
{
    return index >= 0 && index < kSubsetExportQuantityCount && kQuantities[index].written;
}

std::vector<int> SubsetExportQuantityFlags(const CModelData& model)
{
    std::vector<int> flags(kSubsetExportQuantityCount, 0);
    for (int i = 0; i < kSubsetExportQuantityCount; ++i)
        flags[static_cast<std::size_t>(i)] = model.Header().OutputQuantitySet.count(kQuantities[i].name) != 0 ? 1 : 0;
    return flags;
}

std::string SubsetExportDefaultPath(const CModelData& model)
{
    const fs::path open = fs::absolute(PathOf(model.m_strFilePathName));
    std::string name = open.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    const std::u8string path = (open.parent_path() / PathOf(name + "_Output.VXFP2")).lexically_normal().u8string();
    return std::string(path.begin(), path.end());
}

SubsetExportResult CModelData::ExportCalculationProcessSubset(const CalculationProcessSubsetChoices& choices)
{
    const qint64 frameCount = m_FileReader.GetFrameCount();
    const qint64 last = std::max<qint64>(frameCount - 1, 0);
    const qint64 start = std::clamp<qint64>(choices.StartFrame, 0, last);
    const qint64 end = std::clamp<qint64>(choices.EndFrame, 0, last);
    if (frameCount < 1 || start > end)
    {
        ShowMessage(true, kNoDataText);
        return SubsetExportResult::NoData;
    }
    if (!choices.OutputPath.empty() && IsOpenFile(choices.OutputPath, m_strFilePathName))
    {
        ShowMessage(true, kOpenFileAsTargetText);
        return SubsetExportResult::Refused;
    }

    const ExportPlan plan = MakePlan(*this, choices);
    CAtomicFileWriter file;
    CDataStream record;
    record.SetByteOrderFlag(1);
    std::string error;
    if (!WriteHeaderRecord(*this, plan, choices.OutputPath, file, record, error))
    {
        ShowMessage(true, std::string(kFailureText) + (error.empty() ? "" : "\n" + error));
        return SubsetExportResult::Failed;
    }

    CProgressScope bar(m_pPrompt, kProgressLabel, kProgressCancel, start == end ? start - 1 : start, end);
    const qint64 shownFrame = m_lCurrentFrame;
    WalkOutcome walk = WriteFrames(*this, plan, {start, end, std::max(choices.Interval, 1)}, file, record, m_pPrompt);
    FinishFile(file, walk);
    LoadFrame(shownFrame);
    bar.End();

    if (walk.result == SubsetExportResult::Written)
        ShowMessage(false, kSuccessText);
    else if (walk.result == SubsetExportResult::Cancelled)
        ShowMessage(true, kCancelText);
    else
        ShowMessage(true, std::string(kFailureText) + (walk.detail.empty() ? "" : "\n" + walk.detail));
    return walk.result;
}
