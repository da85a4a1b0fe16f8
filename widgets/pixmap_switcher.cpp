/*
 * Paints the current frame of a strip and fixes the widget's size to that of a frame. Clicks on
 * the tab area, toggleImage and the owner all choose through setCurrentImage, which repaints and
 * reports the change. In palette mode the chosen frame also becomes the background brush.
 */
#include "widgets/pixmap_switcher.h"

#include "platform/utilities/widget_painter.h"
#include "widgets/common/object_name.h"

#include <QMouseEvent>
#include <utility>

CPixmapSwitcher::CPixmapSwitcher(QWidget* parent, const char* name)
    : QLabel(parent)
{
    nameObject(*this, name);
}

void CPixmapSwitcher::setCombinedImage(const QPixmap& strip)
{
    m_strip.pixmap = strip;
    update();
}

void CPixmapSwitcher::setnSubImages(int frames)
{
    if (std::exchange(m_strip.frames, frames) != frames)
        updateDimensions();
}

void CPixmapSwitcher::setnImageCategories(int categories)
{
    if (std::exchange(m_strip.categories, categories) != categories)
        updateDimensions();
}

void CPixmapSwitcher::setUsesPalleteBitmap(bool use)
{
    m_usesPalette = use;
    updateDimensions();
}

int CPixmapSwitcher::setCurrentImage(int frame)
{
    if (frame < 0 || frame >= m_strip.frames || frame == m_frame)
        return -1;
    // Stored before the signal, so a receiver of indexChanged already reads the new frame from
    // getCurrentImageID().
    m_frame = frame;
    if (m_usesPalette && !m_strip.isNull()) {
        QPalette colors = palette();
        colors.setBrush(backgroundRole(), m_strip.sharedFrame(frame));
        setPalette(colors);
    }
    update();
    emit indexChanged(frame);
    return -1;
}

void CPixmapSwitcher::toggleImage()
{
    setCurrentImage(m_frame + 1 < m_strip.frames ? m_frame + 1 : 0);
}

void CPixmapSwitcher::updateDimensions()
{
    if (!m_strip.isNull())
        setFixedSize(m_strip.frameSize());
}

bool CPixmapSwitcher::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        updateDimensions();
    return QLabel::event(event);
}

void CPixmapSwitcher::paintEvent(QPaintEvent*)
{
    NS_Utilities::HPainter painter(this);
    m_strip.draw(painter, m_frame);
    if (m_usesPalette)
        drawFrame(&painter);
}

void CPixmapSwitcher::mousePressEvent(QMouseEvent* event)
{
    // With left 10, width 90 and 3 frames, x = 75 gives 65 * 3 / 90 = 2. A valid area is at least
    // 1 wide, so the division is defined, and the offset stays below the width, so no click lands
    // past the last frame.
    if (m_tabbed && m_tabArea.isValid() && m_tabArea.contains(event->pos(), /* proper */ true))
        setCurrentImage((event->pos().x() - m_tabArea.left()) * m_strip.frames / m_tabArea.width());
    QLabel::mousePressEvent(event);
}
