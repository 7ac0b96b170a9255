// Showing tree objects on the real view (Xvfb, Mesa, framebuffer read back): add, update,
// remove and clear from property maps; ids, stores and global-style sets; the fit; the
// micro-crack layers; restyling by the colour settings; the colour bar; pixel probes; a drawable
// added during a pan; the whole view at 10^3 disks as its golden pictures.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "COpenGLView2D.h"
#include "ColorBarWidget.h"
#include "CScriptedPrompt.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "GuiTestApp.h"
#include "MGGraphicsWidget.h"
#include "ViewDragDriver.h"
#include "ViewPictures.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QList>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QTest>
#include <QVector3D>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Floats = QList<float>;
using VOREX2DView::GL2DSimplePolygon;

// Closed square outline as segments (x1, y1, x2, y2), counter-clockwise.
Floats Square(float x0, float y0, float x1, float y1)
{
    // Four segments of four floats each, 16 in all. Every corner appears twice, as the end of one
    // side and the start of the next.
    return {x0, y0, x1, y0, x1, y0, x1, y1, x1, y1, x0, y1, x0, y1, x0, y0};
}

// The smallest item the tests use: a kind, its vertices, shown, and in the global style
// (UseCustomShow 0).
QVariantMap Item(int kind, Floats data)
{
    QVariantMap item;
    item.insert("GeoShowType", kind);
    item.insert("VertData", QVariant::fromValue(data));
    item.insert("GeoShow", true);
    item.insert("UseCustomShow", 0);
    return item;
}

// Vertex data of each kind, inside −5..5.
Floats DataOf(int kind)
{
    // The record length depends on the kind: 4 floats for a segment, 5 for a line with its select
    // flag, 8 for a disk, 11 for a bond. Kind 2 holds bare mesh points. Kinds 6, 7 and 10 get two
    // disks, the first with Vx = 1.
    switch (kind) {
    case 0: return Square(-4, -4, 4, 4);
    case 1: case 11: return {-3, -3, 3, -3};
    case 2: return {-2, -2, 2, -2, 2, 2, -2, 2};
    case 3: case 4: case 5: return {-3, 2, 3, 2, 0};
    case 6: case 7: case 10: return {0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0};
    case 8: return {-1, 0, 0.5f, 1, 0, 0.5f, 0, 0, 0, 0, 0};
    default: return {};
    }
}

QVariantMap ItemOfKind(int kind)
{
    QVariantMap item = Item(kind, DataOf(kind));
    // A mesh also needs its faces as lists of point indices; here one quad over the four points.
    if (kind == 2)
        item.insert("MeshVertData", QVariant::fromValue(std::vector<std::vector<int>>{{0, 1, 2, 3}}));
    return item;
}

::testing::AssertionResult Near(QRgb pixel, int r, int g, int b, int tolerance = 40)
{
    // Each channel may be off by the tolerance on its own, which leaves room for blending at edges
    // but still separates the plain colours the tests look for.
    if (std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
        std::abs(qBlue(pixel) - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << ", " << qGreen(pixel) << ", " << qBlue(pixel)
                                         << ") expected (" << r << ", " << g << ", " << b << ")";
}

class PreViewObjects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiTestApp();
        widget = std::make_unique<MGGraphicsWidget>();
        widget->SetPrompt(&prompt);
        widget->resize(900, 700);
    }

    // Returns false where there is no display, the window is never exposed or the drawing objects
    // could not be made. The tests then skip instead of failing.
    bool ShowWithGL()
    {
        if (!HasDisplay())
            return false;
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget.get()))
            return false;
        // Reading the frame back forces the OpenGL setup and a first paint now, so the check on
        // the next line does not depend on when the window system asks for one.
        View().grabFramebuffer();
        return View().HasDrawingObjects();
    }

    COpenGLView2D& View() { return *widget->View(); }
    PreViewStores& Stores() { return View().Stores(); }

    // Number of drawables of the kind's store holding `id`.
    int InKindStore(int kind, int id)
    {
        // Ids are keys of these stores, so a count is 0 or 1. Kind 9 has no case because its
        // cracks live in fixed layers of the view and get no id.
        PreViewStores& s = Stores();
        switch (kind) {
        case 0: return int(s.polygons.count(id));
        case 1: return int(s.segmentSets.count(id));
        case 2: return int(s.meshes.count(id));
        case 3: return int(s.fixedLines.count(id));
        case 4: return int(s.movableLines.count(id));
        case 5: return int(s.rockBolts.count(id));
        case 6: return int(s.diskMaterialGroups.count(id));
        case 7: return int(s.diskFreeGroups.count(id));
        case 8: return int(s.bondGroups.count(id));
        case 10: return int(s.enlargedInitialDisks.count(id));
        case 11: return int(s.solverOutlines.count(id));
        default: return 0;
        }
    }

    int InAnyGlobalSet(int id)
    {
        // The sum over all sets tells more than a yes or no: 2 would mean that an id was left
        // behind in one set when it entered another.
        int n = 0;
        for (int set = 0; set < MGGraphicsWidget::GlobalStyleSetCount; ++set)
            n += int(widget->GlobalStyleIds(MGGraphicsWidget::GlobalStyleSet(set)).count(id));
        return n;
    }

    // Declared before the widget on purpose: members are destroyed in reverse order, so the widget
    // that was given this prompt's address goes first.
    CScriptedPrompt prompt;
    std::unique_ptr<MGGraphicsWidget> widget;
};
} // namespace

// This has to be a macro because GTEST_SKIP returns from the function it stands in, and that must
// be the test body. The do/while makes it behave as one statement after an if.
#define REQUIRE_GL()                                                                                                   \
    do {                                                                                                               \
        if (!ShowWithGL())                                                                                             \
            GTEST_SKIP() << "no display with OpenGL 3.3";                                                              \
    } while (false)

