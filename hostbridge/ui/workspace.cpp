/*
 * Shows editors in the frames of an MDI area and translates between the two, as callers know only
 * the editors. Geometries are independent of scrolling: the scroll position is added when one is
 * read and subtracted when one is applied. eventFilter() watches the frames, reports their changes
 * through arrangementChanged() and has another editor activated when the active one is hidden.
 * Frames with the stays-on-top flag are tool frames, which raiseFrame() keeps above the rest.
 */
#include "hostbridge/ui/workspace.h"

#include "hostbridge/identity.h"
#include "hostbridge/ui/editor_frame.h"
#include "platform/utilities/window_placement.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr QColor Background(0x17, 0x1a, 0x1f);
constexpr int Gap = 4;
constexpr QPoint CascadeStep(26, 26);
/// How much of a title must be in sight for the user to notice it and take hold of it.
constexpr QSize Grip(96, 20);

QPoint notNegative(const QPoint& point)
{
    return {std::max(0, point.x()), std::max(0, point.y())};
}

bool isToolFrame(const QWidget& frame)
{
    return frame.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

Workspace::Workspace(QWidget* parent)
    : QMdiArea(parent)
    , m_frameStyle(EditorFrame::newStyle(this))
{
    setObjectName(ProductTitle);
    setBackground(Background);
    // By default QMdiArea hands the maximized state on to the window activated next. With this
    // option each frame keeps its own state.
    setOption(DontMaximizeSubWindowOnActivation);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Workspace::addEditor(QWidget* editor, bool staysOnTop)
{
    auto* frame = new EditorFrame(editor, staysOnTop, *m_frameStyle);
    // Sought before the frame joins the area, so that it does not count as an obstacle to itself.
    // The move comes after, when the viewport is the frame's parent and the position has its
    // meaning.
    const QPoint position = freePosition(frame->size());
    addSubWindow(frame, frame->windowFlags());
    frame->move(position);
    editor->show();
    frame->show();
}

std::vector<QWidget*> Workspace::shownEditors() const
{
    std::vector<QWidget*> editors;
    for (const QMdiSubWindow* frame : subWindowList(StackingOrder)) {
        // isHidden() and not !isVisible(): while the page is not shown no frame is visible, yet
        // its editors still count as shown.
        if (!frame->isHidden() && frame->widget())
            editors.push_back(frame->widget());
    }
    return editors;
}

QWidget* Workspace::activeEditor() const
{
    // While the host's window is in the background no frame is active, but the front panel still works.
    if (const QMdiSubWindow* frame = activeSubWindow(); frame && !frame->isHidden())
        return frame->widget();
    const auto editors = shownEditors();
    return editors.empty() ? nullptr : editors.back();
}

void Workspace::activateEditor(QWidget* editor)
{
    QMdiSubWindow* frame = frameOf(editor);
    if (!frame)
        return;
    setActiveSubWindow(frame);
    raiseFrame(*frame);
    // A frame 300 wide at x = -210 has 90 of its title in sight. That is less than the 96 of Grip,
    // so the view scrolls.
    const QRect title(frame->pos(), QSize(frame->width(), Grip.height()));
    const QSize inSight = title.intersected(viewport()->rect()).size();
    if (isVisible()
        && (inSight.width() < std::min(Grip.width(), title.width()) || inSight.height() < Grip.height())) {
        // The position in the whole area. With the bar at 300, x = -210 becomes 90, and setting
        // the bar to 90 brings the frame's left edge to that of the viewport.
        const QPoint target = frame->pos() + scrollPosition();
        horizontalScrollBar()->setValue(target.x());
        verticalScrollBar()->setValue(target.y());
    }
}

QRect Workspace::editorGeometry(const QWidget* editor) const
{
    const QMdiSubWindow* frame = frameOf(editor);
    if (!frame)
        return {QPoint(), editor->size()};
    // The editor itself learns of a new size only when its frame is laid out.
    return {frame->pos() + scrollPosition(), frame->contentsRect().size()};
}

void Workspace::setEditorGeometry(QWidget* editor, const QRect& geometry)
{
    QMdiSubWindow* frame = frameOf(editor);
    if (!frame)
        return;
    const QSize size = geometry.size().grownBy(frame->contentsMargins());
    // Callers give the editor's size, so the frame's margins are added before comparing.
    // maximumViewportSize() leaves scroll bars out of account, so bars that show at the moment do
    // not prevent maximizing.
    if (geometry.topLeft().isNull() && size == maximumViewportSize()) {
        frame->move(-scrollPosition());
        frame->showMaximized();
        return;
    }
    // A geometry kept from a larger screen comes inside what can be seen of the workspace.
    const bool fixed = frame->minimumSize() == frame->maximumSize();
    // Fitted in coordinates of the whole area, whose visible part begins at the scroll position.
    // With the vertical bar at 200, a y of 250 that needs no fitting becomes a move to 50. A frame
    // of fixed size is only moved.
    const QRect fitted = NS_Utilities::fittedInto({geometry.topLeft(), fixed ? frame->size() : size},
                                                  {scrollPosition(), viewport()->size()});
    frame->move(fitted.topLeft() - scrollPosition());
    if (!fixed)
        frame->resize(fitted.size());
}

bool Workspace::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QMdiArea::eventFilter(watched, event);
    // The frames are children of the viewport; other watched objects say nothing about the
    // arrangement.
    if (watched->parent() != viewport())
        return handled;
    switch (event->type()) {
    // Sent when a frame itself is hidden, not when the page around it is, so leaving the page does
    // not shift the activation.
    case QEvent::HideToParent: activateTopEditor(); [[fallthrough]];
    case QEvent::ShowToParent:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
    case QEvent::WindowStateChange: emit arrangementChanged(); break;
    default: break;
    }
    return handled;
}

// The editor must not be null. One without a frame, or in a frame of another area, gives null,
// which the callers take as nothing to do or as a plain widget.
QMdiSubWindow* Workspace::frameOf(const QWidget* editor) const
{
    auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    return frame && frame->mdiArea() == this ? frame : nullptr;
}

void Workspace::raiseFrame(QMdiSubWindow& frame)
{
    frame.raise();
    if (isToolFrame(frame))
        return;
    // The list runs from bottom to top, so the tool frames keep their order among themselves.
    for (QMdiSubWindow* other : subWindowList(StackingOrder)) {
        if (isToolFrame(*other))
            other->raise();
    }
}

QPoint Workspace::scrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint Workspace::freePosition(const QSize& size) const
{
    std::vector<QRect> taken;
    std::vector<QPoint> candidates{QPoint()};
    for (const QWidget* editor : shownEditors()) {
        const QRect frame = editor->parentWidget()->geometry();
        taken.push_back(frame);
        // QRect's bottom() and right() lie one pixel inside the edge, hence the + 1. A frame of
        // 300 by 200 at the origin offers (0, 204) below it and (304, 0) beside it.
        candidates.emplace_back(frame.left(), frame.bottom() + 1 + Gap);
        candidates.emplace_back(frame.right() + 1 + Gap, frame.top());
    }
    if (taken.empty())
        return {};
    for (const QPoint& position : candidates) {
        const QRect place(position, size);
        if (viewport()->rect().contains(place)
            && std::ranges::none_of(taken, [&](const QRect& other) { return other.intersects(place); }))
            return position;
    }

    // Without a free place the frames cascade from the far corner. There they cover the least, and a part of
    // them stays in sight when a large window is raised.
    const QPoint corner(viewport()->width() - size.width(), viewport()->height() - size.height());
    QPoint position;
    // In a viewport of 1000 by 700 a frame of 400 by 300 is tried at (600, 400), then at (574,
    // 374). Near the origin notNegative() makes positions repeat, so after the last step a shared
    // one is accepted.
    for (std::size_t step = 0; step <= taken.size(); ++step) {
        position = notNegative(corner - CascadeStep * static_cast<int>(step));
        if (std::ranges::none_of(taken, [&](const QRect& other) { return other.topLeft() == position; }))
            break;
    }
    return position;
}

void Workspace::activateTopEditor()
{
    // A shown active frame keeps its place. Otherwise the topmost shown editor takes over, and
    // with none left, null deactivates the hidden one.
    if (const QMdiSubWindow* active = activeSubWindow(); active && !active->isHidden())
        return;
    const auto editors = shownEditors();
    setActiveSubWindow(editors.empty() ? nullptr : frameOf(editors.back()));
}
