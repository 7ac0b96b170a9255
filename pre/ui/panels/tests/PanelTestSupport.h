// PanelTestSupport: a test item and a test panel of a few field rows on the panel frame, and a
// fixture that puts the item into a project widget with a scripted prompt and a recorded log.
#pragma once

#include "CScriptedPrompt.h"
#include "MGProjectWidget.h"
#include "MGPropertyPanelFrame.h"
#include "PreShellTestDriver.h"
#include "tree/MGTreeItemBase.h"

#include <QStringList>

#include <memory>
#include <vector>

class ColorComboBox;
class CustomParameterBlock;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

// An item whose apply derives "VertData" and a model state from its map, counting applies.
class CPanelTestItem : public MGTreeItemBase
{
public:
    explicit CPanelTestItem(MGTreeItemBase* parent);
    QString GetTypeName() const override { return QStringLiteral("测试"); }
    void ApplyProperties() override;

    int applies = 0;
    QString modelState; // what the "model" holds after the last apply
};

// A panel of rows: "LocationX" (signed number, checked, marked), "Name" (text, checked),
// "GeoShow" (check box), "UseCustomShow" (scheme combo), "CustomLineColor" and
// "CustomLineWidth" (written only while the scheme is custom), "IdVec" (std::vector<int>), and a
// custom-parameter section written at Save after its check.
class CTestPanel : public MGPropertyPanelFrame
{
public:
    explicit CTestPanel(const PanelFrameSettings& settings = {}, QWidget* parent = nullptr);

    QLineEdit* x = nullptr;
    QLineEdit* name = nullptr;
    QCheckBox* showBox = nullptr;
    QComboBox* scheme = nullptr;
    ColorComboBox* colour = nullptr;
    QDoubleSpinBox* width = nullptr;
    std::vector<int> ids; // the "IdVec" rows the panel shows
    CustomParameterBlock* custom = nullptr;

protected:
    void FillOwnFields(const QVariantMap& map) override;
    bool CheckOwnFields() override;
    void WriteOwnFields(QVariantMap& map) override;
};

class PanelFixture
{
public:
    PanelFixture();
    ~PanelFixture();

    // A new panel for the item, as the window makes one (the previous one stays unless deleted).
    CTestPanel* NewPanel(const PanelFrameSettings& settings = {});

    QApplication& app = PreShellApp();
    CScriptedPrompt prompt;
    CScriptedDialogRunner dialogs;
    CRecordingView view;
    std::unique_ptr<MGProjectWidget> project;
    CPanelTestItem* item = nullptr;
    QStringList log;
    std::vector<std::unique_ptr<CTestPanel>> panels;
};
