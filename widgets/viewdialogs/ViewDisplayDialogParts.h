// Construction helper of the small code-built display dialogs of the 2D views (axes, bolts,
// colour bar and the other per-kind dialogs): close-button-only window, fixed-size buttons and
// edits, colour buttons that show their colour, the show/width/colour block of the line
// dialogs, and the two layouts of the family (a grid with OK and Cancel stacked beside it, or a
// grid above a centred OK/Cancel row).
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <optional>

class IPrompt;
class QCheckBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ViewDisplayDialog
{
// Title and window flags (close button only).
void InitDialog(QDialog* dialog, const QString& title);

// A push button of fixed size.
QPushButton* MakeFixedButton(const QString& text, QSize size, QWidget* parent);
// "确定" and "取消", 50 × 25 each; OK is not connected (dialogs with a check on OK connect it
// themselves), Cancel rejects.
struct OkCancel
{
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancel MakeOkCancel(QDialog* dialog);

// An empty line edit of fixed size without validator.
QLineEdit* MakeFixedLineEdit(QSize size, QWidget* parent);

// A flat button of fixed size whose background shows the colour.
QPushButton* MakeColorButton(const QString& text, const QColor& colour, QSize size, QWidget* parent);
void ShowColor(QPushButton* button, const QColor& colour);
// The colour chooser through the prompt; none when it was cancelled.
std::optional<QColor> ChooseColor(IPrompt& prompt, const QColor& initial);
// Runs the chooser from `colour`; a chosen colour is stored in `colour` and shown on the button
// (true), a cancelled chooser changes neither (false).
bool PickColor(IPrompt& prompt, QColor& colour, QPushButton* button);

// Sizes of the family: colour buttons 70 × 30, width edits 60 × 20.
inline constexpr QSize kColorButtonSize{70, 30};
inline constexpr QSize kWidthEditSize{60, 20};

// The show/width/colour dialogs (fixed lines, bolts, movable lines, calculation area): check
// box (unticked unless `ticked`), "线宽：", an empty width edit, "颜色：", a colour button,
// then OK (accepts) and Cancel, laid out as a grid beside the buttons. The caller connects the
// check box and the colour button to its own slots.
struct LineDisplayWidgets
{
    QCheckBox* showBox = nullptr;
    QLineEdit* widthEdit = nullptr;
    QPushButton* colorButton = nullptr;
    OkCancel buttons;
};
LineDisplayWidgets MakeLineDisplay(QDialog* dialog, const QString& boxText, bool ticked, const QColor& colour);
// Ticks the box to the flag and enables the width edit and the colour button with it.
void ShowLineFlag(const LineDisplayWidgets& widgets, bool shown);

// grid (margins 5, spacing 10) beside a column of OK and Cancel (margins 5, spacing 10),
// 30 pixels apart; fixed dialog size.
void LayOutGridBesideButtons(QDialog* dialog, QGridLayout* grid, const OkCancel& buttons);
// grid above a row: stretch 6, OK, stretch 1, Cancel, stretch 6 (margins 5, spacing 10); outer
// margins 10 and spacing 10; fixed dialog size.
void LayOutGridAboveButtons(QDialog* dialog, QGridLayout* grid, const OkCancel& buttons);
} // namespace ViewDisplayDialog
