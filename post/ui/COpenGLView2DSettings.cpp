// COpenGLView2D (post-processor): the display keys of its own layers and pushing the map into
// the drawing objects; the keys shared with the solver's view are the model view's.
#include "COpenGLView2D.h"

#include "CGL2DPostSegment.h"
#include "MGGraphSettingDialog.h"
#include "ViewSettingValues.h"

#include <QVector3D>

using namespace VOREX2DView;

using namespace ViewSettingValues;

// Keeps the view's display settings as a map from key to value, filled with defaults and later
// pushed into the drawing objects. InitGraphicsSetting takes the shared defaults first and then
// inserts its own colours and widths, so an own entry replaces a shared one with the same key.
// ApplyGraphicsSetting reads the map and sets width, visibility and colour on the seven segment
// layers. Only the key strings tie the two methods together, so a key must be spelled alike in
// both.
void COpenGLView2D::InitGraphicsSetting()
{
    InsertSharedSettings();
    const QVector3D black(0, 0, 0);
    const QVector3D red(1, 0, 0);
    QVariantMap& s = m_settings;
    s.insert("FixedLineSelectColor", red);
    s.insert("FixedLineUnSelectColor", black);
    s.insert("MovableLineSelectColor", red);
    s.insert("MovableLineUnSelectColor", QVector3D(1, 1, 0));
    s.insert("BoltSelectColor", red);
    s.insert("BoltUnSelectColor", QVector3D(0, 1, 0));
    s.insert("SelectLineColor", black);
    s.insert("SelectLineWidth", 5.0f);
    s.insert("SelectRectColor", black);
    s.insert("SelectRectWidth", 5.0f);
    s.insert("CutLineColor", black);
    s.insert("CutLineWidth", 5.0f);
    s.insert("DiskUnSelectColor", QVector3D(0, 0, 1));
    s.insert("DiskSelectColor", red);
    s.insert("BondUnSelectColor", QVector3D(0, 0.5f, 0));
    s.insert("BondSelectColor", red);
}

void COpenGLView2D::ApplyGraphicsSetting()
{
    // The segment pointers dereferenced below may be null until the drawing objects exist.
    // Returning loses nothing, as the map keeps its values for a later call.
    if (!HasDrawingObjects())
        return;
    ApplySharedSettings({"DiskSelectColor", "DiskUnSelectColor", "BondSelectColor", "BondUnSelectColor"});
    const QVariantMap& s = m_settings;
    // The calculation area has one colour but can be hidden, so it fits neither of the two lambdas
    // below.
    CGL2DPostSegment& area = *m_segments[CalculationArea];
    area.SetLineWidth(Real(s, "CalculationAreaLineWidth"));
    area.SetSegmentShow(Flag(s, "CalculationAreaShow"));
    area.SetSegmentColor(Vec(s, "CalculationAreaLineColor"));

    auto elements = [&](SegmentLayer layer, const char* width, const char* show, const char* selected,
                        const char* unselected) {
        CGL2DPostSegment& segments = *m_segments[layer];
        segments.SetLineWidth(Real(s, width));
        segments.SetSegmentShow(Flag(s, show));
        segments.SetSegmentColor(Vec(s, selected), Vec(s, unselected));
    };
    // Of the keys used for these three layers, InitGraphicsSetting inserts only the colours
    // itself, not the width and show keys.
    elements(FixedLines, "FixedLineWidth", "FixedLineShow", "FixedLineSelectColor", "FixedLineUnSelectColor");
    elements(MovableLines, "MovableLineWidth", "MovableLineShow", "MovableLineSelectColor", "MovableLineUnSelectColor");
    elements(Bolts, "BoltLineWidth", "BoltShow", "BoltSelectColor", "BoltUnSelectColor");

    // Selection helpers cannot be hidden and have one colour.
    auto helpers = [&](SegmentLayer layer, const char* width, const char* colour) {
        CGL2DPostSegment& segments = *m_segments[layer];
        segments.SetLineWidth(Real(s, width));
        segments.SetSegmentShow(true);
        segments.SetSegmentColor(Vec(s, colour));
    };
    helpers(SelectionLines, "SelectLineWidth", "SelectLineColor");
    helpers(SelectionSquares, "SelectRectWidth", "SelectRectColor");
    helpers(CuttingLines, "CutLineWidth", "CutLineColor");
}

void COpenGLView2D::SetGraphicsShow() { RunGraphSettingDialog<MGGraphSettingDialog>(); }
