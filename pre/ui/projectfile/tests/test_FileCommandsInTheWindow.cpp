// Opening and saving in a window that already holds work: the view shows what the opened file
// draws and nothing of the model before it; the progress of an open or a save cannot be walked
// away from; the tree highlights the item whose panel is shown.
#if defined(VOREX_WITH_DISKDDA)
// The solver's headers come before Qt's.
#include "SolverModelFileFixture.h"
#endif

#include "ProjectWindowTest.h"

#include "COpenGLView2D.h"
#include "ColorComboBox.h"
#include "CDataStream.h"
#include "CPreModel.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "IPreView.h"
#include "MGGraphicsWidget.h"
#include "MGProjectWidget.h"
#include "MGTreeItemPropertyWidget.h"
#include "frame/MGDock.h"
#include "bonds/MGBondTreeItem.h"
#include "top/MGBondManagerTreeItem.h"
#include "top/MGBoltManagerTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGGeoManagerTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace
{
using K = MGGraphicsWidget::GlobalStyleSet;

MGGraphicsWidget& GraphicsOf(MGProjectWidget& project)
{
    return *qobject_cast<MGGraphicsWidget*>(project.GetGraphicsWidget()->Widget());
}

template <class T> QString Box(const T& drawing)
{
    glm::vec2 low, high;
    drawing.GetAABB(low, high);
    return QStringLiteral("%1,%2..%3,%4 %5")
        .arg(low.x, 0, 'g', 6)
        .arg(low.y, 0, 'g', 6)
        .arg(high.x, 0, 'g', 6)
        .arg(high.y, 0, 'g', 6)
        .arg(drawing.GetGeoShow() ? QStringLiteral("shown") : QStringLiteral("hidden"));
}

// Every drawing of the view: per kind the boxes of its drawings and whether each shows, sorted
// (ids differ between windows); the three micro-crack layers; the global-style sets' sizes.
QStringList ViewDump(MGProjectWidget& project)
{
    MGGraphicsWidget& widget = GraphicsOf(project);
    COpenGLView2D& view = *widget.View();
    view.grabFramebuffer(); // the GL objects exist and the work queued before them has run
    const PreViewStores& s = view.Stores();
    QStringList out;
    const auto store = [&out](const char* name, const auto& drawings) {
        QStringList boxes;
        for (const auto& [id, drawing] : drawings)
            boxes << Box(*drawing);
        boxes.sort();
        out << QString::fromLatin1(name) + QStringLiteral(" %1: ").arg(boxes.size()) + boxes.join(QStringLiteral("; "));
    };
    store("polygons", s.polygons);
    store("segment sets", s.segmentSets);
    store("meshes", s.meshes);
    store("fixed lines and joints", s.fixedLines);
    store("movable lines", s.movableLines);
    store("bolts", s.rockBolts);
    store("disk material groups", s.diskMaterialGroups);
    store("disk free groups", s.diskFreeGroups);
    store("bond groups", s.bondGroups);
    store("enlarged initial disks", s.enlargedInitialDisks);
    store("calculation areas", s.solverOutlines);
    for (auto layer : {COpenGLView2D::PrimaryCracks, COpenGLView2D::ShearCracks, COpenGLView2D::TensileCracks})
        out << QStringLiteral("cracks %1: ").arg(layer) + Box(*view.MicroCracks(layer));
    QStringList styles;
    for (int set = 0; set < MGGraphicsWidget::GlobalStyleSetCount; ++set)
        styles << QString::number(widget.GlobalStyleIds(static_cast<K>(set)).size());
    out << QStringLiteral("global styles: ") + styles.join(QLatin1Char(' '));
    return out;
}

class FileCommandsInTheWindow : public ProjectWindowTest
{
protected:
    static void Trigger(PreShellTestDriver& d, const char* text)
    {
        ASSERT_TRUE(d.Trigger(QString::fromUtf8(text))) << text;
    }
    void Trigger(const char* text) { Trigger(driver, text); }
    MGTreeItemBase* LastGeo() const { return manager.GetChildNode(manager.childCount() - 1); }
    // Opens the item's menu and triggers `choice` from inside it, as a click would.
    static void ChooseFromMenu(MGTreeItemBase* item, const QString& choice)
    {
        ASSERT_TRUE(ChooseInContextMenu(*item, choice)) << choice.toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // "打开文件" on the path, answering No to the question about unsaved work.
    static void OpenThroughTheMenu(PreShellTestDriver& d, const QString& path)
    {
        if (d.Window().GetProjectWidget()->IsModified())
            d.Prompt().QueueAnswer(false);
        d.Prompt().QueueFileName(path.toStdString());
        Trigger(d, "打开文件");
    }
    static std::size_t Count(PreShellTestDriver& d, CScriptedPrompt::Kind kind)
    {
        std::size_t n = 0;
        for (const auto& r : d.Prompt().Records())
            n += r.kind == kind ? 1 : 0;
        return n;
    }
};

#if defined(VOREX_WITH_DISKDDA)
QString WriteFile(const QString& path, const CDataStream& file)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(file.Data()), static_cast<qint64>(file.Size()));
    return path;
}

