// IPreView: what the window, the project widget and the tree items ask of the 2D view.
//
// The window holds the view only through this seam, made by CreatePreView (MGViewFactory.cpp).
// Items hand their property maps: AddRenderObject creates the drawing and writes its id back
// into the map, UpdateRenderObject redraws it from the map (hidden when "GeoShow" is false),
// RemoveRenderObject deletes it; ClearRenderObjects deletes every drawing at once, when the tree is
// emptied for an open. ConnectSelections wires the view's four mouse selections to
// the project widget's forwarding slots.
#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class MGProjectWidget;
class QWidget;

class IPreView
{
public:
    virtual ~IPreView() = default;

    // The view's widget, shown in the dock "图形"; owned by its Qt parent.
    virtual QWidget* Widget() = 0;
    virtual void AddRenderObject(QVariantMap& properties) = 0;
    virtual void UpdateRenderObject(QVariantMap& properties) = 0;
    virtual void RemoveRenderObject(QVariantMap& properties) = 0;
    virtual void ClearRenderObjects() = 0;
    // While a load runs behind its progress box: `offGuiThread(work)` runs work on a worker while
    // the window draws, `letDraw()` lets it draw between pieces of the work left on the GUI
    // thread. Empty functions (after the load) do everything here and now. A view without such
    // work ignores them.
    virtual void SetLoadRunner(std::function<void(const std::function<void()>&)> /*offGuiThread*/,
                               std::function<void()> /*letDraw*/)
    {
    }
    // Fits the whole model into the view.
    virtual void FitView() = 0;
    virtual void ConnectSelections(MGProjectWidget* project) = 0;
    // The number of drawings of a kind (the drawing kind the view gives a property map), for tests.
    virtual int DrawableCount(const QString& kind) const = 0;
};
