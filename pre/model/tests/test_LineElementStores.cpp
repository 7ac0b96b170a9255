// The behaviour the four line-element stores share, run over every kind: ids, the default group,
// deletion and its notification, groups, renames, merges, moves, selections and the file registry.
#include "LineKinds.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
using Log = std::vector<std::string>;

// Runs each test once per Kind. Kind supplies the store type and static functions that cover the
// differing method names of the four stores, such as AddJoint and AddBolt, so the test bodies stay
// the same.
template <class Kind> class LineElementStore : public ::testing::Test
{
protected:
    using Store = typename Kind::Store;
    CPreModel model;
    // Refers into model, so model must be declared first: members are constructed in declaration
    // order.
    Store& store = Kind::Of(model);

    int Add(double x1, double y1, double x2, double y2, int g) { return Kind::Add(store, x1, y1, x2, y2, g); }
    std::vector<int> Members(int g) const { return IdsOf(Kind::Members(store, g)); }
};

struct KindNames
{
    template <class Kind> static std::string GetName(int) { return Kind::kName; }
};

using Kinds = ::testing::Types<FixedLineKind, MovableLineKind, JointKind, BoltKind>;
TYPED_TEST_SUITE(LineElementStore, Kinds, KindNames);

TYPED_TEST(LineElementStore, IdsAreConsecutiveAndNeverReused)
{
    const int g = this->store.AddGroup("A");
    EXPECT_EQ(g, 0);
    const int a = this->Add(0, 0, 1, 0, g);
    const int b = this->Add(0, 1, 1, 1, g);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    TypeParam::Delete(this->store, {a, b});
    EXPECT_EQ(TypeParam::Count(this->store), 0);
    EXPECT_EQ(this->Add(0, 2, 1, 2, g), 2) << "deleted ids are not handed out again";

    const int h = this->store.AddGroup("B");
    EXPECT_TRUE(this->store.DeleteGroup(h));
    EXPECT_EQ(this->store.AddGroup("B"), h + 1) << "a deleted group's id is not handed out again";
    EXPECT_EQ(this->store.AddGroup("A"), g) << "a known name answers its group";
}

TYPED_TEST(LineElementStore, AnUnknownGroupFallsBackToTheDefaultGroupOnlyForBoltsAndJoints)
{
    // Neither 7 nor -1 is a group here, since the store is empty. Both calls take the same path
    // for a given kind: fallback or refusal.
    const int first = this->Add(0, 0, 1, 0, 7);
    const int second = this->Add(0, 1, 1, 1, -1);
    if (TypeParam::kFallsBackToDefaultGroup)
    {
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 1);
        const int defaultGroup = this->store.GetGroupId("默认分组");
        EXPECT_EQ(defaultGroup, 0);
        EXPECT_EQ(this->store.ListGroups().size(), 1u) << "the default group is created once";
        EXPECT_EQ(this->Members(defaultGroup), (std::vector<int>{0, 1}));
    }
    else
    {
        EXPECT_EQ(first, -1);
        EXPECT_EQ(second, -1);
        EXPECT_TRUE(this->store.ListGroups().empty());
        const int g = this->store.AddGroup("A");
        // Two adds were refused before, so the id 0 shows that the counter did not move.
        EXPECT_EQ(this->Add(0, 0, 1, 0, g), 0) << "a refused add does not use up an id";
    }
}

TYPED_TEST(LineElementStore, SegmentsWithoutALengthAreRefused)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const int g = this->store.AddGroup("A");
    EXPECT_EQ(this->Add(1, 1, 1, 1, g), -1);
    EXPECT_EQ(this->Add(nan, 0, 1, 0, g), -1);
    EXPECT_EQ(this->Add(0, 0, inf, 0, g), -1);
    // Both the length and the group are bad. Kinds with a fallback must check the length first, or
    // this call would leave an empty default group behind and the count of 1 below would fail.
    EXPECT_EQ(this->Add(1, 1, 1, 1, 99), -1);
    EXPECT_EQ(this->store.ListGroups().size(), 1u) << "a refused add creates no default group";
    EXPECT_EQ(TypeParam::Count(this->store), 0);

    const int id = this->Add(0, 0, 3, 4, g);
    const auto* e = TypeParam::Members(this->store, g).front();
    EXPECT_EQ(e->Id, id);
    // The segment (0, 0)-(3, 4) has length 5. Its unit normal is (dy, -dx) / length, so (4 / 5, -3
    // / 5), and the line equation gives 0.8 * 3 - 0.6 * 4 = 0 at the far end with an offset of 0.
    EXPECT_DOUBLE_EQ(e->Length, 5.0);
    EXPECT_DOUBLE_EQ(e->NormalX, 0.8);
    EXPECT_DOUBLE_EQ(e->NormalY, -0.6);
    EXPECT_NEAR(e->NormalX * 3 + e->NormalY * 4 + e->Offset, 0.0, 1e-12) << "the second end lies on the line";
}

