// MGMainWindow: building the ribbon from the window's own actions and the tree's action map.
#include "MGMainWindow.h"

#include "MGProjectWidget.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <initializer_list>

namespace
{
// One ribbon group as written in CreateRibbonPages. The action texts are keys of m_actionMap. The
// list refers to a temporary array, so a spec is good only within the call it is written in and
// must not be stored.
struct GroupSpec
{
    const char* title;
    std::initializer_list<const char*> actions;
    // Puts the buttons in small rows instead of large ones.
    bool small = false;
    // Adds a separator ahead of the first button.
    bool separatorFirst = false;
};

// The five groups of the line-manager pages; %1 is the element word, null ends a list.
struct LineGroupSpec
{
    const char* title;
    // Room for four patterns and the closing null. The reading loop stops at the null, not at the
    // array's size, so a fifth pattern needs a larger array.
    const char* actions[5];
};
// Shared by the four line pages. With the word "节理" the pattern "导入%1" becomes "导入节理", which must
// match a key of the action map letter for letter.
constexpr LineGroupSpec kLinePageGroups[] = {
    {"导入导出", {"导入%1", "导出%1", nullptr}},
    {"选择", {"几何选择%1", "全选%1", "反选%1", "清除已选%1", nullptr}},
    {"分组", {"合并%1", "已选%1添加至新分组", nullptr}},
    {"显示", {"显示全部%1", "隐藏全部%1", nullptr}},
    {"删除", {"删除已选%1", "删除全部%1", nullptr}},
};
} // namespace

// Files the action under its untranslated text while showing the translated one, so the ribbon's
// lookups work in any language. An action already stored under the same text is replaced in the
// map. The window owns the new action.
QAction* MGMainWindow::AddWindowAction(const QString& text, const QString& icon, const QString& toolTip)
{
    auto* action = new QAction(QIcon(icon), tr(text.toUtf8().constData()), this);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    m_actionMap.insert(text, action);
    return action;
}

// Must run after the constructor has copied the tree's action map, since that assignment would
// drop these entries, and before the ribbon pages look them up.
void MGMainWindow::CreateWindowActions()
{
    connect(AddWindowAction(QStringLiteral("打开文件"), QStringLiteral(":/File/OpenFile.svg"), {}), &QAction::triggered,
            m_projectWidget, &MGProjectWidget::OpenProject);
    connect(AddWindowAction(QStringLiteral("保存文件"), QStringLiteral(":/File/SaveFile.svg"), {}), &QAction::triggered,
            m_projectWidget, &MGProjectWidget::SaveProject);
    connect(AddWindowAction(QStringLiteral("另存文件"), QStringLiteral(":/File/SaveAsFile.svg"), {}),
            &QAction::triggered, m_projectWidget, &MGProjectWidget::SaveProjectAs);
    // Closing the window asks the close questions; on this Qt quitting the application would
    // skip them, so the exit command closes the window (the last window ends the program).
    connect(AddWindowAction(QStringLiteral("退出程序"), QStringLiteral(":/File/Exit.svg"), {}), &QAction::triggered,
            this, &QWidget::close);
    connect(AddWindowAction(QStringLiteral("帮助文档"), QStringLiteral(":/HelpDoc.svg"), tr("打开帮助文档")),
            &QAction::triggered, this, &MGMainWindow::ShowHelpDocument);
    connect(AddWindowAction(QStringLiteral("问题反馈"), QStringLiteral(":/ProblemFeedback.svg"), tr("问题反馈")),
            &QAction::triggered, this, &MGMainWindow::OpenFeedbackPage);
    connect(AddWindowAction(QStringLiteral("重置窗口"), QStringLiteral(":/RetWindowLayout.svg"), tr("重置窗口")),
            &QAction::triggered, this, &MGMainWindow::ResetWindowLayout);
}

// The window's own commands are added first because both the application button and the pages
// fetch them from m_actionMap.
void MGMainWindow::CreateRibbon()
{
    CreateWindowActions();
    QToolButton* application = m_ribbonBar->ApplicationButton();
    application->setText(tr("  文件  "));
    // These are the same action objects that CreateWindowActions connected, so the button needs no
    // connections of its own.
    for (const char* text : {"打开文件", "保存文件", "另存文件", "退出程序"})
        application->addAction(m_actionMap.value(QString::fromUtf8(text)));
    CreateRibbonPages();
}

