// The run states and calculation labels as the solvers hold them. The values are fixed: the window
// reads a state as the int of GetCalculationState and a label as the int of
// SendCalculationStateLabel, so the conversion to int happens only at those two calls.
#pragma once

#include "CVOREXObserverBase.h"
#include "CVOREXSolverBase.h"

#include <string>

namespace VOREXInterface
{

enum class ERunState : int
{
    Idle = StateIdle,
    Running = StateRunning,
    Paused = StatePaused,
    Ended = StateEnded,
};

enum class ECalculationLabel : int
{
    Resumed = LabelResumed,
    Paused = LabelPaused,
    Finished = LabelFinished,
    Started = LabelStarted,
};

// Key of the text datum with which a solver reports the stage its start has reached, before the
// started label and up to its first step: "k/n stage" (stage k of n). A big task takes seconds
// to prepare; the window shows the stage beside its state.
inline const char* const kStartupProgressKey = "启动进度";

// The value of a start-up stage text: "k/n stage".
inline std::string StartupProgressText(int stage, int stages, const std::string& name)
{
    return std::to_string(stage) + "/" + std::to_string(stages) + " " + name;
}

} // namespace VOREXInterface
