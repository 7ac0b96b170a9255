// ProgressJob: a long computation on a worker thread while the GUI thread keeps a modal progress
// bar moving through the prompt, so the window stays drawn.
#pragma once

#include "IPrompt.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

// The work of a job. The flag is set when the user cancels; a job that can stop early polls it,
// and its caller then throws the result away. The job must touch nothing the GUI thread uses
// meanwhile (no widgets, no tree item).
using ProgressJobWork = std::function<void(const std::atomic<bool>& cancelled)>;

// Runs job on a thread of its own behind a progress bar the caller has begun: waits for it on
// the calling (GUI) thread, moving the bar (which lets the window process its events) at least
// once before the first wait and then every 25 ms, to what progress answers, or by one tick of a
// busy bar without progress. True when the job ran to its end without a cancel. An exception the
// job throws is thrown again here.
bool WaitForJob(IPrompt& prompt, const ProgressJobWork& job, const std::function<std::int64_t()>& progress = {});

// The same behind a busy bar of its own with a cancel button, hidden before this returns.
bool RunJobWithProgress(IPrompt& prompt, const std::string& label, const std::string& cancelText,
                        const ProgressJobWork& job);
