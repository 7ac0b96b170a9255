// CModelData: saving the selected disks of the loaded frame as one disk file.
//
// Text and Qt-stream files are committed through QSaveFile and the tagged .DiskC2 through
// WriteFileAtomically, so a failed write leaves any previous file as it was and is reported
// with the file's name.
#include "CModelData.h"

#include "DiskFileWriters.h"
#include "FileBytes.h"
#include "SelectionText.h"
#include "QtFilePath.h"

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

bool CModelData::SaveDiskFile(const std::string& path, bool (*writer)(QIODevice&, const CPostValues&))
{
    if (!Require(Requirement::SelectedDisks))
        return false;
    return CommitFile(path, [this, writer](QIODevice& out) { return writer(out, Values()); });
}

bool CModelData::CommitFile(const std::string& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(ToQtFileName(path));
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

bool CModelData::WriteDiskFile(const std::string& path) { return SaveDiskFile(path, &WriteDiskText); }
bool CModelData::WriteDiskGFile(const std::string& path) { return SaveDiskFile(path, &WriteDiskGText); }
bool CModelData::WriteDisk2File(const std::string& path) { return SaveDiskFile(path, &WriteDisk2Stream); }
bool CModelData::WriteDiskG2File(const std::string& path) { return SaveDiskFile(path, &WriteDiskG2Stream); }
bool CModelData::WriteDiskF2File(const std::string& path) { return SaveDiskFile(path, &WriteDiskF2Stream); }

bool CModelData::WriteDiskC2File(const std::string& path)
{
    if (!Require(Requirement::SelectedDisks))
        return false;
    const CDataStream bytes = BuildDiskC2Bytes(Values());
    std::string error;
    const std::filesystem::path target(std::u8string(path.begin(), path.end()));
    if (WriteFileAtomically(target, bytes.Data(), bytes.Size(), error))
        return true;
    ShowMessage(
        true,
        QString::fromUtf8("文件有误！\n").toStdString().append(WriteFailedText(path, QString::fromStdString(error))));
    return false;
}
