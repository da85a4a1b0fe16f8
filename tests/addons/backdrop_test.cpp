/*
 * Checks that a Backdrop paints the same pixels as the picture it was made from, whether that
 * picture came as a QImage or as a PNG on a device. bandedPicture() supplies the input and pngOf()
 * turns it into file bytes for the constructor that reads a device. painted() then renders on a
 * fresh canvas, once through the backdrop and once through a reference, and the two canvases have
 * to be equal. The byte counts tell whether a picture was stored in reduced form or whole.
 */
#include "addons/common/images.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

/// A background as the panels have them: large, bands of one row, a few rows that recur in another order,
/// and lettering in rows of their own.
QImage bandedPicture(int width, int height, bool seeThrough)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    const int alpha = seeThrough ? 128 : 255;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (y < 40)
                row[x] = qRgba(20, 22, 25, alpha);
            else if (y < 60)
                row[x] = qRgba(x % 7 * 30, y % 5 * 40, 90, alpha);
            else if (y < 120)
                row[x] = qRgba(40, 44, 50, x % 3 == 0 ? 255 : alpha);
            else if (y < 140)
                row[x] = qRgba(x % 7 * 30, (y - 80) % 5 * 40, 90, alpha);
            else if (y < 170)
                row[x] = qRgba((x * y) % 256, y % 256, x % 256, alpha);
            else
                row[x] = qRgba(30, 33, 37, alpha);
        }
    }
    return picture;
}

/// What painting over a ground of one colour gives, as a window's backing store would hold it.
QImage painted(const std::function<void(QPainter&)>& paint, QSize size, qreal density, QRect exposed = {})
{
    QImage canvas(size * density, QImage::Format_ARGB32_Premultiplied);
    // Has to precede the painter, which takes its scale from the canvas when it begins. At density
    // 2 a size of 300 x 200 gives 600 x 400 pixels, still painted in coordinates up to 300 x 200.
    canvas.setDevicePixelRatio(density);
    // An opaque ground shows through half-transparent pixels, so painting a row twice or leaving
    // one out changes the result.
    canvas.fill(QColor(200, 30, 60));
    QPainter painter(&canvas);
    if (!exposed.isNull())
        painter.setClipRect(exposed);
    paint(painter);
    return canvas;
}

TEST(Backdrop, PaintsThePicturesOwnPixelsWithFarFewerBytes)
{
    const struct {
        const char* name;
        bool seeThrough;
        qreal density;
        QRect exposed;
    } cases[] = {
        {"opaque", false, 1, {}},
        {"see-through", true, 1, {}},
        {"double density", false, 2, {}},
        {"a part exposed", false, 1, {10, 45, 200, 90}},
        {"a part exposed at double density", true, 2, {3, 39, 50, 41}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture = bandedPicture(600, 400, c.seeThrough);
        picture.setDevicePixelRatio(c.density);
        const QSize size = picture.deviceIndependentSize().toSize();
        const Backdrop backdrop(picture);

        EXPECT_EQ(backdrop.size(), size);
        // The picture takes 600 * 400 * 4 = 960000 bytes, so the backdrop must stay below 480000.
        EXPECT_LT(backdrop.sizeInBytes(), picture.sizeInBytes() / 2);
        // The exposed part is in device-independent coordinates: rows 39 to 79 at density 2 are
        // pixel rows 78 to 159, which cross from plain rows into recurring and then unique ones.
        const QRect exposed = c.exposed.isNull() ? QRect({}, size) : c.exposed;
        EXPECT_EQ(
            painted([&](QPainter& painter) { backdrop.paint(painter, exposed); }, size, c.density, c.exposed),
            painted([&](QPainter& painter) { painter.drawImage(0, 0, picture); }, size, c.density,
                    c.exposed));
    }
}

QByteArray pngOf(const QImage& picture)
{
    QByteArray file;
    QBuffer device(&file);
    device.open(QIODevice::WriteOnly);
    picture.save(&device, "png");
    return file;
}

TEST(Backdrop, ReadARowAtATimePaintsWhatTheWholeFileWould)
{
    const struct {
        const char* name;
        QImage picture;
        qreal density;
    } cases[] = {
        {"opaque, with alpha", bandedPicture(600, 400, false), 1},
        {"see-through", bandedPicture(600, 400, true), 1},
        {"without alpha", bandedPicture(600, 400, false).convertToFormat(QImage::Format_RGB32), 2},
        {"grey, read whole", bandedPicture(600, 400, false).convertToFormat(QImage::Format_Grayscale8), 1},
        {"small, kept whole", bandedPicture(100, 200, true), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = pngOf(c.picture);
        // The reference is decoded from the same bytes, so whatever the PNG format does to the
        // pixels affects both sides alike.
        QImage picture = QImage::fromData(file, "png");
        picture.setDevicePixelRatio(c.density);
        const QSize size = picture.deviceIndependentSize().toSize();
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        const Backdrop backdrop(device, c.density);

        EXPECT_EQ(backdrop.size(), size);
        EXPECT_EQ(backdrop.sizeInBytes(), Backdrop(picture).sizeInBytes());
        EXPECT_EQ(
            painted([&](QPainter& painter) { backdrop.paint(painter, QRect({}, size)); }, size, c.density),
            painted([&](QPainter& painter) { painter.drawImage(0, 0, picture); }, size, c.density));
    }
}

TEST(Backdrop, OfADamagedFileKeepsWhatCanBeRead)
{
    const QByteArray whole = pngOf(bandedPicture(600, 400, false));
    // A PNG opens with 8 bytes of signature and 25 of header chunk, so 20 bytes end before the
    // header does. Cutting 20 from the end takes the 12-byte end chunk and part of the chunk
    // before it.
    for (const qsizetype length : {qsizetype(0), qsizetype(20), whole.size() / 2, whole.size() - 20}) {
        SCOPED_TRACE(length);
        QByteArray file = whole.left(length);
        QBuffer device(&file);
        device.open(QIODevice::ReadOnly);
        const Backdrop backdrop(device, 1);
        QImage picture = QImage::fromData(file, "png");
        EXPECT_EQ(backdrop.size(), picture.size());
    }
}

TEST(Backdrop, KeepsASmallPictureWhole)
{
    for (const qreal density : {1, 2}) {
        SCOPED_TRACE(density);
        QImage picture = bandedPicture(100, 200, false);
        picture.setDevicePixelRatio(density);
        const QSize size = picture.deviceIndependentSize().toSize();
        const Backdrop backdrop(picture);
        // Equal sizes mean nothing was folded together, although only 38 of the 200 rows differ.
        EXPECT_EQ(backdrop.sizeInBytes(), picture.sizeInBytes());
        EXPECT_EQ(backdrop.size(), size);
        const auto paintBackdrop = [&](QPainter& painter) { backdrop.paint(painter, {{}, size}); };
        const auto paintPicture = [&](QPainter& painter) { painter.drawImage(0, 0, picture); };
        EXPECT_EQ(painted(paintBackdrop, size, density), painted(paintPicture, size, density));
    }
}

TEST(Backdrop, OfNoPicturePaintsNothing)
{
    // Braces are needed here: with parentheses the line would declare a function.
    const Backdrop backdrop{QImage()};
    EXPECT_EQ(backdrop.size(), QSize(0, 0));
    const QImage ground = painted([](QPainter&) {}, {20, 20}, 1);
    EXPECT_EQ(painted(
                  [&](QPainter& painter) {
                      backdrop.paint(painter, {0, 0, 20, 20});
                  },
                  {20, 20}, 1),
              ground);
}

} // namespace
