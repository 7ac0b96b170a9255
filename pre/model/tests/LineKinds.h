// The four line-element kinds seen through one small adapter each, so that one table of cases can
// run over every store. Each adapter names the store's own operations; nothing else differs.
#pragma once

#include "CPreBoltStore.h"
#include "CPreBoltStoreImpl.h"
#include "CPreFileIORegistry.h"
#include "CPreFixedLineStore.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStore.h"
#include "CPreJointStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStore.h"
#include "CPreMovableLineStoreImpl.h"

#include <vector>

// Gives templates a uniform way to drive four different stores. Each struct is only a set of type
// aliases, compile-time constants and static forwarding functions, so a kind is passed as a type
// and holds no state. A typical path takes the store from a model through Of, adds elements,
// moves, counts or deletes them, and reads the members back, with IdsOf turning the handles into
// comparable ids. ImplOf and the two map functions reach past the store's public interface, to the
// model context and the file format registry.
struct FixedLineKind
{
    using Store = CPreFixedLineStore;
    using Element = CPreFixedLine;
    using Format = CPreFixedLineFileIOBase;
    static constexpr const char* kName = "fixed lines";
    // The flags mark where the kinds differ, so that a shared case can branch on them instead of
    // naming a kind. Being constexpr, they can also choose code at compile time, for instance to
    // leave out calls that a kind's element does not have.
    static constexpr bool kFallsBackToDefaultGroup = false;
    static constexpr bool kHasMaterial = true;

    static Store& Of(CPreModel& model) { return model.GetFixedLineStore(); }
    static Store::Impl* ImplOf(CPreModelContext* context) { return context->fixedLines; }
    // The return type has to stay a reference: plain auto would copy the map, and an entry added
    // by a caller would never reach the registry. Changes made through it are shared with all
    // other users of the registry.
    static auto& ImportMap() { return CPreFileIORegistry::Instance().fixedLineImport; }
    static auto& ExportMap() { return CPreFileIORegistry::Instance().fixedLineExport; }
    // The end points and the group go on in the same order, and the store's return value is passed
    // back untouched, so checks on it test the store and not the adapter.
    static int Add(Store& s, double x1, double y1, double x2, double y2, int g)
    {
        return s.AddFixedLine(x1, y1, x2, y2, g);
    }
    static void Delete(Store& s, const std::vector<int>& ids) { s.DeleteFixedLines(ids); }
    static int Count(const Store& s) { return s.GetFixedLineCount(); }
    static std::vector<Element*> Members(const Store& s, int g) { return s.GetFixedLinesOfGroup(g); }
    static std::vector<int> Selected(const Store& s, int g) { return s.GetSelectedFixedLineIds(g); }
    static bool Move(Store& s, const std::vector<int>& ids, int g) { return s.MoveFixedLinesToGroup(ids, g); }
};

// Member names and signatures have to match those of the other kinds exactly. A template over
// kinds looks them up by name, so an operation added to one struct is needed in all four before
// shared cases can use it.
struct MovableLineKind
{
    using Store = CPreMovableLineStore;
    using Element = CPreMovableLine;
    using Format = CPreMovableLineFileIOBase;
    static constexpr const char* kName = "movable lines";
    static constexpr bool kFallsBackToDefaultGroup = false;
    static constexpr bool kHasMaterial = true;

    static Store& Of(CPreModel& model) { return model.GetMovableLineStore(); }
    static Store::Impl* ImplOf(CPreModelContext* context) { return context->movableLines; }
    static auto& ImportMap() { return CPreFileIORegistry::Instance().movableLineImport; }
    static auto& ExportMap() { return CPreFileIORegistry::Instance().movableLineExport; }
    static int Add(Store& s, double x1, double y1, double x2, double y2, int g)
    {
        return s.AddMovableLine(x1, y1, x2, y2, g);
    }
    static void Delete(Store& s, const std::vector<int>& ids) { s.DeleteMovableLines(ids); }
    static int Count(const Store& s) { return s.GetMovableLineCount(); }
    // These are pointers to the store's elements, not copies; use IdsOf to compare membership
    // without depending on addresses.
    static std::vector<Element*> Members(const Store& s, int g) { return s.GetMovableLinesOfGroup(g); }
    static std::vector<int> Selected(const Store& s, int g) { return s.GetSelectedMovableLineIds(g); }
    static bool Move(Store& s, const std::vector<int>& ids, int g) { return s.MoveMovableLinesToGroup(ids, g); }
};

// The only kind with kHasMaterial false, so it is the one that exercises the branch for elements
// without a material.
struct JointKind
{
    using Store = CPreJointStore;
    using Element = CPreJoint;
    using Format = CPreJointFileIOBase;
    static constexpr const char* kName = "joints";
    static constexpr bool kFallsBackToDefaultGroup = true;
    static constexpr bool kHasMaterial = false;

    static Store& Of(CPreModel& model) { return model.GetJointStore(); }
    static Store::Impl* ImplOf(CPreModelContext* context) { return context->joints; }
    static auto& ImportMap() { return CPreFileIORegistry::Instance().jointImport; }
    static auto& ExportMap() { return CPreFileIORegistry::Instance().jointExport; }
    static int Add(Store& s, double x1, double y1, double x2, double y2, int g)
    {
        return s.AddJoint(x1, y1, x2, y2, g);
    }
    static void Delete(Store& s, const std::vector<int>& ids) { s.DeleteJoints(ids); }
    static int Count(const Store& s) { return s.GetJointCount(); }
    static std::vector<Element*> Members(const Store& s, int g) { return s.GetJointsOfGroup(g); }
    static std::vector<int> Selected(const Store& s, int g) { return s.GetSelectedJointIds(g); }
    static bool Move(Store& s, const std::vector<int>& ids, int g) { return s.MoveJointsToGroup(ids, g); }
};

// Both flags are true here, while each of the other kinds has exactly one of them set. A case that
// treats the flags as opposites therefore fails on bolts.
struct BoltKind
{
    using Store = CPreBoltStore;
    using Element = CPreBolt;
    using Format = CPreBoltFileIOBase;
    static constexpr const char* kName = "bolts";
    static constexpr bool kFallsBackToDefaultGroup = true;
    static constexpr bool kHasMaterial = true;

    static Store& Of(CPreModel& model) { return model.GetBoltStore(); }
    static Store::Impl* ImplOf(CPreModelContext* context) { return context->bolts; }
    static auto& ImportMap() { return CPreFileIORegistry::Instance().boltImport; }
    static auto& ExportMap() { return CPreFileIORegistry::Instance().boltExport; }
    static int Add(Store& s, double x1, double y1, double x2, double y2, int g) { return s.AddBolt(x1, y1, x2, y2, g); }
    static void Delete(Store& s, const std::vector<int>& ids) { s.DeleteBolts(ids); }
    static int Count(const Store& s) { return s.GetBoltCount(); }
    static std::vector<Element*> Members(const Store& s, int g) { return s.GetBoltsOfGroup(g); }
    static std::vector<int> Selected(const Store& s, int g) { return s.GetSelectedBoltIds(g); }
    static bool Move(Store& s, const std::vector<int>& ids, int g) { return s.MoveBoltsToGroup(ids, g); }
};

// Ids of element handles, in the order given.
template <class TElement> std::vector<int> IdsOf(const std::vector<TElement*>& elements)
{
    // Order and duplicates are kept, and an empty list gives an empty result. Each pointer is
    // dereferenced, so the list may not contain null. A caller that does not care about order has
    // to sort the ids before comparing.
    std::vector<int> ids;
    for (const TElement* e : elements)
        ids.push_back(e->Id);
    return ids;
}
