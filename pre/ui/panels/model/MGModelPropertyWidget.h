// MGModelPropertyWidget: the panel of the model tree's root ("模型"): the model's description
// (plain text, edited) and, read-only, when the project file was created and last saved and where
// it lies. Undo and redo act on the description only.
#pragma once

#include "MGPropertyPanelFrame.h"

class QLabel;
class QTextEdit;

class MGModelPropertyWidget : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    explicit MGModelPropertyWidget(QWidget* parent = nullptr);

protected:
    void FillOwnFields(const QVariantMap& map) override;

private:
    QTextEdit* m_description = nullptr;
    QLabel* m_created = nullptr;
    QLabel* m_saved = nullptr;
    QLabel* m_path = nullptr;
};
