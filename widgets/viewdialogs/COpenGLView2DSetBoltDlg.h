// COpenGLView2DSetBoltDlg: bolt display (shown, width, colour), a member of the per-kind display
// dialogs kept for completeness; nothing reads its values. It is the fixed-line dialog with the
// title "锚杆显示设置" and the check box "显示锚杆", which starts ticked in agreement with its
// flag; members and slots are the fixed-line dialog's.
#pragma once

#include "COpenGLView2DSetFixedLineDlg.h"

class COpenGLView2DSetBoltDlg : public COpenGLView2DSetFixedLineDlg
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit COpenGLView2DSetBoltDlg(QWidget* parent = nullptr);
};

Q_DECLARE_METATYPE(COpenGLView2DSetBoltDlg)
