// CViewDataExporter: the view layers of the disk DDA solver, packed into buffers it owns and
// handed to the observers.
//
// One mutex guards the buffers (the solver's view-data lock). The running export only tries to
// lock it and skips its work when the window holds it; the loaded-model export waits for it,
// so the two never fill the buffers at the same time. Every buffer is sized by the export that
// fills it. Under the lock each filled layer is also copied into a snapshot, and the observers
// get pointers into those snapshots after the unlock: the floats stay unchanged until the next
// export of the same layer, and no export frees them while an observer is being called, so an
// observer may copy them in its call without taking the lock.
#pragma once

#include "CTaskModel.h"
#include "CVOREXObserverBase.h"
#include "ProcessOutputSource.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace DiskDDASolver
{

class CViewDataExporter
{
public:
    enum class Layer
    {
        ColorBarAutoNumericalRange,
        Disk,
        CalculationArea,
        FixedLine,
        MovableLine,
        Bond,
        MicroCrack,
        Bolt,
    };
    static constexpr int kLayerCount = 8;
    static const char* LayerName(Layer layer);

    using Observers = std::span<VOREXInterface::CVOREXObserverBase* const>;

    // The colour bar starts as 12 zeros and the calculation area as 24; the others empty.
    CViewDataExporter();

    bool TryLock() { return m_mutex.try_lock(); }
    void Unlock() { m_mutex.unlock(); }

    // During a calculation: when the lock is free, runs fetchResults (may be empty) and packs
    // "ColorBarAutoNumericalRange", "Disk", "MovableLine", "Bond", "MicroCrack" and "Bolt" from
    // the solver's arrays, then sends the six layers to each observer in turn. False when the
    // lock was held elsewhere (nothing fetched, packed or sent) or the arrays are inconsistent.
    bool ExportViewData(const CProcessOutputSource& source, const std::function<void()>& fetchResults,
                        Observers observers);
    // From the loaded task: "All" or one layer name; each layer is sent right after it is
    // packed. "Disk", "MovableLine", "Bond" and "All" send the colour bar as well. False for
    // a name that selects nothing (nothing changes then).
    bool ExportViewLayer(const CTaskModel& task, std::string_view name, Observers observers);

    // A copy of the floats last packed for the layer, taken under a try-lock; false when the
    // lock is held elsewhere.
    bool CopyViewLayer(Layer layer, std::vector<float>& out);
    // The floats last packed for the layer, for a receiver that holds the lock (TryLock
    // returned true); valid until it unlocks.
    const std::vector<float>& ViewLayerUnderLock(Layer layer) const { return m_buffers[static_cast<int>(layer)]; }
    // The snapshot last sent for the layer (empty before the first).
    std::shared_ptr<const std::vector<float>> SentLayer(Layer layer) const;

private:
    using Snapshot = std::shared_ptr<const std::vector<float>>;
    std::vector<float>& Buffer(Layer layer) { return m_buffers[static_cast<int>(layer)]; }
    Snapshot TakeSnapshot(Layer layer); // under the lock
    static void Send(Observers observers, Layer layer, const Snapshot& floats);

    std::mutex m_mutex;
    std::array<std::vector<float>, kLayerCount> m_buffers;
    mutable std::mutex m_sentMutex; // guards m_sent, which both exporting threads replace
    std::array<Snapshot, kLayerCount> m_sent;
};

} // namespace DiskDDASolver
