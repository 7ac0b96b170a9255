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
    {"ParticleDisplacementIncrement", true},
    {"ParticleVelocity", true},
    {"ParticleTemperature", false},
    {"ParticleMicroCrack", true},
    {"ParticleBondPosition", true},
    {"ParticleBondForce", true},
    {"MovableLineVelocity", true},
    {"ParticleParticleContactForce", true},
    {"ParticleFixedLineContactForce", true},
    {"ParticleMovableLineContactForce", true},
    {"ParticleUserProperty", false},
    {"BondUserProperty", false},
    {"LineUserProperty", false},
    {"SolverUserProperty", false},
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
    plan.quantities.insert("BasicData");
    for (int index : choices.QuantityIndices)
    {
        // A quantity the open file lacks has no data to copy, so it does not enter either.
        if (SubsetExportQuantityIsWritten(index) && m.Header().OutputQuantitySet.count(kQuantities[index].name) != 0)
            plan.quantities.insert(kQuantities[index].name);
    }
    plan.content = ProcessFile::CFrameContent::Of(plan.quantities);
    return plan;
}

// Writes the exported records of a header or frame list through its table, each with its
// element references renumbered by remap; with a count first when counted.
template <class Layout, class Record, class Remap>
void WriteExported(ProcessFile::CStreamWriter& w, const Record* records, const std::vector<int>& exported, bool counted,
                   Remap remap)
{
    if (counted)
        w.Count(exported.size());
    for (int i : exported)
    {
        Record r = records[i];
        remap(r);
        w.Write<Layout>(r);
    }
}

// The records of a list whose references all name exported elements, renumbered.
template <class Record, class Keep> std::vector<int> KeptRecords(const Record* records, int count, Keep keep)
{
    std::vector<int> kept;
    for (int k = 0; k < count; ++k)
        if (keep(records[k]))
            kept.push_back(k);
    return kept;
}

const auto kAsIs = [](auto&) {};

// The header in the layout the solver writes, with the open file's settings and task block.
void WriteHeader(const CModelData& m, const ExportPlan& plan, CDataStream& s)
{
    using namespace ProcessFile;
    CStreamWriter w(s);
    s.WriteString(m.m_strPostVersion);
    s << plan.quantities;
    w.Write<Settings>(m.Header().Settings);
    WriteExported<HeaderFixedLine>(w, m.Header().FixedLines.data(), plan.fixedLines.exported, true, kAsIs);
    WriteExported<HeaderMovableLine>(w, m.Header().MovableLines.data(), plan.movableLines.exported, true, kAsIs);
    WriteExported<HeaderDisk>(w, m.Header().Disks.data(), plan.disks.exported, true, kAsIs);
    if (plan.content.Bonds)
    {
        const CPostBond* bonds = m.Header().InitialBonds.data();
        const std::vector<int> kept = KeptRecords(bonds, CountOf(m.Header().InitialBonds), [&](const CPostBond& b) {
            return plan.disks.Has(b.Disk1) && plan.disks.Has(b.Disk2);
        });
        WriteExported<HeaderBond>(w, bonds, kept, true, [&](CPostBond& b) {
            b.Disk1 = plan.disks[b.Disk1];
            b.Disk2 = plan.disks[b.Disk2];
        });
    }
    // Bolts are kept whole whatever the element choices.
    w.Count(static_cast<std::size_t>(std::max(CountOf(m.Header().Bolts), 0)));
    for (int i = 0; i < CountOf(m.Header().Bolts); ++i)
        w.Write<HeaderBolt>(m.Header().Bolts[i]);
    s << m.Header().TaskDataBlock;
}

void WriteFrameBonds(const CModelData& m, const ExportPlan& plan, ProcessFile::CStreamWriter& w)
{
    using namespace ProcessFile;
    const CPostBondState* bonds = m.Frame().Bonds.data();
    const std::vector<int> kept = KeptRecords(bonds, CountOf(m.Frame().Bonds), [&](const CPostBondState& b) {
        return plan.disks.Has(b.Disk1) && plan.disks.Has(b.Disk2);
    });
    WriteExported<FrameBondPair>(w, bonds, kept, true, [&](CPostBondState& b) {
        b.Disk1 = plan.disks[b.Disk1];
        b.Disk2 = plan.disks[b.Disk2];
    });
    // The forces follow the listed bonds in the same order; without the list there are none.
    if (plan.content.BondForces)
        WriteExported<FrameBondForce>(w, bonds, kept, false, kAsIs);
}

