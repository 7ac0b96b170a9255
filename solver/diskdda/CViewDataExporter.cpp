// CViewDataExporter: packing under the view-data lock, snapshots, and sending.
#include "CViewDataExporter.h"

#include "ViewLayerPacking.h"

namespace DiskDDASolver
{

// Turns solver arrays or a loaded task into one float block per view layer and passes the blocks
// to observers. Packing fills a layer's buffer under m_mutex, TakeSnapshot copies it into a new
// immutable vector within the same hold, and Send runs once the lock is released. The nested lock
// order is m_mutex, then m_sentMutex; SentLayer takes the second alone, so it can answer while a
// packing is under way.
const char* CViewDataExporter::LayerName(Layer layer)
{
    // Indexed by the enum value, so the order must follow Layer. ExportViewLayer also compares
    // requested names with these strings, so changing one changes which requests match.
    static const char* const names[kLayerCount] = {"ColorBarAutoNumericalRange",
                                                   "Disk",
                                                   "CalculationArea",
                                                   "FixedLine",
                                                   "MovableLine",
                                                   "Bond",
                                                   "MicroCrack",
                                                   "Bolt"};
    return names[static_cast<int>(layer)];
}

CViewDataExporter::CViewDataExporter()
{
    // These presets go into the buffers without a snapshot: before any export CopyViewLayer yields
    // the zeros while SentLayer returns null.
    Buffer(Layer::ColorBarAutoNumericalRange).assign(12, 0.0f);
    Buffer(Layer::CalculationArea).assign(24, 0.0f);
}

CViewDataExporter::Snapshot CViewDataExporter::TakeSnapshot(Layer layer)
{
    // The copy detaches the sent floats from the buffer, which the next export of the layer
    // overwrites.
    auto snapshot = std::make_shared<const std::vector<float>>(Buffer(layer));
    std::lock_guard<std::mutex> sent(m_sentMutex);
    m_sent[static_cast<int>(layer)] = snapshot;
    return snapshot;
}

void CViewDataExporter::Send(Observers observers, Layer layer, const Snapshot& floats)
{
    const int count = static_cast<int>(floats->size());
    for (VOREXInterface::CVOREXObserverBase* observer : observers)
        observer->SendViewData(LayerName(layer), count, count > 0 ? floats->data() : nullptr);
}

bool CViewDataExporter::ExportViewData(const CProcessOutputSource& source, const std::function<void()>& fetchResults,
                                       Observers observers)
{
    constexpr Layer kRunningLayers[6] = {Layer::ColorBarAutoNumericalRange,
                                         Layer::Disk,
                                         Layer::MovableLine,
                                         Layer::Bond,
                                         Layer::MicroCrack,
                                         Layer::Bolt};
    std::array<Snapshot, 6> snapshots;
    {
        std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return false;
        if (fetchResults)
            fetchResults();
        // Comes after the fetch so that it sees whatever the fetch changed. A failure here leaves
        // the buffers and snapshots as they were, though the fetch has already happened.
        if (source.Task == nullptr || !CheckViewSource(source).empty())
            return false;
        const ColorBarRange range = RunningColorBarRange(source.Disks);
        Buffer(Layer::ColorBarAutoNumericalRange).assign(range.begin(), range.end());
        PackRunningDisks(source.Disks, Buffer(Layer::Disk));
        const CTaskSettings& s = source.Task->Settings;
        PackRunningMovableLines(source.MovableLines, source.CurrentTime, s.CAX2, s.CAY2, Buffer(Layer::MovableLine));
        PackRunningBonds(source.Disks, source.Bonds, Buffer(Layer::Bond));
        PackRunningMicroCracks(source.Cracks, source.DiskCount(), Buffer(Layer::MicroCrack));
        PackRunningBolts(source.Bolts, Buffer(Layer::Bolt));
        // All six copies are taken in the same lock hold as the packing, so they describe one
        // solver state.
        for (int k = 0; k < 6; ++k)
            snapshots[k] = TakeSnapshot(kRunningLayers[k]);
    }
    // Wrapping one pointer as a span of length 1 gives an observer its whole set before the next
    // is called; passing the full span would interleave them layer by layer.
    for (VOREXInterface::CVOREXObserverBase* observer : observers)
        for (int k = 0; k < 6; ++k)
            Send({&observer, 1}, kRunningLayers[k], snapshots[k]);
    return true;
}

// Asking for "Bond" sends the colour bar, then the bonds, and returns true. The colour bar's own
// name matches no entry of the table, so that request returns false.
bool CViewDataExporter::ExportViewLayer(const CTaskModel& task, std::string_view name, Observers observers)
{
    const bool all = name == "All";
    const auto is = [&](Layer layer) { return all || name == LayerName(layer); };
    // Each layer gets its own blocking lock, released before sending, so a running export may slip
    // in between two layers of an "All" request.
    const auto export1 = [&](Layer layer, const std::function<void(std::vector<float>&)>& pack) {
        Snapshot snapshot;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            pack(Buffer(layer));
            snapshot = TakeSnapshot(layer);
        }
        Send(observers, layer, snapshot);
    };
    bool any = false;
    if (is(Layer::Disk) || is(Layer::MovableLine) || is(Layer::Bond))
    {
        export1(Layer::ColorBarAutoNumericalRange, [&](std::vector<float>& out) {
            const ColorBarRange range = LoadedColorBarRange(task);
            out.assign(range.begin(), range.end());
        });
        any = true;
    }
    const std::pair<Layer, void (*)(const CTaskModel&, std::vector<float>&)> blocks[] = {
        {Layer::Disk, PackLoadedDisks},
        {Layer::CalculationArea,
         [](const CTaskModel& t, std::vector<float>& out) { PackCalculationArea(t.Settings, out); }},
        {Layer::FixedLine, PackLoadedFixedLines},
        {Layer::MovableLine, PackLoadedMovableLines},
        {Layer::Bond, PackLoadedBonds},
        {Layer::MicroCrack, PackLoadedMicroCracks},
        {Layer::Bolt, PackLoadedBolts},
    };
    for (const auto& block : blocks)
        if (is(block.first))
        {
            export1(block.first, [&](std::vector<float>& out) { block.second(task, out); });
            any = true;
        }
    return any;
}

// A failed try-lock leaves out untouched.
bool CViewDataExporter::CopyViewLayer(Layer layer, std::vector<float>& out)
{
    std::unique_lock<std::mutex> lock(m_mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    out = Buffer(layer);
    return true;
}

std::shared_ptr<const std::vector<float>> CViewDataExporter::SentLayer(Layer layer) const
{
    std::lock_guard<std::mutex> sent(m_sentMutex);
    return m_sent[static_cast<int>(layer)];
}

} // namespace DiskDDASolver