// A project or a model file opened in a window that draws every kind of drawing leaves in the
// view exactly what a fresh window draws after the same open.
TEST_F(FileCommandsInTheWindow, AnOpenLeavesInTheViewWhatAFreshWindowShows)
{
    const QString modelFile = WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts());
    // The other model: a circle far off with a fixed line round it, and a solver.
    const QString projectFile = Path(QStringLiteral("other.VX2D"));
    {
        PreShellTestDriver other;
        Trigger(other, "创建圆");
        MGGeoManagerTreeItem& geo = *other.Window().GetProjectWidget()->GetRootItem()->GetGeoManager();
        MGTreeItemBase* circle = geo.GetChildNode(0);
        circle->GetProperties().insert(QStringLiteral("LocationX"), QStringLiteral("500"));
        circle->ApplyProperties();
        ChooseFromMenu(circle, QStringLiteral("生成固定线"));
        Trigger(other, "创建常规DDA求解器");
        other.Prompt().QueueFileName(projectFile.toStdString());
        Trigger(other, "保存文件");
        ASSERT_FALSE(other.Window().GetProjectWidget()->IsModified());
    }

    for (const QString& opened : {projectFile, modelFile})
    {
        SCOPED_TRACE(opened.toStdString());
        PreShellTestDriver fresh;
        OpenThroughTheMenu(fresh, opened);
        ASSERT_EQ(Count(fresh, CScriptedPrompt::Kind::Critical), 0u);
        const QStringList expected = ViewDump(*fresh.Window().GetProjectWidget());

        // A window that draws every kind: a run's model (disks, groups, bonds, cracks, fixed lines,
        // bolts, a calculation area), geometry of every look, joints, movable lines, bolts and
        // fixed lines from it, and both solvers.
        PreShellTestDriver full;
        MGProjectWidget& fullProject = *full.Window().GetProjectWidget();
        MGGeoManagerTreeItem& geo = *fullProject.GetRootItem()->GetGeoManager();
        OpenThroughTheMenu(full, modelFile);
        Trigger(full, "创建矩形");
        MGTreeItemBase* rectangle = geo.GetChildNode(geo.childCount() - 1);
        rectangle->GetProperties().insert(QStringLiteral("LocationX"), QStringLiteral("20"));
        rectangle->ApplyProperties();
        for (const char* entry : {"生成固定线", "生成可动线", "生成杆单元"})
            ChooseFromMenu(rectangle, QString::fromUtf8(entry));
        Trigger(full, "创建多条线段");
        ChooseFromMenu(geo.GetChildNode(geo.childCount() - 1), QStringLiteral("生成节理"));
        Trigger(full, "创建网格线");
        Trigger(full, "创建常规DDA求解器");
        Trigger(full, "创建颗粒放大-DDA求解器");
        const PreViewStores& s = GraphicsOf(fullProject).View()->Stores();
        const std::size_t sizes[] = {s.polygons.size(),          s.segmentSets.size(),    s.meshes.size(),
                                     s.fixedLines.size(),        s.movableLines.size(),   s.rockBolts.size(),
                                     s.diskMaterialGroups.size(), s.diskFreeGroups.size(), s.bondGroups.size(),
                                     s.enlargedInitialDisks.size(), s.solverOutlines.size()};
        // Every kind an item draws; no item draws a filled mesh (kind 2): the partition mesh is drawn
        // as its segments.
        for (std::size_t kind = 0; kind < std::size(sizes); ++kind)
            ASSERT_TRUE(kind == 2 || sizes[kind] > 0u) << "kind " << kind << "\n" << ViewDump(fullProject).join('\n').toStdString();

        OpenThroughTheMenu(full, opened);
        ASSERT_EQ(Count(full, CScriptedPrompt::Kind::Critical), 0u);
        EXPECT_EQ(ViewDump(fullProject), expected);

        if (opened == projectFile && !qEnvironmentVariableIsEmpty("VOREX_OPEN_SCREENSHOT"))
        {
            MGMainWindow& window = full.Window();
            window.showNormal();
            window.resize(1400, 900);
            fullProject.GetGraphicsWidget()->FitView();
            QCoreApplication::processEvents();
            EXPECT_TRUE(window.grab().save(qEnvironmentVariable("VOREX_OPEN_SCREENSHOT"), "PNG"));
        }
    }
}

