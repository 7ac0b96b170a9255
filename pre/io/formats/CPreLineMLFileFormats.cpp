// The ML line format of movable and fixed lines.
#include "CPreLineMLFileFormats.h"

#include "CPreFixedLineStoreImpl.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStoreImpl.h"
#include "DefaultGroupNames.h"
#include "FormatFiles.h"
#include "ParallelTeam.h"
#include "NumberScanner.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace PreFormats
{

namespace
{

// MLHeader.inc must supply exactly 21 strings: more do not compile, and fewer leave null pointers
// that AppendHeader would append.
const char* const kMLHeader[21] = {
#include "MLHeader.inc"
};

// Both exports start with these lines. To be skipped on import, each has to be blank or begin with
// #, because ReadMLText takes the first other line as the mode line.
void AppendHeader(std::string& text)
{
    for (const char* line : kMLHeader)
    {
        text += line;
        text += '\n';
    }
}

// Fixed notation with 17 digits after the point (10 is 10.00000000000000000).
void AppendFixed17(std::string& out, double value)
{
    // Large enough for any double: up to 309 digits before the point, 17 after it, the point and a
    // sign make 328 characters.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 17);
    out.append(text, result.ptr);
}

// Compares exactly, without a tolerance: a segment 1e-12 long is kept.
bool IsZeroLength(const double* s) { return s[0] == s[2] && s[1] == s[3]; }

// Writes the warnings, and one line for the zero-length segments dropped, to standard error.
void EmitWarnings(const MLFileContent& content, int dropped)
{
    for (const std::string& warning : content.warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    if (dropped > 0)
        std::fprintf(stderr, "警告: 忽略了%d条两端点重合的线段\n", dropped);
}

// Scales the pair to unit length in place, so (3, 4) becomes (0.6, 0.8). A vector shorter than
// 1e-6 has no usable direction and is replaced by (0, -1), which also avoids dividing by zero.
void Normalise(double& x, double& y)
{
    const double length = std::hypot(x, y);
    if (length < 1e-6)
    {
        x = 0.0;
        y = -1.0;
    }
    else
    {
        x /= length;
        y /= length;
    }
}

// The mode-line checks in their order; an empty answer is a pass. On a pass, mode and parameters
// (directions normalised) are set.
std::string CheckModeLine(const MLFileContent& content, std::size_t segmentCount, int& mode, std::vector<double>& p)
{
    // Covers a file without a mode line, a mode line without numbers, and one with a number out of
    // range.
    if (!content.hasModeLine || content.mode.empty() || content.modeLineOutOfRange)
        return "可动线模式数据缺失:";
    const double first = content.mode[0];
    // The mode is checked against the int range before it is truncated.
    if (!(first > -2147483649.0 && first < 2147483648.0))
        return "可动线模式错误:";
    // Truncates, so 1.9 selects mode 1.
    mode = static_cast<int>(first);
    // The parameters start after the mode, so p[0] is the second number on the line. Extra numbers
    // are accepted, and BuildRecords copies only those its mode uses.
    p.assign(content.mode.begin() + 1, content.mode.end());
    switch (mode)
    {
    case 1:
        if (p.size() < 3)
            return "可动线模式1参数设置错误:";
        // p[1] and p[2] form the direction in modes 1, 3 and 5; p[0] is left as read.
        Normalise(p[1], p[2]);
        return {};
    case 2:
        // Written as a negation so that NaN fails as well.
        if (p.size() < 3 || !(p[0] > 0.0))
            return "可动线模式2参数设置错误:";
        return {};
    case 3:
        if (p.size() < 6)
            return "可动线模式3参数设置错误:";
        Normalise(p[1], p[2]);
        return {};
    case 4:
        // The two values are the start and end of the time span. Requiring p[0] < p[1] keeps the
        // span positive, and BuildMode4Records divides by it.
        if (p.size() < 2 || p[0] < 0.0 || p[1] < 0.0 || !(p[0] < p[1]))
            return "可动线模式4参数设置错误";
        // Each record needs a start and an end segment, so an odd count cannot be paired.
        if (segmentCount % 2 != 0)
            return "可动线模式4设置错误,可动线数目不是偶数，数据文件无效。";
        return {};
    case 5:
        if (p.size() < 4 || p[3] < 0.0)
            return "可动线模式5参数设置错误。";
        Normalise(p[1], p[2]);
        return {};
    default: return "可动线模式错误:";
    }
}

// Mode 4: record i from segment i (start position) and segment h + i (end position). Pairs with a
// zero-length start or end are dropped.
std::vector<CPreMovableLine> BuildMode4Records(const std::vector<double>& s, const std::vector<double>& p, int& dropped)
{
    // Eight doubles make one pair. Four segments are 16 doubles and h = 2: record 0 takes segments
    // 0 and 2, record 1 takes 1 and 3.
    const std::size_t h = s.size() / 8;
    const double span = p[1] - p[0];
    std::vector<CPreMovableLine> records;
    records.reserve(h);
    for (std::size_t i = 0; i < h; ++i)
    {
        const double* a = s.data() + 4 * i;
        const double* b = s.data() + 4 * (h + i);
        // The whole pair goes if either half is degenerate, and it counts as one drop.
        if (IsZeroLength(a) || IsZeroLength(b))
        {
            ++dropped;
            continue;
        }
        CPreMovableLine r;
        r.X1 = a[0];
        r.Y1 = a[1];
        r.X2 = a[2];
        r.Y2 = a[3];
        r.MoveMode = 4;
        // Slots 0 and 3 hold the start and end time, 1 and 2 the velocity of the second endpoint,
        // 4 and 5 that of the first. With times 2 and 6, X1 moving from 1 to 9 gives slot 4 the
        // value 8 / 4 = 2. Export reverses this, so both must keep the same slots.
        r.ModeParameter = {p[0], (b[2] - a[2]) / span, (b[3] - a[3]) / span,
                           p[1], (b[0] - a[0]) / span, (b[1] - a[1]) / span};
        records.push_back(r);
    }
    return records;
}

// Modes 1, 2, 3 and 5: one record per segment, built by index in parallel so the list keeps the
// file order at any thread count.
// The mode of the mode line as CheckModeLine reads it, or 0 when it has none.
int LeadingMode(const MLFileContent& content)
{
    // Import needs the mode before CheckModeLine runs, to refuse a mode 4 file with a skipped
    // line. Zero is no valid mode, so it matches no case.
    if (!content.hasModeLine || content.mode.empty() || content.modeLineOutOfRange)
        return 0;
    const double first = content.mode[0];
    return first > -2147483649.0 && first < 2147483648.0 ? static_cast<int>(first) : 0;
}

bool AllModeValuesFinite(const std::vector<CPreMovableLine>& records)
{
    // Looks at the mode parameters only; the coordinates are not tested here.
    for (const CPreMovableLine& r : records)
        for (double v : r.ModeParameter)
            if (!std::isfinite(v))
                return false;
    return true;
}

// The mode line a record is written with: its mode, ",", and the values the mode uses.
std::string ModeLineOf(const CPreMovableLine& line)
{
    // Export also uses this text to decide whether two lines share a motion. Values are compared
    // as printed, so differences too small for 17 decimals do not count.
    std::string text = std::to_string(line.MoveMode);
    text += ',';
    std::vector<int> slots;
    switch (line.MoveMode)
    {
    case 1:
    case 2: slots = {0, 1, 2}; break;
    case 3: slots = {0, 1, 2, 3, 4, 5}; break;
    // Only the two times are written. The velocities in the other slots differ from line to line
    // and are recovered from the end positions, so mode 4 lines with equal times can share a file.
    case 4: slots = {0, 3}; break;
    case 5: slots = {0, 1, 2, 3}; break;
    default: break;
    }
    for (std::size_t k = 0; k < slots.size(); ++k)
    {
        if (k > 0)
            text += ',';
        AppendFixed17(text, line.ModeParameter[static_cast<std::size_t>(slots[k])]);
    }
    return text;
}

// The list gets its full size first, and each iteration writes only its own element, so the
// threads need neither a lock nor an append. CheckModeLine must have passed, since p is read
// without a length check.
std::vector<CPreMovableLine> BuildRecords(const std::vector<double>& s, int mode, const std::vector<double>& p)
{
    const long long n = static_cast<long long>(s.size() / 4);
    std::vector<CPreMovableLine> records(static_cast<std::size_t>(n));
    // Modes 1 and 2 use three values, mode 5 four and mode 3 six. The remaining slots keep the
    // record's defaults.
    const std::size_t used = mode == 3 ? 6 : mode == 5 ? 4 : 3;
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (long long i = 0; i < n; ++i)
        {
            CPreMovableLine& r = records[static_cast<std::size_t>(i)];
            const double* v = s.data() + 4 * i;
            r.X1 = v[0];
            r.Y1 = v[1];
            r.X2 = v[2];
            r.Y2 = v[3];
            r.MoveMode = mode;
            for (std::size_t k = 0; k < used; ++k)
                r.ModeParameter[k] = p[k];
        }
    }
    return records;
}

// Drops zero-length segments in place; answers how many.
int DropZeroLength(std::vector<double>& s)
{
    // Compacts towards the front. The write index never passes the read index, so no unread
    // segment is overwritten. With three segments and a degenerate second one, the third moves to
    // doubles 4 to 7 and the size becomes 8.
    std::size_t out = 0;
    int dropped = 0;
    for (std::size_t k = 0; k + 4 <= s.size(); k += 4)
    {
        if (IsZeroLength(s.data() + k))
        {
            ++dropped;
            continue;
        }
        for (int i = 0; i < 4; ++i)
            s[out + i] = s[k + i];
        out += 4;
    }
    s.resize(out);
    return dropped;
}

} // namespace

// The first line that is neither blank nor a comment becomes the mode line, and later ones are
// read as segments. The warn flag controls only the warning texts; the counters and the first
// skipped line are recorded either way.
MLFileContent ReadMLText(std::string_view text, bool warn)
{
    MLFileContent content;
    const auto skipped = [&](std::size_t number, const char* reason) {
        // Keeps the first skipped line only. Zero stands for none, so real line numbers must not
        // be zero.
        if (content.firstSkippedLine == 0)
        {
            content.firstSkippedLine = number;
            content.firstSkippedReason = reason;
        }
    };
    ForEachTextLine(text, [&](std::string_view raw, std::size_t number) {
        const std::string_view line = TrimSpaces(raw);
        if (line.empty() || line.front() == '#')
            return true;
        if (!content.hasModeLine)
        {
            // Set before scanning, so even a line without numbers is used up as the mode line;
            // CheckModeLine then refuses it for its empty mode.
            content.hasModeLine = true;
            std::size_t pos = 0;
            double value = 0.0;
            for (;;)
            {
                const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(line, pos, value);
                if (status == Geometry2D::ScanStatus::None)
                    break;
                if (status == Geometry2D::ScanStatus::OutOfRange)
                {
                    // The numbers read so far stay in the list, but the flag makes CheckModeLine
                    // refuse the line.
                    content.modeLineOutOfRange = true;
                    break;
                }
                content.mode.push_back(value);
            }
            return true;
        }
        double v[4];
        int count = 0;
        bool bad = false;
        std::size_t pos = 0;
        std::size_t begin = 0;
        double value = 0.0;
        // The whole line is scanned: a number out of range anywhere on it refuses the line.
        for (;;)
        {
            const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(line, pos, value, &begin);
            if (status == Geometry2D::ScanStatus::None)
                break;
            if (status == Geometry2D::ScanStatus::OutOfRange)
            {
                // begin and pos enclose the text of the offending number, so the warning can quote
                // it as written.
                if (warn)
                    content.warnings.push_back("警告: 数字超出范围: " + std::string(line.substr(begin, pos - begin)));
                bad = true;
                break;
            }
            // Numbers after the fourth are counted but not stored, which keeps the write inside v.
            if (count < 4)
                v[count] = value;
            ++count;
        }
        if (bad)
        {
            ++content.badNumberLines;
            skipped(number, "数字超出范围");
            return true;
        }
        // A line without numbers, such as the lone semicolons Export writes between records, is
        // neither a segment nor a short line and passes silently.
        if (count >= 4)
        {
            content.segments.insert(content.segments.end(), {v[0], v[1], v[2], v[3]});
        }
        else if (count > 0)
        {
            ++content.shortLines;
            skipped(number, "行中数字数量不足4个");
            if (warn)
                content.warnings.push_back("警告: 行中数字数量不足4个: " + std::string(line));
        }
        return true;
    });
    return content;
}

} // namespace PreFormats

