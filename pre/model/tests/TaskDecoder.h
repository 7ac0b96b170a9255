// An independent reader of a solver task for tests: it walks the tag bytes and payloads itself
// (no CDataStream reads) and keeps every value of every record, so tests check the bytes the
// export wrote and not what a reader makes of them.
#pragma once

#include "CDataStream.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Decodes the bytes of a solver task into plain structs that tests can compare value by value.
// DecodeTask drives a TaskByteWalker from front to back through the header, disks, lines, bolts,
// time entries and settings, then hands the nested block to a second walker. The layout carries no
// field names, so the order of the reads is the format: one read too many or too few shifts what
// follows. Wrong tags, short data and leftover bytes throw inside the helpers, and DecodeTask
// turns the exception into an error text in its result.
struct DecodedPairContact
{
    int other = 0, stateCode = 0, jointFlag = 0;
    double distance = 0;
    std::array<double, 3> state{};
    int stateInt = 0;
    double state4 = 0, state5 = 0;
    std::vector<double> extra;
};
struct DecodedLineContact
{
    // Movable-line records carry no state code, so it stays 0 for them.
    int line = 0, stateCode = 0;
    double distance = 0;
    std::vector<double> extra;
};
struct DecodedBond
{
    int other = 0, bondType = 0, bondCBB = 0;
    double length = 0, normalStiffness = 0, shearStiffness = 0;
    std::vector<double> strengths; // tensile, friction angle, cohesion, VRI, three further values
    std::vector<double> custom;
};
// Values 1 and 2 of the record are group and selected, so values[i] is record value i + 3. Gravity
// gx, for example, is record value 15 and sits in values[12].
struct DecodedDisk
{
    int group = 0, selected = 0;
    // Record values 3 to 31: x, y, radius, six material values, vx, vy, w, gx, gy, dx, dy, point
    // load x, y, direction x, y, prescribed displacement, its modulus, point x, y, its modulus,
    // wave velocity x, y, constant load x, y.
    std::vector<double> values;
    int jointCode = 0;
    std::array<double, 5> joint{}; // normal x, y, offset, friction, Young's modulus
    std::vector<double> custom;
    std::vector<DecodedPairContact> contacts;
    std::vector<DecodedLineContact> fixedContacts, movableContacts;
    std::vector<DecodedBond> bonds;
    std::vector<std::array<double, 5>> cracks; // type, x1, y1, x2, y2
};
struct DecodedLine
{
    int group = 0, selected = 0;
    // DX and DY are values[8] and values[9]: a line from (-1, 0) to (12, 0) has 13 and 0 there.
    std::vector<double> values; // 14 values: segment, equation, DX, DY, four material values
    std::vector<double> custom;
};
struct DecodedTimeEntry
{
    std::vector<int> disks;
    double dx = 0, dy = 0;
    int pairs = 0;
    std::vector<double> numbers;
};
struct DecodedGroup
{
    std::string name;
    int material = 0;
    std::vector<int> members;
};
struct DecodedTask
{
    // Set as the last step of a full decode. Check it before the other fields, since a failed
    // decode leaves them partly filled.
    bool ok = false;
    std::string error;
    std::string solverVersion, preVersion;
    std::set<std::string> outputNames;
    std::vector<DecodedDisk> disks;
    std::vector<DecodedLine> fixedLines, movableLines;
    int boltCount = 0, oldBoltCount = 0;
    double cplit = 0;
    std::vector<DecodedTimeEntry> timeLoads, timeVelocities;
    std::vector<double> settings; // the settings block, ints as doubles, the custom count included
    std::array<int, 4> materialCounts{};
    std::vector<int> conditionTypes;
    std::vector<DecodedGroup> materialGroups, freeGroups, bondGroups, fixedGroups, movableGroups;
};