// A model file opened into a view that draws has its bond groups built off the GUI thread and
// sent in pieces; the picture is the one the same bonds give when reloaded at once.
TEST_F(FileCommandsInTheWindow, AModelFileOpenedIntoADrawingViewDrawsItsBondsAsAReloadAtOnce)
{
    COpenGLView2D& view = *GraphicsOf(project).View();
    view.grabFramebuffer(); // the GL objects exist before the open
    ASSERT_TRUE(view.HasDrawingObjects());
    OpenThroughTheMenu(driver, WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts()));
    ASSERT_EQ(Count(driver, CScriptedPrompt::Kind::Critical), 0u);
    // Only the bonds are drawn, and fill the view.
    PreViewStores& s = view.Stores();
    const auto hide = [](auto& store) {
        for (auto& [id, drawing] : store)
            drawing->SetGeoShow(false);
    };
    hide(s.polygons), hide(s.segmentSets), hide(s.meshes), hide(s.fixedLines), hide(s.movableLines);
    hide(s.rockBolts), hide(s.diskMaterialGroups), hide(s.diskFreeGroups), hide(s.enlargedInitialDisks);
    hide(s.solverOutlines);
    ASSERT_FALSE(s.bondGroups.empty());
    view.FitModelToView();
    const QImage opened = view.grabFramebuffer();
    hide(s.bondGroups);
    EXPECT_FALSE(view.grabFramebuffer() == opened);

    MGBondManagerTreeItem& manager = *project.GetRootItem()->GetBondManager();
    ASSERT_EQ(manager.GetBondGroupItems().size(), s.bondGroups.size());
    for (MGTreeItemBase* item : manager.GetBondGroupItems())
        static_cast<MGBondTreeItem*>(item)->Refresh(); // shown again, reloaded at once
    EXPECT_TRUE(view.grabFramebuffer() == opened);
}

