// CModelData: construction, clearing, and opening and closing a calculation-process file.
#include "CModelData.h"

#include "IPrompt.h"

#include <QDebug>

#include <chrono>
#include <iostream>

namespace
{
const char* const kTitleNotice = "提示";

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

void CModelData::CloseCalculationProcessFile()
{
    m_FileReader.Reset();
    ClearModel();
    UpdateViewData("All");
    emit InitDataChanged(0, 0, 0.0, 0.0, 0);
}

// A file that was indexed but cannot be used: no file stays open and the view is emptied.
void CModelData::RefuseFile(const std::string& message)
{
    ShowMessage(true, message);
    m_FileReader.Reset();
    ClearModel();
    UpdateViewData("All");
    emit InitDataChanged(0, 0, 0.0, 0.0, 0);
}

bool CModelData::OpenFile(const std::string& path)
{
    if (!Require(Requirement::NoFileOpen))
        return false;
    const std::filesystem::path filePath(std::u8string(path.begin(), path.end()));
    if (!m_FileReader.Open(filePath) || m_FileReader.GetFrameCount() == 0)
    {
        m_FileReader.Reset();
        ShowMessage(false, "文件无法打开！");
        return false;
    }

    CDataStream header;
    header.SetByteOrderFlag(1);
    if (!m_FileReader.ReadHeaderBlock(header))
    {
        RefuseFile("文件无法打开！");
        return false;
    }
    std::string version;
    if (!header.ReadString(version) || VersionNumber(version) != VersionNumber(m_strPostVersion))
    {
        RefuseFile("无法解析文件：后处理器版本号不相符。");
        return false;
    }
    std::string error;
    if (!ReadHeader(header, error))
    {
        RefuseFile("无法解析文件：文件头数据已损坏。\n" + error);
        return false;
    }
    m_strFilePathName = path;
    m_lTotalFrames = m_FileReader.GetFrameCount() - 1;
    qDebug() << "m_iDN==" << m_Header.DiskCount();

    const auto start = std::chrono::steady_clock::now();
    if (!LoadFrame(m_lTotalFrames))
    {
        RefuseFile("无法解析文件：最后一帧数据已损坏。\n" + m_strFrameError);
        return false;
    }
    UpdateViewData("All");
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const int readFrameCostTime =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());

    emit InitDataChanged(m_lTotalFrames, m_Frame.CurrentStep, m_Frame.CurrentTime, m_Header.Settings.SaveInterval,
                         readFrameCostTime);
    emit FilePathNameChanged(QString::fromStdString(path));
    emit UpdateView();
    if (!m_FileReader.GetWarning().empty())
        ShowMessage(true, m_FileReader.GetWarning());
    return true;
}
