// The style sheets shared by the dialogs of the three programs (Fusion style, grey disabled
// inputs, blue push buttons) and the red-border sheet of an empty required field.
#pragma once

// Standard dialog style sheet.
inline constexpr const char* kStandardDialogStyleSheet =
    "QLineEdit:disabled, QSpinBox:disabled, QTableWidget:disabled,QLabel::disabled,QCheckBox:disabled,"
    "QGroupBox:disabled { background-color: #eeeeee; color: #888888; }\n"
    "QPushButton { background-color: #0078d7; color: white; border: none; padding: 5px 10px; "
    "border-radius: 4px; }\n"
    "QPushButton:hover, QToolButton:hover { background-color: #2893e0; }\n"
    "QPushButton:pressed, QToolButton:pressed { background-color: #005a9e; }\n"
    "QPushButton:disabled, QToolButton:disabled { background-color: #cccccc; color: #888888; }\n"
    "QScrollArea { border: none; background: transparent; }";

// Compact dialog style sheet: the standard rules without the scroll-area rule, with another
// set of disabled inputs.
inline constexpr const char* kCompactDialogStyleSheet =
    "QLineEdit:disabled, QDoubleSpinBox:disabled, QComboBox:disabled,QLabel::disabled,QCheckBox:disabled"
    " { background-color: #eeeeee; color: #888888; }\n"
    "QPushButton { background-color: #0078d7; color: white; border: none; padding: 5px 10px; "
    "border-radius: 4px; }\n"
    "QPushButton:hover, QToolButton:hover { background-color: #2893e0; }\n"
    "QPushButton:pressed, QToolButton:pressed { background-color: #005a9e; }\n"
    "QPushButton:disabled, QToolButton:disabled { background-color: #cccccc; color: #888888; }";

// Border of a required line edit whose trimmed text is empty.
inline constexpr const char* kErrorLineEditStyleSheet =
    "QLineEdit { border: 1px solid red;border-radius: 4px;padding: 2px 4px; }";

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

// Gives the widget its own Fusion style (owned by the widget, freed with it).
inline void ApplyFusionStyle(QWidget* widget)
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        fusion->setParent(widget);
        widget->setStyle(fusion);
    }
}
