// GeometryPanelParts: what the geometry panels (rectangle, circle, polygon, partition mesh) share
// on top of the panel frame: their frame settings, the ordered save checks, the form rows and the
// display-scheme section.
//
// The geometry panels check their fields in their own order (not the form's), so their rows carry
// no check of their own; CheckOwnFields runs a GeometryCheck list instead.
#pragma once

#include "MGPropertyPanelFrame.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ColorComboBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QVBoxLayout;

namespace GeometryPanel
{
// The frame settings of every geometry panel: strong focus, the panel style sheet with the
// scroll-area rule (pushButtonStates: hover/pressed/disabled rules for push buttons only),
// "VertData" out of the snapshots, "GeoShow" out of undo and kept by a restore.
PanelFrameSettings Settings(bool pushButtonStates = false);

// One save check: the message of the failure, or nothing.
using GeometryCheck = std::function<std::optional<QString>()>;
// The first failing check's message shown as a critical box "错误"; true when all pass.
bool RunChecks(MGPropertyPanelFrame& panel, const std::vector<GeometryCheck>& checks);

// An empty (trimmed) edit fails with `message`; a text that is no complete, finite number with its
// "无效" form. `when` (optional) switches the check on.
GeometryCheck Filled(const QLineEdit* edit, const QString& message, std::function<bool()> when = {});
// The edit's number below `limit` fails with `message`.
GeometryCheck AtLeast(const QLineEdit* edit, double limit, const QString& message, std::function<bool()> when = {});
// The edit's number (C locale, anything unreadable 0).
double Number(const QLineEdit* edit);

// Form pieces.
QLabel* Label(QWidget* parent, const QString& text, int maxWidth, const char* name = nullptr);
// A row: label (at most labelWidth wide), input (stretch 1), unit label (at most 30) unless empty.
QHBoxLayout* Row(QVBoxLayout* column, const QString& label, QWidget* input, const QString& unit = {},
                 int labelWidth = 60, QLabel** labelOut = nullptr);
// The shared validators of a panel, one of each kind.
void SetValidators(QObject* owner, const std::vector<QLineEdit*>& signedEdits,
                   const std::vector<QLineEdit*>& unsignedEdits);
// The rotation-angle spin box: -360 to 360, 2 decimals.
QDoubleSpinBox* AngleSpin(QWidget* parent, const char* name);

// The "旋转" section's content ("widgetTransformation"): rotation centre x, y and angle.
struct RotationInputs
{
    QWidget* content = nullptr;
    QLineEdit* centreX = nullptr;
    QLineEdit* centreY = nullptr;
    QDoubleSpinBox* angle = nullptr;
};
RotationInputs RotationSection(QWidget* parent);
// The circle's and the ring's "位置" content ("widgetLocation"): the centre x and y.
QWidget* CentreSection(QWidget* parent, QLineEdit*& x, QLineEdit*& y);
// The circle's and the ring's rows below their radii: start and end angle, the segment count
// (minSegments to 1000000) and the read-only polygon area.
struct ArcInputs
{
    QDoubleSpinBox* start = nullptr;
    QDoubleSpinBox* end = nullptr;
    QSpinBox* segments = nullptr;
    QLineEdit* area = nullptr;
};
ArcInputs AddArcRows(QVBoxLayout* column, QWidget* parent, int minSegments);

// The "颜色" section: scheme combo and the custom inputs.
struct ColourSection
{
    QWidget* content = nullptr;  // "widgetColor"
    QComboBox* scheme = nullptr; // "comboBoxColorPlan"
    QLabel* faceLabel = nullptr;
    ColorComboBox* face = nullptr; // null in the line-only variant
    QLabel* lineLabel = nullptr;
    ColorComboBox* line = nullptr;
    QLabel* widthLabel = nullptr;
    QSlider* slider = nullptr;
    QDoubleSpinBox* width = nullptr;
    QWidget* customHolder = nullptr; // "widgetCustomColor" in the line-only variant
};
// Closed outlines: schemes "默认", "显示填充和边框", "显示填充", "显示边框"; the seven inputs follow
// the scheme (UpdateClosedColourInputs). The pair slider = width × 10 (double precision).
ColourSection ClosedOutlineColours(QWidget* parent);
// Line sets: schemes "默认", "自定义"; line colour and width in "widgetCustomColor", enabled for
// scheme 1. The pair in single precision.
ColourSection LineColours(QWidget* parent);
// Enables the closed-outline inputs the scheme uses.
void UpdateClosedColourInputs(const ColourSection& colours);
// The colour rows of the field table ("UseCustomShow", the colours, "CustomLineWidth"; the
// custom keys written only while the scheme is not "默认").
void AddColourRows(const ColourSection& colours, const std::function<void(PanelFieldBinding)>& add);
// The rotation section's rows: "RotationCenterX", "RotationCenterY" (marked numbers) and
// "RotationAngle".
void AddRotationBindings(const RotationInputs& rotation, const std::function<void(PanelFieldBinding)>& add);
// The arc rows: "SegmentCount", "StartAngle", "EndAngle", and "Area" shown only (the item writes it).
void AddArcBindings(const ArcInputs& arc, const std::function<void(PanelFieldBinding)>& add);

// A text field of the field table that is marked red while empty.
PanelFieldBinding MarkedText(QLineEdit* edit, const char* key);

// The start and end angle may not be equal ("起始角度与中止角度不能相等").
GeometryCheck DistinctAngles(const QDoubleSpinBox* start, const QDoubleSpinBox* end);

// Calls `show` on every step of the item's history (a save that went through, undo, redo), once
// per panel: a save stopped before recording leaves what it shows as it is.
void FollowItemHistory(QObject* receiver, MGTreeItemBase* item, bool& following, std::function<void()> show);
} // namespace GeometryPanel
