// CPreLineElementStore: the shared handle forwarders, compiled once for each of the four stores.
#include "CPreLineElementStore.h"

#include "CPreBoltStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMovableLineStoreImpl.h"

// Passes the group, selection and file calls of a store handle on to its implementation object,
// reached through ImplRef(). No work is done here beyond the forwarding, so results and refusals
// are those of the implementation. The template bodies live in this source file and not in the
// header, so other sources can use only the instantiations listed at the end. A further store type
// therefore needs both its implementation header included above and its own line there.
template <class TImpl, class TElement> int CPreLineElementStore<TImpl, TElement>::AddGroup(const std::string& name)
{
    return this->ImplRef().GetOrAddGroup(name);
}

template <class TImpl, class TElement>
int CPreLineElementStore<TImpl, TElement>::GetGroupId(const std::string& name) const
{
    return this->ImplRef().GetGroupId(name);
}

template <class TImpl, class TElement>
std::vector<std::pair<int, std::string>> CPreLineElementStore<TImpl, TElement>::ListGroups() const
{
    return this->ImplRef().ListGroups();
}

template <class TImpl, class TElement>
bool CPreLineElementStore<TImpl, TElement>::RenameGroup(int groupId, const std::string& newName)
{
    return this->ImplRef().RenameGroup(groupId, newName);
}

template <class TImpl, class TElement> bool CPreLineElementStore<TImpl, TElement>::DeleteGroup(int groupId)
{
    return this->ImplRef().DeleteGroup(groupId);
}

// MergeGroups is virtual in the implementation, so each store can add its own step: for fixed
// lines the override also applies the target's material, while joints have no override of their
// own.
template <class TImpl, class TElement>
bool CPreLineElementStore<TImpl, TElement>::MergeGroups(int sourceGroupId, int targetGroupId)
{
    return this->ImplRef().MergeGroups(sourceGroupId, targetGroupId);
}

template <class TImpl, class TElement> void CPreLineElementStore<TImpl, TElement>::SelectAll(int groupId)
{
    this->ImplRef().SelectAll(groupId);
}

template <class TImpl, class TElement> void CPreLineElementStore<TImpl, TElement>::ClearSelection(int groupId)
{
    this->ImplRef().ClearSelection(groupId);
}

template <class TImpl, class TElement> void CPreLineElementStore<TImpl, TElement>::InvertSelection(int groupId)
{
    this->ImplRef().InvertSelection(groupId);
}

// The point and the value flag are passed on unchanged, as in the other shape selections below;
// the geometric test belongs to the implementation.
template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::SelectByPoint(int groupId, double x, double y, bool value)
{
    this->ImplRef().SelectByPoint(groupId, x, y, value);
}

template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::SelectByCircle(int groupId, double centreX, double centreY, double radius,
                                                           bool value)
{
    this->ImplRef().SelectByCircle(groupId, centreX, centreY, radius, value);
}

template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::SelectByPolygon(int groupId, const std::vector<double>& edges, bool value)
{
    this->ImplRef().SelectByPolygon(groupId, edges, value);
}

template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::SelectByRectangle(int groupId, double xa, double ya, double xb, double yb,
                                                              bool value)
{
    this->ImplRef().SelectByRectangle(groupId, xa, ya, xb, yb, value);
}

// Ends in the override of the concrete store, which picks the matching importer: ImportFixedLines
// for fixed lines and ImportJoints for joints.
template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::ImportFile(const std::filesystem::path& path)
{
    this->ImplRef().ImportFile(path);
}

template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::ExportGroups(const std::filesystem::path& path,
                                                         const std::vector<int>& groupIds)
{
    this->ImplRef().ExportGroups(path, groupIds);
}

// Wraps the single id in a list, so id 5 becomes {5} and one group is exported by the same path as
// several.
template <class TImpl, class TElement>
void CPreLineElementStore<TImpl, TElement>::ExportGroup(const std::filesystem::path& path, int groupId)
{
    this->ImplRef().ExportGroups(path, {groupId});
}

template <class TImpl, class TElement>
std::vector<std::string> CPreLineElementStore<TImpl, TElement>::ListImportExtensions() const
{
    return this->ImplRef().ListImportExtensions();
}

template <class TImpl, class TElement>
std::vector<std::string> CPreLineElementStore<TImpl, TElement>::ListExportExtensions() const
{
    return this->ImplRef().ListExportExtensions();
}

// Each line makes the compiler emit the members defined above for one store. This needs the
// complete implementation types, hence the four implementation headers. Without its line, a
// store's calls to these methods would compile elsewhere but fail to link.
template class CPreLineElementStore<CPreBoltStoreImpl, CPreBolt>;
template class CPreLineElementStore<CPreFixedLineStoreImpl, CPreFixedLine>;
template class CPreLineElementStore<CPreJointStoreImpl, CPreJoint>;
template class CPreLineElementStore<CPreMovableLineStoreImpl, CPreMovableLine>;
