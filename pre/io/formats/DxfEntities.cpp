// The DXF tokenizer and entity walker of the line and geometry imports.
#include "DxfEntities.h"

#include "NumberScanner.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace PreFormats
{

namespace
{

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view TrimPair(std::string_view text)
{
    while (!text.empty() && IsCSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsCSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

void Fail(SegmentParseError* error, std::size_t line, std::string reason)
{
    if (error)
    {
        error->line = line;
        error->reason = std::move(reason);
    }
}

// A code line as an integer; -1 (no DXF code) for an empty line or one that is not an integer.
int CodeOf(std::string_view line)
{
    const std::string_view trimmed = TrimPair(line);
    int code = -1;
    const auto result = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), code);
    if (trimmed.empty() || result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size() || code < 0)
        return -1;
    return code;
}

enum class EntityKind
{
    None,
    Line,
    OwnLine,
    Circle,
    Arc,
    Attached,
    Skipped
};

EntityKind KindOf(std::string_view name)
{
    if (name == "LINE")
        return EntityKind::Line;
    if (name == "AcDbLine")
        return EntityKind::OwnLine;
    if (name == "CIRCLE")
        return EntityKind::Circle;
    if (name == "ARC" || name == "AcDbCircle")
        return EntityKind::Arc;
    if (name == "VERTEX" || name == "SEQEND" || name == "ATTRIB")
        return EntityKind::Attached;
    return EntityKind::Skipped;
}

// The codes read, in slot order.
constexpr int kCodes[7] = {10, 20, 11, 21, 40, 50, 51};
enum Slot
{
    X1,
    Y1,
    X2,
    Y2,
    Radius,
    StartAngle,
    EndAngle
};

int SlotOf(int code)
{
    for (int s = 0; s < 7; ++s)
        if (kCodes[s] == code)
            return s;
    return -1;
}

bool KindUsesSlot(EntityKind kind, int slot)
{
    switch (kind)
    {
    case EntityKind::Line:
    case EntityKind::OwnLine: return slot <= Y2;
    case EntityKind::Circle: return slot == X1 || slot == Y1 || slot == Radius;
    case EntityKind::Arc: return slot == X1 || slot == Y1 || slot >= Radius;
    default: return false;
    }
}

// The entity being walked: its kind and name, the values of its slots (the first occurrence of
// each code), and for the system's own line layout its first five values by place.
struct Entity
{
    EntityKind kind = EntityKind::None;
    std::string_view name;
    double values[7] = {};
    bool has[7] = {};
    std::string_view placed[5];
    std::size_t placedLines[5] = {};
    int pairs = 0;

    void Start(std::string_view entityName)
    {
        *this = Entity{};
        name = entityName;
        kind = KindOf(entityName);
    }
    bool HasAll(std::initializer_list<int> slots) const
    {
        for (int s : slots)
            if (!has[s])
                return false;
        return true;
    }
};

class Walker
{
public:
    Walker(double maxMagnitude, DxfDrawing& drawing, SegmentParseError* error)
        : m_maxMagnitude(maxMagnitude), m_drawing(drawing), m_error(error)
    {
    }

    // A pair inside the entity; false when a value it needs is unreadable.
    bool Add(int code, std::string_view value, std::size_t valueLine)
    {
        if (m_entity.kind == EntityKind::None || m_entity.kind == EntityKind::Attached ||
            m_entity.kind == EntityKind::Skipped)
            return true;
        if (m_entity.pairs < 5)
        {
            m_entity.placed[m_entity.pairs] = value;
            m_entity.placedLines[m_entity.pairs] = valueLine;
        }
        ++m_entity.pairs;
        const int slot = SlotOf(code);
        if (slot < 0 || m_entity.has[slot] || !KindUsesSlot(m_entity.kind, slot))
            return true;
        if (!Convert(value, valueLine, m_entity.values[slot]))
            return false;
        m_entity.has[slot] = true;
        return true;
    }

    // Ends the entity being walked; false when a value it needs by place is unreadable.
    bool Finish()
    {
        Entity& e = m_entity;
        bool ok = true;
        switch (e.kind)
        {
        case EntityKind::None:
        case EntityKind::Attached: break;
        case EntityKind::Skipped: CountSkipped(e.name); break;
        case EntityKind::OwnLine:
            if (!(e.has[X1] || e.has[Y1] || e.has[X2] || e.has[Y2]))
            {
                ok = FinishPlacedLine();
                break;
            }
            [[fallthrough]];
        case EntityKind::Line:
            if (e.HasAll({X1, Y1, X2, Y2}))
                m_drawing.lines.push_back({e.values[X1], e.values[Y1], e.values[X2], e.values[Y2]});
            else
                ++m_drawing.report.incomplete;
            break;
        case EntityKind::Circle:
        case EntityKind::Arc:
            if (!e.HasAll({X1, Y1, Radius}))
            {
                ++m_drawing.report.incomplete;
                break;
            }
            // An arc names both angles; one alone leaves the circle whole.
            if (e.kind == EntityKind::Arc && e.has[StartAngle] && e.has[EndAngle])
                m_drawing.arcs.push_back(
                    {e.values[X1], e.values[Y1], e.values[Radius], e.values[StartAngle], e.values[EndAngle]});
            else
                m_drawing.arcs.push_back({e.values[X1], e.values[Y1], e.values[Radius], 0.0, 360.0});
            break;
        }
        e = Entity{};
        return ok;
    }

    // The end of the text inside a pair: the entity being walked is incomplete.
    void Cut()
    {
        if (m_entity.kind == EntityKind::Line || m_entity.kind == EntityKind::OwnLine ||
            m_entity.kind == EntityKind::Circle || m_entity.kind == EntityKind::Arc)
            ++m_drawing.report.incomplete;
        else if (m_entity.kind == EntityKind::Skipped)
            CountSkipped(m_entity.name);
        m_entity = Entity{};
    }

    void Start(std::string_view name) { m_entity.Start(name); }

private:
    bool Convert(std::string_view text, std::size_t line, double& value)
    {
        switch (ParseDxfValue(text, value))
        {
        case DxfValueStatus::Number:
            if (std::abs(value) <= m_maxMagnitude)
                return true;
            Fail(m_error, line, "数字超出范围");
            return false;
        case DxfValueStatus::NoNumber: Fail(m_error, line, "数值行中没有数字"); return false;
        case DxfValueStatus::OutOfRange: Fail(m_error, line, "数字超出范围"); return false;
        }
        return false;
    }

    bool FinishPlacedLine()
    {
        Entity& e = m_entity;
        if (e.pairs < 5)
        {
            ++m_drawing.report.incomplete;
            return true;
        }
        static constexpr int kPlaces[4] = {0, 1, 3, 4};
        double v[4];
        for (int k = 0; k < 4; ++k)
            if (!Convert(e.placed[kPlaces[k]], e.placedLines[kPlaces[k]], v[k]))
                return false;
        m_drawing.lines.push_back({v[0], v[1], v[2], v[3]});
        return true;
    }

    void CountSkipped(std::string_view name)
    {
        auto& kinds = m_drawing.report.skippedKinds;
        const auto bump = [&kinds](const std::string& shown) {
            for (auto& [kindName, count] : kinds)
                if (kindName == shown)
                {
                    ++count;
                    return true;
                }
            return false;
        };
        std::string shown = name.empty() ? std::string("(无名)") : std::string(name.substr(0, 64));
        if (bump(shown))
            return;
        if (kinds.size() >= kMaxSkippedKinds)
        {
            shown = "其他";
            if (bump(shown))
                return;
        }
        kinds.emplace_back(std::move(shown), 1);
    }

    double m_maxMagnitude;
    DxfDrawing& m_drawing;
    SegmentParseError* m_error;
    Entity m_entity;
};

} // namespace

bool CDxfTextLines::Next(std::string_view& line)
{
    if (m_position >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_position);
    std::size_t next;
    if (end == std::string_view::npos)
    {
        end = m_text.size();
        next = end;
    }
    else
    {
        next = end + 1;
    }
    line = m_text.substr(m_position, end - m_position);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_position = next;
    ++m_lineNumber;
    return true;
}

DxfValueStatus ParseDxfValue(std::string_view line, double& value)
{
    std::size_t first = 0;
    while (first < line.size() && IsCSpace(line[first]))
        ++first;
    std::size_t pos = first;
    std::size_t begin = 0;
    const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(line, pos, value, &begin);
    if (status == Geometry2D::ScanStatus::None || begin != first)
        return DxfValueStatus::NoNumber;
    if (status == Geometry2D::ScanStatus::OutOfRange)
        return DxfValueStatus::OutOfRange;
    return DxfValueStatus::Number;
}

std::string DxfImportReport::Text() const
{
    std::string out;
    if (!skippedKinds.empty())
    {
        out += "未读取的图元: ";
        for (std::size_t k = 0; k < skippedKinds.size(); ++k)
        {
            if (k > 0)
                out += ", ";
            out += skippedKinds[k].first + " " + std::to_string(skippedKinds[k].second) + "个";
        }
    }
    if (incomplete > 0 || zeroLength > 0)
    {
        if (!out.empty())
            out += "；";
        out += "舍弃的记录: ";
        if (incomplete > 0)
            out += "缺少坐标或半径的图元 " + std::to_string(incomplete) + "个";
        if (incomplete > 0 && zeroLength > 0)
            out += ", ";
        if (zeroLength > 0)
            out += "长度为零的线段 " + std::to_string(zeroLength) + "条";
    }
    return out;
}

std::string DxfNoLineText(const DxfImportReport& report)
{
    std::string out = "没有可读取的线段";
    if (!report.Empty())
        out += "（" + report.Text() + "）";
    return out;
}

bool ReadDxfDrawing(std::string_view text, double maxMagnitude, DxfDrawing& drawing, SegmentParseError* error)
{
    drawing = DxfDrawing{};
    Walker walker(maxMagnitude, drawing, error);
    CDxfTextLines lines(text);
    bool entities = false;
    bool ok = true;
    std::string_view codeLine, valueLine;
    while (ok && lines.Next(codeLine))
    {
        if (!lines.Next(valueLine))
        {
            walker.Cut();
            break;
        }
        const int code = CodeOf(codeLine);
        if (!entities)
        {
            entities = code == 2 && TrimPair(valueLine) == "ENTITIES";
            continue;
        }
        if (code != 0)
        {
            ok = walker.Add(code, valueLine, lines.LineNumber());
            continue;
        }
        ok = walker.Finish();
        const std::string_view name = TrimPair(valueLine);
        if (name == "ENDSEC" || name == "EOF")
            break;
        walker.Start(name);
    }
    if (ok)
        ok = walker.Finish();
    if (!ok)
    {
        drawing = DxfDrawing{};
        return false;
    }
    return true;
}

} // namespace PreFormats
