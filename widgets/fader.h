/*
 * Joins a slider, a parameter binding and a shared way of painting in one control. New ranges and
 * values come in through showRange and showValue, and valueChange carries changes out to the
 * memory and the listeners. Overriding the slider's geometry and its two mapping methods makes the
 * thumb picture set the size and lets the memory set the scale.
 */
#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/control_look.h"
#include "widgets/common/image_strip.h"
#include "widgets/slider.h"

#include <QPointer>

class CFaderTip;

/// A slider bound to one parameter: a thumb picture over a background picture, or over its parent.
class VARUK_EXPORT CFader : public CSlider, public BoundControl, public ControlLook {
    Q_OBJECT
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(bool flipValues READ flipValues WRITE setFlipValues)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    VARUK_BOUND_CONTROL

public:
    explicit CFader(QWidget* parent = nullptr, const char* name = nullptr);
    ~CFader() override;

    int nSubImages() const { return m_thumb.frames; }
    const QPixmap& thumbImage() const { return m_thumb.pixmap; }
    bool flipValues() const { return m_flipValues; }
    int tableId() const override { return m_tableId; }
    const QColor& focusColor() const { return m_focusColor; }
    // The tip itself is the flag: it exists only while number tips are on.
    bool numberToolTip() const { return !m_tip.isNull(); }
    const QPixmap& pixmap() const { return m_background; }

    using CSlider::qObject;
    /// Behaves as if the value had just changed.
    void valueChange_bridge() { valueChange(); }

    QRect sliderRect() const override;
    // Serves positions and values alike, and returns its input unchanged unless flipValues is set.
    int applyFlipedTransformation(int value, int low, int high) const override;
    int getSlideLength() const override { return along(sliderRect().size()); }
    // Swapping width and height first makes along() measure across the travel.
    int getSlideThickness() const override { return along(sliderRect().size().transposed()); }
    int positionFromValue(int value) const override;
    int valueFromPosition(int position) const override;
    QSize sizeHint() const override;
    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    /// The first frame is the ordinary thumb, the last the disabled one.
    void setThumbImage(const QPixmap& strip) { m_thumb.pixmap = strip; }
    /// Puts the maximum at the start of the travel, which is the top.
    void setFlipValues(bool flip) { m_flipValues = flip; }
    // Affects the next text that is made; none is sent from here.
    void setTableId(int tableId) { m_tableId = tableId; }
    void setFocusColor(const QColor& color) { m_focusColor = color; }
    void setNumberToolTip(bool on);
    // Keeps the low five bits, so 31 stays 31 but 32 becomes 0.
    void setnSubImages(int frames);
    /// Shows the disabled thumb although the fader works.
    void useDisabledImage(bool use);
    // While signals are blocked this does nothing, and the tip keeps its text too.
    void emit_textualValueChange();
    void acceptNum(double number);
    void setPixmap(const QPixmap& background);

signals:
    void textualValueChange(const QString& text);

protected:
    void showRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    void showValue(int value) override { setValue(value); }
    void valueChange() override;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override { paintLook(); }
    void enterEvent(QEnterEvent* event) override;
    // The empty body leaves the event accepted, so a double click neither reaches the slider's own
    // handling nor passes to the parent.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    QPoint thumbCorner() const;
    QString textFor(int value) const;

    ImageStrip m_thumb;
    QPixmap m_background;
    QColor m_focusColor;
    int m_tableId = 5;
    bool m_flipValues = false;
    // Changes only the frame that is drawn, not whether the fader takes input.
    bool m_looksDisabled = false;
    QPointer<CFaderTip> m_tip;
};
