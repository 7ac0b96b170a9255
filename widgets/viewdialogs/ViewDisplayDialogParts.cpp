// Construction helper of the display dialogs.
#include "ViewDisplayDialogParts.h"

#include "IPrompt.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace ViewDisplayDialog
{
// Builds the shared widgets of small display dialogs and places them in fixed-size layouts.
// MakeLineDisplay is the widest path: it creates the check box, captions, edit and buttons as
// children of the dialog, then hands a grid to LayOutGridBesideButtons, which installs the outer
// layout. Colour changes run from PickColor through ChooseColor to ShowColor. No state is kept
// here; callers hold the returned structs, whose plain pointers stay usable only while the dialog
// lives.
void InitDialog(QDialog* dialog, const QString& title)
{
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::WindowCloseButtonHint);
}

QPushButton* MakeFixedButton(const QString& text, QSize size, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(size);
    return button;
}

OkCancel MakeOkCancel(QDialog* dialog)
{
    OkCancel buttons;
    buttons.ok = MakeFixedButton(QDialog::tr("确定"), QSize(50, 25), dialog);
    buttons.cancel = MakeFixedButton(QDialog::tr("取消"), QSize(50, 25), dialog);
    // OK is left unconnected so that a dialog which checks its input can decide whether to accept;
    // a ready-made accept here would close it regardless.
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QLineEdit* MakeFixedLineEdit(QSize size, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setFixedSize(size);
    return edit;
}

QPushButton* MakeColorButton(const QString& text, const QColor& colour, QSize size, QWidget* parent)
{
    auto* button = MakeFixedButton(text, size, parent);
    button->setFlat(true);
    // A flat button normally paints no background until pressed, so without the auto-fill the
    // palette colour set by ShowColor would not show.
    button->setAutoFillBackground(true);
    ShowColor(button, colour);
    return button;
}

void ShowColor(QPushButton* button, const QColor& colour)
{
    // Works on a copy of the button's palette, so roles other than Button and Window, such as the
    // text colour, keep their values.
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    palette.setColor(QPalette::Window, colour);
    button->setPalette(palette);
}

std::optional<QColor> ChooseColor(IPrompt& prompt, const QColor& initial)
{
    const std::optional<PromptColor> chosen =
        prompt.GetColor(PromptColor{initial.red(), initial.green(), initial.blue(), initial.alpha()}, std::string());
    if (!chosen)
        return std::nullopt;
    const QColor colour(chosen->red, chosen->green, chosen->blue, chosen->alpha);
    // QColor becomes invalid when a component lies outside 0 to 255, for example red 256; such an
    // answer is treated like a cancelled chooser.
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

bool PickColor(IPrompt& prompt, QColor& colour, QPushButton* button)
{
    const std::optional<QColor> chosen = ChooseColor(prompt, colour);
    if (!chosen)
        return false;
    colour = *chosen;
    ShowColor(button, colour);
    return true;
}

LineDisplayWidgets MakeLineDisplay(QDialog* dialog, const QString& boxText, bool ticked, const QColor& colour)
{
    LineDisplayWidgets widgets;
    widgets.showBox = new QCheckBox(boxText, dialog);
    // Only the tick is set here; the edit and colour button stay enabled even when unticked, until
    // ShowLineFlag brings all three into step.
    widgets.showBox->setChecked(ticked);
    auto* widthCaption = new QLabel(QDialog::tr("线宽："), dialog);
    widgets.widthEdit = MakeFixedLineEdit(kWidthEditSize, dialog);
    auto* colourCaption = new QLabel(QDialog::tr("颜色："), dialog);
    widgets.colorButton = MakeColorButton(QDialog::tr("更改颜色"), colour, kColorButtonSize, dialog);
    widgets.buttons = MakeOkCancel(dialog);
    QObject::connect(widgets.buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);

    auto* grid = new QGridLayout;
    grid->addWidget(widgets.showBox, 0, 0, 1, 2);
    grid->addWidget(widthCaption, 1, 0);
    grid->addWidget(widgets.widthEdit, 1, 1);
    grid->addWidget(colourCaption, 2, 0);
    grid->addWidget(widgets.colorButton, 2, 1);
    LayOutGridBesideButtons(dialog, grid, widgets.buttons);
    return widgets;
}

void ShowLineFlag(const LineDisplayWidgets& widgets, bool shown)
{
    // Changing the tick in code emits toggled but not clicked, so a slot that calls this and is
    // connected to toggled can be entered again.
    widgets.showBox->setChecked(shown);
    widgets.widthEdit->setEnabled(shown);
    widgets.colorButton->setEnabled(shown);
}

void LayOutGridBesideButtons(QDialog* dialog, QGridLayout* grid, const OkCancel& buttons)
{
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(10);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(10);
    column->addWidget(buttons.ok);
    column->addWidget(buttons.cancel);
    // Constructing the layout with the dialog installs it, so the dialog must not have a layout
    // yet; the nested layouts then pass to its ownership.
    auto* outer = new QHBoxLayout(dialog);
    outer->addLayout(grid);
    outer->addSpacing(30);
    outer->addLayout(column);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void LayOutGridAboveButtons(QDialog* dialog, QGridLayout* grid, const OkCancel& buttons)
{
    grid->setContentsMargins(5, 5, 5, 5);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(10);
    // Stretches of 6, 1 and 6 centre the pair: 130 spare pixels split into about 60, 10 and 60.
    row->addStretch(6);
    row->addWidget(buttons.ok);
    row->addStretch(1);
    row->addWidget(buttons.cancel);
    row->addStretch(6);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(10);
    outer->addLayout(grid);
    outer->addLayout(row);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}
} // namespace ViewDisplayDialog
