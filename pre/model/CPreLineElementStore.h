// CPreLineElementStore: the handle operations that the bolt, fixed-line, movable-line and joint
// stores share, forwarded to their implementation (CPreLineElementStoreImpl; see there for the
// contracts). Each store's handle derives from it and adds its element operations under the
// kind's own names (AddBolt, DeleteFixedLines, ...) and what only that kind has.
#pragma once

#include "CPreStoreBase.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

template <class TImpl, class TElement> class CPreLineElementStore : public CPreStore<TImpl>
{
public:
    using Element = TElement;

    // Finds the group with that name or creates it (empty, material -1); sends nothing.
    int AddGroup(const std::string& name);
    // -1 for an unknown name.
    int GetGroupId(const std::string& name) const;
    // (group id, name) in ascending group id.
    std::vector<std::pair<int, std::string>> ListGroups() const;
    // False for an unknown group or a name another group holds.
    bool RenameGroup(int groupId, const std::string& newName);
    // Destroys the group and its elements; sends nothing.
    bool DeleteGroup(int groupId);
    bool MergeGroups(int sourceGroupId, int targetGroupId);

    void SelectAll(int groupId);
    void ClearSelection(int groupId);
    void InvertSelection(int groupId);
    void SelectByPoint(int groupId, double x, double y, bool value);
    void SelectByCircle(int groupId, double centreX, double centreY, double radius, bool value);
    void SelectByPolygon(int groupId, const std::vector<double>& edges, bool value);
    void SelectByRectangle(int groupId, double xa, double ya, double xb, double yb, bool value);

    void ImportFile(const std::filesystem::path& path);
    void ExportGroups(const std::filesystem::path& path, const std::vector<int>& groupIds);
    void ExportGroup(const std::filesystem::path& path, int groupId);
    std::vector<std::string> ListImportExtensions() const;
    std::vector<std::string> ListExportExtensions() const;

protected:
    explicit CPreLineElementStore(std::unique_ptr<CPreStoreImplBase> impl) : CPreStore<TImpl>(std::move(impl)) {}
    ~CPreLineElementStore() = default;
};
