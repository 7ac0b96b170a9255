// Parts of the display-settings ("颜色设置") dialogs of the 2D views: the dialog's style sheet,
// its page list's sheet, the slider and spin-box pairs, and the form-building helpers (named
// combos, colour combos, drawer sections and scrolling drawer pages).
//
// A pair is a slider (1..n) that is a coarse handle of a double spin box (0.1..n/10, two
// decimals, step 0.1): slider k shows k × 0.1 in the spin box and spin value v puts the slider
// at v × 10 truncated; each side blocks the other's signals while it sets it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ColorComboBox;
class DrawerWidget;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QListWidget;
class QSlider;
class QWidget;

namespace GraphSettingParts
{
// The dialog's sheet: greyed disabled inputs, blue push and tool buttons, borderless scroll area.
extern const char* const kDialogStyleSheet;
// The page list's sheet.
extern const char* const kPageListStyleSheet;

void CouplePair(QSlider* slider, QDoubleSpinBox* spin);

// The general pair of the property panels: the slider holds the spin value times `factor`.
// Slider k sets the spin box to k / factor; spin value v sets the slider to v × factor computed
// in the given precision and truncated toward zero. Neither side echoes the other.
enum class PairPrecision
{
    Single, // float arithmetic
    Double,
};
int SliderPosition(double spinValue, double factor, PairPrecision precision);
void CouplePair(QSlider* slider, QDoubleSpinBox* spin, double factor, PairPrecision precision);
// Sets the spin box and puts its slider in step (no signal of the slider).
void SetPairValue(QDoubleSpinBox* spin, QSlider* slider, double value);

// Translation in the dialogs' context "MGGraphSettingDialog".
QString Tr(const char* text);
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items);
// "显示", "隐藏".
QStringList ShowHide();
ColorComboBox* Colours(QWidget* parent, const char* name);
// A row widget with a slider 1..sliderMaximum and its spin box 0.1..spinMaximum.
QWidget* Pair(QWidget* parent, QSlider*& slider, const char* sliderName, QDoubleSpinBox*& spin, const char* spinName,
              int sliderMaximum, double spinMaximum);
QWidget* FormPage(QWidget* parent, QFormLayout*& form);
// An unfolded drawer section titled `title` around `content`.
DrawerWidget* Drawer(QWidget* parent, const char* name, const char* title, QWidget* content);
// A borderless scrolling page of drawer sections, laid out in `holder`.
QWidget* DrawerPage(QWidget* parent, const QList<DrawerWidget*>& drawers, QWidget* holder);
// The page list: 12-point items in the list sheet, at most 100 pixels wide.
void SetUpPageList(QListWidget* list, const QStringList& pages);
} // namespace GraphSettingParts
