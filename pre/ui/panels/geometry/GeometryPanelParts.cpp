// GeometryPanelParts: settings, ordered checks, rows and colour section of the geometry panels.
#include "GeometryPanelParts.h"

#include "ColorComboBox.h"
#include "GraphSettingParts.h"
#include "NamedWidget.h"
#include "PreKeys.h"
#include "tree/MGTreeItemBase.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace GeometryPanel
{
// Supplies the building blocks from which geometry panels assemble their forms, field tables and
// save checks. The section builders create widgets under a given parent and return plain pointers
// to them; the binding helpers turn those pointers into field rows and pass them to a callback, so
// a section has to be built before it is bound. Checks are closures that read the widgets when
// RunChecks calls them, not when they are made. Nothing is remembered here between calls: lasting
// state, such as the flag of FollowItemHistory, belongs to the panel. Qt's parent tree owns the
// widgets, so the returned pointers and closures are valid only while those widgets live.
PanelFrameSettings Settings(bool pushButtonStates)
{
    PanelFrameSettings s;
    s.strongFocus = true;
    s.styleSheet = pushButtonStates ? PanelParts::StyleSheet::PanelWithScrollAreaPushButtonStates
                                    : PanelParts::StyleSheet::PanelWithScrollArea;
    s.snapshotLeftOut = {PreKeys::Geo::VertData};
    // The check box owns the shown state: an undo must not show an item the user has hidden since.
    s.restoreKeeps = {PreKeys::Geo::GeoShow};
    s.marking = PanelFrameSettings::Marking::MarkedFields;
    s.outlineInset = QMargins(1, 2, 1, 1);
    return s;
}

// Stops at the first failure, so the user sees one message at a time and a later check may rely on
// what the earlier ones established. The order of the list is therefore part of its meaning. An
// empty list passes.
bool RunChecks(MGPropertyPanelFrame& panel, const std::vector<GeometryCheck>& checks)
{
    for (const GeometryCheck& check : checks)
    {
        if (std::optional<QString> message = check())
        {
            panel.ShowError(*message);
            return false;
        }
    }
    return true;
}

GeometryCheck Filled(const QLineEdit* edit, const QString& message, std::function<bool()> when)
{
    // The closure copies the message and the condition but holds the edit as a raw pointer, so it
    // must not outlive the edit.
    return [edit, message, when]() -> std::optional<QString> {
        // An empty std::function converts to false, so a check made without a condition is on at
        // every run.
        if (when && !when())
            return std::nullopt;
        const PanelParts::NumberReading reading = PanelParts::ReadNumber(edit->text());
        if (reading.state == PanelParts::NumberState::Valid)
            return std::nullopt;
        // The reading's state goes along with the message because an empty field and a malformed
        // number are reported in different words.
        return PanelParts::FieldMessage(message, reading.state);
    };
}

GeometryCheck AtLeast(const QLineEdit* edit, double limit, const QString& message, std::function<bool()> when)
{
    return [edit, limit, message, when]() -> std::optional<QString> {
        if (when && !when())
            return std::nullopt;
        // Unreadable text counts as 0 here, so with a positive limit an empty edit would be
        // reported as too small. Putting Filled for the same edit earlier in the list gives the
        // user the right message.
        if (Number(edit) < limit)
            return message;
        return std::nullopt;
    };
}

// Drops the state of the reading, so an empty field and a typed 0 look the same to the caller.
// Where the difference matters, Filled has to run first.
double Number(const QLineEdit* edit) { return PanelParts::ReadNumber(edit->text()).value; }

QLabel* Label(QWidget* parent, const QString& text, int maxWidth, const char* name)
{
    auto* label = new QLabel(text, parent);
    // Without a name the label keeps Qt's empty object name, so findChild and style sheet rules
    // cannot address it by name.
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    label->setMaximumWidth(maxWidth);
    return label;
}

QHBoxLayout* Row(QVBoxLayout* column, const QString& label, QWidget* input, const QString& unit, int labelWidth,
                 QLabel** labelOut)
{
    // The column must already be installed on a widget: parentWidget() is null before that, and
    // the labels would be created without a parent.
    QWidget* parent = column->parentWidget();
    auto* row = new QHBoxLayout;
    QLabel* l = Label(parent, label, labelWidth);
    row->addWidget(l);
    row->addWidget(input, 1);
    if (!unit.isEmpty())
        row->addWidget(Label(parent, unit, 30));
    column->addLayout(row);
    // Hands out the label of the input, not the unit label, so that a caller can name it or
    // disable it together with the input.
    if (labelOut != nullptr)
        *labelOut = l;
    return row;
}

void SetValidators(QObject* owner, const std::vector<QLineEdit*>& signedEdits,
                   const std::vector<QLineEdit*>& unsignedEdits)
{
    // One validator serves many edits. QLineEdit does not take ownership of a validator, so the
    // owner passed in has to live as long as the edits do.
    QValidator* signedNumber = PanelParts::MakeValidator(PanelParts::NumberKind::Signed, owner);
    QValidator* unsignedNumber = PanelParts::MakeValidator(PanelParts::NumberKind::Unsigned, owner);
    for (QLineEdit* edit : signedEdits)
        edit->setValidator(signedNumber);
    for (QLineEdit* edit : unsignedEdits)
        edit->setValidator(unsignedNumber);
}

QDoubleSpinBox* AngleSpin(QWidget* parent, const char* name)
{
    auto* spin = NewNamed<QDoubleSpinBox>(name, parent);
    // The decimals come before the range because QDoubleSpinBox rounds its limits to the decimals
    // in force. Two decimals make 0.01 the smallest difference between two angles, which
    // DistinctAngles relies on.
    spin->setDecimals(2);
    spin->setRange(-360.0, 360.0);
    return spin;
}

RotationInputs RotationSection(QWidget* parent)
{
    RotationInputs r;
    r.content = new QWidget(parent);
    r.content->setObjectName(QStringLiteral("widgetTransformation"));
    // Giving the layout its widget here is what lets Row find the parent for its labels.
    auto* column = new QVBoxLayout(r.content);
    r.centreX = NewNamed<QLineEdit>("lineEditRotationCenterX", r.content);
    Row(column, QStringLiteral("旋转中心x:"), r.centreX, QStringLiteral("m"));
    r.centreY = NewNamed<QLineEdit>("lineEditRotationCenterY", r.content);
    Row(column, QStringLiteral("旋转中心y:"), r.centreY, QStringLiteral("m"));
    r.angle = AngleSpin(r.content, "doubleSpinBoxRotationAngle");
    Row(column, QStringLiteral("旋转角度:  "), r.angle, QStringLiteral("度"), 55);
    return r;
}

// Returns the container and hands the two edits back through the reference parameters, replacing
// whatever the pointers held before.
QWidget* CentreSection(QWidget* parent, QLineEdit*& x, QLineEdit*& y)
{
    auto* location = new QWidget(parent);
    location->setObjectName(QStringLiteral("widgetLocation"));
    auto* column = new QVBoxLayout(location);
    x = NewNamed<QLineEdit>("lineEditLocationX", location);
    Row(column, QStringLiteral("x:"), x, QStringLiteral("m"));
    y = NewNamed<QLineEdit>("lineEditLocationY", location);
    Row(column, QStringLiteral("y:"), y, QStringLiteral("m"));
    return location;
}

ArcInputs AddArcRows(QVBoxLayout* column, QWidget* parent, int minSegments)
{
    ArcInputs a;
    a.start = AngleSpin(parent, "doubleSpinBoxStartAngle");
    Row(column, QStringLiteral("起点角度:  "), a.start, QStringLiteral("度"), 55);
    a.end = AngleSpin(parent, "doubleSpinBoxEndAngle");
    Row(column, QStringLiteral("终点角度:  "), a.end, QStringLiteral("度"), 55);
    a.segments = new QSpinBox(parent);
    a.segments->setObjectName(QStringLiteral("spinBoxSegmentCount"));
    // The lower limit is left to the caller, while the upper one is the same for every arc. The
    // spin box clamps to this range, so the count needs no entry in a check list.
    a.segments->setRange(minSegments, 1000000);
    Row(column, QStringLiteral("圆分段数: "), a.segments, QStringLiteral("段"));
    a.area = NewNamed<QLineEdit>("lineEditArea", parent);
    // A disabled edit refuses typing but still accepts setText, which is how a panel shows a new
    // area.
    a.area->setEnabled(false);
    Row(column, QStringLiteral("多边形面积:"), a.area, QStringLiteral("m<sup>2</sup>"));
    return a;
}

namespace
{
// Fills in only the slider and width members of the section; the caller creates the label and lays
// out the row. The parent is passed separately because the line-only variant puts the pair inside
// customHolder instead of content.
void WidthPair(ColourSection& c, QWidget* parent, GraphSettingParts::PairPrecision precision)
{
    c.slider = new QSlider(Qt::Horizontal, parent);
    c.slider->setObjectName(QStringLiteral("QSliderLineWidth"));
    // The slider holds whole tenths of the width: 1 stands for 0.1, 25 for 2.5 and 150 for 15.0.
    // These limits, those of the spin box and the factor 10 passed to CouplePair have to change
    // together.
    c.slider->setRange(1, 150);
    c.slider->setSingleStep(1);
    c.slider->setValue(c.slider->minimum());
    c.width = new QDoubleSpinBox(parent);
    c.width->setObjectName(QStringLiteral("doubleSpinBoxLineWidth"));
    c.width->setDecimals(1);
    c.width->setRange(0.1, 15.0);
    c.width->setValue(0.1);
    c.width->setSingleStep(0.1);
    // Coupled last, when both widgets already have their ranges and agree on the lowest value, 1
    // and 0.1.
    GraphSettingParts::CouplePair(c.slider, c.width, 10.0, precision);
}

ColorComboBox* Colours(QWidget* parent, const char* name)
{
    auto* combo = NewNamed<ColorComboBox>(name, parent);
    combo->appendPredefinedColors();
    return combo;
}

// The position of an entry is its meaning: the index is what gets stored and what the enabling
// code compares, so entries must not be reordered.
QComboBox* Scheme(QWidget* parent, const QStringList& entries)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("comboBoxColorPlan"));
    combo->addItems(entries);
    return combo;
}
} // namespace

