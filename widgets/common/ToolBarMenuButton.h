// The views' tool-bar button that opens a menu beside its text ("拾取目标"): flat, grey when
// hovered and pressed, its menu arrow drawn by the style as on any other menu button.
#pragma once

#include <QMenu>
#include <QString>
#include <QToolButton>

// The button's sheet. The menu-button part needs rules of its own: left to the base style under
// a sheet, Fusion fills the arrow's part with the text colour, a black block instead of an arrow.
inline constexpr const char* kToolBarMenuButtonSheet =
    "QToolButton {background-color: transparent;border: none;padding: 10px;padding-right: 20px;color: black;}"
    "QToolButton:hover {background-color: #d3d3d3;}QToolButton:pressed {background-color: #a9a9a9;}"
    "QToolButton::menu-button {border: none;background: transparent;width: 16px;}";

// A new button with the text, opening `menu` from its arrow part; the parent owns it.
inline QToolButton* NewToolBarMenuButton(const QString& text, QMenu* menu, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setStyleSheet(QString::fromLatin1(kToolBarMenuButtonSheet));
    button->setMenu(menu);
    return button;
}
