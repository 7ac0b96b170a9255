// CDialogRunner: how the programs run a modal dialog of their own, so that tests can drive it.
//
// The programs use CQtDialogRunner (QDialog::exec). Tests use CScriptedDialogRunner: each run
// plays its queued steps without an event loop: a step fills fields found by object name, then
// clicks a button found by object name or text; the run ends when the dialog finishes (accept,
// reject or done) or when the steps run out (then it is rejected). Tests that act on the dialog in
// code use CFunctionDialogRunner. IPrompt stays free of Qt.
#pragma once

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

class IDialogRunner
{
public:
    virtual ~IDialogRunner() = default;
    // Runs the dialog modally; returns its result (QDialog::Accepted or QDialog::Rejected).
    virtual int Run(QDialog& dialog) = 0;
};

class CQtDialogRunner : public IDialogRunner
{
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

class CScriptedDialogRunner : public IDialogRunner
{
public:
    struct Step
    {
        // Object name of a line edit, combo box (current text), spin box or check box ("1"/"0"),
        // and the value to put there.
        std::vector<std::pair<QString, QString>> fields;
        // Object name or text of the button to click.
        QString button;
    };

    // The steps of the next run; several calls queue several runs.
    void QueueRun(std::vector<Step> steps) { m_runs.push_back(std::move(steps)); }
    // The window titles of the dialogs run so far, in order.
    const std::vector<QString>& Titles() const { return m_titles; }
    // Steps played in all runs.
    int StepsPlayed() const { return m_stepsPlayed; }

    int Run(QDialog& dialog) override;

private:
    static void Fill(QDialog& dialog, const QString& objectName, const QString& value);
    static bool Click(QDialog& dialog, const QString& button);

    std::deque<std::vector<Step>> m_runs;
    std::vector<QString> m_titles;
    int m_stepsPlayed = 0;
};

// Runs each dialog with the next queued function, which returns the dialog's result; with none
// left the dialog is rejected. The window titles of the dialogs run so far are in titles.
class CFunctionDialogRunner : public IDialogRunner
{
public:
    using Step = std::function<int(QDialog&)>;

    void Queue(Step run) { m_runs.push_back(std::move(run)); }
    // A step that acts on the dialog and returns the result the dialog then has.
    static Step AndResult(std::function<void(QDialog&)> act)
    {
        return [act = std::move(act)](QDialog& dialog) {
            act(dialog);
            return dialog.result();
        };
    }
    int Run(QDialog& dialog) override
    {
        titles.push_back(dialog.windowTitle());
        if (m_runs.empty())
            return QDialog::Rejected;
        Step run = std::move(m_runs.front());
        m_runs.pop_front();
        return run(dialog);
    }

    std::vector<QString> titles;

private:
    std::deque<Step> m_runs;
};
