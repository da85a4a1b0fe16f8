#include "addons/common/images.h"

#include <QGuiApplication>
#include <QPixmapCache>

namespace {

QPixmap load(const QString& name, int density)
{
    const QString path = ":/images/" + (density == 1 ? name : QString(name).replace(".png", "@2x.png"));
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

QIcon embeddedIcon(const QString& name)
{
    QIcon icon(load(name, 1));
    icon.addPixmap(load(name, 2));
    return icon;
}
