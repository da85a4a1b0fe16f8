#include "addons/common/images.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QtMath>

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <future>
#include <map>
#include <memory>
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::make_shared<const Backdrop>(QImage());
    return std::make_shared<const Backdrop>(file, density);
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

/// Takes a picture's rows one after another, and keeps each row that repeats the one above it only once, and
/// a sequence of rows that it already holds only once.
class Backdrop::Shortening {
public:
    explicit Shortening(int width)
        : m_rowBytes(static_cast<std::size_t>(width) * 4)
        , m_run(m_rowBytes)
    {
    }

    /// The next row, of the width's pixels of 4 bytes.
    void add(const uchar* row)
    {
        const std::string_view pixels(reinterpret_cast<const char*>(row), m_rowBytes);
        if (m_runLength > 0 && pixels == view(m_run.data())) {
            ++m_runLength;
        } else {
            endRun();
            std::memcpy(m_run.data(), row, m_rowBytes);
            m_runTop = m_height;
            m_runLength = 1;
        }
        ++m_height;
    }

    /// After the last row.
    std::vector<Piece> pieces()
    {
        endRun();
        return std::move(m_pieces);
    }

    /// The rows kept, in the order that the pieces refer to them.
    QImage rows(QImage::Format format) const
    {
        QImage rows(static_cast<int>(m_rowBytes / 4), static_cast<int>(m_kept.size()), format);
        for (int row = 0; row < rows.height(); ++row)
            std::memcpy(rows.scanLine(row), m_kept[row].get(), m_rowBytes);
        return rows;
    }

private:
    std::string_view view(const char* row) const { return {row, m_rowBytes}; }

    int keep(std::string_view row)
    {
        auto& kept = m_kept.emplace_back(std::make_unique_for_overwrite<char[]>(m_rowBytes));
        std::memcpy(kept.get(), row.data(), m_rowBytes);
        const int index = static_cast<int>(m_kept.size()) - 1;
        m_firstKept.try_emplace(view(kept.get()), index);
        return index;
    }

    int keptAs(std::string_view row)
    {
        const auto known = m_firstKept.find(row);
        return known != m_firstKept.end() ? known->second : keep(row);
    }

    /// Sets down the rows from `m_runTop` on that are all the same.
    void endRun()
    {
        if (m_runLength == 0)
            return;
        const std::string_view row = view(m_run.data());
        if (m_runLength > 1) {
            m_pieces.push_back({m_runTop, m_runLength, keptAs(row), true});
            return;
        }
        // A row of its own goes on from the last piece that copies, where it can.
        if (!m_pieces.empty() && !m_pieces.back().repeated) {
            Piece& last = m_pieces.back();
            const int next = last.source + last.height;
            if (next == std::ssize(m_kept) || view(m_kept[next].get()) == row) {
                if (next == std::ssize(m_kept))
                    keep(row);
                ++last.height;
                return;
            }
        }
        m_pieces.push_back({m_runTop, 1, keptAs(row), false});
    }

    std::size_t m_rowBytes;
    std::vector<std::unique_ptr<char[]>> m_kept;
    /// Where each distinct row was first kept.
    std::unordered_map<std::string_view, int> m_firstKept;
    std::vector<Piece> m_pieces;
    /// The latest rows that are all the same, from `m_runTop` on.
    std::vector<char> m_run;
    int m_runTop = 0;
    int m_runLength = 0;
    int m_height = 0;
};

namespace {

/// libpng leaves its functions by longjmp on damaged input, so the functions that call it hold no objects
/// that would have to be destroyed.
void readPng(png_structp png, png_bytep data, std::size_t length)
{
    auto* device = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char*>(data), static_cast<qint64>(length))
        != static_cast<qint64>(length))
        png_error(png, "The file ends early.");
}

