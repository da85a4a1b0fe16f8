#pragma once

#include <QIcon>
#include <QPixmap>

/// An image of the library's collection (see `varuk_embed_artwork`), such as "varuk_Detail.png". It has
/// double density if any screen can show that. Those who ask for the same image share one decoded copy for
/// as long as any of them keeps it. GUI thread only.
QPixmap embeddedImage(const QString& name);
/// Its size on the screen, found without decoding it.
QSize embeddedImageSize(const QString& name);

/// The same with both densities, for buttons and windows.
QIcon embeddedIcon(const QString& name);
