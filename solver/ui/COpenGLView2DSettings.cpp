// COpenGLView2D (solver): the display keys of its own layers and pushing the map into the
// drawing objects; the keys shared with the post-processor's view are the model view's.
#include "COpenGLView2D.h"

#include "CGL2DMovableLine.h"
#include "CGL2DSegment.h"
#include "MGGraphSettingDialog.h"
#include "ViewSettingValues.h"

#include <QVector3D>

using namespace VOREX2DView;
using namespace ViewSettingValues;

void COpenGLView2D::InitGraphicsSetting()
{
    // The shared keys go in first because insert replaces the value of a key already present:
    // where both set the same key, the value below wins.
    InsertSharedSettings();
    const QVector3D black(0, 0, 0);
    QVariantMap& s = m_settings;
    s.insert("FixedLineVertShow", false);
    s.insert("FixedLineColor", black);
    s.insert("MovableLineVertShow", false);
    s.insert("MovableLineColor", QVector3D(1, 0, 0));
    s.insert("BoltVertShow", false);
    s.insert("BoltColor", QVector3D(0, 1, 0));
    s.insert("DiskColor", QVector3D(1, 0, 0));
    s.insert("BondColor", QVector3D(0, 0.5f, 0));
}

void COpenGLView2D::ApplyGraphicsSetting()
{
    // Before the drawing objects exist there is nothing to push to; the values stay in m_settings
    // for a later call.
    if (!HasDrawingObjects())
        return;
    ApplySharedSettings({"DiskColor", "DiskColor", "BondColor", "BondColor"});
    const QVariantMap& s = m_settings;
    const glm::vec3 areaColour = Vec(s, "CalculationAreaLineColor");
    const bool areaShown = Flag(s, "CalculationAreaShow");
    m_calculationArea->SetLineWidth(Real(s, "CalculationAreaLineWidth"));
    // Both selection states get the same colour and visibility, so a selected area looks like an
    // unselected one.
    m_calculationArea->SetSelectedShow(areaColour, areaShown);
    m_calculationArea->SetUnSelectedShow(areaColour, areaShown);

    // The parameter is generic because segments and movable lines are different classes that offer
    // the same four setters. The arguments are map keys, not values, so a misspelt key still
    // compiles and is only looked up at run time.
    auto lines = [&s](auto& object, const char* width, const char* colour, const char* show, const char* vert) {
        object.SetLineWidth(Real(s, width));
        object.SetSelectedShow(Vec(s, colour), Flag(s, show));
        object.SetUnSelectedShow(Vec(s, colour), Flag(s, show));
        object.SetVertShow(Flag(s, vert));
    };
    lines(*m_fixedLines, "FixedLineWidth", "FixedLineColor", "FixedLineShow", "FixedLineVertShow");
    lines(*m_movableLines, "MovableLineWidth", "MovableLineColor", "MovableLineShow", "MovableLineVertShow");
    lines(*m_bolts, "BoltLineWidth", "BoltColor", "BoltShow", "BoltVertShow");
}

void COpenGLView2D::SetGraphicsShow() { RunGraphSettingDialog<MGGraphSettingDialog>(); }
