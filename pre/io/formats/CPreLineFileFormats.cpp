// The shared reader and writer of the GeoLine, DXF and VTK line files, over a per-kind table.
#include "CPreLineFileFormats.h"

#include "CPreBoltStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStoreImpl.h"
#include "DefaultGroupNames.h"
#include "DxfEntities.h"
#include "FormatFiles.h"
#include "SegmentImport.h"

using namespace PreFormats;

namespace
{

// What differs between the four kinds: the store, the default group name and the add operation.
template <class TElement> struct LineKind;

// The primary template is only declared, so using a type without a specialisation fails to
// compile. Of may answer null, which both entry points test before use. Add expects v to point at
// four doubles in the order x1, y1, x2, y2, the layout the parsers deliver.
template <> struct LineKind<CPreFixedLine>
{
    using Store = CPreFixedLineStoreImpl;
    static Store* Of(CPreModelContext& c) { return c.fixedLines; }
    static std::string NewGroupName(const Store& s) { return UniqueFixedLineGroupName(s); }
    static int Add(Store& s, const double* v, int g) { return s.AddFixedLineToGroup(v[0], v[1], v[2], v[3], g); }
};

template <> struct LineKind<CPreMovableLine>
{
    using Store = CPreMovableLineStoreImpl;
    static Store* Of(CPreModelContext& c) { return c.movableLines; }
    static std::string NewGroupName(const Store& s) { return UniqueMovableLineGroupName(s); }
    static int Add(Store& s, const double* v, int g) { return s.AddMovableLineToGroup(v[0], v[1], v[2], v[3], g); }
};

template <> struct LineKind<CPreBolt>
{
    using Store = CPreBoltStoreImpl;
    static Store* Of(CPreModelContext& c) { return c.bolts; }
    static std::string NewGroupName(const Store& s) { return UniqueBoltGroupName(s); }
    static int Add(Store& s, const double* v, int g) { return s.AddBoltToGroup(v[0], v[1], v[2], v[3], g); }
};

template <> struct LineKind<CPreJoint>
{
    using Store = CPreJointStoreImpl;
    static Store* Of(CPreModelContext& c) { return c.joints; }
    static std::string NewGroupName(const Store& s) { return UniqueJointGroupName(s); }
    static int Add(Store& s, const double* v, int g) { return s.AddJointToGroup(v[0], v[1], v[2], v[3], g); }
};

const char kGeoLineHeader[] = "#GeoLine文件为线段数据文件，书写格式为x1,y1,x2,y2 ，代表线段的两个端点坐标 "
                              "用逗号或者空格隔开。每行的前4个数字有效，多写无效。";

void AppendGeoLine(std::string& text, const CPreLineSegment& s)
{
    AppendDouble17(text, s.X1);
    text += ',';
    AppendDouble17(text, s.Y1);
    text += ',';
    AppendDouble17(text, s.X2);
    text += ',';
    AppendDouble17(text, s.Y2);
    text += '\n';
}

// A LINE entity with its group codes and z = 0. The "AcDbLine" marker keeps x1, y1, x2, y2 two,
// four, eight and ten lines after it, where the positional reader takes them.
void AppendDxfLine(std::string& text, const CPreLineSegment& s)
{
    // Group codes and values alternate line by line. Another pair inserted between the AcDbLine
    // marker and the last coordinate would shift the fixed offsets and break reading the file
    // back.
    text += "0\nLINE\n8\n0\n100\nAcDbEntity\n100\nAcDbLine\n10\n";
    AppendDouble17(text, s.X1);
    text += "\n20\n";
    AppendDouble17(text, s.Y1);
    text += "\n30\n0\n11\n";
    AppendDouble17(text, s.X2);
    text += "\n21\n";
    AppendDouble17(text, s.Y2);
    text += "\n31\n0\n";
}

// Builds the complete file in memory, so ExportLineFile writes it in one step. GeoLine and DXF
// take each element as a CPreLineSegment, while VTK reads its ends directly. The pointers are
// dereferenced unchecked, so the list must not contain null.
template <class TElement> std::string BuildText(const std::vector<TElement*>& elements, LineFileKind kind)
{
    std::string text;
    text.reserve(elements.size() * 120 + 256);
    switch (kind)
    {
    case LineFileKind::GeoLine:
        text += kGeoLineHeader;
        text += '\n';
        for (const TElement* e : elements)
            AppendGeoLine(text, *e);
        break;
    case LineFileKind::DXF:
        // The HEADER section is left empty; the LINE entities belong inside ENTITIES, which is
        // closed after the loop, before the EOF marker.
        text += "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (const TElement* e : elements)
            AppendDxfLine(text, *e);
        text += "0\nENDSEC\n0\nEOF\n";
        break;
    case LineFileKind::VTK: {
        const std::size_t n = elements.size();
        text += "# vtk DataFile Version 3.0\nLine Data\nASCII\nDATASET POLYDATA\n";
        // Points are not shared between segments: segment i owns points 2i and 2i + 1, even where
        // two segments touch.
        text += "POINTS " + std::to_string(2 * n) + " double\n";
        for (const TElement* e : elements)
        {
            AppendDouble17(text, e->X1);
            text += ' ';
            AppendDouble17(text, e->Y1);
            text += " 0\n";
            AppendDouble17(text, e->X2);
            text += ' ';
            AppendDouble17(text, e->Y2);
            text += " 0\n";
        }
        text += "LINES " + std::to_string(n) + " " + std::to_string(3 * n) + "\n";
        for (std::size_t i = 0; i < n; ++i)
            text += "2 " + std::to_string(2 * i) + " " + std::to_string(2 * i + 1) + "\n";
        break;
    }
    }
    return text;
}

} // namespace

