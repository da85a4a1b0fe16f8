#include "platform/utilities/widget_painter.h"

#include <QWidget>

namespace NS_Utilities {

HPainter::HPainter(QWidget* widget)
    : QPainter(widget)
{
    // The plain colour: a palette's texture is inherited, and would show through every child.
    setBackground(widget->palette().color(widget->backgroundRole()));
    setPen(widget->palette().color(widget->foregroundRole()));
    setRenderHint(QPainter::SmoothPixmapTransform);
}

} // namespace NS_Utilities