ColourSection ClosedOutlineColours(QWidget* parent)
{
    ColourSection c;
    c.content = new QWidget(parent);
    c.content->setObjectName(QStringLiteral("widgetColor"));
    auto* column = new QVBoxLayout(c.content);
    c.scheme = Scheme(c.content, {QStringLiteral("默认"), QStringLiteral("显示填充和边框"), QStringLiteral("显示填充"),
                                  QStringLiteral("显示边框")});
    Row(column, QStringLiteral("配色方案："), c.scheme);
    c.face = Colours(c.content, "ComboBoxFaceColor");
    // The empty unit leaves out the unit label; the width of 60 is spelled out only to reach the
    // last parameter.
    Row(column, QStringLiteral("填充颜色："), c.face, {}, 60, &c.faceLabel);
    c.faceLabel->setObjectName(QStringLiteral("labelFaceColor"));
    c.line = Colours(c.content, "ComboBoxLineColor");
    Row(column, QStringLiteral("边框颜色："), c.line, {}, 60, &c.lineLabel);
    c.lineLabel->setObjectName(QStringLiteral("labelLineColor"));
    WidthPair(c, c.content, GraphSettingParts::PairPrecision::Double);
    auto* row = new QHBoxLayout;
    c.widthLabel = Label(c.content, QStringLiteral("边框线宽："), 60, "labelLineWidth");
    row->addWidget(c.widthLabel);
    row->addWidget(c.slider, 10);
    row->addWidget(c.width, 1);
    column->addLayout(row);
    // The lambda copies the struct of pointers, so it has to be made after every input is filled
    // in; an earlier copy would carry null pointers into UpdateClosedColourInputs. With content as
    // context, the connection ends when the section is destroyed.
    QObject::connect(c.scheme, &QComboBox::currentIndexChanged, c.content, [c] { UpdateClosedColourInputs(c); });
    c.scheme->setCurrentIndex(0);
    // Adding entries to an empty combo has already selected index 0, so the call above changes
    // nothing and emits no signal. The first enabled state has to be set by hand.
    UpdateClosedColourInputs(c);
    return c;
}