TYPED_TEST(LineElementStore, DeletingAListNotifiesOnceEvenWhenNothingIsDeleted)
{
    Log log;
    RecordingObserver tree("tree", log);
    EXPECT_TRUE(this->store.AddObserver(&tree));
    EXPECT_FALSE(this->store.AddObserver(&tree));
    const int g = this->store.AddGroup("A");
    const int a = this->Add(0, 0, 1, 0, g);
    const int b = this->Add(0, 1, 1, 1, g);
    this->Add(0, 2, 1, 2, g);

    TypeParam::Delete(this->store, {});
    // Even an empty list sends one DataChanged, so an observer cannot take the message as proof
    // that something was removed.
    EXPECT_EQ(log, (Log{"tree:DataChanged"}));
    log.clear();
    // The list is out of order, repeats b and names an unknown id. None of that stops the
    // deletion, and the whole list sends one message rather than one per element.
    TypeParam::Delete(this->store, {b, a, b, 42});
    EXPECT_EQ(log, (Log{"tree:DataChanged"}));
    EXPECT_EQ(this->Members(g), (std::vector<int>{2}));

    log.clear();
    EXPECT_TRUE(this->store.DeleteGroup(g));
    EXPECT_TRUE(log.empty()) << "deleting a group sends nothing";
    EXPECT_EQ(TypeParam::Count(this->store), 0);
    EXPECT_EQ(this->store.GetGroupId("A"), -1);
    EXPECT_FALSE(this->store.DeleteGroup(g));
}

TYPED_TEST(LineElementStore, RenamesKeepNamesUnique)
{
    const int a = this->store.AddGroup("A");
    const int b = this->store.AddGroup("B");
    EXPECT_FALSE(this->store.RenameGroup(a, "B")) << "a name another group holds is refused";
    EXPECT_EQ(this->store.GetGroupId("A"), a);
    EXPECT_EQ(this->store.GetGroupId("B"), b);
    EXPECT_FALSE(this->store.RenameGroup(99, "C"));
    EXPECT_EQ(this->store.GetGroupId("C"), -1);
    EXPECT_TRUE(this->store.RenameGroup(a, "A")) << "a group may keep its own name";

    EXPECT_TRUE(this->store.RenameGroup(a, "C"));
    EXPECT_EQ(this->store.GetGroupId("C"), a);
    EXPECT_EQ(this->store.GetGroupId("A"), -1);
    // The freed name gets a new id: a is still in use under the name C, and the counter stood at b
    // + 1.
    EXPECT_EQ(this->store.AddGroup("A"), b + 1) << "the old name is free again";
    EXPECT_EQ(this->store.ListGroups(), (std::vector<std::pair<int, std::string>>{{a, "C"}, {b, "B"}, {b + 1, "A"}}));
}