TEST_F(PreViewObjects, ColourBarLabelColumnIsFivePixelsWiderThanTheSampleLabel)
{
    // The pre- and post-processor's legends keep 5 pixels beside the widest sample label (the
    // solver's keeps 10): with the labels at the right, the strip ends that far from the edge.
    const ColorBarWidget& bar = *View().ColorBar();
    // With three decimals -0.999999999 rounds to -1.000E+00, a label with a sign, all its digits
    // and an exponent.
    const int sample = QFontMetrics(QFont()).horizontalAdvance(QString::number(-0.999999999, 'E', 3));
    // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
    // the + 1.
    EXPECT_EQ(bar.width() - (bar.GetBarRect().right() + 1), sample + 5);
}

TEST_F(PreViewObjects, BookkeepingOverEveryKind)
{
    REQUIRE_GL();
    // The items stand at the index of their kind, 0 to 11, and the checks below rely on that. Two
    // that must create nothing follow: one without a kind and one of the unknown kind 42.
    std::vector<QVariantMap> items;
    for (int kind = 0; kind <= 11; ++kind)
        items.push_back(ItemOfKind(kind));
    QVariantMap noKind = ItemOfKind(0);
    noKind.remove("GeoShowType");
    items.push_back(noKind);
    items.push_back(ItemOfKind(42));

    int expectedId = 0;
    for (QVariantMap& item : items) {
        // The key has to be tested by itself, since toInt on a missing value gives 0, which is the
        // polygon kind.
        const bool hasKind = item.contains("GeoShowType");
        const int kind = item.value("GeoShowType").toInt();
        SCOPED_TRACE(hasKind ? kind : -1);
        widget->AddRenderObject(item);
        // Kind 9 creates no drawable of its own, so it neither receives an id nor uses one up.
        const bool creates = hasKind && ((kind >= 0 && kind <= 8) || kind == 10 || kind == 11);
        if (!creates) {
            EXPECT_FALSE(item.contains("RenderObjectId"));
            continue;
        }
        const int id = item.value("RenderObjectId").toInt();
        EXPECT_EQ(id, expectedId++);
        // One store in total and one in the kind's own store together mean that the drawable is in
        // the right store and nowhere else.
        EXPECT_EQ(Stores().CountStoresHolding(id), 1);
        EXPECT_EQ(InKindStore(kind, id), 1);
        // Kinds 0 to 8 enter exactly one global-style set, whose number equals the kind. The
        // enlarged disks (10) and the solver outline (11) are in none.
        EXPECT_EQ(InAnyGlobalSet(id), kind <= 8 ? 1 : 0);
        if (kind <= 8) {
            EXPECT_EQ(widget->GlobalStyleIds(MGGraphicsWidget::GlobalStyleSet(kind)).count(id), 1u);
        }
    }
    // Nine kinds from 0 to 8 plus kinds 10 and 11 took the ids 0 to 10. The three items that
    // created nothing left no gaps.
    EXPECT_EQ(widget->NextRenderObjectId(), 11);
    // Custom keys mirror the settings at creation.
    const QVariantMap& s = widget->Settings();
    EXPECT_EQ(items[0].value("CustomFaceColor"), s.value("GeoPolygonFaceColor"));
    EXPECT_EQ(items[0].value("CustomLineWidth"), s.value("GeoPolygonLineWidth"));
    EXPECT_EQ(items[3].value("CustomLineColor"), s.value("UnSelectFixedLineColor"));
    EXPECT_EQ(items[4].value("CustomLineColor"), s.value("UnSelectMovableLineColor"));
    EXPECT_EQ(items[6].value("CustomDiskColor"), s.value("UnSelectDiskColor"));
    EXPECT_EQ(items[8].value("CustomBondColor"), s.value("UnSelectBondColor"));
    EXPECT_EQ(items[11].value("CustomLineColor"), s.value("CalculationAreaLineColor"));

    // Custom style takes an item out of its global set, global style puts it back.
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(kind);
        QVariantMap& item = items[size_t(kind)];
        const int id = item.value("RenderObjectId").toInt();
        item.insert("UseCustomShow", 1);
        widget->UpdateRenderObject(item);
        EXPECT_EQ(InAnyGlobalSet(id), 0);
        item.insert("UseCustomShow", 0);
        widget->UpdateRenderObject(item);
        EXPECT_EQ(InAnyGlobalSet(id), 1);
    }
    // An update or remove of an unknown id changes nothing.
    QVariantMap stranger = ItemOfKind(3);
    // An id that was never given out, on an item that is otherwise complete. The one fixed line
    // added earlier must still be there after both calls.
    stranger.insert("RenderObjectId", 999);
    stranger.insert("UseCustomShow", 1);
    widget->UpdateRenderObject(stranger);
    widget->RemoveRenderObject(stranger);
    EXPECT_EQ(Stores().fixedLines.size(), 1u);

    // Remove each creating kind; ids leave store and set.
    for (int kind : {0, 5, 8, 10, 11}) {
        QVariantMap& item = items[size_t(kind)];
        const int id = item.value("RenderObjectId").toInt();
        widget->RemoveRenderObject(item);
        // Removal has to reach both places: an id left in a global set would point at a drawable
        // that is gone the next time the settings are applied.
        EXPECT_EQ(Stores().CountStoresHolding(id), 0) << kind;
        EXPECT_EQ(InAnyGlobalSet(id), 0) << kind;
    }
    // Clear empties the stores but keeps counting ids.
    widget->ClearRenderObjects();
    for (int kind : {0, 1, 2, 3, 4, 6, 7})
        EXPECT_EQ(InKindStore(kind, items[size_t(kind)].value("RenderObjectId").toInt()), 0) << kind;
    QVariantMap again = ItemOfKind(6);
    widget->AddRenderObject(again);
    // Numbering goes on at 11 after the clear. Items that still carry an old id therefore cannot
    // hit a new drawable by accident.
    EXPECT_EQ(again.value("RenderObjectId").toInt(), 11);
    EXPECT_EQ(Stores().diskMaterialGroups.size(), 1u);
}

