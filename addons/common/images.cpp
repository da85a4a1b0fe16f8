#include "addons/common/images.h"

#include <QGuiApplication>
#include <QImageReader>

#include <future>
#include <map>

namespace {

QString pathOf(const QString& name, int density)
{
    return ":/images/" + (density == 1 ? name : QString(name).replace(".png", "@2x.png"));
}

int screenDensity()
{
    return qGuiApp->devicePixelRatio() > 1 ? 2 : 1;
}

QImage decode(const QString& path, int density)
{
    QImage decoded(path);
    decoded.setDevicePixelRatio(density);
    return decoded;
}

/// The pictures that are on show, by path: decoded once however many controls show them. A large one is freed
/// as soon as none shows it any more, so that the pages that are not shown take no memory; the small ones of
/// the controls stay, as windows come and go. GUI thread only, as is all below.
std::map<QString, QPixmap> pictures;

/// Above the strips of controls and the headers, below the pages.
constexpr qsizetype LargestKeptUnused = 256 * 1024;

bool isUnusedAndLarge(const QPixmap& picture)
{
    const qsizetype bytes = qsizetype(picture.width()) * picture.height() * picture.depth() / 8;
    return picture.isDetached() && bytes > LargestKeptUnused;
}

} // namespace

/// A decoding that somebody waits for. Its end is waited for when the last of them lets go.
struct ComingImage::Decoding {
    std::future<QImage> image;
};

namespace {

std::map<QString, std::weak_ptr<ComingImage::Decoding>> decodings;

QPixmap load(const QString& name, int density)
{
    std::erase_if(pictures, [](const auto& picture) { return isUnusedAndLarge(picture.second); });
    const QString path = pathOf(name, density);
    if (const auto shown = pictures.find(path); shown != pictures.end())
        return shown->second;

    const auto coming = decodings.find(path);
    const std::shared_ptr<ComingImage::Decoding> decoding =
        coming != decodings.end() ? coming->second.lock() : nullptr;
    if (coming != decodings.end())
        decodings.erase(coming);
    QImage decoded = decoding && decoding->image.valid() ? decoding->image.get() : decode(path, density);
    return pictures.emplace(path, QPixmap::fromImage(std::move(decoded))).first->second;
}

} // namespace

ComingImage::ComingImage(const QString& name)
{
    const int density = screenDensity();
    const QString path = pathOf(name, density);
    if (const auto kept = pictures.find(path); kept != pictures.end() && !isUnusedAndLarge(kept->second))
        return;
    std::weak_ptr<Decoding>& known = decodings[path];
    m_decoding = known.lock();
    if (!m_decoding) {
        m_decoding = std::make_shared<Decoding>(std::async(std::launch::async, decode, path, density));
        known = m_decoding;
    }
}

ComingImage::~ComingImage() = default;

QPixmap embeddedImage(const QString& name)
{
    return load(name, screenDensity());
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
