// The DXF tokenizer and entity walker of the line and geometry imports.
#include "DxfEntities.h"

#include "NumberScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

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
    LwPolyline,
    Polyline,
    Vertex,
    Insert,
    Block,
    EndBlock,
    Attached,
    Skipped
};

EntityKind KindOf(std::string_view name)
{
    static constexpr std::pair<std::string_view, EntityKind> kKinds[] = {
        {"LINE", EntityKind::Line},
        {"AcDbLine", EntityKind::OwnLine},
        {"CIRCLE", EntityKind::Circle},
        {"ARC", EntityKind::Arc},
        {"AcDbCircle", EntityKind::Arc},
        {"LWPOLYLINE", EntityKind::LwPolyline},
        {"POLYLINE", EntityKind::Polyline},
        {"VERTEX", EntityKind::Vertex},
        {"INSERT", EntityKind::Insert},
        {"BLOCK", EntityKind::Block},
        {"ENDBLK", EntityKind::EndBlock},
        {"SEQEND", EntityKind::Attached},
        {"ATTRIB", EntityKind::Attached},
    };
    for (const auto& [kindName, kind] : kKinds)
        if (name == kindName)
            return kind;
    return EntityKind::Skipped;
}

bool IsReadKind(EntityKind kind)
{
    return kind == EntityKind::Line || kind == EntityKind::OwnLine || kind == EntityKind::Circle ||
           kind == EntityKind::Arc;
}

// The codes read, in slot order.
constexpr int kCodes[10] = {10, 20, 11, 21, 40, 50, 51, 210, 220, 230};
enum Slot
{
    X1,
    Y1,
    X2,
    Y2,
    Radius,
    StartAngle,
    EndAngle,
    ExtrusionX,
    ExtrusionY,
    ExtrusionZ,
    SlotCount
};

int SlotOf(int code)
{
    for (int s = 0; s < SlotCount; ++s)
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
    case EntityKind::Circle: return slot == X1 || slot == Y1 || slot == Radius || slot >= ExtrusionX;
    case EntityKind::Arc: return slot == X1 || slot == Y1 || slot >= Radius;
    default: return false;
    }
}

// Counts saturate instead of wrapping: a hostile file can state any number.
constexpr std::uint64_t kCountLimit = std::uint64_t(1) << 62;
std::uint64_t CountAdd(std::uint64_t a, std::uint64_t b) { return a >= kCountLimit - b ? kCountLimit : a + b; }
std::uint64_t CountTimes(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > kCountLimit / b ? kCountLimit : a * b;
}

// A value read only for a count: its number when it has one, else nothing.
bool CountValue(std::string_view text, double& value)
{
    return ParseDxfValue(text, value) == DxfValueStatus::Number && std::isfinite(value);
}

// A count stated by the file, clamped to [0, kCountLimit].
std::uint64_t StatedCount(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= double(kCountLimit) ? kCountLimit : std::uint64_t(value);
}

// The chords AppendArcChords cuts from an arc.
std::uint64_t ArcChordCount(double startDegrees, double endDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees))
        return 0;
    double span = endDegrees - startDegrees;
    if (!(std::abs(span) < 360.0))
        span = 360.0;
    else if (span < 0.0)
        span += 360.0;
    return span <= 10.0 ? 1 : std::uint64_t(std::ceil(span / 10.0));
}

// The edges of a polyline of n vertices, one more when it is closed.
std::uint64_t PolylineEdges(std::uint64_t vertices, bool closed)
{
    return vertices < 2 ? 0 : vertices - 1 + (closed ? 1 : 0);
}

