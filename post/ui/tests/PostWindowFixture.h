// The post-processor window on a process file the disk DDA solver wrote at the start of the
// test suite, with a scripted prompt and queued answers for the real modal dialogs.
#pragma once

#include "CMainWindow.h"
#include "CModelData.h"
#include "COpenGLView2D.h"
#include "CReshowController.h"
#include "CScriptedPrompt.h"
#include "GuiTestApp.h"
#include "ModalDialogDriver.h"
#include "SolvedRunFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

#define REQUIRE_DISPLAY()                                                                                              \
    if (!HasDisplay())                                                                                                 \
    GTEST_SKIP() << "the window's OpenGL view needs a display"

class PostWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_run = new CSolvedRun; }
    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }

    void SetUp() override
    {
        GuiTestApp();
        ASSERT_EQ(s_run->Error(), "");
        window = std::make_unique<CMainWindow>();
        window->SetPrompt(&prompt);
    }
    void TearDown() override
    {
        ClearModalAnswers();
        window.reset();
    }

    // The action of a menu entry, found through the menu bar as a user finds it.
    QAction* MenuEntry(const char* menuTitle, const char* text) const
    {
        for (QAction* menuAction : window->menuBar()->actions())
            if (menuAction->text() == QString::fromUtf8(menuTitle))
                for (QAction* entry : menuAction->menu()->actions())
                    if (entry->text() == QString::fromUtf8(text))
                        return entry;
        ADD_FAILURE() << "no menu entry " << text;
        return nullptr;
    }

    // Shows the window and opens the run's process file from the File menu.
    void ShowAndOpen()
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        prompt.QueueFileName(s_run->ProcessFile().string());
        MenuEntry("文件(&F)", "打开计算过程文件…")->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(model().IsFileOpen());
        prompt.ClearRecords();
    }

    // Double-clicks a tree item as a user does.
    void DoubleClick(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = window->OperationTree();
        tree->scrollToItem(item);
        const QPoint centre = tree->visualItemRect(item).center();
        // A double click is a click followed by the double-click event, as the window system sends it.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QCoreApplication::processEvents();
    }

    CModelData& model() const { return *window->Model(); }
    COpenGLView2D& view() const { return *window->View(); }
    CReshowController& bar() const { return *window->ReplayBar(); }

    static inline CSolvedRun* s_run = nullptr;
    CScriptedPrompt prompt;
    std::unique_ptr<CMainWindow> window;
};
