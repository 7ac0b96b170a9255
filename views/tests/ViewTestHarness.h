// The test harness of the 2D views (the shared base and each program's view): a fixture that
// makes the view at 800 × 600 with a scripted prompt, shows it and waits for its first frame,
// grabs the framebuffer (kept for a failure image), loads layers and runs the view's dialogs
// (display settings, colour bar, axes) through their controls; the model records and pixel checks the view tests share.
//
// Device pixels equal logical pixels under Xvfb, so the pixel positions below are both.
#pragma once

#include "CGraphSettingDialog.h"
#include "COpenGLView2DSetAxesDlg.h"
#include "CScriptedPrompt.h"
#include "GuiTestApp.h"
#include "MGColorBarSettingDialog.h"
#include "Ui_MGColorBarSettingDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

// A closed square outline, 6 floats per segment (x1, y1, x2, y2, 0, select).
inline std::vector<float> Square(float low, float high, float select = 0)
{
    return {low,  low,  high, low,  0, select, high, low,  high, high, 0, select,
            high, high, low,  high, 0, select, low,  high, low,  low,  0, select};
}

// Disk record: Cx, Cy, R, Vx, Vy, Dx, Dy, Group, Select.
inline std::vector<float> DiskAt(float x, float y, float r, float group = 1, float select = 0)
{
    return {x, y, r, 0, 0, 0, 0, group, select};
}

// A disk displaced by (dx, dy) from where it started.
inline std::vector<float> DisplacedDiskAt(float x, float y, float r, float dx, float dy)
{
    return {x, y, r, 0, 0, dx, dy, 1, 0};
}

// Pixel near an expected 0..255 colour, per channel.
inline ::testing::AssertionResult Near(QRgb pixel, int r, int g, int b, int tolerance = 12)
{
    if (std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
        std::abs(qBlue(pixel) - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(pixel) << ", " << qGreen(pixel) << ", " << qBlue(pixel)
                                         << ") expected (" << r << ", " << g << ", " << b << ")";
}

inline ::testing::AssertionResult Near(QRgb pixel, QRgb expected, int tolerance = 12)
{
    return Near(pixel, qRed(expected), qGreen(expected), qBlue(expected), tolerance);
}

inline bool IsWhite(QRgb pixel) { return Near(pixel, 255, 255, 255, 8); }

inline bool IsDark(QRgb pixel) { return qRed(pixel) < 100 && qGreen(pixel) < 100 && qBlue(pixel) < 100; }

// Opens a dialog through `open` (which runs it modally), lets `edit` change its form, then
// clicks OK or Cancel. The dialog's class gives Form() with pushButtonOk and pushButtonCancel.
template <class Dialog, class Form>
void RunFormDialog(const std::function<void()>& open, const std::function<void(const Form&)>& edit, bool ok = true)
{
    WhenModalOpens([edit, ok](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        edit(dialog->Form());
        (ok ? dialog->Form().pushButtonOk : dialog->Form().pushButtonCancel)->click();
    });
    open();
}

// A view of class View (default-constructible with a parent) at 800 × 600, its prompt scripted.
template <class View> class ViewFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiTestApp();
        view = std::make_unique<View>();
        view->SetPrompt(&prompt);
        view->resize(800, 600);
    }

    void TearDown() override
    {
        if (HasFailure() && !last.isNull())
            SaveFailureImage(last, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Shows the view and waits for its first frame; false when there is no display or no
    // usable OpenGL 3.3.
    bool ShowWithGL()
    {
        if (!HasDisplay())
            return false;
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        view->grabFramebuffer();
        return view->HasDrawingObjects();
    }

    // The framebuffer as drawn now (kept as the failure image).
    QImage Grab()
    {
        last = view->grabFramebuffer();
        return last;
    }

    template <class Slot> void Load(Slot slot, const std::vector<float>& floats)
    {
        (view.get()->*slot)(static_cast<int>(floats.size()), floats.data());
    }

    // Runs the view's display-settings dialog (of class Dialog, over the shared form), letting
    // `edit` change it, then presses OK or Cancel.
    template <class Dialog>
    void RunGraphDialog(const std::function<void(const Ui_GraphSettingCommon&)>& edit, bool ok = true)
    {
        RunFormDialog<Dialog, Ui_GraphSettingCommon>([this] { view->SetGraphicsShow(); }, edit, ok);
    }

    // Runs the colour-bar dialog of a model view, letting `edit` change it, then presses OK.
    void RunColorBarDialog(const std::function<void(const Ui_MGColorBarSettingDialog&)>& edit)
    {
        RunFormDialog<MGColorBarSettingDialog, Ui_MGColorBarSettingDialog>([this] { view->SetShowColorBar(); }, edit);
    }

    // The axes dialog: axes on or off, the scale typed, OK.
    void RunAxesDialog(const QString& scale, bool axesOn)
    {
        WhenModalOpens([scale, axesOn](QWidget* modal) {
            auto* dialog = qobject_cast<COpenGLView2DSetAxesDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (dialog->ShowAxesBox()->isChecked() != axesOn)
                dialog->ShowAxesBox()->click();
            dialog->ScaleEdit()->setText(scale);
            dialog->OkButton()->click();
        });
        view->SetShowAxes();
    }

    // The model point drawn at a device pixel, through the projection and model matrices.
    glm::dvec2 ModelToScreen(double x, double y) const
    {
        const VOREX2DView::CViewCamera2D& camera = view->Camera();
        const glm::dvec4 clip = glm::dmat4(camera.Projection() * camera.Model()) * glm::dvec4(x, y, 0, 1);
        return {(clip.x / clip.w + 1.0) * camera.ViewportWidth() / 2.0,
                (1.0 - clip.y / clip.w) * camera.ViewportHeight() / 2.0};
    }

    // The framebuffer pixel that shows a model point.
    static QRgb PixelOf(const QImage& image, glm::dvec2 screen)
    {
        return image.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    CScriptedPrompt prompt;
    std::unique_ptr<View> view;
    QImage last;
};

// In a ViewFixture test: skips the test where there is no OpenGL 3.3 window.
#define REQUIRE_GL()                                                                                                   \
    if (!this->ShowWithGL())                                                                                           \
    GTEST_SKIP() << "no OpenGL 3.3 window (run under Xvfb with Mesa)"
