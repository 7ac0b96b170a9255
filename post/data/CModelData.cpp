// CModelData: construction, clearing, and opening and closing a calculation-process file.
#include "CModelData.h"

#include "FileBytes.h"
#include "IPrompt.h"
#include "ProgressJob.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>

namespace
{
const char* const kTitleNotice = "提示";
const char* const kBadHeader = "无法解析文件：文件头数据已损坏。";

// The version number of a version text: what follows its last "V" (the whole text without one).
std::string VersionNumber(const std::string& text)
{
    const std::size_t v = text.rfind('V');
    return v == std::string::npos ? text : text.substr(v + 1);
}
} // namespace

const char* CModelData::ViewLayerName(ViewLayer layer)
{
    static const char* const names[kViewLayerCount] = {
        "ColorBarAutoNumericalRange",
        "Disk",
        "CalculationArea",
        "SelectionLine",
        "SelectionSquare",
        "FixedLine",
        "MovableLine",
        "Bond",
        "MicroCrack",
        "CuttingLine",
        "Bolt",
    };
    return names[static_cast<int>(layer)];
}

CModelData::CModelData() : QObject(nullptr)
{
    m_ViewData[static_cast<int>(ViewLayer::ColorBarAutoNumericalRange)].Resize(12);
    m_ViewData[static_cast<int>(ViewLayer::CalculationArea)].Resize(24);
    for (ViewLayer fixed : {ViewLayer::ColorBarAutoNumericalRange, ViewLayer::CalculationArea})
    {
        ViewDataBuffer& b = m_ViewData[static_cast<int>(fixed)];
        std::fill(b.Data.get(), b.Data.get() + b.Count, 0.0f);
    }
}

CModelData::~CModelData() = default;

void CModelData::ClearModel()
{
    m_strFilePathName.clear();
    // The task block keeps its bytes until the next open replaces them.
    CDataStream taskDataBlock = std::move(m_Header.TaskDataBlock);
    m_Header = CPostHeader{};
    m_Header.TaskDataBlock = std::move(taskDataBlock);
    m_Frame = CPostFrame{};
    m_frameIndexed = true; // no frame, no tables
    m_Selection.ClearElements();
    m_lTotalFrames = 0;
    m_lCurrentFrame = 0;

    for (int i = 0; i < kViewLayerCount; ++i)
    {
        const auto layer = static_cast<ViewLayer>(i);
        if (layer != ViewLayer::ColorBarAutoNumericalRange && layer != ViewLayer::CalculationArea)
            m_ViewData[i].Resize(0);
    }
}

void CModelData::ShowMessage(bool warning, const std::string& text)
{
    if (!m_pPrompt)
    {
        std::cerr << kTitleNotice << ": " << text << std::endl;
        return;
    }
    if (warning)
        m_pPrompt->Warning(kTitleNotice, text);
    else
        m_pPrompt->Information(kTitleNotice, text);
}

namespace
{
struct RequirementNotice
{
    bool warning;
    const char* text;
};

RequirementNotice NoticeOf(CModelData::Requirement r)
{
    using R = CModelData::Requirement;
    switch (r)
    {
    case R::NoFileOpen: return {true, "请先关闭当前文件。"};
    case R::Disks: return {true, "无圆盘。"};
    case R::Bonds: return {true, "无粘结单元。"};
    case R::SelectedDisks: return {false, "无选中圆盘。"};
    case R::SelectedDisksWarn: return {true, "无选中圆盘。"};
    case R::SelectedBolts: return {false, "无选中锚杆。"};
    case R::SelectionLines: return {true, "无选择线。"};
    case R::SelectionSquares: return {true, "无选择框。"};
    case R::CuttingLines: return {true, "无切割线。"};
    default: return {true, "无数据。"};
    }
}
} // namespace

bool CModelData::Require(Requirement r)
{
    bool met = true;
    switch (r)
    {
    case Requirement::NoFileOpen: met = !IsFileOpen(); break;
    case Requirement::ProcessFrames: met = m_FileReader.GetFrameCount() >= 1; break;
    case Requirement::Disks:
    case Requirement::DiskData: met = m_Header.DiskCount() >= 1; break;
    case Requirement::OpenFileDiskData: met = IsFileOpen() && m_Header.DiskCount() >= 1; break;
    case Requirement::Bonds: met = CountOf(m_Frame.Bonds) > 0; break;
    case Requirement::SelectedDisks:
    case Requirement::SelectedDisksWarn: met = !m_Selection.SelectedDisks.empty(); break;
    case Requirement::SelectedBolts: met = !m_Selection.SelectedBolts.empty(); break;
    case Requirement::SelectionLines: met = CountOf(m_Selection.SelectionLines) > 0; break;
    case Requirement::SelectionSquares: met = CountOf(m_Selection.SelectionSquares) > 0; break;
    case Requirement::CuttingLines: met = CountOf(m_Selection.CuttingLines) > 0; break;
    }
    if (!met)
    {
        const RequirementNotice notice = NoticeOf(r);
        ShowMessage(notice.warning, notice.text);
    }
    return met;
}