// A cursor over bytes it does not own, so the buffer must outlive it. Each read checks the tag,
// then the remaining size, then advances, which keeps m_pos at or below m_size.
class TaskByteWalker
{
public:
    TaskByteWalker(const char* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_pos == m_size; }
    int Int()
    {
        Tag(2);
        return Raw<std::int32_t>();
    }
    double Dbl()
    {
        Tag(5);
        return Raw<double>();
    }
    bool Bool()
    {
        Tag(0);
        return Raw<std::uint8_t>() != 0;
    }
    // The length is itself a tagged int, so "abc" takes 1 + 5 + 3 = 9 bytes. A negative length
    // becomes a huge size_t and is rejected by Need.
    std::string Str()
    {
        Tag(6);
        const int n = Int();
        Need(static_cast<std::size_t>(n));
        std::string s(m_data + m_pos, static_cast<std::size_t>(n));
        m_pos += static_cast<std::size_t>(n);
        return s;
    }
    // Equal strings collapse, so the result can be smaller than the stored count.
    std::set<std::string> StringSet()
    {
        Tag(10);
        const int n = Int();
        std::set<std::string> s;
        for (int i = 0; i < n; ++i)
            s.insert(Str());
        return s;
    }
    // Has no container tag, just a count and that many tagged doubles. A count of 0 gives an empty
    // vector.
    std::vector<double> Extra()
    {
        const int n = Int();
        std::vector<double> v;
        for (int i = 0; i < n; ++i)
            v.push_back(Dbl());
        return v;
    }
    // Returns a walker limited to the block and moves this one past it, so the two can be read
    // independently. Positions in the nested walker's errors count from the start of the block.
    TaskByteWalker Custom()
    {
        // A CHAR value 11, then the INT64 length.
        Tag(1);
        if (Raw<std::uint8_t>() != 11)
            throw std::runtime_error("not a nested block");
        Tag(3);
        const auto n = static_cast<std::size_t>(Raw<std::int64_t>());
        Need(n);
        TaskByteWalker nested(m_data + m_pos, n);
        m_pos += n;
        return nested;
    }
    // Skips one self-tagged value of any kind.
    void Skip()
    {
        Need(1);
        const auto tag = static_cast<unsigned char>(m_data[m_pos++]);
        switch (tag)
        {
        case 0:
        // Need returns its argument once the bytes are known to be there, so check and advance fit
        // in one expression and a throw leaves m_pos on the payload.
        case 1: m_pos += Need(1); break;
        case 2: m_pos += Need(4); break;
        case 3:
        case 5:
        case 12: m_pos += Need(8); break;
        case 6: {
            const int n = Int();
            m_pos += Need(static_cast<std::size_t>(n));
            break;
        }
        case 7:
        // The elements carry their own tags, so recursion also handles containers inside
        // containers.
        case 10: {
            const int n = Int();
            for (int i = 0; i < n; ++i)
                Skip();
            break;
        }
        // Holds n pairs, hence 2 * n values: n = 3 skips six.
        case 9: {
            const int n = Int();
            for (int i = 0; i < 2 * n; ++i)
                Skip();
            break;
        }
        default: throw std::runtime_error("unknown tag " + std::to_string(tag));
        }
    }

private:
    std::size_t Need(std::size_t n) const
    {
        // Compares by subtraction because m_pos + n could wrap for a huge n. With size 10 and
        // position 8, a request for 4 bytes finds 2 left and throws.
        if (m_size - m_pos < n)
            throw std::runtime_error("truncated at " + std::to_string(m_pos));
        return n;
    }
    void Tag(int expected)
    {
        Need(1);
        const int tag = static_cast<unsigned char>(m_data[m_pos]);
        if (tag != expected)
            throw std::runtime_error("tag " + std::to_string(tag) + " where " + std::to_string(expected) +
                                     " belongs, at " + std::to_string(m_pos));
        // Advances only after a match, so the position in the error is that of the unexpected tag.
        ++m_pos;
    }
    template <class T> T Raw()
    {
        Need(sizeof(T));
        T v;
        // Copies instead of casting the pointer, since a payload after a one-byte tag may be
        // unaligned. The bytes are taken in the machine's own byte order.
        std::memcpy(&v, m_data + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }

    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// One disk record with its contacts, bonds and cracks.
inline DecodedDisk DecodeDisk(TaskByteWalker& w)
{
    DecodedDisk d;
    // The comma operator evaluates left to right, so reads on one line still follow the stream.
    d.group = w.Int(), d.selected = w.Int();
    for (int k = 0; k < 29; ++k)
        d.values.push_back(w.Dbl());
    d.jointCode = w.Int();
    for (double& v : d.joint)
        v = w.Dbl();
    d.custom = w.Extra();
    // The count is read once, in the loop's initializer. The other lists of the record work the
    // same way, and an empty one still has its count of 0.
    for (int n = w.Int(); n > 0; --n)
    {
        DecodedPairContact c;
        c.other = w.Int(), c.stateCode = w.Int(), c.jointFlag = w.Int();
        c.distance = w.Dbl();
        for (double& v : c.state)
            v = w.Dbl();
        c.stateInt = w.Int();
        c.state4 = w.Dbl(), c.state5 = w.Dbl();
        c.extra = w.Extra();
        d.contacts.push_back(c);
    }
    for (int n = w.Int(); n > 0; --n)
    {
        DecodedLineContact c;
        c.line = w.Int(), c.stateCode = w.Int();
        c.distance = w.Dbl();
        // Not kept, but read with typed calls so that the cursor stays in step and a wrong type is
        // still caught.
        w.Dbl(), w.Dbl(), w.Dbl(), w.Int(), w.Dbl();
        c.extra = w.Extra();
        d.fixedContacts.push_back(c);
    }
    for (int n = w.Int(); n > 0; --n)
    {
        DecodedLineContact c;
        c.line = w.Int();
        c.distance = w.Dbl();
        c.extra = w.Extra();
        d.movableContacts.push_back(c);
    }
    for (int n = w.Int(); n > 0; --n)
    {
        DecodedBond b;
        b.other = w.Int(), b.bondType = w.Int();
        b.length = w.Dbl(), b.normalStiffness = w.Dbl(), b.shearStiffness = w.Dbl();
        b.bondCBB = w.Int();
        for (int k = 0; k < 7; ++k)
            b.strengths.push_back(w.Dbl());
        b.custom = w.Extra();
        d.bonds.push_back(b);
    }
    for (int n = w.Int(); n > 0; --n)
    {
        std::array<double, 5> c{};
        c[0] = w.Int();
        for (int k = 1; k < 5; ++k)
            c[k] = w.Dbl();
        d.cracks.push_back(c);
    }
    return d;
}

// The fixed and movable lines, then the bolts and the older bolts (counted, values skipped).
inline void DecodeLinesAndBolts(TaskByteWalker& w, DecodedTask& t)
{
    // Pass 0 reads the fixed lines and pass 1 the movable ones, each with its own count.
    for (int movable = 0; movable < 2; ++movable)
        for (int n = w.Int(); n > 0; --n)
        {
            DecodedLine l;
            l.group = w.Int(), l.selected = w.Int();
            for (int k = 0; k < 14; ++k)
                l.values.push_back(w.Dbl());
            if (movable)
            {
                // Movable lines have 17 more values, nine here and eight in the loop, between the
                // common 14 and the custom list.
                w.Int(), w.Dbl(), w.Dbl(), w.Dbl(), w.Bool(), w.Dbl(), w.Dbl(), w.Dbl(), w.Int();
                for (int k = 0; k < 8; ++k)
                    w.Dbl();
            }
            l.custom = w.Extra();
            (movable ? t.movableLines : t.fixedLines).push_back(l);
        }
    t.boltCount = w.Int();
    for (int n = 0; n < t.boltCount; ++n)
    {
        // A bolt is 25 fixed values, 2 + 8 + 1 + 14, followed by a custom list. An older bolt
        // below is 37, 3 + 14 + 1 + 19, with no custom list.
        w.Int(), w.Int();
        for (int k = 0; k < 8; ++k)
            w.Dbl();
        w.Int();
        for (int k = 0; k < 14; ++k)
            w.Dbl();
        w.Extra();
    }
    t.oldBoltCount = w.Int();
    for (int n = 0; n < t.oldBoltCount; ++n)
    {
        w.Int(), w.Int(), w.Int();
        for (int k = 0; k < 14; ++k)
            w.Dbl();
        w.Int();
        for (int k = 0; k < 19; ++k)
            w.Dbl();
    }
}

// The time-dependent loads and velocities, then the solver settings.
inline void DecodeTimeEntriesAndSettings(TaskByteWalker& w, DecodedTask& t)
{
    for (auto* entries : {&t.timeLoads, &t.timeVelocities})
        for (int n = w.Int(); n > 0; --n)
        {
            DecodedTimeEntry e;
            for (int k = w.Int(); k > 0; --k)
                e.disks.push_back(w.Int());
            e.dx = w.Dbl(), e.dy = w.Dbl();
            e.pairs = w.Int();
            // A table of 2 pairs gives 4 numbers, stored flat in stream order.
            for (int k = 0; k < 2 * e.pairs; ++k)
                e.numbers.push_back(w.Dbl());
            entries->push_back(e);
        }
    // Braces guarantee left-to-right evaluation, which these reads rely on. As arguments of an
    // ordinary function call they could run in another order.
    t.settings = {double(w.Int()), double(w.Int()), w.Dbl(),         double(w.Int()), w.Dbl(),
                  w.Dbl(),         double(w.Int()), w.Dbl(),         w.Dbl(),         w.Dbl(),
                  w.Dbl(),         w.Dbl(),         double(w.Int()), double(w.Int())};
    // Extra consumes its own count, so the custom values begin at settings[14].
    for (double v : w.Extra())
        t.settings.push_back(v);
}

// The nested block: material counts (values skipped), condition types and the five group lists.
inline void DecodeNestedBlock(TaskByteWalker& nested, DecodedTask& t)
{
    const int valuesPerMaterial[4] = {16, 12, 18, 11};
    for (int kind = 0; kind < 4; ++kind)
    {
        t.materialCounts[kind] = nested.Int();
        // One Skip passes a whole value, containers included, so two materials of the first kind
        // take 2 * 16 = 32 calls.
        for (int n = 0; n < t.materialCounts[kind] * valuesPerMaterial[kind]; ++n)
            nested.Skip();
    }
    // Values after the name, by condition type (4 to 14).
    const int valuesOfType[15] = {0, 0, 0, 0, 2, 3, 3, 2, 3, 8, 3, 4, 3, 3, 2};
    for (int n = nested.Int(); n > 0; --n)
    {
        const int type = nested.Int();
        // Must come before the table lookup, which would otherwise be indexed out of range. Types
        // 0 to 3 are refused as well.
        if (type < 4 || type > 14)
            throw std::runtime_error("condition type " + std::to_string(type));
        t.conditionTypes.push_back(type);
        nested.Str();
        for (int k = 0; k < valuesOfType[type]; ++k)
            nested.Skip();
    }
    auto groups = [&](std::vector<DecodedGroup>& out, bool withMaterial) {
        for (int n = nested.Int(); n > 0; --n)
        {
            DecodedGroup g;
            g.name = nested.Str();
            // Free groups have no material in the stream. Reading one would swallow the member
            // count, so 0 is filled in instead.
            g.material = withMaterial ? nested.Int() : 0;
            for (int k = nested.Int(); k > 0; --k)
                g.members.push_back(nested.Int());
            out.push_back(g);
        }
    };
    groups(t.materialGroups, true);
    groups(t.freeGroups, false);
    groups(t.bondGroups, true);
    groups(t.fixedGroups, true);
    groups(t.movableGroups, true);
    // Leftover bytes mean that a count or a table above no longer matches the export.
    if (!nested.AtEnd())
        throw std::runtime_error("bytes after the groups");
}

// Reports failure through ok and error instead of throwing. Records finished before the failure
// remain: if the third disk is cut short, disks holds two.
inline DecodedTask DecodeTask(const char* data, std::size_t size)
{
    DecodedTask t;
    try
    {
        TaskByteWalker w(data, size);
        t.solverVersion = w.Str();
        t.preVersion = w.Str();
        t.outputNames = w.StringSet();
        const int diskCount = w.Int();
        for (int i = 0; i < diskCount; ++i)
            t.disks.push_back(DecodeDisk(w));
        DecodeLinesAndBolts(w, t);
        t.cplit = w.Dbl();
        DecodeTimeEntriesAndSettings(w, t);
        TaskByteWalker nested = w.Custom();
        // Can be tested before the nested block is decoded, because Custom has already moved w
        // past it.
        if (!w.AtEnd())
            throw std::runtime_error("bytes after the nested block");
        DecodeNestedBlock(nested, t);
        t.ok = true;
    }
    catch (const std::exception& e)
    {
        t.error = e.what();
    }
    return t;
}

// Takes just the raw bytes from the stream, so its own read functions play no part in the result.
inline DecodedTask DecodeTask(const CDataStream& s) { return DecodeTask(s.Data(), s.Size()); }
