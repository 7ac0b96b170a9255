// MGViewFactory: makes the 2D view. Until the OpenGL view joins the program, a plain placeholder
// widget stands in its place and every drawing request does nothing.
#include "MGViewFactory.h"

#include <QPointer>
#include <QWidget>

namespace
{
class CPlaceholderView final : public IPreView
{
public:
    explicit CPlaceholderView(QWidget* parent) : m_widget(new QWidget(parent))
    {
        m_widget->setObjectName(QStringLiteral("MGGraphicsWidget"));
        m_widget->setAutoFillBackground(true);
    }

    QWidget* Widget() override { return m_widget.data(); }
    void AddRenderObject(QVariantMap&) override {}
    void UpdateRenderObject(QVariantMap&) override {}
    void RemoveRenderObject(QVariantMap&) override {}
    void FitView() override {}
    void ConnectSelections(MGProjectWidget*) override {}
    int DrawableCount(const QString&) const override { return 0; }

private:
    QPointer<QWidget> m_widget;
};
} // namespace

std::unique_ptr<IPreView> CreatePreView(QWidget* parent)
{
    return std::make_unique<CPlaceholderView>(parent);
}
