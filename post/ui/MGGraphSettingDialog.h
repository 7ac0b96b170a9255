// MGGraphSettingDialog (post-processor): the modal dialog "颜色设置" that edits the display keys
// of the post-processor's view: background, line elements (fixed and movable lines, bolts,
// selection lines, the selection square, cutting lines), disks, bonds, micro-cracks and the
// calculation area. The axes and colour-bar keys of the same map are left alone.
//
// Calling order: construct, LoadSetting(map), exec(); "预览" emits ApplySetting so the view can
// write the dialog into its map and redraw while the dialog stays open; when accepted,
// SaveSetting(map). Every value lives in the widgets.
#pragma once

#include <QDialog>
#include <QVariantMap>

#include <memory>

class IPrompt;
class Ui_MGGraphSettingDialog;

class MGGraphSettingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MGGraphSettingDialog(QWidget* parent = nullptr);
    ~MGGraphSettingDialog() override;

    // The prompt of the colour combos' chooser; not owned.
    void SetPrompt(IPrompt* prompt);

    void LoadSetting(const QVariantMap& settings);
    void SaveSetting(QVariantMap& settings) const;

    const Ui_MGGraphSettingDialog& Form() const { return *m_ui; }

signals:
    void ApplySetting();

private:
    void HandleBackgroundTypeChanged(int index);
    void HandleShowBondChanged(int index);

    std::unique_ptr<Ui_MGGraphSettingDialog> m_ui;
};