using namespace PreFormats;

// Decodes and checks everything before a group is created, so a refused file leaves the store as
// it was. Refusals go to the store, while the warnings about single lines go to standard error.
void CPreMovableLineMLFileIO::Import(const std::filesystem::path& path, CPreModelContext* context)
{
    if (!context || !context->movableLines)
        return;
    CPreMovableLineStoreImpl& store = *context->movableLines;
    std::vector<char> bytes;
    if (!ReadImportFile(path, store, bytes))
        return;
    MLFileContent content = ReadMLText(std::string_view(bytes.data(), bytes.size()), true);
    // Without any segment the mode line is not examined; only the warnings are written.
    if (content.segments.empty())
    {
        EmitWarnings(content, 0);
        return;
    }
    // Mode 4 pairs the n-th start position with the n-th end position by their place in the file:
    // a line left out would shift every pair after it.
    if (LeadingMode(content) == 4 && content.firstSkippedLine != 0)
    {
        EmitWarnings(content, 0);
        ReportBadContent(store, path, content.firstSkippedLine,
                         content.firstSkippedReason + "（移动模式4的起止位置按顺序成对，此行无法略去）");
        return;
    }
    int mode = 0;
    std::vector<double> p;
    // Called with the number of segments before zero-length ones are dropped, so the even-count
    // rule of mode 4 applies to the file as written.
    const std::string failure = CheckModeLine(content, content.segments.size() / 4, mode, p);
    if (!failure.empty())
    {
        EmitWarnings(content, 0);
        store.NotifyError(-1, failure + PathText(path));
        return;
    }
    int dropped = 0;
    std::vector<CPreMovableLine> records;
    if (mode == 4)
    {
        // DropZeroLength must not run first in mode 4: removing a single segment would shift the
        // halves against each other. Degenerate segments are dropped here as whole pairs.
        records = BuildMode4Records(content.segments, p, dropped);
    }
    else
    {
        dropped = DropZeroLength(content.segments);
        records = BuildRecords(content.segments, mode, p);
    }
    EmitWarnings(content, dropped);
    // Mode-4 velocities are position differences over the time span: a span of 1e-300 or
    // coordinates near the double range overflow them.
    if (!AllModeValuesFinite(records))
    {
        store.NotifyError(-1, (mode == 4 ? "可动线模式4参数设置错误" : "可动线模式错误:") + PathText(path));
        return;
    }
    // Checked before the group is created, so a file whose segments were all dropped leaves no
    // empty group behind.
    if (records.empty())
        return;
    const int groupId = store.GetOrAddGroup(UniqueMovableLineGroupName(store));
    if (groupId < 0)
        return;
    // The records go in as one batch. If the store refuses them, the new group is deleted again
    // and no creation notice is sent.
    if (!store.AddMovableLinesToGroup(records, groupId))
    {
        store.DeleteGroup(groupId);
        return;
    }
    store.NotifyGroupCreated(groupId);
    ReportDroppedRecords(store, path,
                         {{content.badNumberLines, "行含超出范围数字的数据"},
                          {content.shortLines, "行数字不足4个的数据"},
                          {dropped, mode == 4 ? "对起止位置中有两端点重合的线段" : "条两端点重合的线段"}});
}

void CPreMovableLineMLFileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                                     const std::vector<CPreMovableLine*>& lines)
{
    if (!context || !context->movableLines || lines.empty())
        return;
    std::string text;
    text.reserve(4096 + lines.size() * 180);
    AppendHeader(text);
    // Supplies the mode line and the mode for the whole file; the list is known not to be empty
    // here.
    const CPreMovableLine& first = *lines.front();
    // One mode line serves the whole file: every record must be written with the same one, or
    // some would come back with another record's motion.
    const std::string modeLine = ModeLineOf(first);
    for (const CPreMovableLine* line : lines)
    {
        // One differing line refuses the whole export, before anything is written to disk.
        if (ModeLineOf(*line) != modeLine)
        {
            context->movableLines->NotifyError(
                -1, "所选可动线的移动模式或模式参数不止一种，一个ML文件只能保存一种移动模式，请按移动模式分组导出:" +
                        PathText(path));
            return;
        }
    }
    text += modeLine;
    text += "\n;\n";
    const auto appendSegment = [&](double x1, double y1, double x2, double y2) {
        text += '(';
        AppendFixed17(text, x1);
        text += ',';
        AppendFixed17(text, y1);
        text += "), (";
        AppendFixed17(text, x2);
        text += ',';
        AppendFixed17(text, y2);
        text += ")\n;\n";
    };
    // For mode 4 these are the start positions. They must all come before the end positions,
    // because BuildMode4Records splits the list in the middle.
    for (const CPreMovableLine* line : lines)
        appendSegment(line->X1, line->Y1, line->X2, line->Y2);
    if (first.MoveMode == 4)
    {
        // The time span is the same for all lines, since the mode line comparison above covers
        // both times.
        const double d = first.ModeParameter[3] - first.ModeParameter[0];
        for (const CPreMovableLine* line : lines)
        {
            const auto& m = line->ModeParameter;
            // Start plus span times velocity gives the end position: X1 = 1 with span 4 and slot 4
            // = 2 is written as 9.
            appendSegment(line->X1 + d * m[4], line->Y1 + d * m[5], line->X2 + d * m[1], line->Y2 + d * m[2]);
        }
    }
    WriteExportFile(path, *context->movableLines, text);
}

