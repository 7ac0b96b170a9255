// CPreFileIORegistry: extension keys and the ten dispatchers.
#include "CPreFileIORegistry.h"

// Every caller gets a reference to the same object, so formats registered through it at start-up
// are the ones later dispatches find.
CPreFileIORegistry& CPreFileIORegistry::Instance()
{
    // A function-local static: its construction is thread-safe, and it is destroyed at exit.
    static CPreFileIORegistry registry;
    return registry;
}

// Register and ExtensionKey both go through this function. A change to the folding therefore
// applies to stored and looked-up keys alike, and ".Disk2" and ".DISK2" both meet at ".disk2".
std::string CPreFileIORegistry::LowerAscii(std::string_view text)
{
    // Byte by byte and independent of the locale: only 'A' to 'Z' change.
    std::string lower(text);
    for (char& c : lower)
    {
        // Bytes of multi-byte UTF-8 characters lie outside 'A' to 'Z' whether char is signed or
        // not, so they pass through unchanged.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Only the last extension counts: "a.b.Disk2" gives ".disk2", while a file named just ".Disk2" has
// no extension and gives an empty key.
std::string CPreFileIORegistry::ExtensionKey(const std::filesystem::path& path)
{
    // The UTF-8 bytes of the extension; registered keys are pure ASCII, so an extension with
    // other characters never matches, whatever the platform's narrow encoding is.
    const std::u8string extension = path.extension().u8string();
    // The view points into the local extension string, which is fine because LowerAscii copies it
    // before this function returns.
    return LowerAscii(std::string_view(reinterpret_cast<const char*>(extension.data()), extension.size()));
}

// The caller gets no result, so it cannot tell an unknown extension from a finished import. This
// template and the next are used only in this source file, which is why their bodies can stay out
// of the header.
template <class TFormat>
void CPreFileIORegistry::DispatchImport(const CPreFileFormatMap<TFormat>& map, const std::filesystem::path& path,
                                        CPreModelContext* context)
{
    // The map keeps ownership of the format; the pointer is only borrowed for the call.
    if (TFormat* format = map.Find(ExtensionKey(path)))
        format->Import(path, context);
}

// The element type follows from the map's format, so passing a vector of another kind does not
// compile.
template <class TFormat>
void CPreFileIORegistry::DispatchExport(const CPreFileFormatMap<TFormat>& map, const std::filesystem::path& path,
                                        CPreModelContext* context,
                                        const std::vector<typename TFormat::Element*>& elements)
{
    if (TFormat* format = map.Find(ExtensionKey(path)))
        format->Export(path, context, elements);
}

void CPreFileIORegistry::ImportDisks(const std::filesystem::path& path, CPreModelContext* context) const
{
    DispatchImport(diskImport, path, context);
}

// Export looks in its own map, so an extension can be importable without being exportable, or the
// reverse.
void CPreFileIORegistry::ExportDisks(const std::filesystem::path& path, CPreModelContext* context,
                                     const std::vector<CPreDisk*>& disks) const
{
    DispatchExport(diskExport, path, context, disks);
}

void CPreFileIORegistry::ImportFixedLines(const std::filesystem::path& path, CPreModelContext* context) const
{
    DispatchImport(fixedLineImport, path, context);
}

void CPreFileIORegistry::ExportFixedLines(const std::filesystem::path& path, CPreModelContext* context,
                                          const std::vector<CPreFixedLine*>& lines) const
{
    DispatchExport(fixedLineExport, path, context, lines);
}

void CPreFileIORegistry::ImportMovableLines(const std::filesystem::path& path, CPreModelContext* context) const
{
    DispatchImport(movableLineImport, path, context);
}

void CPreFileIORegistry::ExportMovableLines(const std::filesystem::path& path, CPreModelContext* context,
                                            const std::vector<CPreMovableLine*>& lines) const
{
    DispatchExport(movableLineExport, path, context, lines);
}

void CPreFileIORegistry::ImportBolts(const std::filesystem::path& path, CPreModelContext* context) const
{
    DispatchImport(boltImport, path, context);
}

void CPreFileIORegistry::ExportBolts(const std::filesystem::path& path, CPreModelContext* context,
                                     const std::vector<CPreBolt*>& bolts) const
{
    DispatchExport(boltExport, path, context, bolts);
}

void CPreFileIORegistry::ImportJoints(const std::filesystem::path& path, CPreModelContext* context) const
{
    DispatchImport(jointImport, path, context);
}

// As with the other kinds, the vector is passed on by reference, without a copy or a check for
// emptiness.
void CPreFileIORegistry::ExportJoints(const std::filesystem::path& path, CPreModelContext* context,
                                      const std::vector<CPreJoint*>& joints) const
{
    DispatchExport(jointExport, path, context, joints);
}
