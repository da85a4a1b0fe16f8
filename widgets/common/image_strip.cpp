/*
 * Cuts frames out of strips and keeps the cuts in one list for all strips, so that equal requests
 * get the same pixmap.
 */
#include "widgets/common/image_strip.h"

#include <algorithm>
#include <vector>

namespace {

struct CutFrame {
    /// Held, so that its key is not given to another picture meanwhile.
    ImageStrip strip;
    int row;
    int category;
    QPixmap frame;
};

/// GUI thread only.
std::vector<CutFrame> cutFrames;

} // namespace

void ImageStrip::forgetUnusedFrames()
{
    // A detached pixmap is held by the list alone, so nobody else uses it.
    std::erase_if(cutFrames, [](const CutFrame& cut) { return cut.frame.isDetached(); });
}

QPixmap ImageStrip::sharedFrame(int row, int category) const
{
    forgetUnusedFrames();

    const auto same = [&](const CutFrame& cut) {
        return cut.strip.pixmap.cacheKey() == pixmap.cacheKey() && cut.strip.frames == frames
               && cut.strip.categories == categories && cut.row == row && cut.category == category;
    };
    if (const auto known = std::ranges::find_if(cutFrames, same); known != cutFrames.end())
        return known->frame;
    QPixmap cut = frame(row, category);
    // A null pixmap never counts as detached, so once listed it would stay.
    if (cut.isNull())
        return cut;
    return cutFrames.emplace_back(CutFrame{*this, row, category, std::move(cut)}).frame;
}
