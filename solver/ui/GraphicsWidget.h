// GraphicsWidget: the solver program's live-view window, a main window around the solver's
// COpenGLView2D with the view-update interval, view control and display tool bars, named view
// angles and the status bar the operation window writes step and time into.
//
// DispatchViewData routes each view-data layer of the solver to the view slot that copies it;
// the caller holds the solver's view-data lock during the call. Closing only hides the window,
// which keeps its size, view content, interval and view angles while hidden. Questions go
// through the injected IPrompt (by default a Qt prompt without a parent window).
//
// Made without its view (`withView` false) for a run that no screen shows: there is then no
// OpenGL view (View() is null), the view's actions do nothing and view data is dropped.
#pragma once

#include "CPromptSlot.h"
#include "ViewAngle.h"

#include <QMainWindow>
#include <QMap>
#include <QSize>

#include <memory>
#include <string>

class COpenGLView2D;
class QAction;
class QSpinBox;
class QToolButton;

class GraphicsWidget : public QMainWindow
{
    Q_OBJECT

public:
    explicit GraphicsWidget(QWidget* parent = nullptr, bool withView = true);
    ~GraphicsWidget() override;

    // Also hands the prompt to the view.
    void SetPrompt(IPrompt* prompt);

    // The view slot that loads a layer of that exact name; null for any other name.
    using LayerSlot = void (COpenGLView2D::*)(int, const float*);
    static LayerSlot ViewSlotFor(const std::string& layer);
    void DispatchViewData(const std::string& layer, int count, const float* data);
    void CleanViewModelData();
    void FitModelToView();
    int GetUpdateViewInterval() const;
    void SetUpdateViewInterval(int interval);
    void HideView();
    void EditViewAngle();
    void AddViewAngle();

    COpenGLView2D* View() const; // null when made without its view
    QAction* Action(const QString& key) const;
    QSpinBox* IntervalSpinBox() const;
    QToolButton* IntervalButton() const;
    const ViewAngleMap& ViewAngles() const;
    QSize RememberedSize() const;

signals:
    void WidgetClosed();
    void UpdateViewIntervalChanged(int iUpdateViewInterval);

private slots:
    void HandleToolButtonModifyUpdateViewIntervalClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateToolBars();

    struct Private;
    std::unique_ptr<Private> d;
    CPromptSlot m_prompt;
};
