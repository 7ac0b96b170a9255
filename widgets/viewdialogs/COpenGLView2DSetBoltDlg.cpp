// COpenGLView2DSetBoltDlg: the bolt display dialog.
#include "COpenGLView2DSetBoltDlg.h"

COpenGLView2DSetBoltDlg::COpenGLView2DSetBoltDlg(QWidget* parent)
    : COpenGLView2DSetFixedLineDlg(tr("锚杆显示设置"), tr("显示锚杆"), true, parent)
{
}
