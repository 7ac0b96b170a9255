// CViewAngleEditDialog: the one implementation of the "编辑视角" dialog, a table of the saved
// views of a 2D view in which the user adds, deletes and marks the view to go to.
//
// Two forms: with the views file (the pre-processor's MGEditViewAngleDialog: load and save
// buttons, a default name after each add) and without it (the solver's and post-processor's
// COpenGLView2DEditViewAngleDialog). Callers build it without a parent, set the views, exec(),
// and read GetViewAngles and GetSelectedRow only when it was accepted. Message boxes and file
// dialogs go through the injected IPrompt.
#pragma once

#include "ViewAngle.h"

#include "CPromptSlot.h"

#include <QDialog>

#include <memory>

class DeleteButtonDelegate;
class IPrompt;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRegularExpressionValidator;
class QTableView;
class ViewAngleDataModel;

class CViewAngleEditDialog : public QDialog
{
    Q_OBJECT

public:
    struct Form
    {
        QTableView* tableView = nullptr;
        QLineEdit* lineEditName = nullptr;
        QLineEdit* lineEditmoveX = nullptr;
        QLineEdit* lineEditmoveY = nullptr;
        QDoubleSpinBox* doubleSpinBox = nullptr;
        QPushButton* pushButtonAdd = nullptr;
        QPushButton* pushButtonLoad = nullptr; // null without the views file
        QPushButton* pushButtonSave = nullptr; // null without the views file
        QPushButton* PushButtonOK = nullptr;
        QPushButton* PushButtonCancel = nullptr;
    };

    ~CViewAngleEditDialog() override;

    // Not owned; must outlive the dialog. Null restores the dialog's own Qt prompt.
    void SetPrompt(IPrompt* prompt);

    // Every row under its name (the last of equal names wins), narrowed to float.
    ViewAngleMap GetViewAngles() const;
    int GetSelectedRow() const;
    ViewAngle GetSelectedViewAngle() const;
    QString MakeDefaultViewName() const;

    const Form& Widgets() const { return m_form; }
    ViewAngleDataModel* Model() const { return m_model; }

public slots:
    void AddViewAngle();
    void DeleteViewAngle(const QModelIndex& index);

protected:
    CViewAngleEditDialog(bool withViewsFile, QWidget* parent);
    // One unmarked row per entry, in key order.
    void FillRows(const ViewAngleMap& views);
    void LoadViewAnglesFromFile();
    void SaveViewAnglesToFile();
    Form m_form;

private:
    void BuildForm();
    IPrompt& Prompt();

    const bool m_withViewsFile;
    ViewAngleDataModel* m_model = nullptr;
    DeleteButtonDelegate* m_deleteDelegate = nullptr;
    QRegularExpressionValidator* m_numberValidator = nullptr;
    CPromptSlot m_prompt{this};
};

// The pre-processor's form, with the views file.
class MGEditViewAngleDialog : public CViewAngleEditDialog
{
    Q_OBJECT

public:
    explicit MGEditViewAngleDialog(QWidget* parent = nullptr);
    // Rows from the map; the editors get a default name and the current position.
    void SetViewAngles(const ViewAngleMap& views, const ViewAngle& current);

public slots:
    void LoadViewAngles();
    void SaveViewAngles();
};

// The reduced form of the solver and the post-processor: no views file; the editors start
// empty and the name editor keeps its text after an add.
class COpenGLView2DEditViewAngleDialog : public CViewAngleEditDialog
{
    Q_OBJECT

public:
    explicit COpenGLView2DEditViewAngleDialog(QWidget* parent = nullptr);
    void SetViewAngles(const ViewAngleMap& views);
};