TYPED_TEST(LineElementStore, MergeMovesEveryMemberAndRemovesTheSource)
{
    const int a = this->store.AddGroup("A");
    const int b = this->store.AddGroup("B");
    const int e0 = this->Add(0, 0, 1, 0, a);
    const int e1 = this->Add(0, 1, 1, 1, b);
    const int e2 = this->Add(0, 2, 1, 2, a);

    // Merging a group into itself is refused. The members of a are checked afterwards because a
    // merge that went ahead could remove the group it had just filled.
    EXPECT_FALSE(this->store.MergeGroups(a, a));
    EXPECT_FALSE(this->store.MergeGroups(a, 99));
    EXPECT_FALSE(this->store.MergeGroups(99, a));
    EXPECT_EQ(this->Members(a), (std::vector<int>{e0, e2}));

    EXPECT_TRUE(this->store.MergeGroups(a, b));
    // The order follows the ids, not the order of arrival: e1 was in b first, yet e0 comes before
    // it.
    EXPECT_EQ(this->Members(b), (std::vector<int>{e0, e1, e2}));
    for (const auto* e : TypeParam::Members(this->store, b))
        EXPECT_EQ(e->GroupId, b);
    EXPECT_TRUE(this->Members(a).empty());
    EXPECT_EQ(this->store.GetGroupId("A"), -1);
    EXPECT_EQ(this->store.ListGroups().size(), 1u);
    EXPECT_GT(this->store.AddGroup("A"), b) << "the source's name can be used again";
}

TYPED_TEST(LineElementStore, MoveTakesListedElementsIntoTheTarget)
{
    const int a = this->store.AddGroup("A");
    const int b = this->store.AddGroup("B");
    const int e0 = this->Add(0, 0, 1, 0, a);
    const int e1 = this->Add(0, 1, 1, 1, a);
    const int e2 = this->Add(0, 2, 1, 2, b);

    EXPECT_FALSE(TypeParam::Move(this->store, {e0}, 99)) << "unknown target";
    EXPECT_FALSE(TypeParam::Move(this->store, {}, b));
    // e2 is already in b and 77 is unknown, so no element changes its group and the result is
    // false.
    EXPECT_FALSE(TypeParam::Move(this->store, {e2, 77}, b)) << "nothing moved";
    EXPECT_EQ(this->Members(a), (std::vector<int>{e0, e1}));

    EXPECT_TRUE(TypeParam::Move(this->store, {e1, 77, e2}, b));
    EXPECT_EQ(this->Members(a), (std::vector<int>{e0}));
    EXPECT_EQ(this->Members(b), (std::vector<int>{e1, e2}));
    EXPECT_EQ(TypeParam::Members(this->store, b).front()->GroupId, b);
    EXPECT_EQ(this->store.GetGroupId("A"), a) << "the emptied source group stays";
}

enum class Shape
{
    Point,
    Circle,
    Rectangle,
    Polygon,
};

// One selection request against a fixed layout, and the ids it must select.
struct SelectCase
{
    const char* name;
    Shape shape;
    // The switch in SelectionBoundaries reads these by position, so a case must supply as many
    // values as its shape needs: two, three or four. A polygon takes four per edge and may be too
    // short, as one case tests.
    std::vector<double> args; // point x, y; circle cx, cy, r; rectangle xa, ya, xb, yb; polygon edges
    std::vector<int> expected;
};

// Layout: 0 and 1 overlap on (0,0)-(1,0); 2 is (2,2)-(3,2); 3 is (5,5)-(6,6).
const std::vector<SelectCase> kSelectCases = {
    {"point on two overlapping lines picks the lower id", Shape::Point, {0.5, 0.05}, {0}},
    {"point just past an end", Shape::Point, {1.05, 0.0}, {0}},
    {"point on the line but too far past the end", Shape::Point, {3.2, 2.0}, {}},
    {"point too far from every line", Shape::Point, {0.5, 0.2}, {}},
    {"circle of radius 0 on an end point", Shape::Circle, {2.0, 2.0, 0.0}, {2}},
    {"circle of negative radius", Shape::Circle, {2.0, 2.0, -1.0}, {}},
    {"circle around two end points", Shape::Circle, {0.0, 0.0, 0.5}, {0, 1}},
    {"rectangle with an end point on its lower edge", Shape::Rectangle, {2.0, 2.0, 4.0, 3.0}, {2}},
    {"same rectangle, corners swapped", Shape::Rectangle, {4.0, 3.0, 2.0, 2.0}, {2}},
    {"same rectangle, other diagonal", Shape::Rectangle, {2.0, 3.0, 4.0, 2.0}, {2}},
    {"end points only on the upper edge", Shape::Rectangle, {2.0, 1.0, 4.0, 2.0}, {}},
    {"end point on a side edge", Shape::Rectangle, {3.0, 1.5, 4.0, 2.5}, {2}},
    {"polygon of three values", Shape::Polygon, {0.0, 0.0, 10.0}, {}},
    {"end point inside a polygon",
     Shape::Polygon,
     {1.5, 1.5, 2.5, 1.5, 2.5, 1.5, 2.5, 2.5, 2.5, 2.5, 1.5, 2.5, 1.5, 2.5, 1.5, 1.5},
     {2}},
    {"end point within 0.001 outside a polygon edge",
     Shape::Polygon,
     {5.0005, 4.5, 5.5, 4.5, 5.5, 4.5, 5.5, 5.5, 5.5, 5.5, 5.0005, 5.5, 5.0005, 5.5, 5.0005, 4.5},
     {3}},
    {"end point 0.002 outside a polygon edge",
     Shape::Polygon,
     {5.002, 4.5, 5.5, 4.5, 5.5, 4.5, 5.5, 5.5, 5.5, 5.5, 5.002, 5.5, 5.002, 5.5, 5.002, 4.5},
     {}},
};

