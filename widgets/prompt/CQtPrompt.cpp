// CQtPrompt: modal Qt message boxes and file dialogs.
#include "CQtPrompt.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QMessageBox>
#include <QProgressDialog>

#include <algorithm>
#include <limits>

namespace
{
QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string ToUtf8(const QString& text) { return text.toUtf8().toStdString(); }
} // namespace

CQtPrompt::CQtPrompt(QWidget* parent) : m_parent(parent) {}

CQtPrompt::~CQtPrompt() = default;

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
                                 QMessageBox::No) == QMessageBox::Yes;
}

bool CQtPrompt::WarningOkCancel(const std::string& title, const std::string& text)
{
    return QMessageBox::warning(m_parent, ToQt(title), ToQt(text), QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Cancel) == QMessageBox::Ok;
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

std::vector<std::string> CQtPrompt::GetOpenFileNames(const std::string& caption, const std::string& directory,
                                                     const std::string& filter)
{
    std::vector<std::string> names;
    for (const QString& name : QFileDialog::getOpenFileNames(m_parent, ToQt(caption), ToQt(directory), ToQt(filter)))
        names.push_back(ToUtf8(name));
    return names;
}

std::string CQtPrompt::GetSaveFileName(const std::string& caption, const std::string& directory,
                                       const std::string& filter, std::string& selectedFilter)
{
    QString chosenFilter = ToQt(selectedFilter);
    const QString name =
        QFileDialog::getSaveFileName(m_parent, ToQt(caption), ToQt(directory), ToQt(filter), &chosenFilter);
    if (!name.isEmpty())
        selectedFilter = ToUtf8(chosenFilter);
    return ToUtf8(name);
}

bool CQtPrompt::OpenUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(ToQt(url))); }

std::optional<PromptColor> CQtPrompt::GetColor(const std::optional<PromptColor>& initial, const std::string& title)
{
    const QColor start = initial ? QColor(initial->red, initial->green, initial->blue, initial->alpha) : QColor();
    const QColor chosen = QColorDialog::getColor(start, m_parent, ToQt(title));
    if (!chosen.isValid())
        return std::nullopt;
    return PromptColor{chosen.red(), chosen.green(), chosen.blue(), chosen.alpha()};
}

namespace
{
int ProgressOffset(std::int64_t value, std::int64_t base)
{
    const std::int64_t offset = value - base;
    return static_cast<int>(std::clamp<std::int64_t>(offset, 0, std::numeric_limits<int>::max()));
}
} // namespace

void CQtPrompt::BeginProgress(const std::string& label, const std::string& cancelText, std::int64_t minimum,
                              std::int64_t maximum)
{
    m_progressBase = minimum;
    m_progress =
        std::make_unique<QProgressDialog>(ToQt(label), ToQt(cancelText), 0, ProgressOffset(maximum, minimum), m_parent);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(true);
    m_progress->setValue(0);
    m_progress->show(); // at once, not after the dialog's own estimate of the remaining time
}

bool CQtPrompt::SetProgress(std::int64_t value)
{
    if (!m_progress)
        return true;
    m_progress->setValue(ProgressOffset(value, m_progressBase));
    // The dialog processes events itself only when the value changes: a bar that waits on a
    // thread repeats its value, and the window must still be drawn meanwhile.
    QCoreApplication::processEvents();
    return !m_progress->wasCanceled();
}

void CQtPrompt::EndProgress()
{
    if (m_progress)
        m_progress->hide();
    m_progress.reset();
}
