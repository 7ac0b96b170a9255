// Parts of the display-settings dialogs of the 2D views.
#include "GraphSettingParts.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <limits>

namespace GraphSettingParts
{
// Builds the pieces of a settings dialog and ties sliders to spin boxes. Pair only creates the two
// widgets; CouplePair has to be called separately to link them, and SetPairValue loads a value
// into both. Drawer wraps a content widget in a titled section, and DrawerPage stacks such
// sections in a scroll area.
const char* const kDialogStyleSheet =
    "QLineEdit:disabled, QDoubleSpinBox:disabled, QComboBox:disabled, QLabel:disabled, QCheckBox:disabled"
    " { background-color: #eeeeee; color: #888888; }\n"
    "QPushButton, QToolButton { background-color: #0078d7; color: white; border: none; padding: 5px 10px; "
    "border-radius: 4px; }\n"
    "QPushButton:hover, QToolButton:hover { background-color: #2893e0; }\n"
    "QPushButton:pressed, QToolButton:pressed { background-color: #005a9e; }\n"
    "QPushButton:disabled, QToolButton:disabled { background-color: #cccccc; color: #888888; }\n"
    "QScrollArea { border: none; background: transparent; }";

const char* const kPageListStyleSheet =
    "QListWidget { background-color: rgb(240, 243, 248); border: none; }\n"
    "QListWidget::item { height: 45px; border-radius: 5px; }\n"
    "QListWidget::item:hover { background-color: rgb(229, 237, 248); }\n"
    "QListWidget::item:selected { background-color: rgb(204, 223, 248); color: rgb(0, 112, 249); }";

// Slider 23 shows 2.30, while typing 2.37 gives 23.7 and puts the slider at 23. Without the
// blocker that move would write 2.30 over the typed 2.37. Other listeners of the side being set
// hear nothing either.
void CouplePair(QSlider* slider, QDoubleSpinBox* spin)
{
    QObject::connect(slider, &QSlider::valueChanged, spin, [spin](int k) {
        const QSignalBlocker blocker(spin);
        spin->setValue(k * 0.1);
    });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, slider, [slider](double v) {
        const QSignalBlocker blocker(slider);
        // The spin box holds two decimals; the small offset keeps 2.30 from truncating to 22.
        slider->setValue(static_cast<int>(v * 10.0 + 1e-9));
    });
}

// The precision can change the result by one step. For 0.29 and factor 100, Double computes
// 28.999999999999996 and returns 28, while Single rounds the float product to 29.0 and returns 29.
int SliderPosition(double spinValue, double factor, PairPrecision precision)
{
    const double scaled = precision == PairPrecision::Single
                              ? static_cast<double>(static_cast<float>(spinValue) * static_cast<float>(factor))
                              : spinValue * factor;
    // Out-of-range or non-finite values stop at the int range instead of being undefined.
    if (!(scaled > -2147483648.0))
        return std::numeric_limits<int>::min();
    // NaN fails every comparison, so the negated test above has already sent it to the int
    // minimum.
    if (!(scaled < 2147483647.0))
        return std::numeric_limits<int>::max();
    return static_cast<int>(scaled);
}

// The factor must not be zero, since the slider side divides by it. With factor 100 and Double,
// slider 29 shows 0.29, which would convert back to 28; blocking the spin box keeps the slider at
// 29.
void CouplePair(QSlider* slider, QDoubleSpinBox* spin, double factor, PairPrecision precision)
{
    QObject::connect(slider, &QSlider::valueChanged, spin, [spin, factor](int k) {
        const QSignalBlocker blocker(spin);
        spin->setValue(k / factor);
    });
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, slider, [slider, factor, precision](double v) {
        const QSignalBlocker blocker(slider);
        slider->setValue(SliderPosition(v, factor, precision));
    });
}

void SetPairValue(QDoubleSpinBox* spin, QSlider* slider, double value)
{
    spin->setValue(value);
    const QSignalBlocker blocker(slider);
    // The value is read back because the spin box may have clamped or rounded it: with a maximum
    // of 10, a value of 50 becomes 10.00 and the slider goes to 100. The fixed 10 matches the
    // CouplePair without a factor.
    slider->setValue(static_cast<int>(spin->value() * 10.0 + 1e-9));
}

QString Tr(const char* text) { return QCoreApplication::translate("MGGraphSettingDialog", text); }

namespace
{
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

QStringList ShowHide() { return {Tr("显示"), Tr("隐藏")}; }

ColorComboBox* Colours(QWidget* parent, const char* name)
{
    auto* combo = Named(new ColorComboBox(parent), name);
    combo->appendPredefinedColors();
    return combo;
}

// The ranges lift both widgets from their default 0 to 1 and 0.10, so a new pair starts in step.
// For the upper ends to meet, sliderMaximum has to be ten times spinMaximum, such as 100 and 10.0.
QWidget* Pair(QWidget* parent, QSlider*& slider, const char* sliderName, QDoubleSpinBox*& spin, const char* spinName,
              int sliderMaximum, double spinMaximum)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    slider = Named(new QSlider(Qt::Horizontal, row), sliderName);
    slider->setRange(1, sliderMaximum);
    spin = Named(new QDoubleSpinBox(row), spinName);
    spin->setRange(0.10, spinMaximum);
    spin->setDecimals(2);
    spin->setSingleStep(0.1);
    layout->addWidget(slider);
    layout->addWidget(spin);
    return row;
}

QWidget* FormPage(QWidget* parent, QFormLayout*& form)
{
    auto* page = new QWidget(parent);
    form = new QFormLayout(page);
    return page;
}

DrawerWidget* Drawer(QWidget* parent, const char* name, const char* title, QWidget* content)
{
    auto* drawer = Named(new DrawerWidget(parent), name);
    drawer->SetContentWidget(content, Tr(title));
    // Unfold does nothing without content, so it has to follow SetContentWidget.
    drawer->Unfold();
    return drawer;
}

QWidget* DrawerPage(QWidget* parent, const QList<DrawerWidget*>& drawers, QWidget* holder)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(holder);
    for (DrawerWidget* drawer : drawers)
        layout->addWidget(drawer);
    layout->addStretch(1);
    // The holder's layout must be in place before setWidget, which also makes the scroll area the
    // holder's owner.
    scroll->setWidget(holder);
    return scroll;
}

void SetUpPageList(QListWidget* list, const QStringList& pages)
{
    list->setMaximumWidth(100);
    QFont listFont = list->font();
    listFont.setPointSize(12);
    list->setFont(listFont);
    list->setStyleSheet(QLatin1String(kPageListStyleSheet));
    list->addItems(pages);
}
} // namespace GraphSettingParts
