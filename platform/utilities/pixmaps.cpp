/*
 * Cuts cells out of a picture that holds a grid of equal ones, and tints or greys whole pictures.
 * Cell sizes are reckoned in device-independent pixels, and cellRect() scales them to the
 * picture's own. A cell outside the grid gives an empty rectangle, from which comes a null pixmap
 * or no drawing.
 */
#include "platform/utilities/pixmaps.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <span>

namespace NS_Utilities {

namespace {

constexpr int HiliteAlpha = 56;

/// In the picture's own pixels; empty for a cell that is not there.
QRect cellRect(const QPixmap& grid, int column, int row, int columns, int rows)
{
    if (column < 0 || column >= std::max(columns, 1) || row < 0 || row >= std::max(rows, 1))
        return {};
    // A picture of 200 by 100 pixels at ratio 2 with 4 columns and 1 row has cells of 25 by 50,
    // here 50 by 100, so column 3 starts at 150.
    const QSize size = partialPixmapSize(grid, columns, rows) * grid.devicePixelRatio();
    return {QPoint(column * size.width(), row * size.height()), size};
}

} // namespace

QSize partialPixmapSize(const QPixmap& grid, int columns, int rows)
{
    const QSize whole = grid.deviceIndependentSize().toSize();
    // Counts below 1 are taken as 1, which avoids a division by zero. The division rounds down:
    // 100 pixels in 3 columns give 33 each, and the last pixel belongs to none.
    return {whole.width() / std::max(columns, 1), whole.height() / std::max(rows, 1)};
}

QPixmap partialPixmap(const QPixmap& grid, int column, int row, int columns, int rows)
{
    const QRect cell = cellRect(grid, column, row, columns, rows);
    return cell.isEmpty() ? QPixmap() : grid.copy(cell);
}

void drawPartialPixmap(QPainter& painter, QPoint at, const QPixmap& grid, int column, int row, int columns,
                       int rows)
{
    const QRect cell = cellRect(grid, column, row, columns, rows);
    if (!cell.isEmpty())
        painter.drawPixmap(QRect(at, partialPixmapSize(grid, columns, rows)), grid, cell);
}

QPixmap applyFocusHilite(const QColor& color, const QPixmap& picture)
{
    if (picture.isNull())
        return {};
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // This mode keeps the picture's own alpha, so the tint does not spill into transparent parts.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // The colour's own alpha is ignored; 56 of 255 lets the picture show through.
    painter.fillRect(image.rect(), QColor(color.red(), color.green(), color.blue(), HiliteAlpha));
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

QPixmap applyGreyTransformation(const QPixmap& picture)
{
    // Not premultiplied, so that qGray() sees the true colours of translucent pixels. With 32 bits
    // to a pixel, each row can also be read as QRgb values.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (QRgb& pixel : std::span(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width())) {
            // The weights favour green: pure red, 255, becomes 87.
            const int grey = qGray(pixel);
            pixel = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return QPixmap::fromImage(std::move(image));
}

} // namespace NS_Utilities