void CModelData::ShowTitledWarning(const std::string& title, const std::string& text)
{
    if (!m_pPrompt)
    {
        std::cerr << title << ": " << text << std::endl;
        return;
    }
    m_pPrompt->Warning(title, text);
}

// No file stays open: the view is emptied and the window told that no file is named.
void CModelData::CloseCalculationProcessFile()
{
    m_FileReader.Reset();
    ClearModel();
    UpdateViewData("All");
    emit InitDataChanged(0, 0, 0.0, 0.0, 0);
    emit FilePathNameChanged(QString());
}

// A file that was indexed but cannot be used: no file stays open and the view is emptied.
void CModelData::RefuseFile(const std::string& message)
{
    ShowMessage(true, message);
    CloseCalculationProcessFile();
}

// What an open reads before the model takes it. Only the steps are shared with the GUI thread
// while the read runs.
struct CModelData::COpenRead
{
    enum class EOutcome
    {
        NotOpened, // "文件无法打开！", the model as it was
        Refused,   // the message in `refusal`; no file stays open
        Read,
    };

    CCalculationProcessFileReader reader;
    CPostHeader header;
    CPostFrame frame;
    CDataStream frameStream;
    EOutcome outcome = EOutcome::NotOpened;
    std::string refusal;
    std::string failure; // why the file did not open, when it is known
    qint64 lastFrame = 0;
    std::chrono::steady_clock::duration frameTime{};

    // The bar's steps of an open: the index and the header block's bytes to kHeaderRead, the
    // header's parse on to kHeaderParsed, the last frame to kFrameRead, the model's take and the
    // view layers on the GUI thread to kOpenSteps.
    static constexpr std::int64_t kHeaderRead = 400, kHeaderParsed = 800, kFrameRead = 900, kTaken = 950,
                                  kOpenSteps = 1000;
    std::atomic<std::int64_t> stage{0};
    std::atomic<std::uint64_t> headerBytes{0}, headerRead{0}, headerParsed{0};

    std::int64_t Steps() const
    {
        const std::int64_t at = stage.load(std::memory_order_relaxed);
        const std::uint64_t total = headerBytes.load(std::memory_order_relaxed);
        if (at == 0 && total > 0)
            return Share(0, kHeaderRead, headerRead, total);
        if (at == kHeaderRead && total > 0)
            return Share(kHeaderRead, kHeaderParsed, headerParsed, total);
        return at;
    }

private:
    static std::int64_t Share(std::int64_t from, std::int64_t to, const std::atomic<std::uint64_t>& done,
                              std::uint64_t total)
    {
        const double part =
            static_cast<double>(std::min(done.load(std::memory_order_relaxed), total)) / static_cast<double>(total);
        return from + static_cast<std::int64_t>(static_cast<double>(to - from) * part);
    }
};

