// The run states and calculation labels as the solvers hold them. The values are fixed: the window
// reads a state as the int of GetCalculationState and a label as the int of
// SendCalculationStateLabel, so the conversion to int happens only at those two calls.
#pragma once

#include "CVOREXObserverBase.h"
#include "CVOREXSolverBase.h"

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

} // namespace VOREXInterface