// The line groups of an opened model file are drawn in the look their panels show: for each
// fixed-line, movable-line and bolt group (the carried-over bolts too), clicked in the tree, the
// view alone with that group's drawing shows the panel's colour, and neither the selected colour
// nor the black marks of selected lines.
TEST_F(FileCommandsInTheWindow, AModelFilesLineGroupsAreDrawnInThePanelsColour)
{
    OpenThroughTheMenu(driver, WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts()));
    ASSERT_EQ(Count(driver, CScriptedPrompt::Kind::Critical), 0u);
    auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
    ASSERT_NE(dock, nullptr);
    const auto click = [&](QTreeWidgetItem* item) {
        project.scrollToItem(item);
        QTest::mouseClick(project.viewport(), Qt::LeftButton, {}, project.visualItemRect(item).center());
    };
    // A picture of the window as the user sees it, the fixed-line group's panel shown.
    if (const QByteArray shot = qgetenv("VOREX_LINES_SCREENSHOT"); !shot.isEmpty())
    {
        ASSERT_GT(root.GetFixedLineManager()->childCount(), 0);
        click(root.GetFixedLineManager()->child(0));
        MGMainWindow& window = driver.Window();
        window.showNormal();
        window.resize(1400, 900);
        // On the disks and the lines about them (the carried-over bolts lie far off).
        GraphicsOf(project).View()->SetViewAngle(-5.5f, -0.5f, 80.0f);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(shot), "PNG"));
    }
    COpenGLView2D& view = *GraphicsOf(project).View();
    PreViewStores& s = view.Stores();
    // Only the drawing `id` is shown.
    const auto showOnly = [&](int id) {
        const auto each = [id](auto& store) {
            for (auto& [key, drawing] : store)
                drawing->SetGeoShow(key == id);
        };
        each(s.polygons), each(s.segmentSets), each(s.meshes), each(s.fixedLines), each(s.movableLines);
        each(s.rockBolts), each(s.diskMaterialGroups), each(s.diskFreeGroups), each(s.bondGroups);
        each(s.enlargedInitialDisks), each(s.solverOutlines);
        for (auto layer : {COpenGLView2D::PrimaryCracks, COpenGLView2D::ShearCracks, COpenGLView2D::TensileCracks})
            view.MicroCracks(layer)->SetGeoShow(false);
    };
    const auto pixelsNear = [](const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                             std::abs(c.blue() - colour.blue()) <
                         24
                         ? 1
                         : 0;
            }
        return n;
    };
    int checked = 0;
    const MGTreeItemBase* lineManagers[] = {root.GetFixedLineManager(), root.GetMovableLineManager(),
                                            root.GetBoltManager()};
    for (const MGTreeItemBase* lineManager : lineManagers)
        for (int i = 0; i < lineManager->childCount(); ++i)
        {
            auto* group = static_cast<MGTreeItemBase*>(lineManager->child(i));
            SCOPED_TRACE(group->text(0).toStdString());
            click(group);
            auto* panel = dock->Content();
            ASSERT_NE(panel, nullptr);
            auto* scheme = panel->findChild<QComboBox*>(QStringLiteral("comboBoxColorPlan"));
            auto* colour = panel->findChild<ColorComboBox*>(QStringLiteral("ComboBoxLineColor"));
            ASSERT_TRUE(scheme != nullptr && colour != nullptr);
            EXPECT_EQ(scheme->currentText(), QStringLiteral("默认"));
            const QColor shown = colour->currentColor();

            showOnly(group->GetProperties().value(QStringLiteral("RenderObjectId"), -1).toInt());
            view.FitModelToView();
            const QImage image = view.grabFramebuffer();
            EXPECT_GT(pixelsNear(image, shown), 0) << shown.name().toStdString();
            EXPECT_EQ(pixelsNear(image, Qt::red), 0) << "drawn in the selected colour";
            EXPECT_EQ(pixelsNear(image, Qt::black), 0) << "marked as selected";
            ++checked;
        }
    EXPECT_EQ(checked, 3); // the floor, the piston and the carried-over bolts
}

// The read of a model file into a model apart can be cancelled; a cancel leaves the window as it
// was: tree, view, log, path and mark. The rest of an open, and a save, cannot be cancelled.
TEST_F(FileCommandsInTheWindow, AModelFileReadCanBeCancelledAndLeavesEverythingAsItWas)
{
    const QString modelFile = WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts());
    Trigger("创建矩形");
    Trigger("创建常规DDA求解器");
    const QString saved = Path(QStringLiteral("kept.VX2D"));
    driver.Prompt().QueueFileName(saved.toStdString());
    Trigger("保存文件");
    Trigger("创建圆");
    const auto state = [&] {
        QStringList out = ViewDump(project);
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
            out << QString(depth, QLatin1Char(' ')) + node->text(0);
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        walk(&root, 0);
        out << driver.LogLines() << project.GetProjectPath() << QString::number(project.IsModified());
        out << QString::number(project.GetModel()->GetDiskStore().GetDiskCount());
        return out;
    };
    const QStringList before = state();
    const std::size_t infos = Count(driver, CScriptedPrompt::Kind::Information);

    driver.Prompt().CancelProgressAtStep(1);
    OpenThroughTheMenu(driver, modelFile);
    EXPECT_EQ(driver.Prompt().ProgressCancelText(), "取消");
    EXPECT_FALSE(driver.Prompt().ProgressShown());
    EXPECT_EQ(Count(driver, CScriptedPrompt::Kind::Information), infos);
    EXPECT_EQ(Count(driver, CScriptedPrompt::Kind::Critical), 0u);
    EXPECT_EQ(state(), before);

    // Once the read is done the rest goes to its end, whatever the user tries.
    driver.Prompt().CancelProgressAtStep(0);
    int steps = 0;
    driver.Prompt().OnProgress([&](int) {
        if (driver.Prompt().ProgressCancelText().empty())
        {
            ++steps;
            driver.Prompt().CancelProgressAtStep(1);
        }
    });
    OpenThroughTheMenu(driver, modelFile);
    driver.Prompt().OnProgress({});
    driver.Prompt().CancelProgressAtStep(0);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), 8);
    EXPECT_EQ(Count(driver, CScriptedPrompt::Kind::Information), infos + 1);
    EXPECT_EQ(manager.childCount(), 0);
}