[[noreturn]] void stopReading(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

/// Reads the header, and for a picture that can be read a row at a time sets it to give rows as
/// QImage::Format_ARGB32 holds them. False if the picture is not such a one or the header is damaged.
bool startReading(png_structp png, png_infop info, QIODevice* device)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, device, readPng);
    png_read_info(png, info);
    const int colours = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE
        || png_get_valid(png, info, PNG_INFO_tRNS)
        || (colours != PNG_COLOR_TYPE_RGB && colours != PNG_COLOR_TYPE_RGB_ALPHA))
        return false;
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(png);
    else if (colours == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_swap_alpha(png);
    if (colours == PNG_COLOR_TYPE_RGB)
        png_set_filler(png, 0xff,
                       std::endian::native == std::endian::little ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t(png_get_image_width(png, info)) * 4;
}

bool readRows(png_structp png, uchar* row, png_uint_32 height, Backdrop::Shortening* into)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        into->add(row);
    }
    return true;
}

class PngReading {
public:
    PngReading()
        : m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopReading, ignoreWarning))
        , m_info(m_png ? png_create_info_struct(m_png) : nullptr)
    {
    }
    ~PngReading() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    png_structp png() const { return m_info ? m_png : nullptr; }
    png_infop info() const { return m_info; }

private:
    png_structp m_png;
    png_infop m_info;
};

/// As a pixmap holds it: an opaque picture is then copied when it is painted, not blended.
QImage inPaintingFormat(QImage picture)
{
    if (!isOpaque(picture))
        return std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.format() == QImage::Format_ARGB32)
        picture.reinterpretAsFormat(QImage::Format_RGB32);
    else
        picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    return picture;
}

QImage readWhole(QIODevice& png, qint64 start, qreal density)
{
    png.seek(start);
    QImage picture = QImageReader(&png, "png").read();
    picture.setDevicePixelRatio(density);
    return picture;
}

} // namespace

Backdrop::Backdrop(QImage picture)
    : m_height(picture.height())
    , m_density(picture.devicePixelRatio())
{
    picture = inPaintingFormat(std::move(picture));
    const QImage::Format format = picture.format();
    // Painting works in device pixels, where a ratio of the picture's own would shrink it once more.
    picture.setDevicePixelRatio(1);
    if (picture.sizeInBytes() <= SmallestShortened) {
        m_rows = std::move(picture);
        m_pieces.push_back({0, m_rows.height(), 0, false});
        return;
    }
    Shortening rows(picture.width());
    for (int y = 0; y < picture.height(); ++y)
        rows.add(picture.constScanLine(y));
    keep(std::move(rows), format);
}

Backdrop::Backdrop(QIODevice& png, qreal density)
    : m_density(density)
{
    const qint64 start = png.pos();
    const PngReading reading;
    if (!reading.png() || !startReading(reading.png(), reading.info(), &png)) {
        *this = Backdrop(readWhole(png, start, density));
        return;
    }
    const auto width = static_cast<int>(png_get_image_width(reading.png(), reading.info()));
    const auto height = static_cast<int>(png_get_image_height(reading.png(), reading.info()));
    if (qsizetype(width) * height * 4 <= SmallestShortened) {
        *this = Backdrop(readWhole(png, start, density));
        return;
    }
    Shortening rows(width);
    std::vector<uchar> row(static_cast<std::size_t>(width) * 4);
    if (!readRows(reading.png(), row.data(), static_cast<png_uint_32>(height), &rows)) {
        *this = Backdrop(readWhole(png, start, density));
        return;
    }
    m_height = height;
    keep(std::move(rows), QImage::Format_ARGB32);
    m_rows = inPaintingFormat(std::move(m_rows));
}

void Backdrop::keep(Shortening&& rows, QImage::Format format)
{
    m_pieces = rows.pieces();
    m_rows = rows.rows(format);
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
            // A row at a time: a brush of the row has the painter start threads to fill it, each of which
            // then keeps a heap of its own.
            const QRect row(0, piece.source, m_rows.width(), 1);
            const int end = std::min(bottom, piece.top + piece.height);
            for (int y = std::max(top, piece.top); y < end; ++y)
                painter.drawImage(QPoint(0, y), m_rows, row);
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
