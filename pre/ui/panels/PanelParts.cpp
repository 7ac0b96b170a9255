// PanelParts: style sheets, validators, number reading and display, empty-field frame, outline.
#include "PanelParts.h"

#include "NamedWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWidget>

#include <cmath>

namespace PanelParts
{
const char* const kEmptyFieldStyleSheet = "QLineEdit { border: 1px solid red;border-radius: 4px;padding: 2px 4px; }";

const char* const kSignedNumberPattern = R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)";
const char* const kUnsignedNumberPattern = R"(^(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)";
const char* const kPositiveIntegerPattern = R"(^[1-9]\d*$)";

namespace
{
const char* const kDisabledInputs =
    "QLineEdit:disabled, QDoubleSpinBox:disabled, QComboBox:disabled,QLabel::disabled,QCheckBox:disabled "
    "{ background-color: #eeeeee; color: #888888; }\n";
const char* const kDisabledSolverInputs =
    "QLineEdit:disabled, QSpinBox:disabled, QTableWidget:disabled, QLabel:disabled, QCheckBox:disabled, "
    "QGroupBox:disabled { background-color: #eeeeee; color: #888888; }\n";
const char* const kButtons =
    "QPushButton { background-color: #0078d7; color: white; border: none; padding: 5px 10px; border-radius: 4px; }\n"
    "QPushButton:hover, QToolButton:hover { background-color: #2893e0; }\n"
    "QPushButton:pressed, QToolButton:pressed { background-color: #005a9e; }\n"
    "QPushButton:disabled, QToolButton:disabled { background-color: #cccccc; color: #888888; }\n";
const char* const kPushButtons =
    "QPushButton { background-color: #0078d7; color: white; border: none; padding: 5px 10px; border-radius: 4px; }\n"
    "QPushButton:hover { background-color: #2893e0; }\n"
    "QPushButton:pressed { background-color: #005a9e; }\n"
    "QPushButton:disabled { background-color: #cccccc; color: #888888; }\n";
const char* const kScrollArea = "QScrollArea { border: none; background: transparent; }\n";
} // namespace

QString StyleSheetText(StyleSheet sheet)
{
    switch (sheet)
    {
    case StyleSheet::Panel: return QString::fromLatin1(kDisabledInputs) + QLatin1String(kButtons);
    case StyleSheet::PanelWithScrollArea:
        return QString::fromLatin1(kDisabledInputs) + QLatin1String(kButtons) + QLatin1String(kScrollArea);
    case StyleSheet::Overview: return QString::fromLatin1(kButtons) + QLatin1String(kScrollArea);
    case StyleSheet::SolverMaterial: return QString::fromLatin1(kDisabledSolverInputs) + QLatin1String(kButtons);
    case StyleSheet::PanelWithScrollAreaPushButtonStates:
        return QString::fromLatin1(kDisabledInputs) + QLatin1String(kPushButtons) + QLatin1String(kScrollArea);
    case StyleSheet::SolverMaterialWithScrollArea:
        return QString::fromLatin1(kDisabledSolverInputs) + QLatin1String(kButtons) + QLatin1String(kScrollArea);
    }
    return {};
}

QRegularExpressionValidator* MakeValidator(NumberKind kind, QObject* parent)
{
    const char* pattern = nullptr;
    switch (kind)
    {
    case NumberKind::None: return nullptr;
    case NumberKind::Signed: pattern = kSignedNumberPattern; break;
    case NumberKind::Unsigned: pattern = kUnsignedNumberPattern; break;
    case NumberKind::PositiveInteger: pattern = kPositiveIntegerPattern; break;
    }
    return new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), parent);
}

NumberReading ReadNumber(const QString& text, NumberKind kind)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {NumberState::Empty, 0.0};
    // A field's text must be a whole number in the field's own grammar: QString::toDouble alone
    // would also take "inf", "nan" or hexadecimal forms that no validator lets through.
    static const QRegularExpression real(QString::fromLatin1(kSignedNumberPattern));
    static const QRegularExpression positive(QString::fromLatin1(kPositiveIntegerPattern));
    const QRegularExpression& grammar = kind == NumberKind::PositiveInteger ? positive : real;
    if (!grammar.match(t).hasMatch())
        return {NumberState::Incomplete, 0.0};
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value))
        return {NumberState::NotFinite, 0.0};
    if (kind == NumberKind::Unsigned && t.startsWith(QLatin1Char('-')))
        return {NumberState::Incomplete, 0.0};
    return {NumberState::Valid, value};
}

QString FieldMessage(const QString& emptyMessage, NumberState state)
{
    if (state == NumberState::Empty || state == NumberState::Valid)
        return emptyMessage;
    const QString empty = QStringLiteral("为空");
    QString text = emptyMessage;
    const int at = text.lastIndexOf(empty);
    if (at >= 0)
        return text.replace(at, empty.size(), QStringLiteral("无效"));
    return text + QStringLiteral("无效");
}

QLabel* Label(const QString& text, QWidget* parent, const QString& object)
{
    auto* label = new QLabel(text, parent);
    if (!object.isEmpty())
        label->setObjectName(object);
    return label;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& entries)
{
    auto* combo = NewNamed<QComboBox>(name, parent);
    combo->addItems(entries);
    return combo;
}

QString FormatNumber(double value) { return QString::number(value, 'g', 6); }

QString FormatCount(long long count) { return QString::number(count); }

void MarkEmptyField(QLineEdit* edit)
{
    if (edit == nullptr)
        return;
    edit->setStyleSheet(edit->text().trimmed().isEmpty() ? QString::fromLatin1(kEmptyFieldStyleSheet) : QString());
}

void PaintPanelFrame(QWidget* widget, const QMargins& inset)
{
    if (widget == nullptr)
        return;
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(QStringLiteral("#cccccc")));
    pen.setWidth(2);
    painter.setPen(pen);
    QRectF rect = QRectF(widget->rect());
    rect.adjust(inset.left(), inset.top(), -inset.right(), -inset.bottom());
    painter.drawRect(rect);
}
} // namespace PanelParts
