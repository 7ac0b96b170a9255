// CPreFileIORegistry: the process-wide table from file extension to exchange format, per element kind.
//
// Keys are extensions with their leading dot, lower-cased byte by byte (".disk2"); maps are
// ordered by byte, so listings come out in ascending byte order. A path dispatches by its
// extension (std::filesystem::path::extension), lower-cased the same way; an extension without a
// format, an empty one included, makes a dispatcher return without doing anything.
//
// Formats are registered once at program start-up, before the first dispatch or listing, and
// live until the program ends. Instance() is safe against concurrent first calls; after
// start-up the maps are only read, on the GUI thread.
#pragma once

#include "CPreFileIOBase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An ordered map from lower-case extension to the owned format object registered under it.
template <class TFormat> class CPreFileFormatMap
{
public:
    // Stores the format under the lower-cased literal; a second registration under the same key
    // replaces the first. A null format is ignored.
    void Register(std::string_view extension, std::unique_ptr<TFormat> format);
    // The format registered for the key, or null.
    TFormat* Find(const std::string& key) const;
    // Every key in ascending byte order.
    std::vector<std::string> Keys() const;
    std::size_t Size() const { return m_formats.size(); }

private:
    std::map<std::string, std::unique_ptr<TFormat>> m_formats;
};

class CPreFileIORegistry
{
public:
    // The one registry of the program, built on first use and destroyed at exit.
    static CPreFileIORegistry& Instance();

    // A separate, empty registry (tests build their own; the program uses Instance()).
    CPreFileIORegistry() = default;
    CPreFileIORegistry(const CPreFileIORegistry&) = delete;
    CPreFileIORegistry& operator=(const CPreFileIORegistry&) = delete;

    // The key a path dispatches by: its extension with the dot, ASCII letters lower-cased.
    static std::string ExtensionKey(const std::filesystem::path& path);
    // An extension literal as a registration stores it: ASCII letters lower-cased.
    static std::string LowerAscii(std::string_view text);

    void ImportDisks(const std::filesystem::path& path, CPreModelContext* context) const;
    void ExportDisks(const std::filesystem::path& path, CPreModelContext* context,
                     const std::vector<CPreDisk*>& disks) const;
    void ImportFixedLines(const std::filesystem::path& path, CPreModelContext* context) const;
    void ExportFixedLines(const std::filesystem::path& path, CPreModelContext* context,
                          const std::vector<CPreFixedLine*>& lines) const;
    void ImportMovableLines(const std::filesystem::path& path, CPreModelContext* context) const;
    void ExportMovableLines(const std::filesystem::path& path, CPreModelContext* context,
                            const std::vector<CPreMovableLine*>& lines) const;
    void ImportBolts(const std::filesystem::path& path, CPreModelContext* context) const;
    void ExportBolts(const std::filesystem::path& path, CPreModelContext* context,
                     const std::vector<CPreBolt*>& bolts) const;
    void ImportJoints(const std::filesystem::path& path, CPreModelContext* context) const;
    void ExportJoints(const std::filesystem::path& path, CPreModelContext* context,
                      const std::vector<CPreJoint*>& joints) const;

    // The ten maps, one import and one export map per kind. Start-up code registers through
    // them; the stores list their keys.
    CPreFileFormatMap<CPreDiskFileIOBase> diskImport;
    CPreFileFormatMap<CPreDiskFileIOBase> diskExport;
    CPreFileFormatMap<CPreFixedLineFileIOBase> fixedLineImport;
    CPreFileFormatMap<CPreFixedLineFileIOBase> fixedLineExport;
    CPreFileFormatMap<CPreMovableLineFileIOBase> movableLineImport;
    CPreFileFormatMap<CPreMovableLineFileIOBase> movableLineExport;
    CPreFileFormatMap<CPreBoltFileIOBase> boltImport;
    CPreFileFormatMap<CPreBoltFileIOBase> boltExport;
    CPreFileFormatMap<CPreJointFileIOBase> jointImport;
    CPreFileFormatMap<CPreJointFileIOBase> jointExport;

private:
    template <class TFormat>
    static void DispatchImport(const CPreFileFormatMap<TFormat>& map, const std::filesystem::path& path,
                               CPreModelContext* context);
    template <class TFormat>
    static void DispatchExport(const CPreFileFormatMap<TFormat>& map, const std::filesystem::path& path,
                               CPreModelContext* context, const std::vector<typename TFormat::Element*>& elements);
};

template <class TFormat>
void CPreFileFormatMap<TFormat>::Register(std::string_view extension, std::unique_ptr<TFormat> format)
{
    if (format)
        m_formats[CPreFileIORegistry::LowerAscii(extension)] = std::move(format);
}

template <class TFormat> TFormat* CPreFileFormatMap<TFormat>::Find(const std::string& key) const
{
    const auto it = m_formats.find(key);
    return it == m_formats.end() ? nullptr : it->second.get();
}

template <class TFormat> std::vector<std::string> CPreFileFormatMap<TFormat>::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_formats.size());
    for (const auto& entry : m_formats)
        keys.push_back(entry.first);
    return keys;
}
