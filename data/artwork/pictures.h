#pragma once

#include <QSize>
#include <QString>
#include <functional>
#include <vector>

class QPainter;

/// One image file: `frames` frames of `size`, stacked from top to bottom.
struct Picture {
    QString name; ///< without extension
    QSize size;
    /// Draws one frame at the origin of a transparent canvas, in device-independent pixels.
    std::function<void(QPainter&, int frame)> draw;
    int frames = 1;
};

using Pictures = std::vector<Picture>;

/// The small knob and the on/off switch, which every panel has.
Pictures sharedControls();
Pictures mixerControls();
Picture tabButton(const QString& name, const QString& text);

Pictures mixerBackgrounds();
Pictures commonDetailPages();
Pictures partDetailPages();

Pictures dialogIcons();
Pictures statusImages();
