// CScriptedPrompt: a headless IPrompt that records every prompt and answers from a script.
//
// Tests queue the answers the user would give (file names, Yes or No) and afterwards check
// the recorded prompts. A prompt whose answer queue is empty answers as a cancelled dialog
// (empty file name), No (Cancel), or a cancelled colour chooser.
#pragma once

#include "IPrompt.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CScriptedPrompt : public IPrompt
{
public:
    enum class Kind
    {
        Information,
        Warning,
        Critical,
        Question,
        OpenFile,
        SaveFile,
        Color,
        Progress,        // a progress bar: title the label, text "minimum..maximum"
        OpenFiles,       // several files; each queued file name up to an empty one is one file
        OpenUrl,         // text the address
        WarningOkCancel, // answered from the Yes/No queue: true is OK
    };

    struct Record
    {
        Kind kind;
        std::string title; // the caption for file dialogs
        std::string text;  // the filter for file dialogs; "#rrggbb" start colour of the chooser
    };

    void QueueFileName(const std::string& fileName) { m_fileNames.push_back(fileName); }
    void QueueAnswer(bool yes) { m_answers.push_back(yes); }
    // The chooser's next answer; none answers as a cancelled chooser.
    void QueueColor(const std::optional<PromptColor>& colour) { m_colours.push_back(colour); }

    // The progress reports cancelled at its step-th SetProgress (1 = the first); 0 never. A
    // progress begun without a cancel text is never cancelled.
    void CancelProgressAtStep(int step) { m_cancelAtStep = step; }
    // The values every SetProgress of the current or last progress received, in order.
    const std::vector<std::int64_t>& ProgressValues() const { return m_progressValues; }
    bool ProgressShown() const { return m_progressShown; }
    // The cancel text of the current or last progress; empty for work that cannot be cancelled.
    const std::string& ProgressCancelText() const { return m_progressCancelText; }
    // Runs at every SetProgress with its step (1 = the first), before the cancel is decided: what
    // a user does while the bar moves (an empty function: nothing).
    void OnProgress(const std::function<void(int step)>& action) { m_onProgress = action; }

    const std::vector<Record>& Records() const { return m_records; }
    // The message boxes only (information, warning, critical, question), in order.
    std::vector<Record> Messages() const;
    void ClearRecords() { m_records.clear(); }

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
    // Answers the queued selected filter (none: the first entry of the filter).
    std::string GetSaveFileName(const std::string& caption, const std::string& directory, const std::string& filter,
                                std::string& selectedFilter) override;
    bool OpenUrl(const std::string& url) override;
    void QueueSelectedFilter(const std::string& filter) { m_selectedFilters.push_back(filter); }
    std::optional<PromptColor> GetColor(const std::optional<PromptColor>& initial, const std::string& title) override;
    void BeginProgress(const std::string& label, const std::string& cancelText, std::int64_t minimum,
                       std::int64_t maximum) override;
    bool SetProgress(std::int64_t value) override;
    void EndProgress() override;

private:
    std::string NextFileName();

    std::vector<Record> m_records;
    std::deque<std::string> m_fileNames;
    std::deque<bool> m_answers;
    std::deque<std::string> m_selectedFilters;
    std::deque<std::optional<PromptColor>> m_colours;
    int m_cancelAtStep = 0;
    bool m_progressShown = false;
    bool m_progressCancelled = false;
    bool m_progressCancellable = false;
    std::string m_progressCancelText;
    std::function<void(int)> m_onProgress;
    std::vector<std::int64_t> m_progressValues;
};
