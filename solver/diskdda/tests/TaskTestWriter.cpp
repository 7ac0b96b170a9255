// The test stand-in for the task export, record by record in the export's order.
#include "TaskTestWriter.h"

#include <fstream>
#include <stdexcept>

namespace TaskTestWriter
{
namespace
{

// Writes the count first, so the reader can take a list of any length. An empty list is a single
// 0, and {7.5, -1.0} becomes 2, 7.5, -1.0.
void Custom(CDataStream& s, const std::vector<double>& values)
{
    s.WriteInt32(static_cast<int>(values.size()));
    for (double v : values)
        s.WriteDouble(v);
}

// Writes no count, since the length is fixed by the array type. Changing the size of such an array
// in a record shifts everything written after it.
template <std::size_t N> void Doubles(CDataStream& s, const std::array<double, N>& values)
{
    for (double v : values)
        s.WriteDouble(v);
}

// Writes the fixed values of a disk and then its five lists, each led by its count. The stream
// carries no field names or tags, so the order of the calls is the format: a value moved, added or
// dropped here makes a reader misread all that follows.
void WriteDisk(CDataStream& s, const CExportDisk& d)
{
    s.WriteInt32(d.materialGroupId);
    // A constant, not a value of the record, so tests cannot vary it through CExportDisk.
    s.WriteInt32(1);
    s.WriteDouble(d.x), s.WriteDouble(d.y), s.WriteDouble(d.radius);
    Doubles(s, d.material);
    Doubles(s, d.initialVelocity);
    Doubles(s, d.gravity);
    Doubles(s, d.initialDisplacement);
    Doubles(s, d.initialPointLoad);
    Doubles(s, d.directionalDirection);
    s.WriteDouble(d.directionalDisplacement), s.WriteDouble(d.directionalModulus2);
    Doubles(s, d.pointConstraint);
    s.WriteDouble(d.pointModulus2);
    Doubles(s, d.waveVelocity);
    Doubles(s, d.constantLoad);
    s.WriteInt32(d.jointSideCode);
    Doubles(s, d.jointNormal);
    s.WriteDouble(d.jointOffset), s.WriteDouble(d.jointFriction), s.WriteDouble(d.jointYoung);
    Custom(s, d.customValues);

    s.WriteInt32(static_cast<int>(d.contacts.size()));
    for (const CExportContact& c : d.contacts)
    {
        // The integers are not grouped together: three lead the record and stateInt sits between
        // the third and fourth state values.
        s.WriteInt32(c.otherIndex), s.WriteInt32(c.stateCode), s.WriteInt32(c.jointFlag);
        s.WriteDouble(c.distance);
        s.WriteDouble(c.stateValue1), s.WriteDouble(c.stateValue2), s.WriteDouble(c.stateValue3);
        s.WriteInt32(c.stateInt);
        s.WriteDouble(c.stateValue4), s.WriteDouble(c.stateValue5);
        Custom(s, c.extraValues);
    }
    s.WriteInt32(static_cast<int>(d.fixedLineContacts.size()));
    for (const CExportLineContact& c : d.fixedLineContacts)
    {
        // Laid out like a disk contact, but without the joint flag and the fifth state value.
        s.WriteInt32(c.lineIndex), s.WriteInt32(c.stateCode);
        s.WriteDouble(c.distance);
        s.WriteDouble(c.stateValue1), s.WriteDouble(c.stateValue2), s.WriteDouble(c.stateValue3);
        s.WriteInt32(c.stateInt);
        s.WriteDouble(c.stateValue4);
        Custom(s, c.extraValues);
    }
    s.WriteInt32(static_cast<int>(d.movableLineContacts.size()));
    for (const CExportMovableContact& c : d.movableLineContacts)
    {
        // The shortest of the contact records: it has no state code and no state values.
        s.WriteInt32(c.lineIndex);
        s.WriteDouble(c.distance);
        Custom(s, c.extraValues);
    }
    s.WriteInt32(static_cast<int>(d.bonds.size()));
    for (const CExportBond& b : d.bonds)
    {
        s.WriteInt32(b.otherIndex), s.WriteInt32(b.bondType);
        s.WriteDouble(b.length), s.WriteDouble(b.normalStiffness), s.WriteDouble(b.shearStiffness);
        // This integer stands between the stiffnesses and the strength values and must stay there.
        s.WriteInt32(b.bondCBB);
        s.WriteDouble(b.tensileStrength), s.WriteDouble(b.internalFrictionAngle);
        s.WriteDouble(b.cohesion), s.WriteDouble(b.velocityReductionIndex);
        Doubles(s, b.furtherValues);
        Custom(s, b.customValues);
    }
    // Cracks have a fixed size, one integer and four doubles, with no custom list after them.
    s.WriteInt32(static_cast<int>(d.cracks.size()));
    for (const CExportCrack& c : d.cracks)
    {
        s.WriteInt32(c.type);
        s.WriteDouble(c.x1), s.WriteDouble(c.y1), s.WriteDouble(c.x2), s.WriteDouble(c.y2);
    }
}

// Writes the part that fixed and movable lines share. It stops before the custom values, because a
// movable line has its motion data in between; the caller writes those values itself.
void WriteLineValues(CDataStream& s, const CExportLine& l)
{
    s.WriteInt32(l.groupId);
    s.WriteInt32(1);
    s.WriteDouble(l.x1), s.WriteDouble(l.y1), s.WriteDouble(l.x2), s.WriteDouble(l.y2);
    s.WriteDouble(l.normalX), s.WriteDouble(l.normalY), s.WriteDouble(l.offset), s.WriteDouble(l.length);
    Doubles(s, l.directionSlots);
    Doubles(s, l.material);
}

// Writes each entry as its disk indexes, its direction and a table led by the number of pairs. The
// flag matters only for a table of odd length. With {0, 0, 1} the count is 1 pair either way:
// without the flag two numbers follow and the last is dropped, with it all three follow, one more
// than the count announces.
void WriteTimeEntries(CDataStream& s, const std::vector<CExportTimeEntry>& entries, bool everyNumber)
{
    s.WriteInt32(static_cast<int>(entries.size()));
    for (const CExportTimeEntry& e : entries)
    {
        s.WriteInt32(static_cast<int>(e.diskIndexes.size()));
        for (int i : e.diskIndexes)
            s.WriteInt32(i);
        s.WriteDouble(e.directionX), s.WriteDouble(e.directionY);
        // Integer division leaves a last unpaired number out of the count.
        const std::size_t pairs = e.table.size() / 2;
        s.WriteInt32(static_cast<int>(pairs));
        const std::size_t numbers = everyNumber ? e.table.size() : 2 * pairs;
        for (std::size_t k = 0; k < numbers; ++k)
            s.WriteDouble(e.table[k]);
    }
}

} // namespace

// Ten zero integers in a stream of their own, which Write embeds at the end of the task.
CDataStream EmptyNestedBlock()
{
    CDataStream nested;
    for (int i = 0; i < 10; ++i)
        nested.WriteInt32(0);
    return nested;
}

// Writes the whole task in one pass: versions and output names, disks, lines, bolts, time tables,
// then settings. Nothing is checked on the way, so a test can write a task with indexes that point
// nowhere and see how the reader answers.
CDataStream Write(const CExportTask& task)
{
    CDataStream s;
    s.WriteString(task.solverVersion);
    s.WriteString(task.preVersion);
    // Without BasicData among the names, an empty set is written, even if other names were given.
    s << (task.outputNames.count("BasicData") ? task.outputNames : std::set<std::string>{});
    s.WriteInt32(static_cast<int>(task.disks.size()));
    for (const CExportDisk& d : task.disks)
        WriteDisk(s, d);
    s.WriteInt32(static_cast<int>(task.fixedLines.size()));
    for (const CExportLine& l : task.fixedLines)
    {
        WriteLineValues(s, l);
        Custom(s, l.customValues);
    }
    s.WriteInt32(static_cast<int>(task.movableLines.size()));
    for (const CExportMovableLine& m : task.movableLines)
    {
        // The motion data goes between the shared line values and the custom values, which a
        // movable line keeps in its inner line.
        WriteLineValues(s, m.line);
        s.WriteInt32(m.moveMode);
        // The six mode parameters are written in two halves around modeFlag, so they cannot go
        // through Doubles. The task from RichTask gives 1, 2, 3, false, 4, 5, 6.
        s.WriteDouble(m.modeParameter[0]), s.WriteDouble(m.modeParameter[1]), s.WriteDouble(m.modeParameter[2]);
        s.WriteBool(m.modeFlag);
        s.WriteDouble(m.modeParameter[3]), s.WriteDouble(m.modeParameter[4]), s.WriteDouble(m.modeParameter[5]);
        s.WriteInt32(m.useModeLoad);
        s.WriteDouble(m.modeLoadVx), s.WriteDouble(m.modeLoadVy);
        Doubles(s, m.endVelocity);
        s.WriteDouble(m.startTime), s.WriteDouble(m.endTime);
        Custom(s, m.line.customValues);
    }
    s.WriteInt32(static_cast<int>(task.bolts.size()));
    for (const CExportBolt& b : task.bolts)
    {
        // Here the selection comes from the record, while disks and lines write a constant 1 in
        // that place.
        s.WriteInt32(b.groupId), s.WriteInt32(b.selected);
        Doubles(s, b.line);
        s.WriteInt32(b.boltType);
        Doubles(s, b.values);
        Custom(s, b.customValues);
    }
    s.WriteInt32(static_cast<int>(task.oldBolts.size()));
    for (const CExportOldBolt& o : task.oldBolts)
    {
        // None of the arrays of an old bolt has a count, and the piece marker separates the
        // parameters from the state values.
        for (int v : o.integerValues)
            s.WriteInt32(v);
        Doubles(s, o.parameters);
        s.WriteInt32(o.pieceMarker);
        Doubles(s, o.stateValues);
    }
    s.WriteDouble(task.cplit);
    // One flag governs the odd tables of both loads and velocities.
    WriteTimeEntries(s, task.timeLoads, task.oddTableWritesEveryNumber);
    WriteTimeEntries(s, task.timeVelocities, task.oddTableWritesEveryNumber);
    const CExportSettings& st = task.settings;
    s.WriteInt32(st.calculationDynamicGrade), s.WriteInt32(st.calSpanContMode);
    s.WriteDouble(st.convergenceValue);
    s.WriteInt32(st.convergenceMonitoringStep);
    s.WriteDouble(st.timeStep), s.WriteDouble(st.saveInterval);
    s.WriteInt32(st.uvi);
    s.WriteDouble(st.cax1), s.WriteDouble(st.cay1), s.WriteDouble(st.cax2), s.WriteDouble(st.cay2);
    s.WriteDouble(st.solverError);
    s.WriteInt32(st.fileOutput), s.WriteInt32(st.specialSetting);
    Custom(s, st.customVariables);
    s << EmptyNestedBlock();
    return s;
}

void WriteFile(const std::filesystem::path& path, const CDataStream& stream)
{
    // Truncation replaces an existing file, so a test can write to the same path again.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(stream.Data(), static_cast<std::streamsize>(stream.Size()));
    // Writing to a file that did not open also sets the error state, so this check covers a failed
    // open too.
    if (!file)
        throw std::runtime_error("cannot write test task " + path.string());
}

} // namespace TaskTestWriter
