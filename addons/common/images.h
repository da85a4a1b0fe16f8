#pragma once

#include <QIcon>
#include <QPixmap>

#include <memory>

/// An image of the library's collection (see `varuk_embed_artwork`), such as "varuk_Detail.png". It has
/// double density if any screen can show that. Those who ask for the same image share one decoded copy; a
/// large one lasts only as long as any of them keeps it. GUI thread only.
QPixmap embeddedImage(const QString& name);
/// Has an image decoded on a thread of its own while it lives, for a widget that is about to show it; the
/// widget's embeddedImage() then waits for that at most. Ending it waits until the decoding is done.
class ComingImage {
public:
    ComingImage() = default;
    explicit ComingImage(const QString& name);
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