TYPED_TEST(LineElementStore, SelectionBoundaries)
{
    const int g = this->store.AddGroup("A");
    this->Add(0, 0, 1, 0, g);
    this->Add(0, 0, 1, 0, g);
    this->Add(2, 2, 3, 2, g);
    this->Add(5, 5, 6, 6, g);
    auto& s = this->store;
    for (const SelectCase& c : kSelectCases)
    {
        SCOPED_TRACE(c.name);
        // The previous round ends with whatever its false request left selected, so the group is
        // cleared to start each case from nothing.
        s.ClearSelection(g);
        const std::vector<double>& a = c.args;
        switch (c.shape)
        {
        case Shape::Point: s.SelectByPoint(g, a[0], a[1], true); break;
        case Shape::Circle: s.SelectByCircle(g, a[0], a[1], a[2], true); break;
        case Shape::Rectangle: s.SelectByRectangle(g, a[0], a[1], a[2], a[3], true); break;
        case Shape::Polygon: s.SelectByPolygon(g, a, true); break;
        }
        EXPECT_EQ(TypeParam::Selected(s, g), c.expected);

        // The same request with value false clears exactly what it selected.
        s.SelectAll(g);
        // From a full selection, the false request must remove the same ids the true request
        // picked. On the overlapping lines, point (0.5, 0.05) clears 0 and leaves 1, 2 and 3.
        switch (c.shape)
        {
        case Shape::Point: s.SelectByPoint(g, a[0], a[1], false); break;
        case Shape::Circle: s.SelectByCircle(g, a[0], a[1], a[2], false); break;
        case Shape::Rectangle: s.SelectByRectangle(g, a[0], a[1], a[2], a[3], false); break;
        case Shape::Polygon: s.SelectByPolygon(g, a, false); break;
        }
        std::vector<int> rest;
        for (int id : {0, 1, 2, 3})
            if (std::find(c.expected.begin(), c.expected.end(), id) == c.expected.end())
                rest.push_back(id);
        EXPECT_EQ(TypeParam::Selected(s, g), rest);
    }
}

TYPED_TEST(LineElementStore, WholeGroupSelectionsAndUnknownGroups)
{
    const int g = this->store.AddGroup("A");
    const int other = this->store.AddGroup("B");
    this->Add(0, 0, 1, 0, g);
    this->Add(0, 1, 1, 1, g);
    this->Add(0, 2, 1, 2, other);
    // The point lies on element 1, so the selection is {1} and inverting it within the group
    // leaves {0}.
    this->store.SelectByPoint(g, 0.5, 1.0, true);
    this->store.InvertSelection(g);
    EXPECT_EQ(TypeParam::Selected(this->store, g), (std::vector<int>{0}));
    this->store.SelectAll(g);
    EXPECT_EQ(TypeParam::Selected(this->store, g), (std::vector<int>{0, 1}));
    EXPECT_TRUE(TypeParam::Selected(this->store, other).empty()) << "other groups are untouched";
    EXPECT_TRUE(CPreLineSegment::IsSelected(TypeParam::Members(this->store, g).front()));
    this->store.ClearSelection(g);
    EXPECT_TRUE(TypeParam::Selected(this->store, g).empty());

    // The selection calls accept an unknown group id without effect, and the queries for it give
    // empty lists.
    this->store.SelectAll(99);
    this->store.SelectByCircle(99, 0, 0, 10, true);
    EXPECT_TRUE(TypeParam::Selected(this->store, 99).empty());
    EXPECT_TRUE(TypeParam::Members(this->store, 99).empty());
    EXPECT_FALSE(CPreLineSegment::IsSelected(nullptr));
    EXPECT_EQ(CPreLineSegment::GetX2(nullptr), 0.0);
}