void CModelData::ReadOpenedFile(const std::string& path, COpenRead& read)
{
    using EOutcome = COpenRead::EOutcome;
    const auto refuse = [&read](const std::string& message) {
        read.outcome = EOutcome::Refused;
        read.refusal = message;
    };
    const std::filesystem::path filePath(std::u8string(path.begin(), path.end()));
    if (!read.reader.Open(filePath))
    {
        // A file that opened but cannot hold the header its length announces (cut inside its
        // header) is a damaged header, said with its reason and byte as the header's other damage.
        if (read.reader.HeaderLengthInvalid())
            refuse(std::string(kBadHeader) + "\n" + read.reader.GetError());
        return;
    }
    if (read.reader.GetFrameCount() == 0)
        return;
    read.headerBytes = static_cast<std::uint64_t>(read.reader.GetHeaderLength());
    CDataStream header;
    header.SetByteOrderFlag(1);
    if (!read.reader.ReadHeaderBlock(header, &read.headerRead))
        return refuse("文件无法打开！");
    std::string version;
    if (!header.ReadString(version) || VersionNumber(version) != VersionNumber(ProcessFile::Names::kPostVersion))
        return refuse("无法解析文件：后处理器版本号不相符。");
    // The parse's share follows the read position in the block, which starts past the version text.
    read.headerBytes = header.Size();
    read.headerParsed = header.Position();
    read.stage = COpenRead::kHeaderRead;
    std::string error;
    if (!ParseHeaderInto(header, read.header, error, &read.headerParsed,
                         static_cast<std::uint64_t>(read.reader.GetHeaderOffset())))
        return refuse(std::string(kBadHeader) + "\n" + error);
    read.stage = COpenRead::kHeaderParsed;

    // Room for the header's bonds, as a header read into the model gives its frame.
    read.frame.Bonds.reserve(read.header.InitialBonds.size());
    read.lastFrame = read.reader.GetFrameCount() - 1;
    const auto start = std::chrono::steady_clock::now();
    const char* data = nullptr;
    std::size_t size = 0;
    if (!read.reader.ReadFrameBytes(read.lastFrame, data, size))
        return refuse("无法解析文件：最后一帧数据已损坏。\n" + read.reader.GetError());
    if (!ParseFrameInto(data, size, static_cast<std::uint64_t>(read.reader.GetFrameOffset(read.lastFrame)),
                        read.frameStream, read.header, read.frame, error))
        return refuse("无法解析文件：最后一帧数据已损坏。\n帧 " + std::to_string(read.lastFrame) + " 数据已损坏：" +
                      error);
    read.frameTime = std::chrono::steady_clock::now() - start;
    read.stage = COpenRead::kFrameRead;
    read.outcome = EOutcome::Read;
}

// Without a prompt the read runs here; with one, on a thread of its own behind the bar already
// begun, which the GUI thread moves meanwhile.
void CModelData::RunOpenRead(const std::string& path, COpenRead& read)
{
    const auto work = [&path, &read] {
        try
        {
            ReadOpenedFile(path, read);
        }
        catch (const std::exception& failure) // no memory for the file's lists
        {
            read.outcome = COpenRead::EOutcome::NotOpened;
            read.failure = ExceptionText(failure);
        }
    };
    if (m_pPrompt == nullptr)
        return work();
    WaitForJob(
        *m_pPrompt, [&work](const std::atomic<bool>&) { work(); }, [&read] { return read.Steps(); });
}

void CModelData::TakeOpenedFile(COpenRead& read)
{
    m_FileReader = std::move(read.reader);
    TakeHeader(std::move(read.header));
    m_Frame = std::move(read.frame);
    m_frameStream = std::move(read.frameStream);
    m_frameIndexed = false;
    m_lCurrentFrame = read.lastFrame;
    m_lTotalFrames = read.lastFrame;
}

bool CModelData::OpenFile(const std::string& path)
{
    if (!Require(Requirement::NoFileOpen))
        return false;
    COpenRead read;
    int readFrameCostTime = 0;
    {
        // The bar goes however the open ends, before any message.
        const CProgressScope bar(m_pPrompt, "正在加载文件，请稍候...", std::string(), 0, COpenRead::kOpenSteps);
        RunOpenRead(path, read);
        if (read.outcome == COpenRead::EOutcome::Read)
        {
            TakeOpenedFile(read);
            m_strFilePathName = path;
            qDebug() << "m_iDN==" << m_Header.DiskCount();
            if (m_pPrompt != nullptr)
                m_pPrompt->SetProgress(COpenRead::kTaken);
            const auto start = std::chrono::steady_clock::now();
            UpdateViewData("All");
            const auto elapsed = read.frameTime + (std::chrono::steady_clock::now() - start);
            readFrameCostTime =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
            if (m_pPrompt != nullptr)
                m_pPrompt->SetProgress(COpenRead::kOpenSteps);
        }
    }
    if (read.outcome != COpenRead::EOutcome::Read)
    {
        // The reader's texts of the failure stay to be read; its file and index go.
        m_FileReader = std::move(read.reader);
        m_FileReader.Reset();
    }
    if (read.outcome == COpenRead::EOutcome::NotOpened)
    {
        ShowMessage(false, read.failure.empty() ? "文件无法打开！" : "文件无法打开！\n" + read.failure);
        return false;
    }
    if (read.outcome == COpenRead::EOutcome::Refused)
    {
        RefuseFile(read.refusal);
        return false;
    }

    emit InitDataChanged(m_lTotalFrames, m_Frame.CurrentStep, m_Frame.CurrentTime, m_Header.Settings.SaveInterval,
                         readFrameCostTime);
    emit FilePathNameChanged(QString::fromStdString(path));
    emit UpdateView();
    if (!m_FileReader.GetWarning().empty())
        ShowMessage(true, m_FileReader.GetWarning());
    return true;
}