// An item in its own look (a saved one drawn again, as on reopening a project) keeps its colours
// and width and is drawn with them from its add; it stays out of the global-style sets.
TEST_F(PreViewObjects, AnItemInItsOwnLookKeepsItWhenAdded)
{
    REQUIRE_GL();
    // These fractions have exact binary forms, so the colours can be compared with == after
    // passing through the item and the drawable.
    const QVector3D face(0.25f, 0.5f, 0.75f), edge(0.125f, 0.375f, 0.625f);
    QVariantMap polygon = ItemOfKind(0);
    polygon.insert("UseCustomShow", 1);
    polygon.insert("CustomFaceColor", QVariant::fromValue(face));
    polygon.insert("CustomLineColor", QVariant::fromValue(edge));
    polygon.insert("CustomLineWidth", 3.5);
    QVariantMap segments = ItemOfKind(1);
    segments.insert("UseCustomShow", 1);
    segments.insert("CustomLineColor", QVariant::fromValue(edge));
    segments.insert("CustomLineWidth", 4.5);
    // Copies taken before the add, because AddRenderObject writes into the map it is given.
    const QVariantMap savedPolygon = polygon, savedSegments = segments;
    widget->AddRenderObject(polygon);
    widget->AddRenderObject(segments);
    for (const char* key : {"UseCustomShow", "CustomFaceColor", "CustomLineColor", "CustomLineWidth"}) {
        EXPECT_EQ(polygon.value(key), savedPolygon.value(key)) << key;
        // The segments were given no face colour, so for that key both sides are invalid and the
        // add must not have filled one in.
        EXPECT_EQ(segments.value(key), savedSegments.value(key)) << key;
    }
    const int p = polygon.value("RenderObjectId").toInt(), s = segments.value("RenderObjectId").toInt();
    const GL2DSimplePolygon& drawnPolygon = *Stores().polygons.at(p);
    EXPECT_TRUE(drawnPolygon.GetPolygonFillColor() == glm::vec3(0.25f, 0.5f, 0.75f));
    EXPECT_TRUE(drawnPolygon.GetPolygonEdgeColor() == glm::vec3(0.125f, 0.375f, 0.625f));
    EXPECT_FLOAT_EQ(drawnPolygon.GetPolygonEdgeWidth(), 3.5f);
    const VOREX2DView::GL2DSimpleSegment& drawnSegments = *Stores().segmentSets.at(s);
    EXPECT_TRUE(drawnSegments.GetSegmentColor() == glm::vec3(0.125f, 0.375f, 0.625f));
    EXPECT_FLOAT_EQ(drawnSegments.GetLineWidth(), 4.5f);
    // Membership in a set would let the next change of the global colours overwrite the saved
    // look.
    EXPECT_EQ(InAnyGlobalSet(p), 0);
    EXPECT_EQ(InAnyGlobalSet(s), 0);
}

TEST_F(PreViewObjects, UpdateAppliesStyleChoices)
{
    REQUIRE_GL();
    QVariantMap polygon = ItemOfKind(0);
    widget->AddRenderObject(polygon);
    // The reference is used across all updates below, so an update has to restyle this drawable in
    // place and not replace it.
    GL2DSimplePolygon& p = *Stores().polygons.at(polygon.value("RenderObjectId").toInt());
    // With useCustom 0 the global type decides: 0 draws fill and edge, 1 fill, 2 edge, all in
    // global colours. From 1 on the item decides alone: 1 both, 2 fill, 3 edge, and 4 or 7
    // neither. The global type is varied there to show that it is ignored.
    struct Case { int useCustom; int globalType; bool fill, edge; bool customColours; };
    const Case cases[] = {{0, 0, true, true, false}, {0, 1, true, false, false}, {0, 2, false, true, false},
                          {1, 2, true, true, true}, {2, 0, true, false, true}, {3, 0, false, true, true},
                          {4, 0, false, false, true}, {7, 0, false, false, true}};
    // Set once before the loop. The first three cases update in the global style, and the custom
    // cases after them still expect these values, so a polygon's global update must not overwrite
    // them.
    polygon.insert("CustomFaceColor", QVector3D(0, 1, 0));
    polygon.insert("CustomLineColor", QVector3D(1, 0, 1));
    polygon.insert("CustomLineWidth", 9.0f);
    for (const Case& c : cases) {
        // The trace packs both numbers into one: 12 is custom choice 1 with global type 2.
        SCOPED_TRACE(c.useCustom * 10 + c.globalType);
        widget->Settings().insert("GeoPolygonShowType", c.globalType);
        polygon.insert("UseCustomShow", c.useCustom);
        widget->UpdateRenderObject(polygon);
        EXPECT_EQ(p.GetPolygonFillShow(), c.fill);
        EXPECT_EQ(p.GetPolygonEdgeShow(), c.edge);
        EXPECT_EQ(p.GetPolygonFillColor(), c.customColours ? glm::vec3(0, 1, 0) : glm::vec3(1, 0.9f, 0.7f));
        EXPECT_FLOAT_EQ(p.GetPolygonEdgeWidth(), c.customColours ? 9.0f : 5.0f);
    }
    polygon.insert("GeoShow", false);
    widget->UpdateRenderObject(polygon);
    EXPECT_FALSE(p.GetGeoShow());

    // Segment set: global colour written back into the item.
    QVariantMap segments = ItemOfKind(1);
    widget->AddRenderObject(segments);
    widget->Settings().insert("GeoSegmentColor", QVector3D(0.2f, 0.4f, 0.6f));
    widget->UpdateRenderObject(segments);
    // Unlike the polygon's custom colours above, a segment set's custom colour follows the global
    // one on an update in the global style.
    EXPECT_EQ(segments.value("CustomLineColor").value<QVector3D>(), QVector3D(0.2f, 0.4f, 0.6f));
}

