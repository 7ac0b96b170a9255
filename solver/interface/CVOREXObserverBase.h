// CVOREXObserverBase: receives what a running calculation reports (state labels, view layers,
// progress, state-table rows). Every notification has an empty default body.
#pragma once

#include "VOREXExport.h"

#include <string>

namespace VOREXInterface
{

// Codes passed to SendCalculationStateLabel.
enum CalculationStateLabel : int
{
    LabelResumed = 1,
    LabelPaused = 2,
    LabelFinished = 3,
    LabelStarted = 10,
};

// Observer calls run on the thread that notifies (mostly the calculation thread); an observer
// that drives a user interface must hand each call over to its own thread.
class VOREX_EXPORT CVOREXObserverBase
{
public:
    CVOREXObserverBase() = default;
    CVOREXObserverBase(const CVOREXObserverBase&) = default;
    virtual ~CVOREXObserverBase() = default;

    // Observers carry no data of their own; assigning one to another changes nothing.
    CVOREXObserverBase& operator=(const CVOREXObserverBase&) { return *this; }

    virtual void SendCalculationStateLabel(int label) { (void)label; }
    // The floats stay valid only until the solver's next export of the same layer.
    virtual void SendViewData(const std::string& layerName, int floatCount, const float* floats)
    {
        (void)layerName;
        (void)floatCount;
        (void)floats;
    }
    virtual void SendCalculationProgressData(long long finishedSteps, double calculatedTimeSeconds)
    {
        (void)finishedSteps;
        (void)calculatedTimeSeconds;
    }
    // One row of the calculation-state table: the cell under key gets value.
    virtual void SendTextData(const std::string& key, const std::string& value)
    {
        (void)key;
        (void)value;
    }
};

} // namespace VOREXInterface