// While an open or a save works, no other file command starts, and a change made meanwhile (as
// the old box let a user make) is neither lost nor shown as saved.
TEST_F(FileCommandsInTheWindow, FileWorkCannotBeCancelledNorInterleaved)
{
    const QString modelFile = WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts());
    Trigger("创建矩形");
    const QString p = Path(QStringLiteral("p.VX2D"));
    const auto dialogs = [&] {
        return Count(driver, CScriptedPrompt::Kind::OpenFile) + Count(driver, CScriptedPrompt::Kind::SaveFile) +
               Count(driver, CScriptedPrompt::Kind::Question);
    };
    // Every file command tried from inside the work of another.
    const auto tryEveryCommand = [&](int step) {
        if (step != 1)
            return;
        for (const char* command : {"打开文件", "保存文件", "另存文件"})
            Trigger(command);
        EXPECT_FALSE(project.SaveProject());
        EXPECT_FALSE(project.OpenProject());
    };

    // A save: nothing else starts; it cannot be cancelled.
    driver.Prompt().QueueFileName(p.toStdString());
    driver.Prompt().CancelProgressAtStep(1);
    std::size_t before = 0;
    driver.Prompt().OnProgress([&](int step) {
        if (step == 1)
            before = dialogs();
        tryEveryCommand(step);
    });
    Trigger("保存文件");
    driver.Prompt().OnProgress(tryEveryCommand);
    EXPECT_EQ(dialogs(), before + 0) << "a file command started inside the save";
    EXPECT_EQ(driver.Prompt().ProgressCancelText(), "");
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(project.GetProjectPath(), p);
    EXPECT_TRUE(QFileInfo(p).size() > 0);

    // A model file's open: nothing else starts in its read nor in the rest.
    const std::size_t infos = Count(driver, CScriptedPrompt::Kind::Information);
    driver.Prompt().CancelProgressAtStep(0);
    OpenThroughTheMenu(driver, modelFile);
    EXPECT_EQ(Count(driver, CScriptedPrompt::Kind::Information), infos + 1);
    EXPECT_EQ(dialogs(), before + 1) << "only the open's own file dialog";
    driver.Prompt().OnProgress({});

    // A change made while a save writes stays, and the project stays modified.
    driver.Prompt().QueueFileName(p.toStdString());
    driver.Prompt().OnProgress([&](int step) {
        if (step != 1)
            return;
        root.GetProperties().insert(QStringLiteral("ModelInfo"), QStringLiteral("写入时改的"));
        Trigger("创建圆");
    });
    Trigger("保存文件");
    driver.Prompt().OnProgress({});
    EXPECT_EQ(root.GetProperties().value(QStringLiteral("ModelInfo")).toString(), QStringLiteral("写入时改的"));
    EXPECT_EQ(root.GetProperties().value(QStringLiteral("ModelFilePath")).toString(), p);
    EXPECT_FALSE(root.GetProperties().value(QStringLiteral("ModelSaveTime")).toString().isEmpty());
    EXPECT_EQ(manager.childCount(), 1);
    EXPECT_TRUE(project.IsModified()) << "a change after the bytes were built is not in the file";
    EXPECT_EQ(root.text(0), QStringLiteral("模型(p.VX2D*)"));
    // Saved again, it is.
    Trigger("保存文件");
    EXPECT_FALSE(project.IsModified());
}