TEST_F(PreViewObjects, FitOnFirstAddOnlyAndFitRules)
{
    REQUIRE_GL();
    // The zoom works in device pixels, so the widget size is scaled by the pixel ratio before it
    // is compared.
    const double w = View().width() * View().devicePixelRatioF();
    const double h = View().height() * View().devicePixelRatioF();
    // The empty view fitted the box −10..10 at start.
    EXPECT_NEAR(View().Zoom(), 1.5 * std::min(w / 20, h / 20), 1e-3);
    QVariantMap first = Item(0, Square(0, 0, 4, 2));
    widget->AddRenderObject(first);
    // The box is 4 by 2 and the tighter direction decides. A device pixel is 2 / Zoom model units,
    // so with the factor 1.5 the box fills 1.5 / 2, three quarters, of that direction.
    EXPECT_NEAR(View().Zoom(), 1.5 * std::min(w / 4, h / 2), 1e-3);
    // The pan is the negative of the box centre, which is (2, 1) here.
    EXPECT_FLOAT_EQ(View().MoveX(), -2.0f);
    EXPECT_FLOAT_EQ(View().MoveY(), -1.0f);
    const float zoom = View().Zoom();
    // Much larger than the current picture, so a second fit would clearly lower the zoom. Adding
    // must not move the view once there is something in it.
    QVariantMap second = Item(0, Square(-50, -50, 50, 50));
    widget->AddRenderObject(second);
    EXPECT_FLOAT_EQ(View().Zoom(), zoom);

    // A hidden disk group does not count for the fit, a hidden movable-line group does.
    widget->ClearRenderObjects();
    QVariantMap disks = Item(6, {20, 20, 1, 0, 0, 0, 0, 0});
    widget->AddRenderObject(disks);
    disks.insert("GeoShow", false);
    widget->UpdateRenderObject(disks);
    QVariantMap movable = Item(4, {0, 0, 10, 10, 0});
    widget->AddRenderObject(movable);
    movable.insert("GeoShow", false);
    widget->UpdateRenderObject(movable);
    View().FitModelToView();
    // The movable line spans 0 to 10 in both directions, so its centre gives -5. Had the hidden
    // disk at (20, 20) with radius 1 counted, the box would reach 21 and the pan would be -10.5.
    EXPECT_FLOAT_EQ(View().MoveX(), -5.0f);
    EXPECT_FLOAT_EQ(View().MoveY(), -5.0f);

    // A single segment along the x axis: zero height, pan and zoom unchanged.
    widget->ClearRenderObjects();
    // A recognisable pan and zoom set beforehand, so that a fit which does nothing can be told
    // from one that happens to give round values.
    View().SetViewAngle(1.0f, 2.0f, 33.0f);
    // The box of this line has no height, and dividing the view height by it would give no usable
    // zoom.
    QVariantMap line = Item(1, {0, 0, 5, 0});
    widget->AddRenderObject(line);
    View().FitModelToView();
    EXPECT_FLOAT_EQ(View().MoveX(), 1.0f);
    EXPECT_FLOAT_EQ(View().MoveY(), 2.0f);
    EXPECT_FLOAT_EQ(View().Zoom(), 33.0f);
}

TEST_F(PreViewObjects, MicroCrackLayers)
{
    REQUIRE_GL();
    QVariantMap node;
    // Kind 9 stands for three layers that the view holds all the time. Adding the node only fills
    // them, and without data they stay empty.
    node.insert("GeoShowType", 9);
    widget->AddRenderObject(node);
    EXPECT_FALSE(node.contains("RenderObjectId"));
    using L = COpenGLView2D;
    for (auto layer : {L::PrimaryCracks, L::ShearCracks, L::TensileCracks})
        EXPECT_FALSE(View().MicroCracks(layer)->HasData());
    // One segment for each layer under its own key, so a layer left out or fed from another key
    // can be noticed.
    node.insert("VertData1", QVariant::fromValue(Floats{0, 0, 1, 1}));
    node.insert("VertData2", QVariant::fromValue(Floats{0, 1, 1, 0}));
    node.insert("VertData3", QVariant::fromValue(Floats{0, 2, 1, 2}));
    for (const char* key : {"PrimaryCrackShow", "ShearCrackShow", "TensileCrackShow"})
        node.insert(key, 0); // combo index 0: "显示"
    node.insert("PrimaryCrackWidth", 3.0f);
    node.insert("ShearCrackColor", QVector3D(0, 1, 1));
    // The node is updated without an id; its kind alone leads to the layers.
    widget->UpdateRenderObject(node);
    for (auto layer : {L::PrimaryCracks, L::ShearCracks, L::TensileCracks}) {
        EXPECT_TRUE(View().MicroCracks(layer)->HasData());
        EXPECT_TRUE(View().MicroCracks(layer)->GetGeoShow());
    }
    EXPECT_FLOAT_EQ(View().MicroCracks(L::PrimaryCracks)->GetLineWidth(), 3.0f);
    EXPECT_EQ(View().MicroCracks(L::ShearCracks)->GetSegmentColor(), glm::vec3(0, 1, 1));
    // Only the first layer is switched off, and the other two have to stay visible: each flag acts
    // on its own layer.
    node.insert("PrimaryCrackShow", 1); // "隐藏"
    widget->UpdateRenderObject(node);
    EXPECT_FALSE(View().MicroCracks(L::PrimaryCracks)->GetGeoShow());
    EXPECT_TRUE(View().MicroCracks(L::ShearCracks)->GetGeoShow());
    EXPECT_TRUE(View().MicroCracks(L::TensileCracks)->GetGeoShow());
    // Removing the node empties the layers but leaves the objects in place, which is why they can
    // still be asked for data.
    widget->RemoveRenderObject(node);
    for (auto layer : {L::PrimaryCracks, L::ShearCracks, L::TensileCracks})
        EXPECT_FALSE(View().MicroCracks(layer)->HasData());
}

