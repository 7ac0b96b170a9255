// ProgressJob: a long computation on a worker thread while the GUI thread keeps a modal progress
// bar moving through the prompt, so the window stays drawn; and the scope of one progress box.
#pragma once

#include "IPrompt.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// One progress box of the prompt: begun when constructed, ended by End or when the scope is
// left, however the work ends (a return, an exception), so that no box stays up over the window.
// Without a prompt nothing is shown. GUI thread only.
class CProgressScope
{
public:
    CProgressScope(IPrompt* prompt, const std::string& label, const std::string& cancelText, std::int64_t minimum,
                   std::int64_t maximum);
    CProgressScope(IPrompt& prompt, const std::string& label, const std::string& cancelText, std::int64_t minimum,
                   std::int64_t maximum)
        : CProgressScope(&prompt, label, cancelText, minimum, maximum)
    {
    }
    ~CProgressScope() { End(); }
    CProgressScope(const CProgressScope&) = delete;
    CProgressScope& operator=(const CProgressScope&) = delete;

    // Ends the box now, before the messages that follow the work; later calls do nothing.
    void End();

private:
    IPrompt* m_prompt;
};

// The work of a job. The flag is set when the user cancels; a job that can stop early polls it,
// and its caller then throws the result away. The job must touch nothing the GUI thread uses
// meanwhile (no widgets, no tree item).
using ProgressJobWork = std::function<void(const std::atomic<bool>& cancelled)>;

// Runs job on a thread of its own behind a progress bar the caller has begun: waits for it on
// the calling (GUI) thread, moving the bar (which lets the window process its events) at least
// once before the first wait and then every 25 ms, to what progress answers, or by one tick of a
// busy bar without progress. True when the job ran to its end without a cancel. An exception the
// job throws is thrown again here; one thrown while the bar moves is thrown again once the job
// has ended (it is asked to stop as a cancel does).
bool WaitForJob(IPrompt& prompt, const ProgressJobWork& job, const std::function<std::int64_t()>& progress = {});

// The same behind a busy bar of its own with a cancel button, hidden before this returns.
bool RunJobWithProgress(IPrompt& prompt, const std::string& label, const std::string& cancelText,
                        const ProgressJobWork& job);
