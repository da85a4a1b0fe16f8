#pragma once

#include "platform/utilities/pixmaps.h"

/// A control's pictures in one pixmap: frames from top to bottom, categories side by side. Sizes are in
/// device-independent pixels, so the pixmap may have any device pixel ratio.
struct VARUK_EXPORT ImageStrip {
    QPixmap pixmap;
    int frames = 1;
    int categories = 1;

    bool isNull() const { return pixmap.isNull(); }
    QSize frameSize() const { return NS_Utilities::partialPixmapSize(pixmap, categories, frames); }

    QPixmap frame(int row, int category = 0) const
    {
        return NS_Utilities::partialPixmap(pixmap, category, row, categories, frames);
    }
    /// The same, cut once for all who ask for this frame of this picture as long as any of them keeps it:
    /// the buttons and headers of a window show the same few frames many times over. GUI thread only.
    QPixmap sharedFrame(int row, int category = 0) const;
    /// Lets go of the shared frames that nobody keeps, so that none outlives the last control, nor the
    /// application.
    static void forgetUnusedFrames();

    void draw(QPainter& painter, int row, int category = 0, QPoint at = {}) const
    {
        NS_Utilities::drawPartialPixmap(painter, at, pixmap, category, row, categories, frames);
    }
};
