// DialogsByName: dialogs made through the meta-type system by class name, as a program can make
// them, and the names each program registers.
#pragma once

#include "COpenGLView2DSetColorBarDlg.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMetaType>

#include <vector>

// The dialog of that class name, default-constructed without a parent by the meta-type system
// (null when the name is not registered) and destroyed through it again.
struct DialogMadeByName
{
    explicit DialogMadeByName(const char* name) : type(QMetaType::fromName(name))
    {
        if (type.isValid())
            dialog = static_cast<QDialog*>(type.create());
    }
    ~DialogMadeByName()
    {
        if (dialog != nullptr)
            type.destroy(dialog);
    }
    DialogMadeByName(const DialogMadeByName&) = delete;
    DialogMadeByName& operator=(const DialogMadeByName&) = delete;

    QMetaType type;
    QDialog* dialog = nullptr;
};

// The display dialogs of the 2D views every program has, with their titles.
struct NamedDialog
{
    const char* className;
    const char* title;
};
inline constexpr NamedDialog kViewDisplayDialogs[] = {
    {"COpenGLView2DSetBackgroundDlg", "背景显示设置"},
    {"COpenGLView2DSetBondDlg", "粘结单元显示设置"},
    {"COpenGLView2DSetCalculationAreaDlg", "计算区域显示设置"},
    {"COpenGLView2DSetColorBarDlg", "颜色条设置"},
    {"COpenGLView2DSetDiskDlg", "圆盘显示设置"},
    {"COpenGLView2DSetFixedLineDlg", "固定线显示设置"},
    {"COpenGLView2DSetMicroCrackDlg", "微裂纹显示设置"},
    {"COpenGLView2DSetMovableLineDlg", "可动线显示设置"},
};
inline constexpr NamedDialog kBoltDisplayDialog = {"COpenGLView2DSetBoltDlg", "锚杆显示设置"};

// Makes each of the dialogs by name and checks its title (none given: any title).
inline void ExpectMadeByName(const std::vector<NamedDialog>& dialogs)
{
    for (const NamedDialog& d : dialogs)
    {
        const DialogMadeByName made(d.className);
        ASSERT_NE(made.dialog, nullptr) << d.className;
        EXPECT_EQ(made.dialog->parent(), nullptr) << d.className;
        if (d.title != nullptr)
        {
            EXPECT_EQ(made.dialog->windowTitle(), QString::fromUtf8(d.title)) << d.className;
        }
    }
}

// The views' display dialogs a program registers, the bolt dialog when it has one, and the form
// its colour-bar dialog is made in.
inline void ExpectDisplayDialogsMadeByName(bool withBolt, COpenGLView2DSetColorBarDlg::Form form)
{
    std::vector<NamedDialog> dialogs(std::begin(kViewDisplayDialogs), std::end(kViewDisplayDialogs));
    if (withBolt)
        dialogs.push_back(kBoltDisplayDialog);
    ExpectMadeByName(dialogs);
    const DialogMadeByName colorBar("COpenGLView2DSetColorBarDlg");
    ASSERT_NE(colorBar.dialog, nullptr);
    EXPECT_EQ(static_cast<COpenGLView2DSetColorBarDlg*>(colorBar.dialog)->DialogForm(), form);
}