void WriteFrameContacts(const CModelData& m, const ExportPlan& plan, ProcessFile::CStreamWriter& w)
{
    using namespace ProcessFile;
    if (plan.content.ParticleContacts)
    {
        const CPostParticleContact* contacts = m.Frame().PPContacts.data();
        const std::vector<int> kept =
            KeptRecords(contacts, CountOf(m.Frame().PPContacts), [&](const CPostParticleContact& c) {
                return plan.disks.Has(c.Disk1) && plan.disks.Has(c.Disk2);
            });
        WriteExported<FrameParticleContact>(w, contacts, kept, true, [&](CPostParticleContact& c) {
            c.Disk1 = plan.disks[c.Disk1];
            c.Disk2 = plan.disks[c.Disk2];
        });
    }
    if (plan.content.FixedLineContacts)
    {
        const CPostFixedLineContact* contacts = m.Frame().PFLContacts.data();
        const std::vector<int> kept =
            KeptRecords(contacts, CountOf(m.Frame().PFLContacts), [&](const CPostFixedLineContact& c) {
                return plan.disks.Has(c.Disk) && plan.fixedLines.Has(c.Line);
            });
        WriteExported<FrameFixedLineContact>(w, contacts, kept, true, [&](CPostFixedLineContact& c) {
            c.Disk = plan.disks[c.Disk];
            c.Line = plan.fixedLines[c.Line];
        });
    }
    if (plan.content.MovableLineContacts)
    {
        const CPostMovableLineContact* contacts = m.Frame().PMLContacts.data();
        const std::vector<int> kept =
            KeptRecords(contacts, CountOf(m.Frame().PMLContacts), [&](const CPostMovableLineContact& c) {
                return plan.disks.Has(c.Disk) && plan.movableLines.Has(c.Line);
            });
        WriteExported<FrameMovableLineContact>(w, contacts, kept, true, [&](CPostMovableLineContact& c) {
            c.Disk = plan.disks[c.Disk];
            c.Line = plan.movableLines[c.Line];
        });
    }
    if (plan.content.MicroCracks)
    {
        // A crack whose other disk is left out keeps its one record.
        const CPostMicroCrack* cracks = m.Frame().MicroCracks.data();
        const std::vector<int> kept = KeptRecords(cracks, CountOf(m.Frame().MicroCracks),
                                                  [&](const CPostMicroCrack& c) { return plan.disks.Has(c.Disk); });
        WriteExported<FrameMicroCrack>(w, cracks, kept, true, [&](CPostMicroCrack& c) { c.Disk = plan.disks[c.Disk]; });
    }
}

// The loaded frame in the layout the solver writes.
void WriteFrame(const CModelData& m, const ExportPlan& plan, CDataStream& s)
{
    using namespace ProcessFile;
    CStreamWriter w(s);
    w.Write<FrameTime>(CFrameTime{m.Frame().CurrentStep, m.Frame().CurrentTime});
    const std::vector<int>& disks = plan.disks.exported;
    for (int i : disks)
        w.Write<FrameDiskPosition>(m.Header().Disks[i]);
    if (plan.content.Velocity)
        for (int i : disks)
            w.Write<FrameDiskVelocity>(m.Header().Disks[i]);
    if (plan.content.Increment)
        for (int i : disks)
            w.Write<FrameDiskIncrement>(m.Header().Disks[i]);
    if (plan.content.Bonds)
        WriteFrameBonds(m, plan, w);
    WriteFrameContacts(m, plan, w);
    for (int i : plan.movableLines.exported)
        w.Write<FrameMovableLineState>(m.Header().MovableLines[i]);
    if (plan.content.LineVelocities)
        for (int i : plan.movableLines.exported)
            w.Write<FrameMovableLineVelocity>(m.Header().MovableLines[i].VelocityValues);
    for (int i = 0; i < CountOf(m.Header().Bolts); ++i)
        w.Write<FrameBolt>(m.Header().Bolts[i]);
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

    if (m_pPrompt)
        m_pPrompt->BeginProgress(kProgressLabel, kProgressCancel, start == end ? start - 1 : start, end);
    const qint64 shownFrame = m_lCurrentFrame;
    WalkOutcome walk = WriteFrames(*this, plan, {start, end, std::max(choices.Interval, 1)}, file, record, m_pPrompt);
    FinishFile(file, walk);
    LoadFrame(shownFrame);
    if (m_pPrompt)
        m_pPrompt->EndProgress();

    if (walk.result == SubsetExportResult::Written)
        ShowMessage(false, kSuccessText);
    else if (walk.result == SubsetExportResult::Cancelled)
        ShowMessage(true, kCancelText);
    else
        ShowMessage(true, std::string(kFailureText) + (walk.detail.empty() ? "" : "\n" + walk.detail));
    return walk.result;
}