// A stand-in exchange format: its import makes a group of two segments the way real formats do,
// its export records what it was handed.
template <class Kind> class FakeFormat : public Kind::Format
{
public:
    using Element = typename Kind::Element;

    void Import(const std::filesystem::path& path, CPreModelContext* context) override
    {
        // Recorded before the group is named, so the count is already 1 and the first group is
        // called Imported1.
        imported.push_back(path.filename().string());
        auto* impl = Kind::ImplOf(context);
        const int g = impl->GetOrAddGroup("Imported" + std::to_string(imported.size()));
        impl->AddToGroup(0, 0, 1, 0, g);
        impl->AddToGroup(0, 1, 1, 1, g);
        impl->NotifyGroupCreated(g);
        // Sent even though the import succeeded. The test expects it in the log after
        // GroupCreated, which shows that a format's errors reach the store's observers.
        impl->NotifyError(-1, "无法打开文件:" + path.filename().string());
    }
    void Export(const std::filesystem::path&, CPreModelContext*, const std::vector<Element*>& elements) override
    {
        exported.push_back(IdsOf(elements));
    }

    std::vector<std::string> imported;
    std::vector<std::vector<int>> exported;
};

TYPED_TEST(LineElementStore, FilesGoThroughTheRegistryByExtension)
{
    auto importer = std::make_unique<FakeFormat<TypeParam>>();
    auto exporter = std::make_unique<FakeFormat<TypeParam>>();
    // The registry takes ownership of both formats below, so these raw pointers are taken before
    // the move. They stay usable as long as the registry holds the objects.
    FakeFormat<TypeParam>* in = importer.get();
    FakeFormat<TypeParam>* out = exporter.get();
    // Registered in mixed case, listed in lower case and matched against upper case: extensions
    // are compared without regard to case.
    TypeParam::ImportMap().Register(".GTestLines", std::move(importer));
    TypeParam::ExportMap().Register(".gtestlines", std::move(exporter));

    const auto imports = this->store.ListImportExtensions();
    EXPECT_NE(std::find(imports.begin(), imports.end(), ".gtestlines"), imports.end());
    EXPECT_TRUE(std::is_sorted(imports.begin(), imports.end()));

    Log log;
    RecordingObserver tree("tree", log);
    this->store.AddObserver(&tree);
    // No format has this extension, so nothing is imported and, as the complete log below shows,
    // no message is sent.
    this->store.ImportFile("walls.unknownext");
    EXPECT_TRUE(in->imported.empty());
    this->store.ImportFile("dir/walls.GTESTLINES");
    EXPECT_EQ(in->imported, (std::vector<std::string>{"walls.GTESTLINES"}));
    const int g = this->store.GetGroupId("Imported1");
    EXPECT_EQ(log, (Log{"tree:GroupCreated " + std::to_string(g), "tree:Error -1 无法打开文件:walls.GTESTLINES"}));
    EXPECT_EQ(this->Members(g).size(), 2u);

    const int h = this->store.AddGroup("B");
    this->Add(5, 5, 6, 5, h);
    const int empty = this->store.AddGroup("Empty");
    // The groups are written in the order of the list: h with element 2, then g with 0 and 1. The
    // unknown 99 is skipped, and one Export call receives everything.
    this->store.ExportGroups("out.gtestlines", {h, 99, g});
    // An empty group does not reach the format at all, and neither does the unregistered extension
    // in the next call, so one entry is expected in exported.
    this->store.ExportGroup("out.gtestlines", empty);
    this->store.ExportGroups("out.other", {g});
    EXPECT_EQ(out->exported, (std::vector<std::vector<int>>{{2, 0, 1}}))
        << "list order, members ascending, empty skipped";
}
} // namespace
