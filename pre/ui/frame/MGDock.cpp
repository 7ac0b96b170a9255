// MGDock: one dock of the main window's working area.
#include "MGDock.h"

#include <QCloseEvent>
#include <QScrollArea>

MGDock::MGDock(const QString& title, QWidget* parent) : QDockWidget(title, parent)
{
    // The object name lets the window's layout states find the dock again.
    setObjectName(title);
}

void MGDock::SetWidget(QWidget* widget, bool scroll)
{
    QWidget* old = TakeWidget();
    delete old;
    m_content = widget;
    if (widget == nullptr)
        return;
    if (scroll)
    {
        m_scroll = new QScrollArea(this);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidget(widget);
        setWidget(m_scroll);
    }
    else
    {
        setWidget(widget);
    }
}

QWidget* MGDock::TakeWidget()
{
    QWidget* content = m_content;
    m_content = nullptr;
    if (m_scroll != nullptr)
    {
        QScrollArea* scroll = m_scroll;
        m_scroll = nullptr;
        if (content != nullptr)
            scroll->takeWidget();
        setWidget(nullptr);
        delete scroll;
    }
    else if (content != nullptr)
    {
        setWidget(nullptr);
    }
    if (content != nullptr)
        content->setParent(nullptr);
    return content;
}

void MGDock::SetClosable(bool closable)
{
    DockWidgetFeatures features = this->features();
    features.setFlag(QDockWidget::DockWidgetClosable, closable);
    setFeatures(features);
}

void MGDock::closeEvent(QCloseEvent* event)
{
    // Closing only hides a dock; its content stays for the next show.
    hide();
    event->ignore();
}