ColourSection LineColours(QWidget* parent)
{
    ColourSection c;
    c.content = new QWidget(parent);
    c.content->setObjectName(QStringLiteral("widgetColor"));
    auto* column = new QVBoxLayout(c.content);
    c.scheme = Scheme(c.content, {QStringLiteral("默认"), QStringLiteral("自定义")});
    Row(column, QStringLiteral("配色方案："), c.scheme);
    // Everything custom sits in one holder, so enabling or disabling that widget switches the
    // labels and inputs inside it together. The face members stay null in this variant.
    c.customHolder = new QWidget(c.content);
    c.customHolder->setObjectName(QStringLiteral("widgetCustomColor"));
    auto* inner = new QVBoxLayout(c.customHolder);
    // Without this the nested layout would add its own margins, and the custom rows would be
    // indented against the scheme row.
    inner->setContentsMargins(0, 0, 0, 0);
    c.line = Colours(c.customHolder, "ComboBoxLineColor");
    Row(inner, QStringLiteral("边框颜色："), c.line, {}, 60, &c.lineLabel);
    c.lineLabel->setObjectName(QStringLiteral("labelLineColor"));
    WidthPair(c, c.customHolder, GraphSettingParts::PairPrecision::Single);
    auto* row = new QHBoxLayout;
    c.widthLabel = Label(c.customHolder, QStringLiteral("边框线宽："), 60, "labelLineWidth");
    row->addWidget(c.widthLabel);
    row->addWidget(c.slider, 10);
    row->addWidget(c.width, 1);
    inner->addLayout(row);
    column->addWidget(c.customHolder);
    QWidget* holder = c.customHolder;
    QComboBox* scheme = c.scheme;
    QObject::connect(scheme, &QComboBox::currentIndexChanged, holder,
                     [holder](int index) { holder->setEnabled(index == 1); });
    scheme->setCurrentIndex(0);
    // The combo starts at index 0 without emitting a signal, so the holder is disabled explicitly
    // to match the default scheme.
    holder->setEnabled(false);
    return c;
}

