// MGMovableLinePropertyWidget: the property panel of one movable-line group ("可动线"): its line
// material, line count and range, the movement mode with the mode's parameters (one page per
// mode, built from MovableLineModes), the optional moving load, the active time span and the
// display colour and width. The checks of Save are CheckMovableLineInput.
//
// Start-to-end ("起点到终点") is listed only for a group stored in it. Leaving it is asked first;
// once the store no longer holds it, the item's history before that Save is dropped (no undo may
// bring back a mode the lines cannot take again) and the panel is refilled without the entry.
#pragma once

#include "MGPropertyPanelFrame.h"
#include "MovableLineModes.h"
#include "PanelMaterialList.h"

#include <QList>

#include <map>
#include <memory>

class ColorComboBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSlider;

class MGMovableLinePropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGMovableLinePropertyWidget(QWidget* parent = nullptr);
    ~MGMovableLinePropertyWidget() override;

    // The fields of a mode (1 to 5) in parameter order; empty for another value.
    QList<QLineEdit*> ModeFields(int mode) const;

public slots:
    void OnMoveModeChanged(int index);
    void UpdateColorWidgets();
    // Red frame on every empty mode field (hidden pages too), the load fields while the load is
    // on, and the two time fields.
    void MarkEmptyFields();

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;
    void WriteOwnFields(QVariantMap& map) override;

private:
    QWidget* BuildInfo();
    QWidget* BuildRange();
    QWidget* BuildModes();
    QWidget* BuildLoad();
    QWidget* BuildTimes();
    QWidget* BuildColour();
    QLineEdit* Shown(QWidget* parent, const char* object, const char* key, bool count);
    void FillModeCombo(int storedMode);
    int CurrentMode() const;
    void AfterSave();

    std::map<int, QList<QLineEdit*>> m_modeFields;
    QList<QLineEdit*> m_loadFields;
    QList<QWidget*> m_pages; // page of mode m at m - 1
    QComboBox* m_materials = nullptr;
    std::unique_ptr<PanelMaterialList> m_list;
    QComboBox* m_mode = nullptr;
    QGroupBox* m_load = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QComboBox* m_scheme = nullptr;
    ColorComboBox* m_colour = nullptr;
    QSlider* m_widthSlider = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QLabel* m_colourLabel = nullptr;
    QLabel* m_widthLabel = nullptr;
    MovableLineValues m_checked;
    bool m_leavingStartToEnd = false;
};
