// CQtPrompt: modal Qt message boxes and file dialogs.
#include "CQtPrompt.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace
{
QString ToQt(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text)
{
    return text.toUtf8().toStdString();
}
} // namespace

CQtPrompt::CQtPrompt(QWidget* parent)
    : m_parent(parent)
{
}

void CQtPrompt::Information(const std::string& title, const std::string& text)
{
    QMessageBox::information(m_parent, ToQt(title), ToQt(text), QMessageBox::Ok);
}

void CQtPrompt::Warning(const std::string& title, const std::string& text)
{
    QMessageBox::warning(m_parent, ToQt(title), ToQt(text), QMessageBox::Ok);
}

void CQtPrompt::Critical(const std::string& title, const std::string& text)
{
    QMessageBox::critical(m_parent, ToQt(title), ToQt(text), QMessageBox::Ok);
}

bool CQtPrompt::Question(const std::string& title, const std::string& text)
{
    return QMessageBox::question(m_parent, ToQt(title), ToQt(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

std::string CQtPrompt::GetOpenFileName(const std::string& caption, const std::string& directory,
                                       const std::string& filter)
{
    return ToUtf8(QFileDialog::getOpenFileName(m_parent, ToQt(caption), ToQt(directory), ToQt(filter)));
}

std::string CQtPrompt::GetSaveFileName(const std::string& caption, const std::string& directory,
                                       const std::string& filter)
{
    return ToUtf8(QFileDialog::getSaveFileName(m_parent, ToQt(caption), ToQt(directory), ToQt(filter)));
}

std::optional<PromptColor> CQtPrompt::GetColor(const std::optional<PromptColor>& initial,
                                               const std::string& title)
{
    const QColor start = initial ? QColor(initial->red, initial->green, initial->blue, initial->alpha) : QColor();
    const QColor chosen = QColorDialog::getColor(start, m_parent, ToQt(title));
    if (!chosen.isValid())
        return std::nullopt;
    return PromptColor{chosen.red(), chosen.green(), chosen.blue(), chosen.alpha()};
}