// The window's title names the file on show after the program's name: the saved or opened
// project, the opened model file; a refused open keeps it, and a fresh window names none.
TEST_F(FileCommandsInTheWindow, TheTitleFollowsTheFileOnShow)
{
    const QString base = QStringLiteral("KELMORATH.2D-Pre V1.1");
    const QString project1 = Path(QStringLiteral("one.VX2D"));
    const QString project2 = Path(QStringLiteral("two.VX2D"));
    const QString modelFile = WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts());
    const QString other = Path(QStringLiteral("notes.txt"));
    const struct
    {
        const char* command;
        QString file; // answered to the file dialog
        QString title;
    } steps[] = {
        {"创建矩形", QString(), base},
        {"保存文件", project1, base + QLatin1Char(' ') + project1},
        {"打开文件", modelFile, base + QLatin1Char(' ') + modelFile},
        {"打开文件", other, base + QLatin1Char(' ') + modelFile}, // refused before anything changes
        {"另存文件", project2, base + QLatin1Char(' ') + project2},
        {"打开文件", project1, base + QLatin1Char(' ') + project1},
    };
    EXPECT_EQ(driver.Window().windowTitle(), base);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(std::string(step.command) + " " + step.file.toStdString());
        if (QString::fromUtf8(step.command) == QStringLiteral("打开文件"))
            OpenThroughTheMenu(driver, step.file);
        else
        {
            if (!step.file.isEmpty())
                driver.Prompt().QueueFileName(step.file.toStdString());
            Trigger(step.command);
        }
        EXPECT_EQ(driver.Window().windowTitle(), step.title);
    }
}
#endif

// The tree's highlight and the shown panel, after file commands, panel saves and "隐藏全部几何":
// the highlighted item is always the one whose panel is shown.
TEST_F(FileCommandsInTheWindow, TheHighlightedItemIsTheOneWhosePanelIsShown)
{
    auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
    ASSERT_NE(dock, nullptr);
    const auto agree = [&](const char* step) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* panel = qobject_cast<MGTreeItemPropertyWidget*>(dock->Content());
        ASSERT_NE(panel, nullptr) << step;
        MGTreeItemBase* shown = panel->GetTreeItem();
        ASSERT_NE(shown, nullptr) << step;
        QTreeWidgetItem* highlighted = project.currentItem();
        EXPECT_EQ(highlighted, static_cast<QTreeWidgetItem*>(shown))
            << step << ": highlighted " << (highlighted ? highlighted->text(0).toStdString() : "nothing")
            << ", panel of " << shown->text(0).toStdString();
        EXPECT_EQ(project.GetCurrentItem(), shown) << step;
    };
    // A click in the tree, as the user makes it.
    const auto click = [&](QTreeWidgetItem* item) {
        project.scrollToItem(item);
        const QRect rect = project.visualItemRect(item);
        ASSERT_TRUE(rect.isValid()) << item->text(0).toStdString();
        QTest::mouseClick(project.viewport(), Qt::LeftButton, {}, rect.center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(project.GetCurrentItem(), item) << item->text(0).toStdString();
    };
    agree("start");
    Trigger("创建矩形");
    MGTreeItemBase* rectangle = LastGeo();
    Trigger("创建圆");
    agree("created");
    click(rectangle);
    agree("clicked");

    driver.Prompt().QueueFileName(Path(QStringLiteral("p.VX2D")).toStdString());
    Trigger("保存文件");
    ASSERT_FALSE(project.IsModified());
    agree("文件 保存文件 with a panel open");

    auto* panel = qobject_cast<QWidget*>(dock->Content());
    auto* save = panel->findChild<QToolButton*>(QStringLiteral("ToolButtonSave"));
    ASSERT_NE(save, nullptr);
    save->click();
    ASSERT_TRUE(project.IsModified());
    agree("the first panel Save after a project save");

    click(LastGeo());
    Trigger("隐藏全部几何");
    EXPECT_EQ(rectangle->checkState(0), Qt::Unchecked);
    agree("隐藏全部几何");
    click(&manager);
    Trigger("显示全部几何");
    agree("显示全部几何 from the manager's panel");

#if defined(VOREX_WITH_DISKDDA)
    click(LastGeo());
    OpenThroughTheMenu(driver, WriteFile(Path(QStringLiteral("run.VXF2")), ModelFileWithOldBolts()));
    ASSERT_EQ(Count(driver, CScriptedPrompt::Kind::Critical), 0u);
    agree("a model file opened");
#endif
    click(&manager);
    driver.Prompt().QueueAnswer(false);
    driver.Prompt().QueueFileName(Path(QStringLiteral("p.VX2D")).toStdString());
    Trigger("打开文件");
    agree("a project opened");
}

} // namespace
