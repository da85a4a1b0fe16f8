#include "addons/common/images.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QtMath>

#include <future>
#include <map>
#include <string_view>
#include <unordered_map>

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

std::shared_ptr<const Backdrop> decodeBackdrop(const QString& path, int density)
{
    return std::make_shared<const Backdrop>(decode(path, density));
}

bool isOpaque(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return true;
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(row, row + pixels.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return false;
    }
    return true;
}

/// The pictures that are on show, by path: decoded once however many controls show them. A large one is freed
/// as soon as none shows it any more, so that the pages that are not shown take no memory; the small ones of
/// the controls stay, as windows come and go. GUI thread only, as is all below.
std::map<QString, QPixmap> pictures;
std::map<QString, std::shared_ptr<const Backdrop>> backdrops;

/// Above the strips of controls and the headers, below the pages.
constexpr qsizetype LargestKeptUnused = 256 * 1024;
/// A smaller backdrop paints quicker in one piece, and in pieces it would save little.
constexpr qsizetype SmallestShortened = LargestKeptUnused;

bool isUnusedAndLarge(const QPixmap& picture)
{
    const qsizetype bytes = qsizetype(picture.width()) * picture.height() * picture.depth() / 8;
    return picture.isDetached() && bytes > LargestKeptUnused;
}

bool isUnusedAndLarge(const std::shared_ptr<const Backdrop>& backdrop)
{
    return backdrop.use_count() == 1 && backdrop->sizeInBytes() > LargestKeptUnused;
}

} // namespace

Backdrop::Backdrop(QImage picture)
    : m_height(picture.height())
    , m_density(picture.devicePixelRatio())
{
    // As a pixmap holds it: an opaque picture is then copied when it is painted, not blended.
    const bool opaque = isOpaque(picture);
    const QImage::Format format = opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (opaque && picture.format() == QImage::Format_ARGB32)
        picture.reinterpretAsFormat(format);
    else
        picture = std::move(picture).convertToFormat(format);
    // Painting works in device pixels, where a ratio of the picture's own would shrink it once more.
    picture.setDevicePixelRatio(1);
    if (picture.sizeInBytes() <= SmallestShortened) {
        m_rows = std::move(picture);
        m_pieces.push_back({0, m_rows.height(), 0, false});
        return;
    }

    const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
    const auto rowOf = [&](int y) {
        return std::string_view(reinterpret_cast<const char*>(picture.constScanLine(y)), rowBytes);
    };
    // The picture's rows that are kept, and where each distinct one was first kept.
    std::vector<int> kept;
    std::unordered_map<std::string_view, int> firstKept;
    const auto keep = [&](int y) {
        firstKept.try_emplace(rowOf(y), static_cast<int>(kept.size()));
        kept.push_back(y);
        return static_cast<int>(kept.size()) - 1;
    };
    const auto keptAs = [&](int y) {
        const auto known = firstKept.find(rowOf(y));
        return known != firstKept.end() ? known->second : keep(y);
    };

    for (int y = 0; y < picture.height();) {
        int same = 1;
        while (y + same < picture.height() && rowOf(y + same) == rowOf(y))
            ++same;
        if (same > 1) {
            m_pieces.push_back({y, same, keptAs(y), true});
            y += same;
            continue;
        }
        // A row of its own goes on from the last piece that copies, where it can.
        if (!m_pieces.empty() && !m_pieces.back().repeated) {
            Piece& last = m_pieces.back();
            const int next = last.source + last.height;
            if (next == std::ssize(kept) || rowOf(kept[next]) == rowOf(y)) {
                if (next == std::ssize(kept))
                    keep(y);
                ++last.height;
                ++y;
                continue;
            }
        }
        m_pieces.push_back({y, 1, keptAs(y), false});
        ++y;
    }

    m_rows = QImage(picture.width(), static_cast<int>(kept.size()), format);
    for (int row = 0; row < m_rows.height(); ++row)
        std::memcpy(m_rows.scanLine(row), picture.constScanLine(kept[row]), rowBytes);
}

