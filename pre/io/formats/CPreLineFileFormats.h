// The line exchange formats of fixed lines, movable lines, bolts and joints: GeoLine (segment
// text), DXF (LINE entities) and VTK (legacy polygon data, export only).
//
// One reader and one writer per format serve the four kinds; a kind differs only in its store,
// its default group name and its add operation (LineKind in the .cpp). An import parses the whole
// file, then creates one new group, adds the segments in order and sends one group-created
// notice; a file that cannot be opened or read, or whose numbers cannot be converted, is reported
// through the kind's store as OnError(-1, ...) and changes nothing. An export builds its text and
// writes it atomically; an empty list or a null context does nothing.
#pragma once

#include "CPreFileIOBase.h"

enum class LineFileKind
{
    GeoLine,
    DXF,
    VTK
};

// The shared reader and writer, defined for the four element records.
template <class TElement>
void ImportLineFile(const std::filesystem::path& path, CPreModelContext* context, LineFileKind kind);
template <class TElement>
void ExportLineFile(const std::filesystem::path& path, CPreModelContext* context,
                    const std::vector<TElement*>& elements, LineFileKind kind);

// A registered line format: the shared reader and writer for one kind and one file format. The
// VTK formats only export.
template <class TBase, LineFileKind Kind> class CPreLineFileIO : public TBase
{
public:
    using Element = typename TBase::Element;

    void Import(const std::filesystem::path& path, CPreModelContext* context) override
    {
        if constexpr (Kind != LineFileKind::VTK)
            ImportLineFile<Element>(path, context, Kind);
    }
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<Element*>& elements) override
    {
        ExportLineFile<Element>(path, context, elements, Kind);
    }
};

class CPreFixedLineGeoLineFileIO : public CPreLineFileIO<CPreFixedLineFileIOBase, LineFileKind::GeoLine>
{
};
class CPreFixedLineDXFFileIO : public CPreLineFileIO<CPreFixedLineFileIOBase, LineFileKind::DXF>
{
};
class CPreFixedLineVTKFileIO : public CPreLineFileIO<CPreFixedLineFileIOBase, LineFileKind::VTK>
{
};
class CPreMovableLineGeoLineFileIO : public CPreLineFileIO<CPreMovableLineFileIOBase, LineFileKind::GeoLine>
{
};
class CPreMovableLineDXFFileIO : public CPreLineFileIO<CPreMovableLineFileIOBase, LineFileKind::DXF>
{
};
class CPreMovableLineVTKFileIO : public CPreLineFileIO<CPreMovableLineFileIOBase, LineFileKind::VTK>
{
};
class CPreBoltGeoLineFileIO : public CPreLineFileIO<CPreBoltFileIOBase, LineFileKind::GeoLine>
{
};
class CPreBoltDXFFileIO : public CPreLineFileIO<CPreBoltFileIOBase, LineFileKind::DXF>
{
};
class CPreBoltVTKFileIO : public CPreLineFileIO<CPreBoltFileIOBase, LineFileKind::VTK>
{
};
class CPreJointGeoLineFileIO : public CPreLineFileIO<CPreJointFileIOBase, LineFileKind::GeoLine>
{
};
class CPreJointDXFFileIO : public CPreLineFileIO<CPreJointFileIOBase, LineFileKind::DXF>
{
};
class CPreJointVTKFileIO : public CPreLineFileIO<CPreJointFileIOBase, LineFileKind::VTK>
{
};
