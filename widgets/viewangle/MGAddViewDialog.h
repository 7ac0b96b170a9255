// MGAddViewDialog: asks for the name under which a 2D view stores its current position.
//
// Proposes "视角N" with the first N not yet a saved name and refuses an empty or existing name
// with a warning (through the injected IPrompt), staying open. COpenGLView2DAddViewDialog is
// the same dialog under the name the solver and the post-processor use.
#pragma once

#include "ViewAngle.h"

#include "CPromptSlot.h"

#include <QDialog>

#include <memory>

class IPrompt;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

class MGAddViewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MGAddViewDialog(QWidget* parent = nullptr);
    ~MGAddViewDialog() override;

    void SetPrompt(IPrompt* prompt);
    void SetViewAngleMap(const ViewAngleMap& views);
    // The trimmed name (valid after acceptance).
    QString ViewName() const;

    QLineEdit* NameEdit() const { return m_nameEdit; }
    QDialogButtonBox* ButtonBox() const { return m_buttonBox; }

private:
    void CheckNameAndAccept();
    IPrompt& Prompt();

    QLabel* m_label = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    ViewAngleMap m_views;
    QDialogButtonBox* m_buttonBox = nullptr;
    CPromptSlot m_prompt{this};
};

class COpenGLView2DAddViewDialog : public MGAddViewDialog
{
    Q_OBJECT

public:
    explicit COpenGLView2DAddViewDialog(QWidget* parent = nullptr);
};
