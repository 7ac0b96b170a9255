// CReshowController: the post-processor's replay bar.
//
// A frame slider (its value is the index of the frame on show), frame, time and step read-outs,
// six replay buttons, a speed choice and a jump-to-frame field, driven by a precise timer on the
// GUI thread. The controller knows nothing of the model: the main window connects the slider's
// valueChanged(int) to the model's frame loading and the model's frame information to
// SetInitValue and SetCurrentStepAndTime.
//
// Replay arithmetic: a speed of at most 1.0x waits base interval ÷ speed between frames and moves
// one frame a tick; a faster speed waits the base interval and moves `speed` frames a tick, the
// fractions carried in a position. The timer interval depends only on the chosen speed and the
// base interval (the time the model took to load and show a frame). OnTimerTick is public so the
// arithmetic can be driven without waiting for the timer. GUI thread only.
#pragma once

#include <QWidget>

class QComboBox;
class QDoubleValidator;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

class CReshowController : public QWidget
{
    Q_OBJECT

public:
    explicit CReshowController(QWidget* parent = nullptr);
    ~CReshowController() override;

    // True when neither direction plays.
    bool IsStopped() const { return !m_playingForward && !m_playingReverse; }
    bool IsPlayingForward() const { return m_playingForward; }
    bool IsPlayingReverse() const { return m_playingReverse; }
    double Speed() const { return m_speed; }
    int BaseInterval() const { return m_baseInterval; }
    int TimerInterval() const;
    bool IsTimerActive() const;

    QSlider* Slider() const { return m_slider; }
    QComboBox* SpeedComboBox() const { return m_speedComboBox; }
    QSpinBox* TargetFrameSpinBox() const { return m_targetFrameSpinBox; }
    QLabel* CurrentFrameLabel() const { return m_currentFrameLabel; }
    QLabel* TotalFramesLabel() const { return m_totalFramesLabel; }
    QLabel* CurrentTimeLabel() const { return m_currentTimeLabel; }
    QLabel* TotalTimeLabel() const { return m_totalTimeLabel; }
    QLabel* CurrentStepLabel() const { return m_currentStepLabel; }
    QLabel* TotalStepLabel() const { return m_totalStepLabel; }
    enum Button
    {
        FirstFrame,
        PreviousFrame,
        Reverse,
        Play,
        NextFrame,
        LastFrame,
        Jump,
        ButtonCount
    };
    QPushButton* ButtonAt(Button button) const { return m_buttons[button]; }

    // The read-out form of times: the shorter of fixed and exponent form, 6 significant digits.
    static QString TimeText(double seconds);

public slots:
    void SetInitValue(qlonglong lTotalFrames, qlonglong lTotalStep, double dTotalTime, double dSDI,
                      int ReadFrameCostTime);
    void SetCurrentStepAndTime(qlonglong lCurrentStep, double dCurrentTime);
    // The frame on show, when the model shows another than the slider asked for (a frame it
    // cannot read, or one asked while it is busy): slider and counter go to it without asking
    // for it again, and a fast replay goes on from it.
    void SetCurrentFrame(qlonglong lFrame);

public:
    void StopPlayback();
    void TogglePlay();
    void ToggleReverse();
    void SetSpeed(int index);
    void OnTimerTick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateWidgets();
    QPushButton* AddButton(Button button, const QString& text, const QString& icon);
    void ShowIdleButtons();
    void StartTimer();
    void StopAndMove(int action);
    void LeaveCustomSpeedEntry();

    QDoubleValidator* m_speedValidator = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_currentFrameLabel = nullptr;
    QLabel* m_totalFramesLabel = nullptr;
    QLabel* m_currentTimeLabel = nullptr;
    QLabel* m_totalTimeLabel = nullptr;
    QLabel* m_currentStepLabel = nullptr;
    QLabel* m_totalStepLabel = nullptr;
    QPushButton* m_buttons[ButtonCount] = {};
    QSpinBox* m_targetFrameSpinBox = nullptr;
    QComboBox* m_speedComboBox = nullptr;
    QTimer* m_timer = nullptr; // no parent: deleted by the destructor
    bool m_playingForward = false;
    bool m_playingReverse = false;
    double m_speed = 1.0;
    double m_position = 0.0;
    int m_baseInterval = 0; // ms
};
