#pragma once

#include "platform/system/export.h"

#include <QPixmap>

/// The painting half of a control. Controls take their colours from the palette's `Window` and `WindowText`.
class VARUK_EXPORT ControlLook {
public:
    virtual void repaintScreenPrimitive(QPainter& painter) = 0;

    /// Has the control drawn again. A ready picture stands in for its look until the next call.
    void updateErasePixmap(const QPixmap& ready = {});

protected:
    explicit ControlLook(QWidget* widget);
    ~ControlLook() = default;

    /// All that the control's paint event has to do.
    void paintLook();

    bool showsFocus(const QColor& focusColor) const;

private:
    QWidget* m_widget;
    QPixmap m_readyLook;
};
