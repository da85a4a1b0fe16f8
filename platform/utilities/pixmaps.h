#pragma once

#include "platform/system/export.h"

#include <QPixmap>

namespace NS_Utilities {

/// The size, in device-independent pixels, of one cell of a picture cut into equal columns and rows.
/// A count below 1 stands for 1.
VARUK_EXPORT QSize partialPixmapSize(const QPixmap& grid, int columns, int rows);

/// A copy of one cell at the picture's full resolution; null for a cell that is not there.
VARUK_EXPORT QPixmap partialPixmap(const QPixmap& grid, int column, int row, int columns, int rows);

/// Draws one cell with its top left corner at a point; nothing for a cell that is not there.
VARUK_EXPORT void drawPartialPixmap(QPainter& painter, QPoint at, const QPixmap& grid, int column, int row,
                                    int columns, int rows);

/// The picture lightly tinted with the colour. What was transparent stays so.
VARUK_EXPORT QPixmap applyFocusHilite(const QColor& color, const QPixmap& picture);

/// The picture in shades of grey. What was transparent stays so.
VARUK_EXPORT QPixmap applyGreyTransformation(const QPixmap& picture);

} // namespace NS_Utilities