TEST_F(PreViewObjects, ColourSettingsRestyleOnlyGlobalStyleItems)
{
    REQUIRE_GL();
    // Two equal fixed lines, told apart only by the custom style that one of them gets below.
    QVariantMap global = ItemOfKind(3), custom = ItemOfKind(3);
    widget->AddRenderObject(global);
    widget->AddRenderObject(custom);
    custom.insert("UseCustomShow", 1);
    custom.insert("CustomLineWidth", 2.0f);
    widget->UpdateRenderObject(custom);
    // The outline is in no global-style set and yet has to follow the settings through its own
    // width key.
    QVariantMap outline = ItemOfKind(11);
    widget->AddRenderObject(outline);
    widget->Settings().insert("FixedLineWidth", 11.0f);
    widget->Settings().insert("CalculationAreaLineWidth", 7.0f);
    // Changing the map alone restyles nothing; this call carries the values to the drawables.
    widget->ApplyGraphicsSettings();
    EXPECT_FLOAT_EQ(Stores().fixedLines.at(global.value("RenderObjectId").toInt())->GetLineWidth(), 11.0f);
    EXPECT_FLOAT_EQ(Stores().fixedLines.at(custom.value("RenderObjectId").toInt())->GetLineWidth(), 2.0f);
    EXPECT_FLOAT_EQ(Stores().solverOutlines.at(outline.value("RenderObjectId").toInt())->GetLineWidth(), 7.0f);
}