void MGMainWindow::CreateRibbonPages()
{
    // A text not (yet) in the action map adds no button.
    const auto addGroup = [this](MGRibbonPage* page, const GroupSpec& spec) {
        // The group is made before its actions are looked up, so it appears on the page even if
        // none of its texts is found.
        MGRibbonGroup* group = page->AddGroup(tr(spec.title));
        if (spec.separatorFirst)
            group->AddSeparator();
        // value() returns null for an unknown key, which skips the button; the buttons follow the
        // order of the list.
        for (const char* text : spec.actions)
            if (QAction* action = m_actionMap.value(QString::fromUtf8(text)))
                group->AddAction(action, spec.small ? MGRibbonGroup::kSmallRow : MGRibbonGroup::kLargeRow);
        // Handed back so that a caller can adjust the group, as the material page does with its
        // spacing.
        return group;
    };

    MGRibbonPage* page = m_ribbonBar->AddPage(tr("几何管理"));
    addGroup(page, {"导入", {"导入多边形", "导入线段"}});
    addGroup(page, {"创建", {"创建多条线段", "创建矩形", "创建圆", "创建圆环", "创建多边形", "创建网格线"}});
    // The trailing true selects small rows for these three commands.
    addGroup(page, {"删除", {"显示全部几何", "隐藏全部几何", "删除全部几何"}, true});

    page = m_ribbonBar->AddPage(tr("材料属性"));
    addGroup(page, {"创建", {"创建颗粒材料", "创建粘结材料", "创建线材料", "创建杆单元材料"}})
        ->setStyleSheet(QStringLiteral("QToolBar{spacing:5px;}"));

    page = m_ribbonBar->AddPage(tr("边界条件"));
    // The two flags are given in the order of GroupSpec: large buttons, with a separator in front.
    addGroup(page,
             {"创建",
              {"创建初始位移场", "创建初始速度场", "创建重力场", "创建瞬时点荷载", "创建恒定点荷载", "创建恒定线荷载",
               "创建时变荷载", "创建时变速度", "创建固定点位移约束", "创建方向位移约束", "创建无反射边界"},
              false,
              true});

    // Builds four pages of the same five groups, differing only in the element word. The word is
    // page title and part of each key at once, so changing it here alone would leave the page
    // without buttons.
    for (const char* word : {"节理", "固定线", "可动线", "杆单元"})
    {
        page = m_ribbonBar->AddPage(tr(word));
        for (const LineGroupSpec& spec : kLinePageGroups)
        {
            MGRibbonGroup* group = page->AddGroup(tr(spec.title));
            for (const char* const* pattern = spec.actions; *pattern != nullptr; ++pattern)
            {
                // For example, "已选%1添加至新分组" with "杆单元" gives "已选杆单元添加至新分组".
                const QString text = QString::fromUtf8(*pattern).arg(QString::fromUtf8(word));
                if (QAction* action = m_actionMap.value(text))
                    group->AddAction(action, MGRibbonGroup::kLargeRow);
            }
        }
    }

    page = m_ribbonBar->AddPage(tr("散体单元"));
    addGroup(page, {"导入导出", {"导入颗粒", "导出颗粒"}});
    addGroup(page, {"修复", {"修复悬浮颗粒"}});
    // "修复悬浮颗粒" stands in the repair group too. Both buttons show one action, so enabling,
    // disabling or renaming it affects both.
    addGroup(page, {"选择", {"修复悬浮颗粒", "几何选择颗粒", "全选颗粒", "反选颗粒", "清除已选颗粒"}});
    addGroup(page, {"粘结", {"粘结已选颗粒"}});
    addGroup(page, {"分组", {"已选颗粒添加至材料分组", "已选颗粒添加至自由分组"}});
    addGroup(page, {"显示", {"显示全部颗粒", "隐藏全部颗粒"}});
    addGroup(page, {"删除", {"删除已选颗粒", "删除全部颗粒"}});

    // Written out rather than taken from kLinePageGroups, since this page has no import and export
    // group and its grouping commands include a cut.
    page = m_ribbonBar->AddPage(tr("粘结单元"));
    addGroup(page, {"选择", {"几何选择粘结单元", "全选粘结单元", "反选粘结单元", "清除已选粘结单元"}});
    addGroup(page, {"分组", {"合并粘结单元", "已选粘结单元添加至新分组", "几何切割粘结单元"}});
    addGroup(page, {"显示", {"显示全部粘结单元", "隐藏全部粘结单元"}});
    addGroup(page, {"删除", {"删除已选粘结单元", "删除全部粘结单元"}});

    page = m_ribbonBar->AddPage(tr("求解器"));
    addGroup(page, {"创建", {"创建常规DDA求解器", "创建颗粒放大-DDA求解器"}});

    page = m_ribbonBar->AddPage(tr("设置"));
    // The two combo members are null until this call creates them.
    page->AddGroup(tr("工具栏风格"))->AddWidget(CreateRibbonSettings());
    // The help command sits beside the feedback command.
    addGroup(page, {"关于", {"问题反馈", "重置窗口", "帮助文档"}});
}

