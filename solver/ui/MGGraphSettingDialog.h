// MGGraphSettingDialog (solver): the modal dialog "颜色设置" that edits the display keys of the
// solver view except the colour-bar keys: background, lines and bolts, disks, bonds,
// micro-cracks and the calculation area.
//
// Calling order: construct, LoadSetting(map), exec(); "预览" emits ApplySetting so the view can
// write the dialog into its map and redraw while the dialog stays open; when accepted,
// SaveSetting(map). Each width or factor is a spin box (the value) with a slider as a coarse
// handle at ten steps per unit.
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