void CPreFixedLineMLFileIO::Import(const std::filesystem::path& path, CPreModelContext* context)
{
    if (!context || !context->fixedLines)
        return;
    CPreFixedLineStoreImpl& store = *context->fixedLines;
    std::vector<char> bytes;
    if (!ReadImportFile(path, store, bytes))
        return;
    // The mode line is still taken from the file but not checked, as fixed lines have no motion; a
    // bad mode does not stop this import.
    MLFileContent content = ReadMLText(std::string_view(bytes.data(), bytes.size()), false);
    const int dropped = DropZeroLength(content.segments);
    content.warnings.clear();
    EmitWarnings(content, dropped);
    // Leaves before a group is created when no usable segment remains.
    if (content.segments.empty())
        return;
    const int badNumberLines = content.badNumberLines, shortLines = content.shortLines;
    const int groupId = store.GetOrAddGroup(UniqueFixedLineGroupName(store));
    if (groupId < 0)
        return;
    for (std::size_t k = 0; k + 4 <= content.segments.size(); k += 4)
    {
        const double* s = content.segments.data() + k;
        store.AddFixedLineToGroup(s[0], s[1], s[2], s[3], groupId);
    }
    // One notice after all adds, so observers find the group complete.
    store.NotifyGroupCreated(groupId);
    ReportDroppedRecords(store, path,
                         {{badNumberLines, "行含超出范围数字的数据"},
                          {shortLines, "行数字不足4个的数据"},
                          {dropped, "条两端点重合的线段"}});
}

void CPreFixedLineMLFileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                                   const std::vector<CPreFixedLine*>& lines)
{
    if (!context || !context->fixedLines || lines.empty())
        return;
    std::string text;
    text.reserve(4096 + lines.size() * 100);
    AppendHeader(text);
    // The reader uses up the first content line as the mode line, so without this one the first
    // segment would be lost. If the file is imported as movable lines, it means mode 1, and
    // Normalise turns its direction (0, 0) into (0, -1).
    text += "1,0,0,0;\n";
    for (const CPreFixedLine* line : lines)
    {
        // Bare comma-separated numbers suffice here: ReadMLText picks numbers out of the line,
        // with or without the brackets of the movable layout.
        AppendDouble17(text, line->X1);
        text += ',';
        AppendDouble17(text, line->Y1);
        text += ',';
        AppendDouble17(text, line->X2);
        text += ',';
        AppendDouble17(text, line->Y2);
        text += '\n';
    }
    WriteExportFile(path, *context->fixedLines, text);
}
