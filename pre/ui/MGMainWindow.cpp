// MGMainWindow: the pre-processor's main window.
#include "MGMainWindow.h"

#include "IPreView.h"
#include "IPrompt.h"
#include "MGMessageWidget.h"
#include "MGProjectWidget.h"
#include "MGViewFactory.h"
#include "frame/MGDock.h"
#include "frame/MGDockArea.h"
#include "frame/MGRibbonBar.h"

#include <QCloseEvent>
#include <QDebug>
#include <QIcon>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace
{
// Shown alone while no file is open, and followed by a blank and the path otherwise.
const QString kBaseTitle = QStringLiteral("KELMORATH.2D-Pre V1.1");
} // namespace

// Builds in dependency order: the view and the widgets first, then their connections, then the
// docks that hold them, and last the ribbon, which looks its commands up in the action map.
MGMainWindow::MGMainWindow(IPrompt* prompt, QWidget* parent) : QMainWindow(parent)
{
    m_ribbonBar = new MGRibbonBar(this);
    setMenuWidget(m_ribbonBar);
    m_dockArea = new MGDockArea(this);
    m_dockArea->setContentsMargins(1, 1, 1, 1);
    setCentralWidget(m_dockArea);

    m_view = CreatePreView(this);
    m_projectWidget = new MGProjectWidget(this);
    m_projectWidget->SetPrompt(prompt);
    m_messageWidget = new MGMessageWidget(this);
    m_projectWidget->SetGraphicsWidget(m_view.get());
    // The window keeps its own copy of the map. CreateWindowActions adds the window's commands to
    // this copy only, so it must be filled before CreateRibbon runs.
    m_actionMap = m_projectWidget->GetActionMap();

    connect(m_projectWidget, &MGProjectWidget::SendMessage, m_messageWidget, &MGMessageWidget::AppendMessage);
    connect(m_projectWidget, &MGProjectWidget::ClearMessage, m_messageWidget, &MGMessageWidget::CleanTextEdit);
    // The title names the file on show after the program's name, and nothing else without one.
    connect(m_projectWidget, &MGProjectWidget::OpenFileChanged, this, [this](const QString& path) {
        setWindowTitle(path.isEmpty() ? kBaseTitle : kBaseTitle + QLatin1Char(' ') + path);
    });
    m_view->ConnectSelections(m_projectWidget);

    setWindowIcon(QIcon(QStringLiteral(":/VOREXPre2D.ico")));
    CreateDocks();
    CreateRibbon();
    setWindowTitle(kBaseTitle);
    // Comes last because showing triggers showEvent, which schedules saving the default layout;
    // the docks must be in place by then.
    showMaximized();
}

// Members are destroyed before the QObject base deletes the child widgets, so without the explicit
// delete m_view would be gone while the tree's items still use it.
MGMainWindow::~MGMainWindow()
{
    // The project widget's items may still call the view while they go: the widgets go first.
    delete m_projectWidget;
    m_projectWidget = nullptr;
}

// The order matters: the property dock is made by splitting the tree dock, which must already be
// in the area.
void MGMainWindow::CreateDocks()
{
    auto* viewDock = new MGDock(tr("图形"));
    viewDock->SetWidget(m_view->Widget(), false);
    m_dockArea->SetCentralDock(viewDock);

    auto* treeDock = new MGDock(tr("模型生成器"));
    treeDock->SetWidget(m_projectWidget, true);
    treeDock->resize(300, 150);
    treeDock->setMinimumSize(200, 150);
    treeDock->SetClosable(false);
    m_dockArea->AddDock(treeDock, Qt::LeftDockWidgetArea);

    auto* propertyDock = new MGDock(tr("属性窗口-无"));
    propertyDock->setObjectName(QStringLiteral("属性窗口"));
    propertyDock->resize(400, 200);
    propertyDock->setMinimumSize(400, 200);
    propertyDock->SetClosable(false);
    m_dockArea->SplitDock(treeDock, propertyDock, Qt::Horizontal);

    m_projectWidget->SetGraphicsWidget(m_view.get());
    m_projectWidget->SetPropertyDock(propertyDock);

    auto* messageDock = new MGDock(tr("消息窗口"));
    messageDock->SetWidget(m_messageWidget, false);
    messageDock->resize(250, 150);
    messageDock->setMinimumSize(400, 150);
    m_dockArea->AddDock(messageDock, Qt::BottomDockWidgetArea);

    // The help window belongs to no dock area: a window of its own, hidden until asked for;
    // closing it hides it.
    m_helpDock = new MGDock(tr("帮助文档"), this);
    // The window flag makes the dock a top-level window although it is given the main window as
    // parent.
    m_helpDock->setWindowFlags(Qt::Window);
    m_helpDock->setWindowTitle(tr("帮助文档"));
    auto* browser = new QTextBrowser;
    browser->setSource(QUrl(QStringLiteral("qrc:/HelpDocument.html")));
    m_helpDock->SetWidget(browser, false);
    m_helpDock->hide();
}

// Stores the current layout under the name that ResetWindowLayout opens, so saving again changes
// what a reset returns to.
void MGMainWindow::SaveDefaultPerspective() { m_dockArea->SavePerspective(QString::fromUtf8(kDefaultPerspective)); }

void MGMainWindow::ResetWindowLayout() { m_dockArea->OpenPerspective(QString::fromUtf8(kDefaultPerspective)); }

void MGMainWindow::ShowHelpDocument()
{
    qDebug() << "启动";
    if (!m_helpDock->isVisible())
        m_helpDock->show();
}

void MGMainWindow::OpenFeedbackPage()
{
    // The address is a setting of the installation; without one there is nothing to open.
    const QString url = QSettings().value(QString::fromLatin1(kFeedbackUrlKey)).toString();
    if (url.isEmpty())
    {
        m_projectWidget->Prompt().Information(tr("问题反馈").toStdString(), tr("未设置问题反馈地址").toStdString());
        return;
    }
    m_projectWidget->Prompt().OpenUrl(url.toStdString());
}

// Qt also calls this on later shows. The flag lets only the first one save the layout; otherwise a
// reset would return to whatever the user had arranged by then.
void MGMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_perspectiveTaken)
    {
        // Taken once the first show has laid the docks out.
        m_perspectiveTaken = true;
        // A zero timer fires when control is back in the event loop, after the pending show has
        // been handled.
        QTimer::singleShot(0, this, &MGMainWindow::SaveDefaultPerspective);
    }
}

// With unsaved changes, answering yes and saving successfully closes at once, with no second
// question. Answering no, or a save that returns false, does not end the matter: the exit question
// below still decides. An unmodified project goes straight to that question.
void MGMainWindow::closeEvent(QCloseEvent* event)
{
    IPrompt& prompt = m_projectWidget->Prompt();
    // The order of the conditions carries the logic: the save question appears only for a modified
    // project, and SaveProject runs only after a yes.
    if (m_projectWidget->IsModified() &&
        prompt.Question(tr("提示").toStdString(), tr("数据未保存,是否保存文件").toStdString()) &&
        m_projectWidget->SaveProject())
    {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window open, with the project as it was.
    if (prompt.Question(tr("提示").toStdString(), tr("确认退出程序?").toStdString()))
        event->accept();
    else
        event->ignore();
}
