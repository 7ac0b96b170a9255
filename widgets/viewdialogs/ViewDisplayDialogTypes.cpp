// Registration of the display dialogs of the 2D views with the meta-type system.
#include "ViewDisplayDialogTypes.h"

#include "COpenGLView2DSetBackgroundDlg.h"
#include "COpenGLView2DSetBoltDlg.h"
#include "COpenGLView2DSetBondDlg.h"
#include "COpenGLView2DSetCalculationAreaDlg.h"
#include "COpenGLView2DSetColorBarDlg.h"
#include "COpenGLView2DSetDiskDlg.h"
#include "COpenGLView2DSetFixedLineDlg.h"
#include "COpenGLView2DSetMicroCrackDlg.h"
#include "COpenGLView2DSetMovableLineDlg.h"

#include <QMetaType>

// Registers the dialog classes one by one with Qt's meta-type system, which needs each class's
// full definition and hence its header. The order of the calls does not matter, and registering a
// type again just returns its existing id.
void RegisterViewDisplayDialogTypes(ViewDisplayDialogSet set)
{
    qRegisterMetaType<COpenGLView2DSetBackgroundDlg>();
    qRegisterMetaType<COpenGLView2DSetBondDlg>();
    qRegisterMetaType<COpenGLView2DSetCalculationAreaDlg>();
    qRegisterMetaType<COpenGLView2DSetColorBarDlg>();
    qRegisterMetaType<COpenGLView2DSetDiskDlg>();
    qRegisterMetaType<COpenGLView2DSetFixedLineDlg>();
    qRegisterMetaType<COpenGLView2DSetMicroCrackDlg>();
    qRegisterMetaType<COpenGLView2DSetMovableLineDlg>();
    // Only the bolt dialog depends on the argument; with WithoutBolt the other eight are still
    // registered.
    if (set == ViewDisplayDialogSet::WithBolt)
        qRegisterMetaType<COpenGLView2DSetBoltDlg>();
}
