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

#include <QCoreApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

// Gives the widget the Fusion style. One style object serves every widget and lives with the
// application: a style owned by the widget would be deleted among its children, before the
// children created after it, which still use it while they are destroyed.
inline void ApplyFusionStyle(QWidget* widget)
{
    static QPointer<QStyle> fusion;
    if (fusion.isNull())
    {
        fusion = QStyleFactory::create(QStringLiteral("Fusion"));
        if (fusion != nullptr)
            fusion->setParent(QCoreApplication::instance());
    }
    if (fusion != nullptr)
        widget->setStyle(fusion);
}
