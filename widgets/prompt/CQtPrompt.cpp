// CQtPrompt: modal Qt message boxes and file dialogs.
#include "CQtPrompt.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QMessageBox>
#include <QCloseEvent>
#include <QProgressDialog>
#include <QPushButton>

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

// The box of a progress: application-modal and up until EndProgress, also at its maximum, so the
// window takes no input while the work goes on. Without a cancel text it has no button and no
// close box and ignores Escape. With one, the button, the close box and Escape all ask for a
// cancel, which is only recorded: the box stays up (its button disabled) until the caller has
// stopped the work and ends the progress.
class CQtPrompt::CProgressBox : public QProgressDialog
{
public:
    CProgressBox(const QString& label, const QString& cancelText, int maximum, QWidget* parent)
        : QProgressDialog(label, QString(), 0, maximum, parent), m_cancellable(!cancelText.isEmpty())
    {
        // The dialog's own cancel hides it at once; the work must end first.
        QObject::disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
        if (m_cancellable)
        {
            setCancelButtonText(cancelText);
            connect(this, &QProgressDialog::canceled, this, [this] { AskToCancel(); });
        }
        else
            setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
        setWindowModality(Qt::ApplicationModal);
        setAutoReset(false);
        setAutoClose(false);
        setMinimumDuration(0);
    }

    bool CancelAsked() const { return m_cancelAsked || wasCanceled(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (m_cancellable)
            AskToCancel();
    }
    void reject() override // Escape
    {
        if (m_cancellable)
            AskToCancel();
    }

private:
    void AskToCancel()
    {
        m_cancelAsked = true;
        for (QPushButton* button : findChildren<QPushButton*>())
            button->setEnabled(false);
    }

    bool m_cancellable;
    bool m_cancelAsked = false;
};

void CQtPrompt::BeginProgress(const std::string& label, const std::string& cancelText, std::int64_t minimum,
                              std::int64_t maximum)
{
    m_progressBase = minimum;
    m_progress = std::make_unique<CProgressBox>(ToQt(label), ToQt(cancelText), ProgressOffset(maximum, minimum),
                                                m_parent);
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
    return !m_progress->CancelAsked();
}

void CQtPrompt::EndProgress()
{
    if (m_progress)
        m_progress->hide();
    m_progress.reset();
}
