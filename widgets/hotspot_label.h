#pragma once

#include "platform/utilities/utilities.h"
#include "widgets/label_display.h"

/// A label with a rectangle that can be clicked. With a focus colour, Space and Return click it too.
class VARUK_EXPORT CHotspotLabel : public CLabelDisplay {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
    Q_PROPERTY(Qt::MouseButtons hotButtons READ hotButtons WRITE setHotButtons)

public:
    /// The label stays without an object name.
    explicit CHotspotLabel(QWidget* parent = nullptr, const char* name = nullptr);

    const QRect& hotSpot() const { return m_hotSpot; }
    Qt::MouseButtons hotButtons() const { return m_hotButtons; }

public slots:
    void setHotSpot(const QRect& spot) { m_hotSpot = spot; }
    void setHotButtons(Qt::MouseButtons buttons) { m_hotButtons = buttons; }

signals:
    void hotspotClicked();
    void hotspotDoubleClicked();
    void hotspotDoubleClicked(NS_Utilities::ButtonState modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isHot(QPoint point) const { return m_hotSpot.contains(point, /* proper */ true); }

    QRect m_hotSpot;
    Qt::MouseButtons m_hotButtons = Qt::LeftButton;
};