QSize Backdrop::size() const
{
    return (QSizeF(m_rows.width(), m_height) / m_density).toSize();
}

void Backdrop::paint(QPainter& painter, const QRect& exposed) const
{
    const int top = qFloor(exposed.top() * m_density);
    const int bottom = qCeil((exposed.bottom() + 1) * m_density);
    painter.save();
    // In device pixels, where the picture's rows are.
    painter.scale(1 / m_density, 1 / m_density);
    for (const Piece& piece : m_pieces) {
        if (piece.top >= bottom || piece.top + piece.height <= top)
            continue;
        if (piece.repeated) {
            const QImage row(m_rows.constScanLine(piece.source), m_rows.width(), 1, m_rows.bytesPerLine(),
                             m_rows.format());
            painter.fillRect(QRect(0, piece.top, m_rows.width(), piece.height), QBrush(row));
        } else {
            painter.drawImage(QPoint(0, piece.top), m_rows,
                              QRect(0, piece.source, m_rows.width(), piece.height));
        }
    }
    painter.restore();
}

/// A decoding that somebody waits for. Its end is waited for when the last of them lets go.
struct ComingImage::Decoding {
    std::future<QImage> image;
    std::future<std::shared_ptr<const Backdrop>> backdrop;
};

namespace {

std::map<std::pair<QString, ComingImage::Use>, std::weak_ptr<ComingImage::Decoding>> decodings;

/// The decoding of the path that somebody has asked for meanwhile, if any; it is then no longer waiting.
std::shared_ptr<ComingImage::Decoding> takeDecoding(const QString& path, ComingImage::Use use)
{
    const auto coming = decodings.find({path, use});
    if (coming == decodings.end())
        return nullptr;
    auto decoding = coming->second.lock();
    decodings.erase(coming);
    return decoding;
}

QPixmap load(const QString& name, int density)
{
    std::erase_if(pictures, [](const auto& picture) { return isUnusedAndLarge(picture.second); });
    const QString path = pathOf(name, density);
    if (const auto shown = pictures.find(path); shown != pictures.end())
        return shown->second;

    const auto decoding = takeDecoding(path, ComingImage::Use::Control);
    QImage decoded = decoding && decoding->image.valid() ? decoding->image.get() : decode(path, density);
    return pictures.emplace(path, QPixmap::fromImage(std::move(decoded))).first->second;
}

bool isKept(const QString& path, ComingImage::Use use)
{
    if (use == ComingImage::Use::Backdrop) {
        const auto kept = backdrops.find(path);
        return kept != backdrops.end() && !isUnusedAndLarge(kept->second);
    }
    const auto kept = pictures.find(path);
    return kept != pictures.end() && !isUnusedAndLarge(kept->second);
}

} // namespace

ComingImage::ComingImage(const QString& name, Use use)
{
    const int density = screenDensity();
    const QString path = pathOf(name, density);
    if (isKept(path, use))
        return;
    std::weak_ptr<Decoding>& known = decodings[{path, use}];
    m_decoding = known.lock();
    if (m_decoding)
        return;
    m_decoding = std::make_shared<Decoding>();
    if (use == Use::Backdrop)
        m_decoding->backdrop = std::async(std::launch::async, decodeBackdrop, path, density);
    else
        m_decoding->image = std::async(std::launch::async, decode, path, density);
    known = m_decoding;
}

ComingImage::~ComingImage() = default;

QPixmap embeddedImage(const QString& name)
{
    return load(name, screenDensity());
}

std::shared_ptr<const Backdrop> embeddedBackdrop(const QString& name)
{
    std::erase_if(backdrops, [](const auto& backdrop) { return isUnusedAndLarge(backdrop.second); });
    const int density = screenDensity();
    const QString path = pathOf(name, density);
    if (const auto shown = backdrops.find(path); shown != backdrops.end())
        return shown->second;

    const auto decoding = takeDecoding(path, ComingImage::Use::Backdrop);
    auto decoded =
        decoding && decoding->backdrop.valid() ? decoding->backdrop.get() : decodeBackdrop(path, density);
    return backdrops.emplace(path, std::move(decoded)).first->second;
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