// Block names compare without regard to ASCII case.
std::string BlockKey(std::string_view name)
{
    std::string key(TrimPair(name));
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

// What a block definition holds: its own segments and the blocks it inserts (name, times).
struct BlockContents
{
    std::uint64_t own = 0;
    std::vector<std::pair<std::string, std::uint64_t>> inserts;
    int state = 0; // 0 not resolved, 1 being resolved, 2 resolved
    std::uint64_t total = 0;
};
using BlockTable = std::unordered_map<std::string, BlockContents>;

// The segments a block holds with its nested inserts, each block resolved once (so the work is
// linear in the inserts). A block that inserts itself, directly or through others, and nesting
// deeper than kMaxBlockDepth add nothing.
constexpr int kMaxBlockDepth = 64;
std::uint64_t BlockSegments(BlockTable& blocks, const std::string& name, int depth)
{
    const auto found = blocks.find(name);
    if (found == blocks.end() || depth > kMaxBlockDepth)
        return 0;
    BlockContents& block = found->second;
    if (block.state == 2)
        return block.total;
    if (block.state == 1)
        return 0;
    block.state = 1;
    std::uint64_t total = block.own;
    for (const auto& [child, times] : block.inserts)
        total = CountAdd(total, CountTimes(BlockSegments(blocks, child, depth + 1), times));
    block.state = 2;
    block.total = total;
    return total;
}

// The entity being walked: its kind and name, the values of its slots (the first occurrence of
// each code), the values read for counts, and for the system's own line layout its first five
// values by place.
struct Entity
{
    EntityKind kind = EntityKind::None;
    std::string_view name;
    double values[SlotCount] = {};
    bool has[SlotCount] = {};
    std::string_view placed[5];
    std::size_t placedLines[5] = {};
    int pairs = 0;
    bool paperSpace = false;
    bool hasPaperCode = false;
    double flags = 0.0;   // 70: polyline and vertex flags, an INSERT's column count
    double rows = 0.0;    // 71: an INSERT's row count
    double vertices = -1; // 90: a LWPOLYLINE's vertex count
    bool hasFlags = false, hasRows = false;
    std::uint64_t points = 0; // 10 codes of a LWPOLYLINE
    std::string_view blockName;
    bool hasBlockName = false;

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
    int FlagBits() const { return hasFlags && flags >= 0.0 && flags < 65536.0 ? int(flags) : 0; }
};

// Where the walk is: the block definitions hold what inserts refer to, the ENTITIES section the
// drawing.
enum class WalkSection
{
    Blocks,
    Entities
};

class Walker
{
public:
    Walker(double maxMagnitude, DxfDrawing& drawing, SegmentParseError* error)
        : m_maxMagnitude(maxMagnitude), m_drawing(drawing), m_error(error)
    {
    }

    void EnterSection(WalkSection section)
    {
        m_section = section;
        m_block = nullptr;
    }

    // A pair inside the entity; false when a value it needs is unreadable.
    bool Add(int code, std::string_view value, std::size_t valueLine)
    {
        Entity& e = m_entity;
        if (e.kind == EntityKind::None || e.kind == EntityKind::Attached)
            return true;
        if (IsReadKind(e.kind))
        {
            if (e.pairs < 5)
            {
                e.placed[e.pairs] = value;
                e.placedLines[e.pairs] = valueLine;
            }
            ++e.pairs;
        }
        double number = 0.0;
        switch (code)
        {
        case 67:
            if (!e.hasPaperCode)
                e.paperSpace = CountValue(value, number) && number == 1.0;
            e.hasPaperCode = true;
            return true;
        case 70:
            if (!e.hasFlags && CountValue(value, number))
            {
                e.flags = number;
                e.hasFlags = true;
            }
            return true;
        case 71:
            if (!e.hasRows && CountValue(value, number))
            {
                e.rows = number;
                e.hasRows = true;
            }
            return true;
        case 90:
            if (e.vertices < 0.0 && CountValue(value, number) && number >= 0.0)
                e.vertices = number;
            return true;
        case 2:
            if (!e.hasBlockName)
                e.blockName = value;
            e.hasBlockName = true;
            return true;
        case 10: e.points = CountAdd(e.points, 1); break;
        default: break;
        }
        const int slot = SlotOf(code);
        if (slot < 0 || e.has[slot] || !KindUsesSlot(e.kind, slot))
            return true;
        if (m_section == WalkSection::Blocks)
        {
            // Block contents are only counted: a value without a number is left out.
            e.has[slot] = CountValue(value, e.values[slot]);
            return true;
        }
        if (!Convert(value, valueLine, e.values[slot]))
            return false;
        e.has[slot] = true;
        return true;
    }

    // Ends the entity being walked; false when a value it needs by place is unreadable.
    bool Finish()
    {
        const bool ok = m_section == WalkSection::Blocks ? FinishInBlock() : FinishInEntities();
        m_entity = Entity{};
        return ok;
    }

    // The end of the text inside a pair: the entity being walked is incomplete.
    void Cut()
    {
        if (m_section == WalkSection::Entities)
        {
            if (IsReadKind(m_entity.kind))
                ++m_drawing.report.incomplete;
            else if (m_entity.kind != EntityKind::None && m_entity.kind != EntityKind::Attached &&
                     m_entity.kind != EntityKind::Vertex)
                CountSkipped(m_entity.name, 0);
        }
        m_entity = Entity{};
        EndPolyline();
    }

    void Start(std::string_view name)
    {
        m_entity.Start(name);
        if (m_entity.kind != EntityKind::Vertex)
            EndPolyline();
    }

    // The end of a section: a polyline still open is closed.
    void EndSection()
    {
        EndPolyline();
        m_block = nullptr;
    }

    // Adds the segments of the blocks the ENTITIES section inserts to the INSERT count.
    void Resolve()
    {
        for (const auto& [name, times] : m_entityInserts)
        {
            const std::uint64_t held = CountTimes(BlockSegments(m_blocks, name, 0), times);
            DxfSkippedKind& kind = m_drawing.report.skippedKinds[m_insertKind];
            kind.segments = CountAdd(kind.segments, held);
        }
    }
    // Whether the text held block definitions with entities.
    bool BlockEntitiesSeen() const { return m_blockEntities; }

private:
    bool FinishInEntities()
    {
        Entity& e = m_entity;
        if (e.kind == EntityKind::None || e.kind == EntityKind::Attached || e.kind == EntityKind::Block ||
            e.kind == EntityKind::EndBlock)
        {
            if (e.kind == EntityKind::Block || e.kind == EntityKind::EndBlock)
                CountSkipped(e.name, 0);
            return true;
        }
        if (e.kind == EntityKind::Vertex)
        {
            CountVertex();
            return true;
        }
        if (e.paperSpace)
        {
            ++m_drawing.report.paperSpace;
            return true;
        }
        switch (e.kind)
        {
        case EntityKind::OwnLine:
            if (!(e.has[X1] || e.has[Y1] || e.has[X2] || e.has[Y2]))
                return FinishPlacedLine();
            [[fallthrough]];
        case EntityKind::Line:
            if (e.HasAll({X1, Y1, X2, Y2}))
                m_drawing.lines.push_back({e.values[X1], e.values[Y1], e.values[X2], e.values[Y2]});
            else
                ++m_drawing.report.incomplete;
            return true;
        case EntityKind::Circle:
        case EntityKind::Arc: FinishArc(); return true;
        case EntityKind::LwPolyline: CountSkipped(e.name, LwPolylineEdges()); return true;
        case EntityKind::Polyline: StartPolyline(); return true;
        case EntityKind::Insert:
        {
            m_insertKind = CountSkipped(e.name, 0);
            auto [name, times] = InsertOf();
            std::uint64_t& placed = m_entityInserts[std::move(name)];
            placed = CountAdd(placed, times);
            return true;
        }
        default: CountSkipped(e.name, 0); return true;
        }
    }

    // An entity of a block definition adds what it holds to the block; BLOCK and ENDBLK open and
    // close the definition.
    bool FinishInBlock()
    {
        Entity& e = m_entity;
        switch (e.kind)
        {
        case EntityKind::Block:
            m_block = &m_blocks[BlockKey(e.blockName)];
            return true;
        case EntityKind::EndBlock: m_block = nullptr; return true;
        case EntityKind::Vertex: CountVertex(); return true;
        case EntityKind::None:
        case EntityKind::Attached: return true;
        default: break;
        }
        if (m_block == nullptr)
            return true;
        m_blockEntities = true;
        switch (e.kind)
        {
        case EntityKind::Line:
        case EntityKind::OwnLine: m_block->own = CountAdd(m_block->own, 1); break;
        case EntityKind::Circle:
        case EntityKind::Arc:
            if (e.has[Radius] && e.values[Radius] > 0.0)
            {
                const bool arc = e.kind == EntityKind::Arc && e.has[StartAngle] && e.has[EndAngle];
                m_block->own = CountAdd(m_block->own, arc ? ArcChordCount(e.values[StartAngle], e.values[EndAngle])
                                                          : ArcChordCount(0.0, 360.0));
            }
            break;
        case EntityKind::LwPolyline: m_block->own = CountAdd(m_block->own, LwPolylineEdges()); break;
        case EntityKind::Polyline: StartPolyline(); break;
        case EntityKind::Insert: m_block->inserts.push_back(InsertOf()); break;
        default: break;
        }
        return true;
    }

    void FinishArc()
    {
        Entity& e = m_entity;
        if (!e.HasAll({X1, Y1, Radius}))
        {
            ++m_drawing.report.incomplete;
            return;
        }
        if (!(e.values[Radius] > 0.0))
        {
            ++m_drawing.report.badRadius;
            return;
        }
        // The extrusion's direction: +Z (the default) or -Z are the drawing plane seen from either
        // side; anything else is tilted out of it.
        const double ex = e.has[ExtrusionX] ? e.values[ExtrusionX] : 0.0;
        const double ey = e.has[ExtrusionY] ? e.values[ExtrusionY] : 0.0;
        const double ez = e.has[ExtrusionZ] ? e.values[ExtrusionZ] : 1.0;
        const double length = std::max({std::abs(ex), std::abs(ey), std::abs(ez)});
        if (!(length > 0.0) || std::abs(ex) > 1e-9 * length || std::abs(ey) > 1e-9 * length)
        {
            CountSkipped(std::string(e.name.substr(0, 64)) + "（不在XY平面）", 0);
            return;
        }
        // An arc names both angles; one alone leaves the circle whole.
        const bool arc = e.kind == EntityKind::Arc && e.has[StartAngle] && e.has[EndAngle];
        const double start = arc ? e.values[StartAngle] : 0.0;
        const double end = arc ? e.values[EndAngle] : 360.0;
        if (ez < 0.0)
            m_drawing.arcs.push_back({-e.values[X1], e.values[Y1], e.values[Radius], 180.0 - end, 180.0 - start});
        else
            m_drawing.arcs.push_back({e.values[X1], e.values[Y1], e.values[Radius], start, end});
    }

    std::uint64_t LwPolylineEdges() const
    {
        const Entity& e = m_entity;
        const std::uint64_t vertices = e.vertices >= 0.0 ? StatedCount(e.vertices) : e.points;
        return PolylineEdges(vertices, (e.FlagBits() & 1) != 0);
    }

    // The block an INSERT names and how many times it places it.
    std::pair<std::string, std::uint64_t> InsertOf() const
    {
        const Entity& e = m_entity;
        // A MINSERT's grid: 70 columns and 71 rows, one each when not given.
        const std::uint64_t columns = e.hasFlags ? std::max<std::uint64_t>(1, StatedCount(e.flags)) : 1;
        const std::uint64_t rows = e.hasRows ? std::max<std::uint64_t>(1, StatedCount(e.rows)) : 1;
        return {BlockKey(e.blockName), CountTimes(columns, rows)};
    }

    // A POLYLINE's vertices follow it as VERTEX entities up to SEQEND (or any other entity).
    void StartPolyline()
    {
        const int bits = m_entity.FlagBits();
        m_polyline = Polyline{};
        m_polyline.open = true;
        m_polyline.closed = (bits & 1) != 0;
        m_polyline.mesh = (bits & (16 | 64)) != 0; // polygon and polyface meshes are no chain
        m_polyline.block = m_section == WalkSection::Blocks ? m_block : nullptr;
        m_polyline.name = m_entity.name;
    }

    void CountVertex()
    {
        // Spline frame control points (16) and polyface face records (128) are not on the line.
        if (m_polyline.open && (m_entity.FlagBits() & (16 | 128)) == 0)
            m_polyline.vertices = CountAdd(m_polyline.vertices, 1);
    }

    void EndPolyline()
    {
        if (!m_polyline.open)
            return;
        const std::uint64_t edges = m_polyline.mesh ? 0 : PolylineEdges(m_polyline.vertices, m_polyline.closed);
        if (m_polyline.block != nullptr)
            m_polyline.block->own = CountAdd(m_polyline.block->own, edges);
        else if (m_section == WalkSection::Entities)
            CountSkipped(m_polyline.name, edges);
        m_polyline = Polyline{};
    }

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

    // Counts one entity of a kind not read with the segments it held; returns the kind's entry.
    std::size_t CountSkipped(std::string_view name, std::uint64_t segments)
    {
        auto& kinds = m_drawing.report.skippedKinds;
        const auto bump = [&kinds, segments](const std::string& shown) -> std::size_t {
            for (std::size_t k = 0; k < kinds.size(); ++k)
                if (kinds[k].name == shown)
                {
                    ++kinds[k].count;
                    kinds[k].segments = CountAdd(kinds[k].segments, segments);
                    return k;
                }
            return kinds.size();
        };
        std::string shown = name.empty() ? std::string("(无名)") : std::string(name.substr(0, 96));
        std::size_t k = bump(shown);
        if (k < kinds.size())
            return k;
        if (kinds.size() >= kMaxSkippedKinds)
        {
            shown = "其他";
            k = bump(shown);
            if (k < kinds.size())
                return k;
        }
        kinds.push_back({std::move(shown), 1, segments});
        return kinds.size() - 1;
    }

    struct Polyline
    {
        bool open = false, closed = false, mesh = false;
        std::uint64_t vertices = 0;
        BlockContents* block = nullptr;
        std::string_view name;
    };

    double m_maxMagnitude;
    DxfDrawing& m_drawing;
    SegmentParseError* m_error;
    Entity m_entity;
    WalkSection m_section = WalkSection::Entities;
    BlockTable m_blocks;
    BlockContents* m_block = nullptr; // the block definition being walked
    bool m_blockEntities = false;
    Polyline m_polyline;
    std::unordered_map<std::string, std::uint64_t> m_entityInserts; // block, times placed
    std::size_t m_insertKind = 0;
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
    if (paperSpace > 0 || !skippedKinds.empty())
    {
        out += "未读取的图元: ";
        bool first = true;
        const auto item = [&out, &first](const std::string& text) {
            if (!first)
                out += ", ";
            out += text;
            first = false;
        };
        if (paperSpace > 0)
            item("图纸空间图元 " + std::to_string(paperSpace) + "个");
        for (const DxfSkippedKind& kind : skippedKinds)
            item(kind.name + " " + std::to_string(kind.count) + "个" +
                 (kind.segments > 0 ? "（含线段" + std::to_string(kind.segments) + "条）" : std::string()));
    }
    if (incomplete > 0 || badRadius > 0 || zeroLength > 0)
    {
        if (!out.empty())
            out += "；";
        out += "舍弃的记录: ";
        bool first = true;
        const auto item = [&out, &first](int count, const char* what, const char* unit) {
            if (count <= 0)
                return;
            if (!first)
                out += ", ";
            out += std::string(what) + " " + std::to_string(count) + unit;
            first = false;
        };
        item(incomplete, "缺少坐标或半径的图元", "个");
        item(badRadius, "半径无效的圆/圆弧", "个");
        item(zeroLength, "长度为零的线段", "条");
    }
    return out;
}

std::string DxfNoLineText(const DxfImportReport& report)
{
    if (report.blocksOnly)
        return "文件只含图块定义，没有图元";
    std::string out = "没有可读取的线段";
    if (!report.Empty())
        out += "（" + report.Text() + "）";
    return out;
}

bool ReadDxfDrawing(std::string_view text, double maxMagnitude, DxfDrawing& drawing, SegmentParseError* error)
{
    drawing = DxfDrawing{};
    // A binary DXF file starts with this sentinel; its pairs are not text lines.
    if (text.substr(0, 18) == "AutoCAD Binary DXF")
    {
        Fail(error, 0, "二进制DXF文件无法读取，请另存为文本DXF");
        return false;
    }
    Walker walker(maxMagnitude, drawing, error);
    CDxfTextLines lines(text);
    bool entities = false, blocks = false, sectionStart = false;
    bool ok = true;
    std::string_view codeLine, valueLine;
    while (ok && lines.Next(codeLine))
    {
        if (!lines.Next(valueLine))
        {
            if (entities || blocks)
                walker.Cut();
            break;
        }
        const int code = CodeOf(codeLine);
        if (!entities && !blocks)
        {
            const std::string_view value = TrimPair(valueLine);
            entities = code == 2 && value == "ENTITIES";
            blocks = code == 2 && sectionStart && value == "BLOCKS";
            sectionStart = code == 0 && value == "SECTION";
            if (entities || blocks)
                walker.EnterSection(entities ? WalkSection::Entities : WalkSection::Blocks);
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
        {
            walker.EndSection();
            if (entities || name == "EOF")
                break;
            blocks = false;
            continue;
        }
        walker.Start(name);
    }
    if (ok && (entities || blocks))
        ok = walker.Finish();
    walker.EndSection();
    if (!ok)
    {
        drawing = DxfDrawing{};
        return false;
    }
    walker.Resolve();
    drawing.report.blocksOnly = !entities && walker.BlockEntitiesSeen();
    return true;
}

} // namespace PreFormats
