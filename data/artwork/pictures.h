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
    /// For a control's picture, the name of the constant by which the panels know its strip of frames
    /// (`SmallKnob`), which `varuk-artwork controls` writes into their header.
    const char* constant = nullptr;
};

using Pictures = std::vector<Picture>;

/// The small knob and the on/off switch, which every panel has.
Pictures sharedControls();
/// Those that only the mixer's collection has.
Pictures mixerControls();
Picture tabButton(const QString& name, const QString& text);

Pictures mixerBackgrounds();
Pictures commonDetailPages();
Pictures partDetailPages();

Pictures dialogIcons();
Pictures statusImages();
