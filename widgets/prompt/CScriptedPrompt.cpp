// CScriptedPrompt: recording and scripted answers.
#include "CScriptedPrompt.h"

#include <cstdio>
#include <utility>

// Stands in for the user without showing a window: a dialog or message call first appends a
// Record, then takes its reply from the front of a queue, and falls back to a cancel or No when
// that queue is empty. Question and WarningOkCancel draw on one answer queue, and the open and
// save dialogs share one file name queue, so a script must be queued in the order the code under
// test will ask. A progress adds one record when it begins; its later steps go to a separate list
// of values whose length serves as the step counter.
std::vector<CScriptedPrompt::Record> CScriptedPrompt::Messages() const
{
    std::vector<Record> messages;
    for (const Record& r : m_records)
        if (r.kind == Kind::Information || r.kind == Kind::Warning || r.kind == Kind::Critical ||
            r.kind == Kind::Question || r.kind == Kind::WarningOkCancel)
            messages.push_back(r);
    return messages;
}

void CScriptedPrompt::Information(const std::string& title, const std::string& text)
{
    m_records.push_back({Kind::Information, title, text});
}

void CScriptedPrompt::Warning(const std::string& title, const std::string& text)
{
    m_records.push_back({Kind::Warning, title, text});
}

void CScriptedPrompt::Critical(const std::string& title, const std::string& text)
{
    m_records.push_back({Kind::Critical, title, text});
}

bool CScriptedPrompt::Question(const std::string& title, const std::string& text)
{
    m_records.push_back({Kind::Question, title, text});
    if (m_answers.empty())
        return false;
    const bool yes = m_answers.front();
    m_answers.pop_front();
    return yes;
}

bool CScriptedPrompt::WarningOkCancel(const std::string& title, const std::string& text)
{
    m_records.push_back({Kind::WarningOkCancel, title, text});
    if (m_answers.empty())
        return false;
    const bool ok = m_answers.front();
    m_answers.pop_front();
    return ok;
}

std::string CScriptedPrompt::GetOpenFileName(const std::string& caption, const std::string&, const std::string& filter)
{
    m_records.push_back({Kind::OpenFile, caption, filter});
    return NextFileName();
}

std::string CScriptedPrompt::GetSaveFileName(const std::string& caption, const std::string&, const std::string& filter)
{
    m_records.push_back({Kind::SaveFile, caption, filter});
    return NextFileName();
}

std::vector<std::string> CScriptedPrompt::GetOpenFileNames(const std::string& caption, const std::string&,
                                                           const std::string& filter)
{
    m_records.push_back({Kind::OpenFiles, caption, filter});
    std::vector<std::string> names;
    // An empty name is taken off the queue as the end mark, so a, b, "", c gives {a, b} and leaves
    // c for the next file dialog.
    while (!m_fileNames.empty())
    {
        std::string name = NextFileName();
        if (name.empty())
            break;
        names.push_back(std::move(name));
    }
    return names;
}

std::string CScriptedPrompt::GetSaveFileName(const std::string& caption, const std::string&, const std::string& filter,
                                             std::string& selectedFilter)
{
    m_records.push_back({Kind::SaveFile, caption, filter});
    std::string name = NextFileName();
    // Without a ";;" find gives npos and substr keeps the whole filter.
    std::string chosen = filter.substr(0, filter.find(";;"));
    // A queued filter is used up even when the name turns out empty, although selectedFilter then
    // keeps its old value.
    if (!m_selectedFilters.empty())
    {
        chosen = m_selectedFilters.front();
        m_selectedFilters.pop_front();
    }
    if (!name.empty())
        selectedFilter = chosen;
    return name;
}

bool CScriptedPrompt::OpenUrl(const std::string& url)
{
    m_records.push_back({Kind::OpenUrl, std::string(), url});
    return true;
}

std::string CScriptedPrompt::NextFileName()
{
    if (m_fileNames.empty())
        return {};
    std::string name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}

std::optional<PromptColor> CScriptedPrompt::GetColor(const std::optional<PromptColor>& initial,
                                                     const std::string& title)
{
    std::string start;
    if (initial)
    {
        // Seven characters and the terminating null; the 0xff masks hold each component to two
        // digits so the text fits.
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", initial->red & 0xff, initial->green & 0xff,
                      initial->blue & 0xff);
        start = text;
    }
    m_records.push_back({Kind::Color, title, start});
    if (m_colours.empty())
        return std::nullopt;
    // The entry may itself be nullopt, which is a queued cancel.
    std::optional<PromptColor> colour = m_colours.front();
    m_colours.pop_front();
    return colour;
}

void CScriptedPrompt::BeginProgress(const std::string& label, const std::string& cancelText, std::int64_t minimum,
                                    std::int64_t maximum)
{
    m_records.push_back({Kind::Progress, label, std::to_string(minimum) + ".." + std::to_string(maximum)});
    m_progressShown = true;
    m_progressCancellable = !cancelText.empty();
    m_progressCancelText = cancelText;
    // The scripted cancel step and the hook survive this reset, so they apply to later progresses
    // too, with steps counted from 1 again.
    m_progressCancelled = false;
    m_progressValues.clear();
}

bool CScriptedPrompt::SetProgress(std::int64_t value)
{
    m_progressValues.push_back(value);
    // The value is stored first, so the size is already this step's number, and a hook that calls
    // CancelProgressAtStep(step) cancels this same step.
    if (m_onProgress)
        m_onProgress(static_cast<int>(m_progressValues.size()));
    // A bar without a cancel button cannot be cancelled, whatever the user tries.
    if (m_progressCancellable && m_cancelAtStep > 0 && static_cast<int>(m_progressValues.size()) >= m_cancelAtStep)
        m_progressCancelled = true;
    return !m_progressCancelled;
}

// Values and cancel text stay readable until the next BeginProgress.
void CScriptedPrompt::EndProgress() { m_progressShown = false; }
