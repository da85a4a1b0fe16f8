#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>

class QIODevice;
class QPainter;

/// A control's image of the library's collection, a strip of frames from top to bottom, and the size of one.
/// The artwork writes one for each of its control pictures into control_images.h (`SmallKnob`).
struct ControlImage {
    const char* name;
    int frames;
    QSize size;
};

/// An image of the library's collection (see `varuk_embed_artwork`), such as "varuk_Detail.png". It has
/// double density if any screen can show that. Those who ask for the same image share one decoded copy; a
/// large one lasts only as long as any of them keeps it. GUI thread only.
QPixmap embeddedImage(const QString& name);

/// A picture that is only ever painted whole and unscaled, as a background is. The large backgrounds repeat
/// most of their rows of pixels, many of them hundreds of times, so such a picture keeps each row that
/// repeats the one above it only once, and a sequence of rows that it already holds only once. Painting gives
/// the very pixels that painting the picture would. Immutable, so any thread may make one.
class Backdrop {
public:
    explicit Backdrop(QImage picture);
    /// The same for the PNG file that `png` reads from, at `density`. It is read a row at a time, so that the
    /// whole picture is never held at once, unless it is of a kind that is only read whole.
    Backdrop(QIODevice& png, qreal density);

    /// Device-independent, as the picture's.
    QSize size() const;
    /// The bytes of pixels that it holds.
    qsizetype sizeInBytes() const { return m_rows.sizeInBytes(); }
    /// At (0, 0), as far as it reaches into `exposed`.
    void paint(QPainter& painter, const QRect& exposed) const;

    class Shortening;

private:
    /// Rows of the picture, from `top` on, in device pixels. They show rows of `m_rows` from `source` on, or
    /// the one row `source` over and over.
    struct Piece {
        int top;
        int height;
        int source;
        bool repeated;
    };

    void keep(Shortening&& rows, QImage::Format format);

    /// In a format that paints as fast as the picture's own.
    QImage m_rows;
    std::vector<Piece> m_pieces;
    int m_height = 0;
    qreal m_density = 1;
};

/// The same for a background. Shared, and freed when large and unused, as embeddedImage() is.
std::shared_ptr<const Backdrop> embeddedBackdrop(const QString& name);

/// Has an image decoded on a thread of its own while it lives, for a widget that is about to show it; the
/// widget's embeddedImage() or embeddedBackdrop() then waits for that at most. Ending it waits until the
/// decoding is done.
class ComingImage {
public:
    enum class Use { Control, Backdrop };

    ComingImage() = default;
    explicit ComingImage(const QString& name, Use use = Use::Control);
    ~ComingImage();
    ComingImage(ComingImage&&) = default;
    ComingImage& operator=(ComingImage&&) = default;

    struct Decoding;

private:
    std::shared_ptr<Decoding> m_decoding;
};

/// Its size on the screen, found without decoding it.
QSize embeddedImageSize(const QString& name);

/// The same with both densities, for buttons and windows.
QIcon embeddedIcon(const QString& name);
