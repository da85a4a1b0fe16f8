#pragma once

#include "widgets/common/bound_control.h"
#include "widgets/common/image_strip.h"

#include <QRadioButton>
#include <QTimer>

/// On while a parameter holds `onValue`, which turning it on writes. The buttons of one parameter exclude
/// each other through the memory, so several groups can share a parent.
class VARUK_EXPORT CRadioButton : public QRadioButton, public BoundControl {
    Q_OBJECT
    Q_PROPERTY(QPixmap offState READ offState WRITE setOffState)
    Q_PROPERTY(QPixmap trackingState READ trackingState WRITE setTrackingState)
    Q_PROPERTY(QPixmap onState READ onState WRITE setOnState)
    Q_PROPERTY(int onValue READ onValue WRITE setOnValue)
    Q_PROPERTY(int clickDelay READ clickDelay WRITE setClickDelay)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    VARUK_BOUND_CONTROL

public:
    /// The button stays without an object name.
    explicit CRadioButton(QWidget* parent = nullptr, const char* name = nullptr);

    const QPixmap& offState() const { return m_offPicture; }
    const QPixmap& trackingState() const { return m_pressedPicture; }
    const QPixmap& onState() const { return m_onPicture; }
    int onValue() const { return m_onValue; }
    int clickDelay() const { return m_clickDelay.interval(); }
    const QPixmap& combinedImage() const { return m_strip.pixmap; }
    int nSubImages() const { return m_strip.frames; }

public slots:
    /// Also fixes the button's size.
    void setOffState(const QPixmap& picture);
    void setTrackingState(const QPixmap& picture) { m_pressedPicture = picture; }
    void setOnState(const QPixmap& picture) { m_onPicture = picture; }
    void setOnValue(int value) { m_onValue = value; }
    /// How long `trackingState` stays after the release.
    void setClickDelay(int milliseconds);
    /// With at least the three frames on, off and pressed it replaces the single pictures.
    void setCombinedImage(const QPixmap& strip) { m_strip.pixmap = strip; }
    void setnSubImages(int frames) { m_strip.frames = frames; }
    /// `Qt::Checked` writes `onValue`; any other state has the button follow the memory.
    void handleStateChanged(int state);

protected slots:
    void clickDelayDone();

protected:
    void showValue(int value) override;

    bool hitButton(const QPoint& point) const override { return rect().contains(point); }
    void nextCheckState() override { setChecked(true); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    /// Null if the style is to draw the button.
    QPixmap picture() const;

    QPixmap m_offPicture;
    QPixmap m_pressedPicture;
    QPixmap m_onPicture;
    ImageStrip m_strip{{}, 0};
    int m_onValue = 0;
    bool m_pressed = false;
    QTimer m_clickDelay;
};
