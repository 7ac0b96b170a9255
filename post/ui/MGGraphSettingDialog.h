// MGGraphSettingDialog (post-processor): the modal dialog "颜色设置" that edits the display keys
// of the post-processor's view: background, line elements (fixed and movable lines, bolts,
// selection lines, the selection square, cutting lines), disks, bonds, micro-cracks and the
// calculation area. The axes and colour-bar keys of the same map are left alone.
//
// Calling order: construct, LoadSetting(map), exec(); "预览" emits ApplySetting so the view can
// write the dialog into its map and redraw while the dialog stays open; when accepted,
// SaveSetting(map). Every value lives in the widgets.
#pragma once

#include "CGraphSettingDialog.h"

#include <memory>

class Ui_MGGraphSettingDialog;

// The program's rows and form on the shared table-driven dialog.
class MGGraphSettingDialog : public CGraphSettingDialog
{
    Q_OBJECT

public:
    explicit MGGraphSettingDialog(QWidget* parent = nullptr);
    ~MGGraphSettingDialog() override;

    const Ui_MGGraphSettingDialog& Form() const { return *m_ui; }

private:
    std::unique_ptr<Ui_MGGraphSettingDialog> m_ui;
};
