// The disk exchange formats: .Disk (text), .Disk2 (tagged doubles), .DiskC2 (disks and their
// bonds), and the export-only .Sphere (text) and .vtk (legacy VTK point data).
//
// An import reads the whole file, checks all of it, and only then creates one new disk material
// group (and, for .DiskC2 with bonds, one new bond group); a refused file changes nothing and is
// reported through the disk store's observers as OnError(-1, ...). An export builds its bytes and
// writes them atomically; an empty list or a null context does nothing.
#pragma once

#include "CPreFileIOBase.h"

class CPreDiskFileIO : public CPreDiskFileIOBase
{
public:
    void Import(const std::filesystem::path& path, CPreModelContext* context) override;
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreDisk*>& disks) override;
};

class CPreDisk2FileIO : public CPreDiskFileIOBase
{
public:
    void Import(const std::filesystem::path& path, CPreModelContext* context) override;
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreDisk*>& disks) override;
};

class CPreDiskC2FileIO : public CPreDiskFileIOBase
{
public:
    void Import(const std::filesystem::path& path, CPreModelContext* context) override;
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreDisk*>& disks) override;
};

// Export only; Import does nothing.
class CPreDiskSphereFileIO : public CPreDiskFileIOBase
{
public:
    void Import(const std::filesystem::path&, CPreModelContext*) override {}
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreDisk*>& disks) override;
};

// Export only; Import does nothing.
class CPreDiskVTKFileIO : public CPreDiskFileIOBase
{
public:
    void Import(const std::filesystem::path&, CPreModelContext*) override {}
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreDisk*>& disks) override;
};
