// MGViewFactory: makes the 2D view, the OpenGL view widget MGGraphicsWidget behind the IPreView seam.
#include "MGViewFactory.h"

#include "COpenGLView2D.h"
#include "MGGraphicsWidget.h"
#include "MGProjectWidget.h"

#include <QPointer>

namespace
{
// Adapts MGGraphicsWidget to IPreView by forwarding calls. The widget belongs to its Qt parent and
// may be destroyed before this object, so each method checks the pointer first and then does
// nothing, or returns null or 0.
class CGraphicsWidgetView final : public IPreView
{
public:
    explicit CGraphicsWidgetView(QWidget* parent) : m_widget(new MGGraphicsWidget(parent))
    {
        m_widget->setObjectName(QStringLiteral("MGGraphicsWidget"));
    }

    // Null once the widget has been destroyed, so callers that keep the view longer must check.
    QWidget* Widget() override { return m_widget.data(); }
    void AddRenderObject(QVariantMap& properties) override
    {
        if (m_widget)
            m_widget->AddRenderObject(properties);
    }
    void UpdateRenderObject(QVariantMap& properties) override
    {
        if (m_widget)
            m_widget->UpdateRenderObject(properties);
    }
    void RemoveRenderObject(QVariantMap& properties) override
    {
        if (m_widget)
            m_widget->RemoveRenderObject(properties);
    }
    void ClearRenderObjects() override
    {
        if (m_widget)
            m_widget->ClearRenderObjects();
    }
    void FitView() override
    {
        if (m_widget)
            m_widget->FitModelToView();
    }
    // Both callbacks are moved on to the widget; if it is already gone they are simply dropped.
    void SetLoadRunner(std::function<void(const std::function<void()>&)> offGuiThread,
                       std::function<void()> letDraw) override
    {
        if (m_widget)
            m_widget->SetLoadRunner(std::move(offGuiThread), std::move(letDraw));
    }
    // Call once per project: the connections are not unique, so a second call would run every
    // handler twice per selection. Qt removes them by itself when the widget or the project is
    // destroyed.
    void ConnectSelections(MGProjectWidget* project) override
    {
        if (!m_widget || project == nullptr)
            return;
        QObject::connect(m_widget.data(), &MGGraphicsWidget::MousePointSelectObject, project,
                         &MGProjectWidget::HandleMousePointSelectObject);
        QObject::connect(m_widget.data(), &MGGraphicsWidget::MouseRectSelectObject, project,
                         &MGProjectWidget::HandleMouseRectSelectObject);
        QObject::connect(m_widget.data(), &MGGraphicsWidget::MouseCircleSelectObject, project,
                         &MGProjectWidget::HandleMouseCircleSelectObject);
        QObject::connect(m_widget.data(), &MGGraphicsWidget::MousePolygonSelectObject, project,
                         &MGProjectWidget::HandleMousePolygonSelectObject);
    }
    // The drawings of one "GeoShowType" (its number as text).
    int DrawableCount(const QString& kind) const override
    {
        // The widget can exist while its View() is still null; there are no stores to count then.
        if (!m_widget || m_widget->View() == nullptr)
            return 0;
        const PreViewStores& s = m_widget->View()->Stores();
        bool ok = false;
        // The case numbers must stay in step with the "GeoShowType" values. For example "6" gives
        // the number of disk material groups, while "9" and "12" have no case and give 0.
        switch (kind.toInt(&ok))
        {
        case 0: return static_cast<int>(s.polygons.size());
        case 1: return static_cast<int>(s.segmentSets.size());
        case 2: return static_cast<int>(s.meshes.size());
        case 3: return static_cast<int>(s.fixedLines.size());
        case 4: return static_cast<int>(s.movableLines.size());
        case 5: return static_cast<int>(s.rockBolts.size());
        case 6: return static_cast<int>(s.diskMaterialGroups.size());
        case 7: return static_cast<int>(s.diskFreeGroups.size());
        case 8: return static_cast<int>(s.bondGroups.size());
        case 10: return static_cast<int>(s.enlargedInitialDisks.size());
        case 11: return static_cast<int>(s.solverOutlines.size());
        default: return 0;
        }
    }

private:
    // Does not own the widget; it becomes null by itself when the parent deletes it.
    QPointer<MGGraphicsWidget> m_widget;
};
} // namespace

// The caller owns only the adapter. Destroying it leaves the widget alive under its parent.
std::unique_ptr<IPreView> CreatePreView(QWidget* parent) { return std::make_unique<CGraphicsWidgetView>(parent); }