// Parses the whole file into a flat list of doubles, four per segment, and touches the store only
// after the parse has succeeded. Group creation, the adds and the single notice follow in that
// order; skipped records are reported last.
template <class TElement>
void ImportLineFile(const std::filesystem::path& path, CPreModelContext* context, LineFileKind kind)
{
    using Kind = LineKind<TElement>;
    // VTK has no reader here, so it is turned away before the file is opened.
    if (!context || kind == LineFileKind::VTK)
        return;
    typename Kind::Store* store = Kind::Of(*context);
    if (!store)
        return;
    std::vector<char> bytes;
    if (!ReadImportFile(path, *store, bytes))
        return;
    // The view points into bytes, which must outlive the parse.
    const std::string_view text(bytes.data(), bytes.size());
    bool found = false;
    SegmentParseError error;
    DxfImportReport report;
    SegmentImportDrops drops;
    const bool dxf = kind == LineFileKind::DXF;
    const std::vector<double> segments =
        dxf ? ParseDXFSegments(text, found, &error, &report) : ParseGeoLineSegments(text, found, &error, &drops);
    // An empty reason is the sign of success; the segments are not used otherwise.
    if (!error.reason.empty())
    {
        ReportBadContent(*store, path, error.line, error.reason);
        return;
    }
    // A DXF file whose every record was passed over is refused with what was passed over.
    if (dxf && segments.size() < 4)
    {
        ReportBadContent(*store, path, 0, DxfNoLineText(report));
        return;
    }
    // A GeoLine file without segments creates no group but still reaches the report of dropped
    // records below.
    if (segments.size() >= 4)
    {
        // The merge keeps only finite segments of positive length, which the store accepts.
        const int groupId = store->GetOrAddGroup(Kind::NewGroupName(*store));
        // A negative id means there is no group to fill, so the import ends before anything is
        // added or announced.
        if (groupId < 0)
            return;
        // Adding 4 to k, instead of subtracting it from the unsigned size, cannot wrap round.
        // Eight doubles give k = 0 and 4, that is two segments.
        for (std::size_t k = 0; k + 4 <= segments.size(); k += 4)
            Kind::Add(*store, segments.data() + k, groupId);
        // Sent once, after the adds, so observers find the group already filled.
        store->NotifyGroupCreated(groupId);
    }
    if (dxf)
    {
        // Reached when some lines were imported but other records were passed over; a DXF file
        // without any line has been refused above.
        if (!report.Empty())
            store->NotifyNotice(PathText(path) + ": " + report.Text());
    }
    else
    {
        ReportDroppedRecords(
            *store, path,
            {{drops.shortLines, "行数字不足4个的数据"}, {drops.droppedSegments, "条两端点重合或坐标无效的线段"}});
    }
}

template <class TElement>
void ExportLineFile(const std::filesystem::path& path, CPreModelContext* context,
                    const std::vector<TElement*>& elements, LineFileKind kind)
{
    using Kind = LineKind<TElement>;
    if (!context || elements.empty())
        return;
    typename Kind::Store* store = Kind::Of(*context);
    // The store is needed although the elements are already at hand, because WriteExportFile takes
    // it along with the path.
    if (!store)
        return;
    WriteExportFile(path, *store, BuildText(elements, kind));
}

// The header only declares the two templates, so their bodies must be instantiated here for the
// CPreLineFileIO classes to link. A further kind needs a LineKind specialisation and one line in
// each group below.
template void ImportLineFile<CPreFixedLine>(const std::filesystem::path&, CPreModelContext*, LineFileKind);
template void ImportLineFile<CPreMovableLine>(const std::filesystem::path&, CPreModelContext*, LineFileKind);
template void ImportLineFile<CPreBolt>(const std::filesystem::path&, CPreModelContext*, LineFileKind);
template void ImportLineFile<CPreJoint>(const std::filesystem::path&, CPreModelContext*, LineFileKind);
template void ExportLineFile<CPreFixedLine>(const std::filesystem::path&, CPreModelContext*,
                                            const std::vector<CPreFixedLine*>&, LineFileKind);
template void ExportLineFile<CPreMovableLine>(const std::filesystem::path&, CPreModelContext*,
                                              const std::vector<CPreMovableLine*>&, LineFileKind);
template void ExportLineFile<CPreBolt>(const std::filesystem::path&, CPreModelContext*, const std::vector<CPreBolt*>&,
                                       LineFileKind);
template void ExportLineFile<CPreJoint>(const std::filesystem::path&, CPreModelContext*, const std::vector<CPreJoint*>&,
                                        LineFileKind);
