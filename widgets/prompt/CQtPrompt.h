// CQtPrompt: the IPrompt of the programs, on QMessageBox, QFileDialog and QColorDialog.
#pragma once

#include "IPrompt.h"

#include <QPointer>
#include <QWidget>

#include <memory>


class CQtPrompt : public IPrompt
{
public:
    // Boxes and dialogs are parented to the given widget; null gives boxes without a parent.
    explicit CQtPrompt(QWidget* parent = nullptr);
    ~CQtPrompt() override;

    void Information(const std::string& title, const std::string& text) override;
    void Warning(const std::string& title, const std::string& text) override;
    void Critical(const std::string& title, const std::string& text) override;
    bool Question(const std::string& title, const std::string& text) override;
    bool WarningOkCancel(const std::string& title, const std::string& text) override;
    std::string GetOpenFileName(const std::string& caption, const std::string& directory,
                                const std::string& filter) override;
    std::string GetSaveFileName(const std::string& caption, const std::string& directory,
                                const std::string& filter) override;
    std::vector<std::string> GetOpenFileNames(const std::string& caption, const std::string& directory,
                                              const std::string& filter) override;
    std::string GetSaveFileName(const std::string& caption, const std::string& directory, const std::string& filter,
                                std::string& selectedFilter) override;
    bool OpenUrl(const std::string& url) override;
    std::optional<PromptColor> GetColor(const std::optional<PromptColor>& initial, const std::string& title) override;
    // An application-modal QProgressDialog shown at once and up until EndProgress; without a cancel
    // text it cannot be cancelled nor closed (no button, no close box, Escape ignored).
    void BeginProgress(const std::string& label, const std::string& cancelText, std::int64_t minimum,
                       std::int64_t maximum) override;
    bool SetProgress(std::int64_t value) override;
    void EndProgress() override;

private:
    class CProgressBox;

    QPointer<QWidget> m_parent;
    std::unique_ptr<CProgressBox> m_progress;
    std::int64_t m_progressBase = 0; // QProgressDialog counts in int: values are taken from here
};