TEST_F(PreViewObjects, ColourBarTable)
{
    REQUIRE_GL();
    // Two disks: speeds 0 and 5, displacement magnitudes 0 and 2.
    QVariantMap disks = Item(6, {0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 1, 3, 4, 0, 2, 0});
    widget->AddRenderObject(disks);
    widget->UpdateRenderObject(disks);
    ColorBarWidget& bar = *View().ColorBar();
    QVariantMap& s = widget->Settings();
    // Here q is the quantity to show, and scheme is the signed code expected for the disks. Mode 2
    // inverted gives -(2 + 1) = -3, and mode 0 gives 1. Quantity 0 switches the bar off while the
    // mode is still recorded.
    struct Case { int q; int mode; bool inverted; int scheme; bool visible; };
    const Case cases[] = {{2, 2, true, -3, true}, {1, 4, false, 0, true}, {0, 0, false, 1, false}, {3, 0, false, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        s.insert("ShowedPhysicalQuantity", c.q);
        s.insert("ColorBarMode", c.mode);
        s.insert("ColorInversion", c.inverted);
        widget->ApplyColorBarSettings();
        ASSERT_TRUE(widget->DiskColorBarMode().has_value());
        EXPECT_EQ(widget->DiskColorBarMode()->scheme, c.scheme);
        EXPECT_EQ(widget->DiskColorBarMode()->quantity, c.q);
        // isVisibleTo asks whether the bar would show with its view, so the state of the window
        // around them does not enter.
        EXPECT_EQ(bar.isVisibleTo(&View()), c.visible);
    }
    // Quantity 3 with the automatic range: the sixth pair (displacement magnitude).
    widget->UpdateColorBarRange();
    EXPECT_DOUBLE_EQ(bar.ValueMin(), 0.0);
    EXPECT_DOUBLE_EQ(bar.ValueMax(), 2.0);
    const QList<float> ranges = s.value("ColorBarAutoNumerical").value<QList<float>>();
    ASSERT_EQ(ranges.size(), 12);
    // The ranges lie in pairs, so place 5 is the maximum of the third pair: the second disk moves
    // at (3, 4), a speed of 5.
    EXPECT_FLOAT_EQ(ranges[5], 5.0f); // speed maximum

    // No shown disk with data keeps the earlier range; an emptied group no longer counts.
    disks.insert("VertData", QVariant::fromValue(Floats{}));
    widget->UpdateRenderObject(disks);
    EXPECT_EQ(s.value("ColorBarAutoNumerical").value<QList<float>>(), ranges);
    // (Quantity 0 while adding: an add with a shown quantity refreshes the range at once, and a
    // new drawable is shown until its first update.)
    s.insert("ShowedPhysicalQuantity", 0);
    // A velocity of 100 would stand out at once in the speed range if the hidden group were
    // counted.
    QVariantMap hidden = Item(7, {0, 0, 1, 100, 0, 0, 0, 0});
    widget->AddRenderObject(hidden);
    hidden.insert("GeoShow", false);
    widget->UpdateRenderObject(hidden);
    EXPECT_EQ(s.value("ColorBarAutoNumerical").value<QList<float>>(), ranges);
    EXPECT_DOUBLE_EQ(bar.ValueMax(), 2.0);

    // Out-of-table label layouts are clamped (no crash, a valid alignment).
    for (int layout : {-4, 9}) {
        s.insert("ColorBarLabelLayout", layout);
        widget->ApplyColorBarSettings();
    }
}

TEST_F(PreViewObjects, ItemsAddedBeforeTheGLObjectsAppearLater)
{
    // REQUIRE_GL is not used yet, because it would show the widget and create the very objects
    // whose absence this test needs.
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    QVariantMap polygon = ItemOfKind(0), disks = ItemOfKind(6);
    widget->AddRenderObject(polygon);
    widget->AddRenderObject(disks);
    // Ids are given out at once, before a drawable exists, so the caller can update or remove the
    // item in the meantime.
    EXPECT_EQ(polygon.value("RenderObjectId").toInt(), 0);
    EXPECT_EQ(disks.value("RenderObjectId").toInt(), 1);
    widget->UpdateRenderObject(disks);
    // Nothing can be built without the OpenGL objects, so the items wait and the stores stay
    // empty.
    EXPECT_TRUE(Stores().polygons.empty());
    // Showing the widget sets up OpenGL. The waiting items must then become drawables under the
    // ids they were promised.
    REQUIRE_GL();
    EXPECT_EQ(Stores().polygons.count(0), 1u);
    EXPECT_EQ(Stores().diskMaterialGroups.count(1), 1u);
    EXPECT_TRUE(Stores().diskMaterialGroups.at(1)->GetGeoShow());
}

TEST_F(PreViewObjects, SceneProbes)
{
    REQUIRE_GL();
    widget->resize(1000, 800);
    // Lets the resize events run, so that the fit and the picture use the new size.
    QTest::qWait(50);
    // A polygon with a hole, disks coloured by speed, bonds, fixed and movable lines (one selected).
    Floats withHole = Square(-8, -6, 8, 6);
    // The inner square is appended to the same outline, which makes it a hole in the polygon and
    // not a second one on top.
    withHole.append(Square(-2, -2, 2, 2));
    QVariantMap polygon = Item(0, withHole);
    // Three disks with Vx 0, 2 and 4, the start, middle and end of the colour range set below. The
    // bond joins the first two.
    QVariantMap disks = Item(6, {-6, -4, 1, 0, 0, 0, 0, 0, -3.5f, -4, 1, 2, 0, 0, 0, 0, -1, -4, 1, 4, 0, 0, 0, 0});
    QVariantMap bonds = Item(8, {-6, -4, 1, -3.5f, -4, 1, 0, 0, 0, 0, 0});
    QVariantMap fixed = Item(3, {-8, 5, 8, 5, 0});
    QVariantMap movable = Item(4, {-8, -5.5f, 0, -5.5f, 0, 0, 3, 8, 3, 1});
    for (QVariantMap* item : {&polygon, &disks, &bonds, &fixed, &movable}) {
        widget->AddRenderObject(*item);
        widget->UpdateRenderObject(*item);
    }
    View().FitModelToView();
    QVariantMap& s = widget->Settings();
    // Quantity 2 colours by speed, and the fixed range 0 to 4 puts the first and third disks at
    // the two ends of the scale.
    s.insert("ShowedPhysicalQuantity", 2);
    s.insert("TitleContent", QStringLiteral("速度"));
    s.insert("ColorBarValueMin", 0);
    s.insert("ColorBarValueMax", 4);
    widget->ApplyColorBarSettings();
    QImage image = View().grabFramebuffer();
    // With the environment variable set, the whole widget is also saved there for a look by eye;
    // the checks do not depend on it.
    if (const QByteArray path = qgetenv("VOREX_PREVIEW_SCREENSHOT"); !path.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(path));

    // Takes a model point through the camera's matrices to -1..1 and on to a pixel. Image rows run
    // downwards, so y is turned over. Clamping keeps a point on the border inside the image.
    auto at = [&](double x, double y) {
        const glm::vec4 clip = View().Camera().Projection() * View().Camera().Model() * glm::vec4(float(x), float(y), 0, 1);
        const int px = int((clip.x + 1.0f) * 0.5f * image.width());
        const int py = int((1.0f - clip.y) * 0.5f * image.height());
        return image.pixel(std::clamp(px, 0, image.width() - 1), std::clamp(py, 0, image.height() - 1));
    };
    bool ok = true;
    // Each failure is reported by name, and ok remembers it so that the picture is saved once
    // after the probes.
    auto probe = [&](const char* what, double x, double y, int r, int g, int b) {
        const auto result = Near(at(x, y), r, g, b);
        EXPECT_TRUE(result) << what;
        ok = ok && bool(result);
    };
    probe("polygon fill", 5, -3, 255, 230, 178);
    // The tolerance is narrower here because this is a negative check: a wide one would also
    // reject a background that merely resembles the fill.
    EXPECT_FALSE(Near(at(0, 0.5), 255, 230, 178, 12)) << "the hole is not filled";
    probe("fixed line (green)", 4, 5, 0, 255, 0);
    probe("movable line (blue)", -4, -5.5, 0, 0, 255);
    probe("selected movable segment (red)", 6, 3, 255, 0, 0);
    // The disks end at x = -6 + 1 = -5 and start again at -3.5 - 1 = -4.5. The point at -4.75 lies
    // in the gap, where the bond is not covered by a disk.
    probe("bond (grey)", -4.75, -4, 128, 128, 128);
    if (!ok)
        SaveFailureImage(image, "preview_scene");
    // Disks at speeds 0 and 4 are coloured differently (ends of the scale).
    EXPECT_NE(at(-6.5, -3.3), at(-1, -3.3));
}

TEST_F(PreViewObjects, MousePicksLandInModelCoordinatesAtAnyZoom)
{
    REQUIRE_GL();
    std::vector<std::pair<double, double>> points;
    std::vector<std::array<double, 4>> boxes;
    // The signal carries the name of an object kind, so the handler keeps just the disk reports
    // and the counts below stay at one per click.
    QObject::connect(widget.get(), &MGGraphicsWidget::MousePointSelectObject, widget.get(),
                     [&](QString name, double x, double y, bool) {
                         if (name == QLatin1String("Disk"))
                             points.emplace_back(x, y);
                     });
    QObject::connect(widget.get(), &MGGraphicsWidget::MouseRectSelectObject, widget.get(),
                     [&](QString name, double x1, double y1, double x2, double y2, bool) {
                         if (name == QLatin1String("Disk"))
                             boxes.push_back({x1, y1, x2, y2});
                     });
    COpenGLView2D& view = View();
    const double ratio = view.devicePixelRatioF();
    // Logical widget position of a model point.
    auto toWidget = [&](double x, double y) {
        // The inverse of the view's own pick conversion. The camera's viewport is in device pixels
        // while mouse events use logical ones, hence the division by the ratio.
        const glm::vec4 clip = view.Camera().Projection() * view.Camera().Model() * glm::vec4(float(x), float(y), 0, 1);
        return QPoint(int(std::lround((clip.x + 1) * 0.5 * view.Camera().ViewportWidth() / ratio)),
                      int(std::lround((1 - clip.y) * 0.5 * view.Camera().ViewportHeight() / ratio)));
    };
    // Pick mode 1 reports a point, 2 a rectangle and 0 nothing.
    widget->PickModeCombo()->setCurrentIndex(1);
    for (const float zoom : {0.5f, 30.0f, 4000.0f}) {
        SCOPED_TRACE(zoom);
        view.SetViewAngle(-3.0f, 2.0f, zoom);
        points.clear();
        // The view is centred on (3, -2). Since a device pixel is 2 / zoom model units, the
        // offsets are 25 pixels right and 20 down at each zoom, and the click always lands inside
        // the window. At zoom 0.5 the target is (103, -82).
        const double tx = 3.0 + 50.0 / zoom, ty = -2.0 - 40.0 / zoom;
        QTest::mouseClick(&view, Qt::LeftButton, {}, toWidget(tx, ty));
        ASSERT_EQ(points.size(), 1u);
        // Within one logical pixel of the target (a device pixel is 2 / Zoom model units).
        const double pixel = 2.0 * ratio / zoom * 1.01;
        EXPECT_NEAR(points[0].first, tx, pixel);
        EXPECT_NEAR(points[0].second, ty, pixel);
        // The slot of a pick may run code of another view, so the handler must not leave this
        // view's context current.
        EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    }
    // Rectangle mode: a click without drag gives the press point twice.
    widget->PickModeCombo()->setCurrentIndex(2);
    view.SetViewAngle(0, 0, 30.0f);
    QTest::mouseClick(&view, Qt::LeftButton, {}, toWidget(1, 1));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0][0], boxes[0][2]);
    EXPECT_DOUBLE_EQ(boxes[0][1], boxes[0][3]);
    // Mode 0: nothing.
    widget->PickModeCombo()->setCurrentIndex(0);
    QTest::mouseClick(&view, Qt::LeftButton, {}, toWidget(1, 1));
    // Still the one box from the rectangle click, so the click in mode 0 added none.
    EXPECT_EQ(boxes.size(), 1u);
    // Middle drag moves the model with the cursor.
    const QPoint from = toWidget(0, 0), to = from + QPoint(30, -20);
    QTest::mousePress(&view, Qt::MiddleButton, {}, from);
    // The move is built by hand so that it carries the middle button as held down; the button that
    // caused the event is none, as Qt has it for moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::MiddleButton, {});
    QCoreApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::MiddleButton, {}, to);
    // The drag began on the model origin, so the origin must now lie under the cursor's new
    // position.
    const glm::dvec2 under = view.ScreenToWorld(to.x() * ratio, to.y() * ratio);
    EXPECT_NEAR(under.x, 0.0, 1e-3);
    EXPECT_NEAR(under.y, 0.0, 1e-3);
}

