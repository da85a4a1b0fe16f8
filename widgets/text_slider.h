#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/control_look.h"
#include "widgets/common/range_control.h"
#include "widgets/common/wheel_steps.h"

#include <QWidget>
#include <optional>

/// Shows a parameter's value as text in a small box, and changes it by drag, click, key, wheel or a typed
/// number. The setters of the format take effect at the next change of value, refresh or `forceUpdate`.
class VARUK_EXPORT CTextSlider : public QWidget,
                                 public RangeControl,
                                 public BoundControl,
                                 public ControlLook {
    Q_OBJECT
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
    Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
    Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool clickStepping READ clickStepping WRITE setClickStepping)
    Q_PROPERTY(int matchValue READ matchValue WRITE setMatchValue)
    Q_PROPERTY(QString matchLabel READ matchLabel WRITE setMatchLabel)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)
    VARUK_BOUND_CONTROL

public:
    using LookupFunc = bool (*)(QString& text, int value);

    explicit CTextSlider(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    CTextSlider(int minValue, int maxValue, int pageStep, int value, QWidget* parent = nullptr,
                const char* name = nullptr);

    /// The text that is drawn.
    const QString& text() const { return m_text; }
    bool tracking() const { return m_tracking; }
    const QString& valueLabel() const { return m_valueLabel; }
    int rangeDiv() const { return m_rangeDiv; }
    const QString& formatLabel() const { return m_formatLabel; }
    int tableId() const { return m_tableId; }
    bool useTableId() const { return m_useTableId; }
    bool editable() const { return m_editable; }
    const QString& editFormat() const { return m_editFormat; }
    bool clickStepping() const { return m_clickStepping; }
    int matchValue() const { return m_matchValue; }
    const QString& matchLabel() const { return m_matchLabel; }
    bool focusRectEnabled() const { return m_focusRect; }
    bool isGreyOnDisable() const { return m_greyOnDisable; }

    /// Lets a click in the upper half step up, and one in the lower half step down.
    void setClickStepping(bool on);
    /// A maker of texts that replaces all other formatting.
    void setLookupFunc(LookupFunc lookup) { m_lookup = lookup; }
    /// Reads the value and makes its text again.
    void forceUpdate();
    /// Has the whole box painted again, whatever the rectangle.
    virtual void repaintScreen(const QRect*) { update(); }

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override { return {33, 14}; }
    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void setTableId(int tableId) { m_tableId = tableId; }
    /// Takes the text from the memory.
    void setUseTableId(bool use) { m_useTableId = use; }
    void setEditable(bool editable) { m_editable = editable; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    void setMatchValue(int value) { m_matchValue = value; }
    void setGreyOnDisable(bool grey) { m_greyOnDisable = grey; }
    virtual void setValue(int value) { moveTo(value); }
    void addLine() { moveBy(lineStep()); }
    void subtractLine() { moveBy(-qint64(lineStep())); }
    void addPage() { moveBy(pageStep()); }
    void subtractPage() { moveBy(-qint64(pageStep())); }
    void setValueText(const QString& text) { m_text = text; }
    virtual void setTracking(bool tracking) { m_tracking = tracking; }
    /// Plain text that follows the number.
    void setValueLabel(const QString& label) { m_valueLabel = label; }
    void setFormatLabel(const QString& format) { m_formatLabel = format; }
    /// Shown in place of the text while the value is `matchValue`.
    void setMatchLabel(const QString& label) { m_matchLabel = label; }
    /// The number shown is the value divided by this; by the sample rate if it is not positive.
    void setRangeDiv(int divisor) { m_rangeDiv = divisor; }
    void acceptNum(double number);
    void setEnableFocusRect(bool enable) { m_focusRect = enable; }

signals:
    /// Carries the value that the memory holds after the change.
    void valueChanged(int value);
    void dialPressed();
    void dialMoved(int value);
    void dialReleased();

protected:
    /// None while there is nobody to ask for the text.
    std::optional<QString> stringForValue(int value) const;

    void showRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    void showValue(int value) override;
    void valueChange() override;
    void rangeChange() override { repaintScreen(nullptr); }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override { paintLook(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Drag {
        int startValue;
        int pressY;
        int lastY;
        /// Shift was held at the press.
        bool fine;
    };

    /// The lookup function's text; a blank without one.
    QString valueLookup(int value) const;
    /// Starts a drag.
    void setValueBase(int startValue, int pressY, bool fine);
    int valueFromPoint(const Drag& drag, int y) const;
    void updateText();

    QString m_text;
    LookupFunc m_lookup = nullptr;
    QString m_valueLabel;
    QString m_formatLabel = "%0.1f";
    QString m_matchLabel;
    QString m_editFormat;
    int m_rangeDiv = 10;
    int m_tableId = 5;
    int m_matchValue = 0;
    bool m_useTableId = false;
    bool m_editable = false;
    bool m_focusRect = false;
    bool m_greyOnDisable = false;
    bool m_clickStepping = false;
    bool m_tracking = true;
    std::optional<Drag> m_drag;
    WheelSteps m_wheel;
};
