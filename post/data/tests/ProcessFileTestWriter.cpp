// The test writer of calculation-process files: header and frame records in solver order.
#include "ProcessFileTestWriter.h"

#include "ProcessFileVisitors.h"

#include <fstream>
#include <stdexcept>

namespace ProcessFileTest
{
namespace
{
using namespace ProcessFile;

// The test structs as the file's records, for the tables to write.
CSettings SettingsOf(const Header& h)
{
    // The initializers name their members, but C++ still demands declaration order, so a new one
    // has to go in at its member's place.
    return CSettings{.CPLIT = h.cplit,
                     .CalculationDynamicGrade = h.dynamicGrade,
                     .CalSpanContMode = h.spanMode,
                     .ConvergenceValue = h.convergence,
                     .ConvergenceMonitoringStep = h.monitoringStep,
                     .TimeStep = h.timeStep,
                     .SaveInterval = h.saveInterval,
                     .UVI = h.uvi,
                     .CAX1 = h.cax1,
                     .CAY1 = h.cay1,
                     .CAX2 = h.cax2,
                     .CAY2 = h.cay2,
                     .SolverError = h.solverError,
                     .SpecialSetting = h.specialSetting,
                     .CustomVariableValues = h.customValues};
}

// The RecordOf overloads share one name so that a single generic lambda in WriteHeader can convert
// fixed lines, movable lines and disks.
CPostFixedLine RecordOf(const FixedLine& l)
{
    return {.GroupId = l.group,
            .X1 = l.x1,
            .Y1 = l.y1,
            .X2 = l.x2,
            .Y2 = l.y2,
            .YoungModulus = l.young,
            .FrictionalCoefficient = l.friction,
            .VelocityReductionIndex = l.velocityReduction,
            .AntiRollingCoefficient = l.antiRolling};
}

// Carries no end points: they change with time, and WriteFrame writes them for each frame from
// MovableLineState.
CPostMovableLine RecordOf(const MovableLine& l)
{
    return {.GroupId = l.group,
            .YoungModulus = l.young,
            .FrictionalCoefficient = l.friction,
            .VelocityReductionIndex = l.velocityReduction,
            .AntiRollingCoefficient = l.antiRolling,
            .MoveMode = l.moveMode,
            .ModeParameters = l.modeParameters,
            .ModeFlag = l.useModeLoad,
            .StartTime = l.startTime,
            .EndTime = l.endTime};
}

// Holds what stays fixed during a run. The reference position goes to InitialX and InitialY, while
// the current position and radius are written by WriteFrame.
CPostDisk RecordOf(const Disk& d)
{
    return {.GroupId = d.group,
            .Density = d.density,
            .YoungModulus = d.young,
            .FrictionalCoefficient = d.friction,
            .VelocityReductionIndex = d.velocityReduction,
            .AntiRollingCoefficient = d.antiRolling,
            .Cohesion = d.cohesion,
            .GravityX = d.gravityX,
            .GravityY = d.gravityY,
            .InitialX = d.referenceX,
            .InitialY = d.referenceY,
            .StaticValueA = d.waveVelocityX,
            .StaticValueB = d.waveVelocityY,
            .StaticIndex = d.jointSide,
            .StaticValueC = d.jointWidth,
            .StaticValueD = d.jointFriction,
            .StaticValueE = d.jointYoung};
}

// Writes the header's closing block, either sound or damaged in one chosen way, so that tests can
// check how a reader refuses it.
void WriteCustomBlock(const Header& h, CDataStream& s)
{
    switch (h.customBlock)
    {
    // Marker, 64-bit length, then the raw bytes; empty data gives length 0 and nothing after it.
    case Header::CustomBlock::Sound:
        s.WriteChar(static_cast<char>(CDataStream::CUSTOM));
        s.WriteInt64(static_cast<std::int64_t>(h.customData.size()));
        s.WriteRaw(h.customData.data(), h.customData.size());
        break;
    // Puts 12 in the marker's place and follows it with a plain zero length, so the marker alone
    // is at issue.
    case Header::CustomBlock::WrongMarker:
        s.WriteChar(12);
        s.WriteInt64(0);
        break;
    // The marker is right, but the length is -1 and no bytes follow.
    case Header::CustomBlock::NegativeLength:
        s.WriteChar(static_cast<char>(CDataStream::CUSTOM));
        s.WriteInt64(-1);
        break;
    // Announces 1000 bytes and supplies 3. The block ends the header record, so the length points
    // past the record's end.
    case Header::CustomBlock::LengthPastEnd:
        s.WriteChar(static_cast<char>(CDataStream::CUSTOM));
        s.WriteInt64(1000);
        s.WriteRaw("abc", 3);
        break;
    // Writes nothing, so the header stops right after the bolts.
    case Header::CustomBlock::Missing: break;
    }
}

// A count (or the hostile one given in its place), then every record through its table.
template <class Layout, class Item, class Convert>
void WriteList(CStreamWriter& w, const std::vector<Item>& items, std::optional<int> countOverride, Convert convert)
{
    // An override changes only the number written. With three items and an override of 1000, the
    // count says 1000 and three records still follow.
    w.Int(countOverride.value_or(static_cast<int>(items.size())));
    for (const Item& item : items)
        w.Write<Layout>(convert(item));
}

// Writes the optional lists in a fixed order. A quantity that is not recorded leaves out its whole
// list, count included, even if the Frame holds entries for it; it does not become a list of
// length 0.
void WriteFrameLists(const CFrameContent& content, const Frame& f, CStreamWriter& w)
{
    if (content.Bonds)
    {
        // All pairs come first, and the forces follow in a second pass without a count of their
        // own, so they rely on the count of the pairs.
        WriteList<FrameBondPair>(w, f.bonds, std::nullopt, [](const std::pair<int, int>& b) {
            return CPostBondState{.Disk1 = b.first, .Disk2 = b.second};
        });
        // The flag in the loop condition skips the pass when forces are not recorded. `at` throws
        // std::out_of_range if a frame has fewer forces than bonds; surplus forces are ignored.
        for (std::size_t k = 0; content.BondForces && k < f.bonds.size(); ++k)
            w.Write<FrameBondForce>(CPostBondState{.BondForce = f.bondForces.at(k)});
    }
    // The only frame list whose count a test can falsify.
    if (content.ParticleContacts)
        WriteList<FrameParticleContact>(
            w, f.particleContacts, f.particleContactCountOverride, [](const ParticleContact& c) {
                return CPostParticleContact{.Disk1 = c.i,
                                            .Disk2 = c.j,
                                            .ContactInts = {c.state, c.jointType},
                                            .ContactValues = {c.reference, c.shear, c.slideX, c.slideY},
                                            .ContactState = c.rollingMode,
                                            .ContactValues2 = {c.rotation, c.minNormalForce}};
            });
    if (content.FixedLineContacts)
        WriteList<FrameFixedLineContact>(w, f.fixedLineContacts, std::nullopt, [](const FixedLineContact& c) {
            return CPostFixedLineContact{.Disk = c.disk,
                                         .Line = c.line,
                                         .ContactInt = c.state,
                                         .ContactValues = {c.reference, c.shear, c.slideX, c.slideY},
                                         .ContactState = c.rollingMode,
                                         .ContactValue2 = c.rotation};
        });
    if (content.MovableLineContacts)
        WriteList<FrameMovableLineContact>(w, f.movableLineContacts, std::nullopt, [](const MovableLineContact& c) {
            return CPostMovableLineContact{.Disk = c.disk, .Line = c.line, .ContactValue = c.referenceRadius};
        });
    if (content.MicroCracks)
        WriteList<FrameMicroCrack>(w, f.microCracks, std::nullopt, [](const MicroCrack& c) {
            return CPostMicroCrack{.Disk = c.disk, .CrackType = c.type, .X1 = c.x1, .Y1 = c.y1, .X2 = c.x2, .Y2 = c.y2};
        });
}
} // namespace

// Builds the header record: version, quantity names, settings, then the lists and the custom
// block. The sequence is the file format, so moving a step shifts everything after it.
CDataStream WriteHeader(const Header& h)
{
    CDataStream s;
    CStreamWriter w(s);
    s.WriteString(h.version);
    s << h.quantities;
    w.Write<Settings>(SettingsOf(h));
    // Wraps the overloaded RecordOf in one object, because the bare name of an overload set can't
    // be deduced as the Convert argument.
    const auto same = [](const auto& item) { return RecordOf(item); };
    WriteList<HeaderFixedLine>(w, h.fixedLines, std::nullopt, same);
    WriteList<HeaderMovableLine>(w, h.movableLines, std::nullopt, same);
    WriteList<HeaderDisk>(w, h.disks, h.diskCountOverride, same);
    // Without recorded bonds neither the count nor the list is written, whatever h.bonds holds.
    if (CFrameContent::Of(h.quantities).Bonds)
        WriteList<HeaderBond>(w, h.bonds, h.bondCountOverride, [](const Bond& b) {
            return CPostBond{.Disk1 = b.i, .Disk2 = b.j, .BondFlags = {b.type, b.state}, .BondParameters = b.values};
        });
    WriteList<HeaderBolt>(w, h.bolts, h.boltCountOverride, [](const BoltSegment& b) {
        return CPostBolt{.GroupId = b.group,
                         .Selected = b.selected,
                         .BoltType = b.type,
                         .BoltParameters = b.bolt,
                         .SegmentParameters = b.segment};
    });
    // Has to stay last, since its damaged variants depend on the record ending here.
    WriteCustomBlock(h, s);
    return s;
}

// Builds one frame record. The header is used only for its quantities, which decide the optional
// parts. Disks, movable lines and bolts are written without a count, so a well-formed frame needs
// as many of each as its header has.
CDataStream WriteFrame(const Header& h, const Frame& f)
{
    CDataStream s;
    CStreamWriter w(s);
    const CFrameContent content = CFrameContent::Of(h.quantities);
    w.Write<FrameTime>(CFrameTime{f.step, f.time});
    // Disk data is written one kind at a time, not disk by disk: two disks give position 0,
    // position 1, velocity 0, velocity 1, increment 0, increment 1.
    for (const DiskState& d : f.disks)
        w.Write<FrameDiskPosition>(CPostDisk{.X = d.x, .Y = d.y, .Radius = d.radius});
    for (std::size_t i = 0; content.Velocity && i < f.disks.size(); ++i)
        w.Write<FrameDiskVelocity>(CPostDisk{
            .VelocityX = f.disks[i].vx, .VelocityY = f.disks[i].vy, .AngularVelocity = f.disks[i].angularVelocity});
    for (std::size_t i = 0; content.Increment && i < f.disks.size(); ++i)
        w.Write<FrameDiskIncrement>(CPostDisk{.DisplacementIncrementX = f.disks[i].incrementX,
                                              .DisplacementIncrementY = f.disks[i].incrementY});
    WriteFrameLists(content, f, w);
    // Line positions are written in every frame; the velocities follow in a separate pass, and
    // only when recorded.
    for (const MovableLineState& l : f.movableLines)
        w.Write<FrameMovableLineState>(
            CPostMovableLine{.X1 = l.x1, .Y1 = l.y1, .X2 = l.x2, .Y2 = l.y2, .Active = l.movePhase});
    for (std::size_t i = 0; content.LineVelocities && i < f.movableLines.size(); ++i)
    {
        const MovableLineState& l = f.movableLines[i];
        w.Write<FrameMovableLineVelocity>(CPostMovableLineVelocity{.ModeLoadVelocityX = l.modeLoadVx,
                                                                   .ModeLoadVelocityY = l.modeLoadVy,
                                                                   .ContactDiskCount = l.contactDiskCount,
                                                                   .End1VelocityX = l.end1Vx,
                                                                   .End1VelocityY = l.end1Vy,
                                                                   .End2VelocityX = l.end2Vx,
                                                                   .End2VelocityY = l.end2Vy});
    }
    // Every bolt gets the full record, break points included, whether or not its state says it is
    // broken.
    for (const BoltState& b : f.bolts)
        w.Write<FrameBolt>(CPostBolt{.X1 = b.end1X,
                                     .Y1 = b.end1Y,
                                     .X2 = b.end2X,
                                     .Y2 = b.end2Y,
                                     .State = b.code,
                                     .AxialForce = b.force,
                                     .BreakX1 = b.piece1X,
                                     .BreakY1 = b.piece1Y,
                                     .BreakX2 = b.piece2X,
                                     .BreakY2 = b.piece2Y});
    return s;
}

// Adds one record to the file image, preceded by its length.
void AppendRecord(std::vector<char>& file, const CDataStream& record)
{
    // Counts the record's bytes only, without the 8 bytes of the length itself.
    std::uint64_t length = record.Size();
    // Lowest byte first, whatever the machine's own byte order: a length of 300 (0x12C) becomes 2C
    // 01 and six zero bytes.
    for (int i = 0; i < 8; ++i)
        file.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    file.insert(file.end(), record.Data(), record.Data() + record.Size());
}

// The header record comes first and the frames follow in list order; an empty list gives a file
// with a header alone.
std::vector<char> WriteFile(const Header& header, const std::vector<Frame>& frames)
{
    std::vector<char> file;
    AppendRecord(file, WriteHeader(header));
    for (const Frame& f : frames)
        AppendRecord(file, WriteFrame(header, f));
    return file;
}

void SaveBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    // Truncation replaces an earlier file of the same name completely.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// WriteFrame has no records for ParticleTemperature, so that name shows up in the header's
// quantity list alone.
std::set<std::string> AllQuantities()
{
    return {"BasicData",
            "ParticleVelocity",
            "ParticleDisplacementIncrement",
            "ParticleBondPosition",
            "ParticleBondForce",
            "ParticleParticleContactForce",
            "ParticleFixedLineContactForce",
            "ParticleMovableLineContactForce",
            "ParticleMicroCrack",
            "MovableLineVelocity",
            "ParticleTemperature"};
}

// Every value follows from the arguments, so two calls with the same ones give equal headers and
// tests can compute what to expect.
Header MakeSampleHeader(int diskCount, const std::set<std::string>& quantities)
{
    Header h;
    h.quantities = quantities;
    h.customValues = {1.5, -2.5};
    h.fixedLines.push_back({3, 0, 0, 4, 0, 2e9, 0.3, 0.9, 0.05});
    h.fixedLines.push_back({4, 0, 0, 0, 3, 3e9, 0.4, 0.8, 0.06});
    // Gets no position here; MakeSampleFrame supplies it for each frame.
    MovableLine ml;
    ml.group = 7;
    ml.startTime = 0;
    ml.endTime = 5.0;
    h.movableLines.push_back(ml);
    for (int i = 0; i < diskCount; ++i)
    {
        Disk d;
        // Groups repeat every five disks and joint sides every three: disk 7 has group 2 and joint
        // side 1.
        d.group = i % 5;
        d.referenceX = 0.2 * i;
        d.referenceY = 0.5 + 0.001 * i;
        d.density = 2000 + i;
        d.jointSide = i % 3;
        h.disks.push_back(d);
        // Bonds neighbours into a chain, so 5 disks give 4 bonds and 0 or 1 disk gives none. The
        // 25.0 + i term tells the bonds apart.
        if (i + 1 < diskCount)
            h.bonds.push_back({i, i + 1, 1, 1, {1e10, 2e10, 3e6, 25.0 + i, 4e6, 0.25}});
    }
    for (int s = 0; s < 2; ++s)
    {
        BoltSegment b;
        b.group = 9;
        b.selected = s; // one selected, one not
        b.type = 2;
        // The bolt parameters, 0.01 to 0.14, are equal in both segments, while the segment
        // parameters run 0 to 9 in the first and 100 to 109 in the second, so each value reveals
        // its segment and slot.
        for (int k = 0; k < 14; ++k)
            b.bolt[k] = 0.01 * (k + 1);
        for (int k = 0; k < 10; ++k)
            b.segment[k] = 100.0 * s + k;
        h.bolts.push_back(b);
    }
    h.customData = {'t', 'a', 's', 'k', '\0', '\x7f'};
    return h;
}

Frame MakeSampleFrame(const Header& h, int k)
{
    Frame f;
    f.step = 1000LL * k;
    f.time = h.saveInterval * k;
    const int n = static_cast<int>(h.disks.size());
    f.disks.resize(n);
    for (int i = 0; i < n; ++i)
    {
        DiskState& d = f.disks[i];
        d.x = h.disks[i].referenceX + 0.001 * k;
        // Disks sink at three different rates. For disk 4 in frame 2: 0.504 - 0.002 * 2 * (1 + 1)
        // = 0.496.
        d.y = h.disks[i].referenceY - 0.002 * k * (1 + i % 3);
        // Differs between disks but not between frames.
        d.radius = 0.1 + 0.0001 * (i % 7);
        d.vx = 0.01 * k + 0.001 * i;
        d.vy = -0.02 * k;
        d.angularVelocity = 0.5 * i;
        d.incrementX = 1e-5 * k;
        d.incrementY = -1e-5 * i;
    }
    // Bonds break over time: frame k drops the first k bonds.
    for (int i = std::min(k, n - 1 > 0 ? n - 1 : 0); i + 1 < n; ++i)
    {
        // With 5 disks, frame 2 starts at i = 2 and keeps bonds (2, 3) and (3, 4); from frame 4 on
        // none are left.
        f.bonds.emplace_back(i, i + 1);
        // Added together with its bond, which keeps both lists the same length for
        // WriteFrameLists.
        f.bondForces.push_back({0.2, 1e-6 * k, 2e-6 * i, 3e-6});
    }
    // Neighbours stay in contact in every frame, also after their bond has gone.
    for (int i = 0; i + 1 < n; ++i)
        f.particleContacts.push_back({i, i + 1, 1, 0, 0.2 + 1e-4 * k, 1e-6 * i, 1, 0, 0, 0.01 * k, 5.0});
    if (n > 0)
    {
        f.fixedLineContacts.push_back({0, 1, 1, 0.1, 2e-6 * k, 0, 1, 1, 0.5});
        f.fixedLineContacts.push_back({n - 1, 0, 2, 0.1, 3e-6, 1, 0, 0, 0});
        f.movableLineContacts.push_back({n - 1, 0, 0.1 + 0.001 * k});
    }
    // The crack needs two disks, so a run of one disk has none.
    if (n > 1)
    {
        // One crack between disks 0 and 1, listed once for each disk.
        f.microCracks.push_back({0, 2, 0.1, 0.0, 0.1, 0.2 + k});
        f.microCracks.push_back({1, 2, 0.1, 0.0, 0.1, 0.2 + k});
    }
    for (std::size_t l = 0; l < h.movableLines.size(); ++l)
    {
        MovableLineState m;
        m.x1 = 0;
        // Both ends drop by 0.1 a frame, so the line stays level: y is 1.7 in frame 3.
        m.y1 = 2 - 0.1 * k;
        m.x2 = 4;
        m.y2 = 2 - 0.1 * k;
        // True in even frames and false in odd ones, so both states occur within two frames.
        m.movePhase = k % 2 == 0;
        m.modeLoadVx = 0.1;
        m.modeLoadVy = -10.0;
        m.contactDiskCount = k;
        m.end1Vx = 1;
        m.end1Vy = 2;
        m.end2Vx = 3;
        m.end2Vy = 4;
        f.movableLines.push_back(m);
    }
    for (std::size_t b = 0; b < h.bolts.size(); ++b)
    {
        BoltState s;
        // Both segments belong to bolt 0; the second breaks from frame 2 on.
        s.code = (b == 1 && k >= 2) ? ~0 : 0;
        // Encodes frame and segment together: the second segment in frame 3 has 3001.
        s.force = 1000.0 * k + b;
        // The segments lie end to end, the first from x = 0 to 1 and the second from 1 to 2.
        s.end1X = 1.0 * b;
        s.end1Y = 1;
        s.end2X = 1.0 * b + 1;
        s.end2Y = 1;
        // The break points, 0.4 and 0.6 along the segment, are filled in even while it is whole,
        // because the record always includes them.
        s.piece1X = 1.0 * b + 0.4;
        s.piece1Y = 1;
        s.piece2X = 1.0 * b + 0.6;
        s.piece2Y = 1;
        f.bolts.push_back(s);
    }
    return f;
}
} // namespace ProcessFileTest