// A drawable added while the middle button is held is drawn at once (not the last picture moved),
// and the pan goes on moving the new picture. 20 pixels per model unit: the first square (4 × 4)
// at the centre, a pan by 100 pixels, the new square at (8, 0) shown 60 pixels right of the centre
// beside the first.
TEST_F(PreViewObjects, ADrawableAddedDuringAPanShowsDuringThePan)
{
    REQUIRE_GL();
    QVariantMap first = Item(0, Square(-2, -2, 2, 2));
    widget->AddRenderObject(first);
    widget->UpdateRenderObject(first);
    COpenGLView2D& view = View();
    // Zoom 40 gives 40 / 2 = 20 device pixels per model unit.
    view.SetViewAngle(0, 0, 40);
    const QPoint centre(view.width() / 2, view.height() / 2);
    // Its centre is at x = 8, so it starts 160 pixels right of the middle and the pan by -100
    // brings it to 60.
    QVariantMap added = Item(0, Square(6, -2, 10, 2));
    ExpectDataLoadedDuringPanShows(
        view, centre, QPoint(-100, 0), centre + QPoint(60, 0),
        [&] {
            widget->AddRenderObject(added);
            widget->UpdateRenderObject(added);
        },
        true);
}

TEST_F(PreViewObjects, OperationsLeaveNoContextCurrent)
{
    REQUIRE_GL();
    QVariantMap polygon = ItemOfKind(0), node;
    node.insert("GeoShowType", 9);
    // Each operation that touches OpenGL has to release the context it made current. Checking
    // after each one names the operation that failed to.
    auto check = [](const char* what) { EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << what; };
    widget->AddRenderObject(polygon); check("add");
    widget->UpdateRenderObject(polygon); check("update");
    widget->UpdateRenderObject(node); check("update of the crack node");
    QVariantMap unknown = ItemOfKind(3);
    // The path that returns early for an unknown id has to release the context too.
    unknown.insert("RenderObjectId", 12345);
    widget->UpdateRenderObject(unknown); check("update of an unknown id");
    widget->ApplyGraphicsSettings(); check("colour settings");
    widget->ApplyColorBarSettings(); check("colour bar");
    View().SetSelectMode(3); check("select mode");
    widget->RemoveRenderObject(polygon); check("remove");
    widget->ClearRenderObjects(); check("clear");
}

TEST_F(PreViewObjects, OddVertexDataNeverBreaksTheView)
{
    REQUIRE_GL();
    const float nan = std::nanf("");
    // Five ways for vertex data to be off: a string, too few floats for a record, no value at all,
    // NaN among the coordinates, and a generic list of integers in place of a float list.
    const QVariant odd[] = {QVariant(QStringLiteral("abc")), QVariant::fromValue(Floats{1, 2, 3}), QVariant(),
                            QVariant::fromValue(Floats{nan, 0, 1, nan, 0, 0, 0, 0, 0, 0, 0}),
                            QVariant(QVariantList{1, 2, 3, 4, 5})};
    for (int kind = 0; kind <= 11; ++kind) {
        for (const QVariant& data : odd) {
            SCOPED_TRACE(kind);
            QVariantMap item = ItemOfKind(kind);
            item.insert("VertData", data);
            item.insert("VertData1", data);
            // The faces name points 7 and -1, which the data does not have, and one face is empty.
            // Used unchecked, such indices would read outside the vertices.
            item.insert("MeshVertData", QVariant::fromValue(std::vector<std::vector<int>>{{0, 7, -1}, {}}));
            widget->AddRenderObject(item);
            widget->UpdateRenderObject(item);
            View().FitModelToView();
            // A NaN that entered the model box would spread through the fit into the zoom and pan,
            // and nothing could be drawn from then on.
            EXPECT_TRUE(std::isfinite(View().Zoom()) && std::isfinite(View().MoveX()));
        }
    }
    // Draws all that was accepted in one frame, so data that loads but cannot be drawn shows up
    // here.
    View().grabFramebuffer();
    widget->ClearRenderObjects();
    EXPECT_FALSE(View().HasRenderData());
}

