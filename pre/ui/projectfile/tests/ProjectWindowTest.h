// A pre-processor window driven through its menus, with a temporary folder for the files it opens
// and saves.
#pragma once

#include "PreShellTestDriver.h"

#include "MGProjectWidget.h"
#include "top/MGGeoManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class ProjectWindowTest : public ::testing::Test
{
protected:
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGModelTreeItem& root = *project.GetRootItem();
    MGGeoManagerTreeItem& manager = *root.GetGeoManager();
    QTemporaryDir dir;
    void SetUp() override { ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString(); }

    ~ProjectWindowTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString Path(const QString& name) const { return dir.filePath(name); }
};
