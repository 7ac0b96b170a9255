// CSignalConverter: the observer the operation window registers with its solver. Every observer
// call becomes a Qt signal; the converter lives on the GUI thread, so calls from the calculation
// thread are queued in order and calls made on the GUI thread are delivered at once.
//
// View layers are copied inside SendViewData, while the solver's buffer is valid. Per layer only
// the newest copy waits for the GUI thread: a later export replaces a copy that has not been
// taken yet instead of queueing another one, so a slow screen never piles up large copies and
// never reads the solver's own buffer.
#pragma once

#include "CVOREXObserverBase.h"

#include <QMetaType>
#include <QObject>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The newest copy of one view layer, shared between the converter and the queued signal.
class CViewLayerCopy
{
public:
    CViewLayerCopy() = default;

    // Moves the waiting floats into `floats` (its old storage is kept for the next copy).
    // False when nothing waits (an earlier event of the layer has already taken it).
    bool Take(std::vector<float>& floats) const;

private:
    friend class CSignalConverter;
    struct Slot
    {
        std::mutex mutex;
        std::vector<float> floats;
        bool waiting = false;
    };
    std::shared_ptr<Slot> m_slot;
};
Q_DECLARE_METATYPE(CViewLayerCopy)
Q_DECLARE_METATYPE(std::string)

class CSignalConverter : public QObject, public VOREXInterface::CVOREXObserverBase
{
    Q_OBJECT

public:
    explicit CSignalConverter(QObject* parent = nullptr);

    void SendCalculationStateLabel(int label) override;
    void SendViewData(const std::string& layerName, int floatCount, const float* floats) override;
    void SendCalculationProgressData(long long finishedSteps, double calculatedTimeSeconds) override;
    void SendTextData(const std::string& key, const std::string& value) override;

signals:
    void CalculationStateLabelChanged(int iCalculationStateLabel);
    void ViewDataChanged(std::string strDataType, int iViewDataNum, CViewLayerCopy pViewData);
    void CalculationProgressDataChanged(qlonglong lFinishedStep, double dFinishedTime);
    void TextDataChanged(std::string strDataType, std::string strTextData);

private:
    std::mutex m_layersMutex;
    std::map<std::string, CViewLayerCopy> m_layers;
};
