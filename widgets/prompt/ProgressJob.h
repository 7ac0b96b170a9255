// ProgressJob: a long computation on a worker thread while the GUI thread keeps a modal busy bar
// with a cancel button moving through the prompt.
#pragma once

#include "IPrompt.h"

#include <atomic>
#include <functional>
#include <string>

// Runs job on a thread of its own and waits for it on the calling (GUI) thread, moving the
// prompt's progress bar, which lets the window repaint, at least once before the first wait. The
// flag handed to the job is set when the user cancels; the job polls it and returns early, and
// the caller then throws its result away. True when the job ran to its end without a cancel. The
// job must touch nothing the GUI thread uses meanwhile (no widgets, no tree item); an exception
// it throws is thrown again here, after the bar is hidden.
bool RunJobWithProgress(IPrompt& prompt, const std::string& label, const std::string& cancelText,
                        const std::function<void(const std::atomic<bool>& cancelled)>& job);
