#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/control_look.h"
#include "widgets/common/image_strip.h"

#include <QFrame>
#include <climits>

/// A lamp: shows the frame of a strip that a parameter's value selects.
class VARUK_EXPORT StateDisplayWidget : public QFrame, public BoundControl, public ControlLook {
    Q_OBJECT
    Q_PROPERTY(bool booleanLogic READ booleanLogic WRITE setBooleanLogic)
    Q_PROPERTY(int cmpValue READ cmpValue WRITE setCmpValue)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    VARUK_BOUND_CONTROL

public:
    /// The widget stays without an object name.
    explicit StateDisplayWidget(QWidget* parent = nullptr, const char* name = nullptr);

    int value() const { return m_value; }
    int cmpValue() const { return m_cmpValue; }
    bool booleanLogic() const { return m_booleanLogic; }
    int nSubImages() const { return m_strip.frames; }
    const QPixmap& combinedImage() const { return m_strip.pixmap; }
    /// The frame that shows a value.
    int pixmapId(int value) const;

    void repaintScreenPrimitive(QPainter& painter) override { m_strip.draw(painter, pixmapId(m_value)); }

public slots:
    /// Only shows the value.
    void setValue(int value);
    /// Only writes the value; the lamp follows with the notification.
    void setValueFromData(int value) { writeValue(value); }
    /// Shows frame 1 for `cmpValue`, and frame 0 for every other value.
    void setBooleanLogic(bool on) { m_booleanLogic = on; }
    void setCmpValue(int value) { m_cmpValue = value; }
    void setCombinedImage(const QPixmap& strip) { m_strip.pixmap = strip; }
    void setnSubImages(int frames) { m_strip.frames = quint8(frames); }

signals:
    void clicked(int channelNumber);

protected:
    void showValue(int value) override { setValue(value); }

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override { paintLook(); }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static constexpr int NoValueYet = INT_MIN + 1;

    ImageStrip m_strip;
    int m_value = NoValueYet;
    int m_cmpValue = 0;
    bool m_booleanLogic = false;
    bool m_pressed = false;
};
