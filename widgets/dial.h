#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/control_look.h"
#include "widgets/common/image_strip.h"
#include "widgets/common/rotary_drag.h"
#include "widgets/common/wheel_steps.h"

#include <QBasicTimer>
#include <QDial>
#include <QPointer>

class CDialTip;

/// A knob bound to one parameter and drawn from a strip of frames.
class VARUK_EXPORT CDial : public QDial, public BoundControl, public ControlLook {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setdisabledImageIndex)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
    VARUK_BOUND_CONTROL

public:
    /// With this table the value is a time in samples, and steps are tenths of a second.
    static constexpr int TenthSecondTable = -7;

    explicit CDial(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDial() override;

    /// Whether all dials are dragged up and down, in place of being circled.
    static void setVerticalMode(bool vertical);
    static bool verticalMode();

    const QPixmap& combinedImage() const { return m_strip.pixmap; }
    int tableId() const { return m_tableId; }
    int nSubImages() const { return m_strip.frames; }
    int nImageCategories() const { return m_strip.categories; }
    bool disableAutoHide() const override { return m_disableAutoHide; }
    const QColor& focusColor() const { return m_focusColor; }
    bool numberToolTip() const { return m_wantsTip; }
    int disabledImageIndex() const { return m_disabledRow; }
    bool transparent() const { return m_transparent; }
    bool inverted() const { return m_inverted; }
    /// The row of the strip that shows the value.
    int currentIndex() const;

    /// Sends the value signals, after writing the value to the memory if asked to.
    void emitValueChanges(bool write);
    /// The same from any thread: off the GUI thread it does nothing.
    void triggerEmitValueChanged(bool write);
    /// Writes the value, and returns what the memory holds afterwards.
    virtual int changeMemApiValue();

    void mousePressEventInternal(const QMouseEvent& event);
    void mouseMoveEventInternal(const QMouseEvent& event);
    void mouseReleaseEventInternal(const QMouseEvent& event);

    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void setInverted(bool inverted);
    void addLine() { step(singleStep()); }
    void subtractLine() { step(-singleStep()); }
    void addPage() { step(pageStep()); }
    void subtractPage() { step(-pageStep()); }
    void handle_changeAltNamedValue(int);
    void setCombinedImage(const QPixmap& strip);
    void setTableId(int tableId) { m_tableId = tableId; }
    void setnSubImages(int frames);
    void setnImageCategories(int categories);
    void setFocusColor(const QColor& color) { m_focusColor = color; }
    void setNumberToolTip(bool on);
    /// In the alternative display the text is "OFF" at the minimum and "ON" elsewhere.
    void changeAltAddressMode(bool on);
    void setDisableAutoHide(bool disable) { m_disableAutoHide = disable; }
    /// The first or last row of the strip, or -1 to have the value's frame greyed.
    void setdisabledImageIndex(int row) { m_disabledRow = row; }
    void setTransparent(bool transparent);
    void acceptNum(double number);
    /// Has every notification send the value signals, for a text that depends on other parameters.
    void setfxValueTransform(bool on) { m_fxValueTransform = on; }
    /// Selects a column of the strip.
    void setCurrentImage(int category);

signals:
    void altAddressMode(bool atMinimum);
    void memoryAPIValueChange(int value);
    void textualValueChange(const QString& text);
    void pixmapValueChange(const QPixmap& picture);
    void dialPressed();
    void dialMoved(int value);
    void dialReleased();

protected:
    /// The row of a 31-frame level knob for a level in tenths of a decibel.
    int getAttKnobIndex(int level) const;
    static int translateValue(int value, const int* table, int offset);

    void showRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    void showValue(int value) override;
    void announceValue() override { emitValueChanges(false); }

    /// Paints the whole frame, whatever the rectangle. Only for the paint event.
    virtual void repaintScreen(const QRect*) { paintLook(); }

    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent*) override { repaintScreen(nullptr); }
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { mousePressEventInternal(*event); }
    void mouseMoveEvent(QMouseEvent* event) override { mouseMoveEventInternal(*event); }
    void mouseReleaseEvent(QMouseEvent* event) override { mouseReleaseEventInternal(*event); }
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Gesture { None, Pressed, Dragging };

    qint64 rangeWidth() const { return qint64(maximum()) - minimum(); }
    void moveTo(qint64 value);
    void step(int distance);
    void followPointer(QPointF pointer);
    /// Where the memory has a picture for the value, `picture` receives it.
    QString textFor(int value, QPixmap* picture = nullptr);
    void drawFrame(QPainter& painter, int row);
    void stripChanged();
    void updateMask();

    ImageStrip m_strip;
    int m_category = -1;
    int m_disabledRow = -1;
    int m_tableId = 0;
    QColor m_focusColor;
    bool m_disableAutoHide = false;
    bool m_transparent = false;
    bool m_inverted = false;
    bool m_fxValueTransform = false;
    bool m_alternativeDisplay = false;
    bool m_displaySwitched = false;
    Gesture m_gesture = Gesture::None;
    RotaryDrag m_rotation;
    WheelSteps m_wheel;
    QPoint m_lastPointer;
    /// Made when the pointer first enters the dial: of the many dials of a window few are ever pointed at.
    QPointer<CDialTip> m_tip;
    bool m_wantsTip = false;
    /// Sends the value signals that were held back while the signals were blocked.
    QBasicTimer m_heldSignals;
};
