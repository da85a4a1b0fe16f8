#include "addons/common/images.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

namespace {

QString pathOf(const QString& name, int density)
{
    return ":/images/" + (density == 1 ? name : QString(name).replace(".png", "@2x.png"));
}

QPixmap load(const QString& name, int density)
{
    const QString path = pathOf(name, density);
    QPixmap image;
    if (!QPixmapCache::find(path, &image)) {
        QImage decoded(path);
        decoded.setDevicePixelRatio(density);
        image = QPixmap::fromImage(std::move(decoded));
        QPixmapCache::insert(path, image);
    }
    return image;
}

} // namespace

QPixmap embeddedImage(const QString& name)
{
    return load(name, qGuiApp->devicePixelRatio() > 1 ? 2 : 1);
}

QSize embeddedImageSize(const QString& name)
{
    return QImageReader(pathOf(name, 1), "png").size();
}

QIcon embeddedIcon(const QString& name)
{
    QIcon icon(load(name, 1));
    icon.addPixmap(load(name, 2));
    return icon;
}