// Takes only a section made by ClosedOutlineColours, because the face pointers are used without a
// null test. Scheme 0 disables all inputs, 1 enables both groups, 2 only the fill and 3 only the
// outline. An index of -1, no selection, acts like scheme 0.
void UpdateClosedColourInputs(const ColourSection& c)
{
    const int index = c.scheme->currentIndex();
    const bool face = index == 1 || index == 2;
    const bool line = index == 1 || index == 3;
    for (QWidget* w : {static_cast<QWidget*>(c.faceLabel), static_cast<QWidget*>(c.face)})
        w->setEnabled(face);
    for (QWidget* w :
         {static_cast<QWidget*>(c.lineLabel), static_cast<QWidget*>(c.line), static_cast<QWidget*>(c.widthLabel),
          static_cast<QWidget*>(c.slider), static_cast<QWidget*>(c.width)})
        w->setEnabled(line);
}

// The slider gets no row of its own, since it is coupled to the width spin box and a second row
// would store the same value twice.
void AddColourRows(const ColourSection& c, const std::function<void(PanelFieldBinding)>& add)
{
    add(PanelField::ComboIndex(c.scheme, PreKeys::Geo::UseCustomShow));
    // One condition is shared by the custom rows. It depends on the scheme alone, not on which
    // inputs are enabled.
    const auto custom = PanelField::WhileSchemeIsCustom(c.scheme);
    // Null in a section from LineColours, which has no fill to store.
    if (c.face != nullptr)
    {
        PanelFieldBinding face = PanelField::Colour(c.face, PreKeys::Geo::CustomFaceColor);
        face.writeIf = custom;
        add(std::move(face));
    }
    PanelFieldBinding line = PanelField::Colour(c.line, PreKeys::Geo::CustomLineColor);
    line.writeIf = custom;
    add(std::move(line));
    PanelFieldBinding width = PanelField::Spin(c.width, PreKeys::Geo::CustomLineWidth);
    width.writeIf = custom;
    add(std::move(width));
}

void AddRotationBindings(const RotationInputs& rotation, const std::function<void(PanelFieldBinding)>& add)
{
    add(MarkedText(rotation.centreX, PreKeys::Geo::RotationCenterX));
    add(MarkedText(rotation.centreY, PreKeys::Geo::RotationCenterY));
    // Needs no mark for an empty field, because a spin box holds a number at all times.
    add(PanelField::Spin(rotation.angle, PreKeys::Geo::RotationAngle));
}

void AddArcBindings(const ArcInputs& arc, const std::function<void(PanelFieldBinding)>& add)
{
    add(PanelField::IntSpin(arc.segments, PreKeys::Geo::SegmentCount));
    add(PanelField::Spin(arc.start, PreKeys::Geo::StartAngle));
    add(PanelField::Spin(arc.end, PreKeys::Geo::EndAngle));
    PanelFieldBinding area = PanelField::Text(arc.area, PreKeys::Geo::Area);
    area.form = StoredForm::DisplayOnly; // written by the item
    add(std::move(area));
}
PanelFieldBinding MarkedText(QLineEdit* edit, const char* key)
{
    PanelFieldBinding row = PanelField::Text(edit, QString::fromLatin1(key));
    row.marked = true;
    return row;
}

// The tolerance lies below the 0.01 step of AngleSpin, so only angles that display alike are
// refused: 30.00 and 30.01 pass. The values are compared as they are, not modulo a turn, so 0 and
// 360 pass too.
GeometryCheck DistinctAngles(const QDoubleSpinBox* start, const QDoubleSpinBox* end)
{
    return [start, end]() -> std::optional<QString> {
        if (std::fabs(start->value() - end->value()) < 0.001)
            return QStringLiteral("起始角度与中止角度不能相等");
        return std::nullopt;
    };
}

void FollowItemHistory(QObject* receiver, MGTreeItemBase* item, bool& following, std::function<void()> show)
{
    // A null item leaves the flag unset, so a later call with a real item can still connect. Once
    // connected, further calls do nothing; without that, each repeat would make one step run show
    // several times.
    if (item == nullptr || following)
        return;
    // The receiver is the context object, so the connection goes away with the panel. QUndoStack
    // emits indexChanged after the step has been applied, so show reads the new values.
    QObject::connect(&item->GetUndoStack(), &QUndoStack::indexChanged, receiver, [show = std::move(show)] { show(); });
    following = true;
}
} // namespace GeometryPanel
