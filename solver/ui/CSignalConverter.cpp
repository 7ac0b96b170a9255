// CSignalConverter: observer calls turned into signals for the GUI thread.
#include "CSignalConverter.h"

#include <QThread>

#include <algorithm>

bool CViewLayerCopy::Take(std::vector<float>& floats) const
{
    if (!m_slot)
        return false;
    std::lock_guard lock(m_slot->mutex);
    if (!m_slot->waiting)
        return false;
    floats.swap(m_slot->floats);
    m_slot->floats.clear();
    m_slot->waiting = false;
    return true;
}

CSignalConverter::CSignalConverter(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<CViewLayerCopy>("CViewLayerCopy");
}

void CSignalConverter::SendCalculationStateLabel(int label) { emit CalculationStateLabelChanged(label); }

void CSignalConverter::SendViewData(const std::string& layerName, int floatCount, const float* floats)
{
    CViewLayerCopy layer;
    {
        std::lock_guard lock(m_layersMutex);
        CViewLayerCopy& entry = m_layers[layerName];
        if (!entry.m_slot)
            entry.m_slot = std::make_shared<CViewLayerCopy::Slot>();
        layer = entry;
    }
    const int count = (floats == nullptr) ? 0 : std::max(floatCount, 0);
    bool alreadyQueued = false;
    {
        std::lock_guard lock(layer.m_slot->mutex);
        layer.m_slot->floats.assign(floats, floats + count);
        alreadyQueued = layer.m_slot->waiting;
        layer.m_slot->waiting = true;
    }
    // A waiting copy was replaced in place: its queued event delivers the newest floats. A call
    // on the GUI thread is delivered at once all the same (the queued event then finds nothing).
    if (!alreadyQueued || QThread::currentThread() == thread())
        emit ViewDataChanged(layerName, count, layer);
}

void CSignalConverter::SendCalculationProgressData(long long finishedSteps, double calculatedTimeSeconds)
{
    emit CalculationProgressDataChanged(static_cast<qlonglong>(finishedSteps), calculatedTimeSeconds);
}

void CSignalConverter::SendTextData(const std::string& key, const std::string& value)
{
    emit TextDataChanged(key, value);
}
