// CQtPrompt: the IPrompt of the programs, on QMessageBox, QFileDialog and QColorDialog.
#pragma once

#include "IPrompt.h"

#include <QPointer>
#include <QWidget>

class CQtPrompt : public IPrompt
{
public:
    // Boxes and dialogs are parented to the given widget; null gives boxes without a parent.
    explicit CQtPrompt(QWidget* parent = nullptr);

    void Information(const std::string& title, const std::string& text) override;
    void Warning(const std::string& title, const std::string& text) override;
    void Critical(const std::string& title, const std::string& text) override;
    bool Question(const std::string& title, const std::string& text) override;
    std::string GetOpenFileName(const std::string& caption, const std::string& directory,
                                const std::string& filter) override;
    std::string GetSaveFileName(const std::string& caption, const std::string& directory,
                                const std::string& filter) override;
    std::optional<PromptColor> GetColor(const std::optional<PromptColor>& initial,
                                        const std::string& title) override;

private:
    QPointer<QWidget> m_parent;
};