// Each entry carries the ribbon bar's constant as its data, and the handlers pass on that data
// rather than the index, so entries can be reordered or inserted without touching the handlers.
QWidget* MGMainWindow::CreateRibbonSettings()
{
    auto* settings = new QWidget;
    auto* grid = new QGridLayout(settings);
    // Created with the window as parent, but adding it to the grid makes it a child of the
    // settings widget; the member is only a pointer to it.
    m_styleCombo = new QComboBox(this);
    m_styleCombo->setObjectName(QStringLiteral("RibbonStyleCombo"));
    m_styleCombo->addItem(QStringLiteral("Office Style"), MGRibbonBar::kStyleLoose);
    m_styleCombo->addItem(QStringLiteral("WPS Style"), MGRibbonBar::kStyleCompact);
    m_themeCombo = new QComboBox(this);
    m_themeCombo->setObjectName(QStringLiteral("RibbonThemeCombo"));
    m_themeCombo->addItem(QStringLiteral("RibbonThemeWindows7"), MGRibbonBar::kThemeWindows7);
    m_themeCombo->addItem(QStringLiteral("RibbonThemeOffice2013"), MGRibbonBar::kThemeOffice2013);
    m_themeCombo->addItem(QStringLiteral("RibbonThemeOffice2016Blue"), MGRibbonBar::kThemeOffice2016Blue);
    m_themeCombo->addItem(QStringLiteral("RibbonThemeOffice2021Blue"), MGRibbonBar::kThemeOffice2021Blue);
    m_themeCombo->addItem(QStringLiteral("RibbonThemeDark"), MGRibbonBar::kThemeDark);
    m_themeCombo->addItem(QStringLiteral("RibbonThemeDark2"), MGRibbonBar::kThemeDark2);
    grid->addWidget(new QLabel(tr("工具栏风格:")), 0, 0);
    grid->addWidget(m_styleCombo, 0, 1);
    grid->addWidget(new QLabel(tr("工具栏主题:")), 1, 0);
    grid->addWidget(m_themeCombo, 1, 1);
    // Connected after the lists are filled: the first item added to an empty combo box moves its
    // index from -1 to 0 and would otherwise already call the ribbon bar.
    connect(m_styleCombo, &QComboBox::currentIndexChanged, this,
            [this] { m_ribbonBar->SetRibbonStyle(m_styleCombo->currentData().toInt()); });
    connect(m_themeCombo, &QComboBox::currentIndexChanged, this,
            [this] { m_ribbonBar->SetRibbonTheme(m_themeCombo->currentData().toInt()); });
    // The theme combo reached its first entry before the handler was connected, so the bar is
    // given that theme here. Whoever changes the first entry must change this call as well.
    m_ribbonBar->SetRibbonTheme(MGRibbonBar::kThemeWindows7);
    return settings;
}
