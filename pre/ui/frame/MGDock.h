// MGDock: one dock of the main window's working area, a QDockWidget whose content can be swapped.
//
// The content sits either directly in the dock or, in scroll mode, inside a scroll area that
// resizes it. Only the closable feature means something to these docks; other flags are ignored.
#pragma once

#include <QDockWidget>

class QScrollArea;

class MGDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit MGDock(const QString& title, QWidget* parent = nullptr);

    // Puts the widget into the dock (taking ownership); scroll wraps it in a resizing scroll
    // area. A content shown before is deleted; use TakeWidget first to keep it.
    void SetWidget(QWidget* widget, bool scroll = true);
    // Takes the content out of the dock and gives it back unparented; null when empty.
    QWidget* TakeWidget();
    // The content as given to SetWidget (not the scroll area), or null.
    QWidget* Content() const { return m_content; }

    void SetClosable(bool closable);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_content = nullptr;
    QScrollArea* m_scroll = nullptr;
};