// ---- the whole view at 10^3 disks, pixel for pixel as its goldens (ViewPictures.h) ----

namespace
{
using namespace ViewPictures;

// The pile's disks of rows [firstRow, endRow): Cx, Cy, R, Vx, Vy, Dx, Dy, Select.
Floats DiskRows(int firstRow, int endRow)
{
    Floats floats;
    // The end row is excluded, so calls for (0, 15) and (15, kRows) split the pile without a
    // shared or missing row.
    for (int row = firstRow; row < endRow; ++row)
        for (int column = 0; column < kColumns; ++column)
            floats << float(column) << float(row) << kRadius << VelocityX(column, row) << VelocityY(column, row)
                   << DisplacementX(column, row) << DisplacementY(column, row) << (Selected(column, row) ? 1.0f : 0.0f);
    return floats;
}

// x1, y1, R1, x2, y2, R2, Vx, Vy, Dx, Dy, Select.
Floats BondFloats()
{
    Floats floats;
    // Velocity and displacement come from the bond's first disk, the select flag from its second.
    ForEachBond([&](int c1, int r1, int c2, int r2) {
        floats << float(c1) << float(r1) << kRadius << float(c2) << float(r2) << kRadius << VelocityX(c1, r1)
               << VelocityY(c1, r1) << DisplacementX(c1, r1) << DisplacementY(c1, r1) << (Selected(c2, r2) ? 1.0f : 0.0f);
    });
    return floats;
}

// The first `floatsPerRow` floats of each row: 5 for line objects (x1, y1, x2, y2, select),
// 4 for segment sets (x1, y1, x2, y2).
Floats RowFloats(const std::vector<std::vector<float>>& rows, int floatsPerRow)
{
    // Each row must hold at least floatsPerRow values, as nothing checks its length. Longer rows
    // are cut, so a five-float line can also serve as a plain segment.
    Floats floats;
    for (const std::vector<float>& r : rows)
        for (int k = 0; k < floatsPerRow; ++k)
            floats << r[size_t(k)];
    return floats;
}

// Every kind of drawable around and over the pile; returns the bond group's item.
QVariantMap& AddPile(MGGraphicsWidget& widget, std::vector<QVariantMap>& items)
{
    const std::vector<std::vector<float>> outline{{-3, -3, 42, -3}, {42, -3, 42, 28}, {42, 28, -3, 28}, {-3, 28, -3, -3}};
    const std::vector<QVariantMap> pile{
        Item(0, RowFloats(outline, 4)),
        Item(11, RowFloats(AreaRows(), 4)),
        Item(1, RowFloats({{2, 12, 18, 22}, {18, 22, 30, 2}}, 4)),
        Item(3, RowFloats(FixedRows(), 5)),
        Item(4, RowFloats(MovableRows(), 5)),
        Item(5, RowFloats(BoltRows(), 5)),
        Item(6, DiskRows(0, 15)),
        Item(7, DiskRows(15, kRows)),
        Item(10, Floats{10, 26.5f, 0.8f, 0, 0, 0, 0, 0, 30, 26.5f, 0.8f, 0, 0, 0, 0, 1}),
        Item(8, BondFloats())};
    // The vector is filled in one go and must not grow afterwards, because the caller keeps a
    // reference to its last element.
    items = pile;
    for (QVariantMap& item : items)
        widget.AddRenderObject(item);
    // The first add fitted the view to the outline alone, so the finished pile is fitted again to
    // give the goldens a fixed framing.
    widget.FitModelToView();
    // The bonds have to stay the last entry of the list above, since they are returned by
    // position.
    return items.back();
}
} // namespace

TEST_F(PreViewObjects, PileWithEveryDrawableInEachBondModeMatchesItsGoldens)
{
    REQUIRE_GL();
    // Held here because the bonds reference below points into it.
    std::vector<QVariantMap> items;
    QVariantMap& bonds = AddPile(*widget, items);
    auto expectGolden = [this](const std::string& picture) {
        EXPECT_TRUE(ViewPictures::MatchesGolden(View().grabFramebuffer(), ("pre_" + picture).c_str()));
    };
    // The bond mode and width are global settings, and the bonds take them over on an update of
    // their item.
    auto showBonds = [&](int mode) {
        widget->Settings().insert("BondShow", mode);
        widget->Settings().insert("BondLineWidth", 3.0f);
        widget->UpdateRenderObject(bonds);
    };
    // Taken before BondShow is set, so this golden shows the selection colours in the default bond
    // mode.
    expectGolden("selection");
    // The position in the list is the bond mode, so the order must match the modes 0 to 4.
    const char* const modes[] = {"quads", "quad_outlines", "bars", "bar_outlines", "centre_lines"};
    for (int mode = 0; mode < 5; ++mode) {
        showBonds(mode);
        expectGolden(modes[mode]);
    }
    // Disks and bonds coloured by their displacement.
    QVariantMap& s = widget->Settings();
    s.insert("ShowedPhysicalQuantity", 3);
    s.insert("ColorBarValueMin", 0.0f);
    s.insert("ColorBarValueMax", 0.6f);
    widget->ApplyColorBarSettings();
    // The loop left the bonds in mode 4, the centre lines, so the first picture with the colour
    // bar needs no change of mode.
    expectGolden("colour_bar_centre_lines");
    // The mode changes with the colouring already on, so the update has to keep the colour-bar
    // state of the bonds.
    showBonds(1);
    expectGolden("colour_bar_quad_outlines");
    showBonds(0);
    expectGolden("colour_bar_quads");
}
