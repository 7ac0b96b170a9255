// CReshowController: widgets, replay state and replay arithmetic of the replay bar.
#include "CReshowController.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// A replay bar in which the slider holds the current frame and the other controls move it.
// Buttons, arrow keys and timer ticks change the slider's value, and its valueChanged signal
// updates the counter and reaches whoever displays the frame. Playback consists of the timer and
// two direction flags, of which at most one is set. SetSpeed turns the chosen factor into a timer
// interval and, above 1x, into a jump per tick that is summed in m_position. SetInitValue resets
// all of this for a new run, and SetCurrentFrame lets the displayed frame correct the bar.
const char* const kPlayIcon = ":/images/PlayControl/Play.svg";
const char* const kReverseIcon = ":/images/PlayControl/Reverse.svg";
const char* const kPauseIcon = ":/images/PlayControl/Pause.svg";
const char* const kSpeedItems[] = {"0.1x", "0.125x", "0.25x", "0.5x",  "1.0x",  "1.25x", "1.5x",
                                   "2.0x", "4.0x",   "8.0x",  "16.0x", "32.0x", "自定义"};
// Counted from 0, "1.0x" is entry 4, so inserting a slower speed before it means raising this
// index. The custom entry must stay last in the list, because SetSpeed recognises it by position.
constexpr int kNormalSpeedItem = 4;

QLabel* SmallLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    return label;
}

// A frame index from a replay position, kept inside [0, maximum] before any conversion to int.
int FrameOfPosition(double position, int maximum)
{
    // The negated comparison sends NaN to 0 as well. With a maximum of 50, 12.9 gives 12, -0.5
    // gives 0 and 1e12 gives 50; converting such a large double to int directly would be
    // undefined.
    if (!(position > 0.0))
        return 0;
    if (position >= static_cast<double>(maximum))
        return maximum;
    return static_cast<int>(std::trunc(position));
}
} // namespace

CReshowController::CReshowController(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    m_speedValidator = new QDoubleValidator(1e-5, 1e30, 4, this);
    m_speedValidator->setNotation(QDoubleValidator::StandardNotation);
    m_speedValidator->setLocale(QLocale::c());
    m_timer = new QTimer();
    m_timer->setTimerType(Qt::PreciseTimer);
    CreateWidgets();
    connect(m_timer, &QTimer::timeout, this, &CReshowController::OnTimerTick);
    // Comes last because it writes to the timer and to nearly every widget made above. With zero
    // frames the slider's range is 0 to 0 and its signals stay blocked.
    SetInitValue(0, 0, 0.0, 0.0, 0);
}

CReshowController::~CReshowController()
{
    if (m_timer->isActive())
        m_timer->stop();
    // The timer was created without a parent, so Qt does not delete it along with this widget.
    delete m_timer;
}

int CReshowController::TimerInterval() const { return m_timer->interval(); }

bool CReshowController::IsTimerActive() const { return m_timer->isActive(); }

QString CReshowController::TimeText(double seconds) { return QString::number(seconds, 'g', 6); }

QPushButton* CReshowController::AddButton(Button button, const QString& text, const QString& icon)
{
    auto* b = new QPushButton(text, this);
    b->setToolTip(text);
    if (!icon.isEmpty())
    {
        b->setIcon(QIcon(icon));
        b->setIconSize(QSize(24, 24));
    }
    m_buttons[button] = b;
    return b;
}

