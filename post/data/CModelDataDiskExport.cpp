// CModelData: saving the selected disks of the loaded frame as one disk file.
//
// Text and Qt-stream files are committed through QSaveFile and the tagged .DiskC2 through
// WriteFileAtomically, so a failed write leaves any previous file as it was and is reported
// with the file's name.
#include "CModelData.h"

#include "DiskFileWriters.h"
#include "FileBytes.h"
#include "IPrompt.h"
#include "SelectionText.h"

#include <QSaveFile>

namespace
{
constexpr const char* kWriteFailed = "文件写入失败：%1";

std::string WriteFailedText(const std::string& path, const QString& reason)
{
    QString text = QString::fromUtf8(kWriteFailed).arg(QString::fromStdString(path));
    if (!reason.isEmpty())
        text += QChar('\n') + reason;
    return text.toStdString();
}
} // namespace

std::string CModelData::AskDiskFileName(const char* filter)
{
    if (m_Selection.SelectedDisks.empty())
    {
        ShowMessage(false, "无选中圆盘。");
        return {};
    }
    return m_pPrompt ? m_pPrompt->GetSaveFileName("导出圆盘数据", "", filter) : std::string();
}

void CModelData::SaveDiskFile(const char* filter, bool (*writer)(QIODevice&, const CModelData&))
{
    const std::string path = AskDiskFileName(filter);
    if (path.empty())
        return;
    BuildDiskBondOffsets();
    BuildDiskParticleContactOffsets();
    CommitFile(path, [this, writer](QIODevice& out) { return writer(out, *this); });
}

bool CModelData::CommitFile(const std::string& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
    {
        ShowMessage(false, "文件无法打开！");
        return false;
    }
    // The buffered bytes must reach the file before the commit: a failing flush is a failed write.
    if (!write(file) || !file.flush() || file.error() != QFileDevice::NoError || !file.commit())
    {
        const QString reason = file.errorString();
        file.cancelWriting();
        ShowMessage(true, WriteFailedText(path, reason));
        return false;
    }
    return true;
}

std::string CModelData::AskSaveFileName(const char* caption, const char* filter)
{
    return m_pPrompt ? m_pPrompt->GetSaveFileName(caption, "", filter) : std::string();
}

void CModelData::WriteDiskFile() { SaveDiskFile("Disk 文档 (*.Disk);;所有文件(*.*)", &WriteDiskText); }
void CModelData::WriteDiskGFile() { SaveDiskFile("DiskG 文档 (*.DiskG);;所有文件(*.*)", &WriteDiskGText); }
void CModelData::WriteDisk2File() { SaveDiskFile("Disk2 文档 (*.Disk2);;所有文件(*.*)", &WriteDisk2Stream); }
void CModelData::WriteDiskG2File() { SaveDiskFile("DiskG2 文档 (*.DiskG2);;所有文件(*.*)", &WriteDiskG2Stream); }
void CModelData::WriteDiskF2File() { SaveDiskFile("DiskF2 文档 (*.DiskF2);;所有文件(*.*)", &WriteDiskF2Stream); }

void CModelData::WriteDiskC2File()
{
    const std::string path = AskDiskFileName("DiskC2 文档 (*.DiskC2);;所有文件(*.*)");
    if (path.empty())
        return;
    BuildDiskBondOffsets();
    const CDataStream bytes = BuildDiskC2Bytes(*this);
    std::string error;
    const std::filesystem::path target(std::u8string(path.begin(), path.end()));
    if (!WriteFileAtomically(target, bytes.Data(), bytes.Size(), error))
        ShowMessage(true, QString::fromUtf8("文件有误！\n")
                              .toStdString()
                              .append(WriteFailedText(path, QString::fromStdString(error))));
}
