#include "addons/common/images.h"

#include <QGuiApplication>
#include <QImageReader>

#include <map>

namespace {

QString pathOf(const QString& name, int density)
{
    return ":/images/" + (density == 1 ? name : QString(name).replace(".png", "@2x.png"));
}

/// The pictures that are on show, by path: decoded once however many controls show them, and freed as soon
/// as none shows them any more, so that the pages that are not shown take no memory. GUI thread only.
std::map<QString, QPixmap> pictures;

QPixmap load(const QString& name, int density)
{
    std::erase_if(pictures, [](const auto& picture) { return picture.second.isDetached(); });
    const QString path = pathOf(name, density);
    if (const auto shown = pictures.find(path); shown != pictures.end())
        return shown->second;

    QImage decoded(path);
    decoded.setDevicePixelRatio(density);
    return pictures.emplace(path, QPixmap::fromImage(std::move(decoded))).first->second;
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