void CReshowController::CreateWidgets()
{
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 100);
    m_slider->setValue(0);
    m_slider->setSingleStep(1);
    m_slider->setTickPosition(QSlider::TicksAbove);
    m_currentFrameLabel = new QLabel(QStringLiteral("0"), this);
    m_totalFramesLabel = new QLabel(QStringLiteral("100"), this);
    m_currentTimeLabel = SmallLabel(QStringLiteral("0.1"), this);
    m_totalTimeLabel = SmallLabel(QStringLiteral("1.0"), this);
    m_currentStepLabel = SmallLabel(QStringLiteral("0"), this);
    m_totalStepLabel = SmallLabel(QStringLiteral("100"), this);
    // These three change during replay. Right alignment inside the fixed widths set by
    // SetInitValue keeps their digits next to the slash.
    for (QLabel* label : {m_currentFrameLabel, m_currentTimeLabel, m_currentStepLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* upper = new QHBoxLayout;
    upper->setSpacing(0);
    auto* frames = new QHBoxLayout;
    frames->setSpacing(0);
    frames->addWidget(new QLabel(tr("帧数:"), this));
    frames->addWidget(m_currentFrameLabel);
    frames->addWidget(new QLabel(QStringLiteral("/"), this));
    frames->addWidget(m_totalFramesLabel);
    frames->addStretch();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* timeAndStep = new QVBoxLayout;
    timeAndStep->setSpacing(0);
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(0);
    timeRow->addWidget(SmallLabel(tr("时间:"), this));
    timeRow->addWidget(m_currentTimeLabel);
    timeRow->addWidget(SmallLabel(QStringLiteral("/"), this));
    timeRow->addWidget(m_totalTimeLabel);
    timeRow->addWidget(SmallLabel(QStringLiteral("s"), this));
    timeRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* stepRow = new QHBoxLayout;
    stepRow->setSpacing(0);
    stepRow->addWidget(SmallLabel(tr("时步:"), this));
    stepRow->addWidget(m_currentStepLabel);
    stepRow->addWidget(SmallLabel(QStringLiteral("/"), this));
    stepRow->addWidget(m_totalStepLabel);
    stepRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    timeAndStep->addLayout(timeRow);
    timeAndStep->addLayout(stepRow);
    // The stretch factors are 30, 1, 1 and 1, so the slider is offered 30 of 33 shares of the row.
    upper->addWidget(m_slider, 30);
    upper->addLayout(frames, 1);
    upper->addWidget(line, 1);
    upper->addLayout(timeAndStep, 1);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(0);
    lower->addStretch();
    lower->addWidget(AddButton(FirstFrame, tr("起始帧"), QStringLiteral(":/images/PlayControl/FirstFrame.svg")));
    lower->addWidget(AddButton(PreviousFrame, tr("上一帧"), QStringLiteral(":/images/PlayControl/PrveFrame.svg")));
    lower->addWidget(AddButton(Reverse, tr("倒放"), QString::fromLatin1(kReverseIcon)));
    lower->addWidget(AddButton(Play, tr("播放"), QString::fromLatin1(kPlayIcon)));
    lower->addWidget(AddButton(NextFrame, tr("下一帧"), QStringLiteral(":/images/PlayControl/NextFrame.svg")));
    lower->addWidget(AddButton(LastFrame, tr("末尾帧"), QStringLiteral(":/images/PlayControl/LastFrame.svg")));
    lower->addSpacing(20);
    lower->addWidget(new QLabel(tr("倍速:"), this));
    m_speedComboBox = new QComboBox(this);
    m_speedComboBox->setFixedWidth(70);
    // While a speed is being typed, the custom entry is the current one. Inserting before it keeps
    // the custom entry last, as SetSpeed requires.
    m_speedComboBox->setInsertPolicy(QComboBox::InsertBeforeCurrent);
    for (const char* item : kSpeedItems)
        m_speedComboBox->addItem(QString::fromUtf8(item));
    // SetSpeed is not connected yet, so this only selects the entry; SetInitValue applies the
    // speed at the end of construction.
    m_speedComboBox->setCurrentIndex(kNormalSpeedItem);
    lower->addWidget(m_speedComboBox);
    lower->addSpacing(20);
    lower->addWidget(new QLabel(tr("目标帧:"), this));
    m_targetFrameSpinBox = new QSpinBox(this);
    m_targetFrameSpinBox->setRange(0, 100000000);
    m_targetFrameSpinBox->setSingleStep(1);
    m_targetFrameSpinBox->setFixedWidth(80);
    m_targetFrameSpinBox->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // QWidget::setStyle does not take ownership, so the style from the factory is given the spin
    // box as parent and is deleted with it. A style that already has a parent belongs elsewhere
    // and is left alone.
    if (QStyle* style = m_targetFrameSpinBox->style(); style && style->parent() == nullptr)
        style->setParent(m_targetFrameSpinBox);
    lower->addWidget(m_targetFrameSpinBox);
    m_buttons[Jump] = new QPushButton(tr("跳转"), this);
    lower->addWidget(m_buttons[Jump]);
    lower->addStretch();

    outer->addLayout(upper);
    outer->addLayout(lower);

    connect(m_buttons[FirstFrame], &QPushButton::clicked, this, [this] {
        // Playback stops before the jump. Above 1x the next tick would otherwise continue from the
        // old m_position and undo it.
        StopPlayback();
        m_slider->setValue(0);
    });
    connect(m_buttons[PreviousFrame], &QPushButton::clicked, this,
            [this] { StopAndMove(QAbstractSlider::SliderSingleStepSub); });
    connect(m_buttons[Reverse], &QPushButton::clicked, this, &CReshowController::ToggleReverse);
    connect(m_buttons[Play], &QPushButton::clicked, this, &CReshowController::TogglePlay);
    connect(m_buttons[NextFrame], &QPushButton::clicked, this,
            [this] { StopAndMove(QAbstractSlider::SliderSingleStepAdd); });
    connect(m_buttons[LastFrame], &QPushButton::clicked, this, [this] {
        StopPlayback();
        m_slider->setValue(m_slider->maximum());
    });
    connect(m_buttons[Jump], &QPushButton::clicked, this, [this] {
        StopPlayback();
        m_slider->setValue(m_targetFrameSpinBox->value());
    });
    // Connected before the window connects the model, so that a frame the model shows instead
    // (SetCurrentFrame, called while the value is sent) has the last word on the counter.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { m_currentFrameLabel->setText(QString::number(value)); });
    connect(m_speedComboBox, &QComboBox::currentIndexChanged, this, &CReshowController::SetSpeed);
}

void CReshowController::ShowIdleButtons()
{
    m_buttons[Play]->setText(tr("播放"));
    m_buttons[Play]->setIcon(QIcon(QString::fromLatin1(kPlayIcon)));
    m_buttons[Reverse]->setText(tr("倒放"));
    m_buttons[Reverse]->setIcon(QIcon(QString::fromLatin1(kReverseIcon)));
}

void CReshowController::StopPlayback()
{
    m_timer->stop();
    m_playingForward = false;
    m_playingReverse = false;
    ShowIdleButtons();
}

void CReshowController::StopAndMove(int action)
{
    StopPlayback();
    // triggerAction keeps the result inside the slider's range, so a step back at frame 0 stays at
    // 0.
    m_slider->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
}

void CReshowController::StartTimer()
{
    // Replay starts from wherever the slider stands, which is why StopPlayback need not reset
    // m_position. Starting a running QTimer restarts it, so the direction can be switched without
    // stopping first.
    m_position = m_slider->value();
    m_timer->start();
}

void CReshowController::TogglePlay()
{
    if (m_playingForward)
    {
        StopPlayback();
        return;
    }
    StartTimer();
    m_playingForward = true;
    m_playingReverse = false;
    // Both buttons return to their idle look first, so the opposite direction loses its pause icon
    // before this one receives it.
    ShowIdleButtons();
    m_buttons[Play]->setText(tr("暂停"));
    m_buttons[Play]->setIcon(QIcon(QString::fromLatin1(kPauseIcon)));
}

void CReshowController::ToggleReverse()
{
    if (m_playingReverse)
    {
        StopPlayback();
        return;
    }
    StartTimer();
    m_playingReverse = true;
    m_playingForward = false;
    ShowIdleButtons();
    m_buttons[Reverse]->setText(tr("暂停"));
    m_buttons[Reverse]->setIcon(QIcon(QString::fromLatin1(kPauseIcon)));
}

void CReshowController::OnTimerTick()
{
    if (m_playingForward)
    {
        // Up to 1x a tick moves one frame and the speed lies in the timer interval. Above 1x the
        // fraction is carried in m_position: at 2.5x from frame 10 the slider shows 12, 15, 17 and
        // 20.
        if (m_speed <= 1.0)
            m_slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else
        {
            m_position += m_speed;
            m_slider->setValue(FrameOfPosition(m_position, m_slider->maximum()));
        }
        // Tested after the move, so the last frame is sent out before playback ends. The value is
        // read back from the slider because SetCurrentFrame may have changed it while the signal
        // was being handled.
        if (m_slider->value() == m_slider->maximum())
            StopPlayback();
    }
    else if (m_playingReverse)
    {
        if (m_speed <= 1.0)
            m_slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else
        {
            // From frame 4 at 2.5x the position becomes 1.5 and then -1.0, shown as frames 1 and
            // 0, and the test below then stops playback.
            m_position -= m_speed;
            m_slider->setValue(FrameOfPosition(m_position, m_slider->maximum()));
        }
        if (m_slider->value() == 0)
            StopPlayback();
    }
}

void CReshowController::LeaveCustomSpeedEntry()
{
    m_speedComboBox->setStyleSheet(QString());
    if (!m_speedComboBox->isEditable())
        return;
    // The entry's line edit may be the sender of this very change (Enter inserted the item), so
    // it is removed once control is back in the event loop.
    QMetaObject::invokeMethod(
        m_speedComboBox,
        [combo = m_speedComboBox] {
            // The custom entry may have been chosen again before this queued call runs, and then
            // the box has to stay editable. With the combo box as context object, the call is
            // dropped if the box is destroyed first.
            if (combo->currentIndex() != combo->count() - 1)
                combo->setEditable(false);
        },
        Qt::QueuedConnection);
}

void CReshowController::SetSpeed(int index)
{
    // Qt reports -1 when a combo box has no current item, and there is no text to read for it.
    if (index < 0 || index >= m_speedComboBox->count())
        return;
    QString text = m_speedComboBox->itemText(index).trimmed();
    // Choosing the custom entry only opens the box for typing. The speed and the interval in force
    // stay unchanged until a number has been entered.
    if (index == m_speedComboBox->count() - 1)
    {
        m_speedComboBox->setEditable(true);
        m_speedComboBox->clearEditText();
        m_speedComboBox->lineEdit()->setPlaceholderText(tr("输入倍速，如 2.5"));
        m_speedComboBox->setStyleSheet(QStringLiteral("border: 1px solid red;"));
        m_speedComboBox->setFocus();
        m_speedComboBox->setValidator(m_speedValidator);
        return;
    }
    LeaveCustomSpeedEntry();
    // A typed "2.5" gains its suffix in the list while `text` stays ready for parsing; a preset
    // such as "0.25x" has the suffix cut from `text` instead.
    if (!text.endsWith(QLatin1Char('x')))
        m_speedComboBox->setItemText(index, text + QLatin1Char('x'));
    else
        text.chop(1);
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text that is no number, zero, a negative value, NaN or infinity leaves the former speed and
    // interval in force.
    if (!ok || !(value > 0.0) || !std::isfinite(value))
        return;
    // The interval depends on the speed and the base interval only: slower speeds stretch it,
    // faster ones keep the base interval and skip frames instead.
    const double interval = value <= 1.0 ? std::trunc(m_baseInterval / value) : double(m_baseInterval);
    // With a base interval of 40 ms, 0.25x gives 160 ms, while 4.0x stays at 40 ms and advances
    // four frames per tick. The limit is applied to the double, before the cast could overflow an
    // int.
    m_timer->setInterval(interval >= double(INT_MAX) ? INT_MAX : std::max(0, static_cast<int>(interval)));
    m_speed = value;
}

void CReshowController::SetInitValue(qlonglong lTotalFrames, qlonglong lTotalStep, double dTotalTime, double dSDI,
                                     int ReadFrameCostTime)
{
    if (m_timer->isActive())
        m_timer->stop();
    // This is the number of milliseconds per tick at 1x. A negative value becomes 0, with which
    // QTimer fires as soon as the pending events are handled.
    m_baseInterval = std::max(0, ReadFrameCostTime);
    // lTotalFrames serves as the index of the last frame, so the slider runs from 0 up to and
    // including it. Clamping in 64 bits keeps the cast to int in range.
    const int last = static_cast<int>(std::clamp<qlonglong>(lTotalFrames, 0, INT_MAX));
    m_slider->setRange(0, last);
    m_slider->setValue(last);
    // Integer division spaces the marks: 1050 frames give a spacing of 10, and 150 give 1.
    m_slider->setTickInterval(last > 100 ? last / 100 : 1);
    m_targetFrameSpinBox->setRange(0, last);

    const QString frames = QString::number(last);
    m_currentFrameLabel->setText(frames);
    m_totalFramesLabel->setText(frames);
    // The width is fixed to that of the last frame's number, so the row does not shift as the
    // counter gains digits.
    m_currentFrameLabel->setFixedWidth(m_currentFrameLabel->fontMetrics().horizontalAdvance(frames));
    const QString time = TimeText(dTotalTime);
    m_currentTimeLabel->setText(time);
    m_totalTimeLabel->setText(time);
    const QFontMetrics timeMetrics = m_currentTimeLabel->fontMetrics();
    // A shorter number can have the longer text: with a total of 1 and a dSDI of 0.001 the labels
    // would read "1" and "1.001". Taking the wider of the two leaves room for such times.
    m_currentTimeLabel->setFixedWidth(
        std::max(timeMetrics.horizontalAdvance(time), timeMetrics.horizontalAdvance(TimeText(dTotalTime + dSDI))));
    const QString steps = QString::number(lTotalStep);
    m_currentStepLabel->setText(steps);
    m_totalStepLabel->setText(steps);
    m_currentStepLabel->setFixedWidth(m_currentStepLabel->fontMetrics().horizontalAdvance(steps));

    m_playingForward = false;
    m_playingReverse = false;
    ShowIdleButtons();
    // With only frame 0 the slider stays blocked and sends no frame changes. A longer run unblocks
    // it again, even if an earlier call had left it blocked.
    m_slider->blockSignals(true);
    if (last != 0)
        m_slider->blockSignals(false);
    m_targetFrameSpinBox->setValue(0);
    m_speed = 1.0;
    m_position = 0.0;
    // Always through SetSpeed, so the 1.0x interval is this file's base interval even when 1.0x
    // was already chosen.
    if (m_speedComboBox->currentIndex() != kNormalSpeedItem)
        m_speedComboBox->setCurrentIndex(kNormalSpeedItem);
    else
        SetSpeed(kNormalSpeedItem);
}

void CReshowController::SetCurrentStepAndTime(qlonglong lCurrentStep, double dCurrentTime)
{
    // Only the labels change; step and time play no part in the replay arithmetic.
    m_currentTimeLabel->setText(TimeText(dCurrentTime));
    m_currentStepLabel->setText(QString::number(lCurrentStep));
}

void CReshowController::SetCurrentFrame(qlonglong lFrame)
{
    const int frame = static_cast<int>(std::clamp<qlonglong>(lFrame, m_slider->minimum(), m_slider->maximum()));
    if (m_slider->value() != frame)
    {
        // The blocker keeps this correction from going out as a new frame change, which would call
        // back into the sender. Since the counter normally follows that signal, its text is set by
        // hand below.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(frame);
        // Playback above 1x must go on from the frame actually shown, or the next tick would add
        // to the old position. If the slider already matches, m_position keeps its fraction.
        m_position = frame;
    }
    m_currentFrameLabel->setText(QString::number(frame));
}

void CReshowController::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    // Space only stops playback; pressing it again does not resume.
    case Qt::Key_Space: StopPlayback(); break;
    case Qt::Key_Left: StopAndMove(QAbstractSlider::SliderSingleStepSub); break;
    case Qt::Key_Right: StopAndMove(QAbstractSlider::SliderSingleStepAdd); break;
    // The base class ignores keys it does not use, which lets the event travel on to the parent
    // widget.
    default: QWidget::keyPressEvent(event);
    }
}
