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

    int value() const { return m_state.value; }
    int cmpValue() const { return m_state.cmpValue; }
    bool booleanLogic() const { return m_state.booleanLogic; }
    int nSubImages() const { return m_state.strip.frames; }
    const QPixmap& combinedImage() const { return m_state.strip.pixmap; }
    /// The frame that shows a value.
    int pixmapId(int value) const;

    void repaintScreenPrimitive(QPainter& painter) override
    {
        m_state.strip.draw(painter, pixmapId(m_state.value));
    }

public slots:
    /// Only shows the value.
    void setValue(int value);
    /// Only writes the value; the lamp follows with the notification.
    void setValueFromData(int value) { writeValue(value); }
    /// Shows frame 1 for `cmpValue`, and frame 0 for every other value.
    void setBooleanLogic(bool on) { m_state.booleanLogic = on; }
    void setCmpValue(int value) { m_state.cmpValue = value; }
    void setCombinedImage(const QPixmap& strip) { m_state.strip.pixmap = strip; }
    void setnSubImages(int frames) { m_state.strip.frames = quint8(frames); }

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

    struct StateDisplayWidget_PD {
        ImageStrip strip;
        int value = NoValueYet;
        int cmpValue = 0;
        bool booleanLogic = false;
        bool pressed = false;
    };

    StateDisplayWidget_PD m_state;
};
