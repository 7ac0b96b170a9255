// MGProjectWidget: opening and saving the project file (the model part, written and read by the
// model document) and importing model files.
#include "MGProjectWidget.h"

#include "CDataStream.h"
#include "CPreModel.h"
#include "FileBytes.h"
#include "IPrompt.h"
#include "tree/MGModelTreeItem.h"

#include <QFileInfo>

#include <filesystem>

namespace
{
std::filesystem::path ToPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}
} // namespace

bool MGProjectWidget::OpenProject()
{
    const std::string chosen = Prompt().GetOpenFileName(
        tr("打开").toStdString(), std::string(),
        tr("VX2D 文档 (*.VX2D);;VXF2 文档 (*.VXF2);;所有文件(*.*)").toStdString());
    if (chosen.empty())
        return false;
    const QString path = QFileInfo(QString::fromStdString(chosen)).absoluteFilePath();
    emit ClearMessage();
    if (QFileInfo(path).suffix().compare(QLatin1String("VXF2"), Qt::CaseInsensitive) == 0)
    {
        if (!m_model->ImportModelFile(ToPath(path)))
            return false;
        // An imported model is a new, untitled project: saving must not overwrite the last one.
        m_projectPath.clear();
        m_rootItem->SetModelFilePath(QString());
        m_modified = true;
        emit SendMessage(tr("已导入模型文件: ") + path);
        SetPropertyDock(m_propertyDock);
        return true;
    }
    std::vector<char> bytes;
    std::string error;
    if (!ReadFileBytes(ToPath(path), bytes, error))
    {
        Prompt().Critical(tr("错误").toStdString(), error);
        return false;
    }
    CDataStream stream;
    stream.Assign(std::move(bytes));
    m_rootItem->ResetModel();
    if (!m_model->Load(stream))
        return false;
    m_projectPath = path;
    m_rootItem->SetModelFilePath(path);
    m_modified = false;
    emit SendMessage(tr("已打开项目文件: ") + path);
    m_currentItem = nullptr;
    SetPropertyDock(m_propertyDock);
    return true;
}

bool MGProjectWidget::SaveProject()
{
    if (m_projectPath.isEmpty())
        return SaveProjectAs();
    return WriteProjectFile(m_projectPath);
}

bool MGProjectWidget::SaveProjectAs()
{
    const std::string chosen = Prompt().GetSaveFileName(tr("另存为").toStdString(), std::string(),
                                                        tr("VX2D 文档 (*.VX2D)").toStdString());
    if (chosen.empty())
        return false;
    QString path = QString::fromStdString(chosen);
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".VX2D");
    return WriteProjectFile(QFileInfo(path).absoluteFilePath());
}

bool MGProjectWidget::WriteProjectFile(const QString& path)
{
    CDataStream stream;
    m_model->Save(stream);
    std::string error;
    if (!WriteFileAtomically(ToPath(path), stream.Data(), stream.Size(), error))
    {
        Prompt().Critical(tr("错误").toStdString(), error);
        return false;
    }
    m_projectPath = path;
    m_rootItem->SetModelFilePath(path);
    m_modified = false;
    emit SendMessage(tr("已保存项目文件: ") + path);
    return true;
}
