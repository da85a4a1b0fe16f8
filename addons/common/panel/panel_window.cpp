/*
 * Wraps a panel in a frameless scroll area of the same size and keeps keyboard focus among the
 * panel's controls. setPanel fixes the size, focusInEvent may later raise the height limit, and
 * the delete-on-close attribute decides what closing does.
 */
#include "addons/common/panel/panel_window.h"

TVarukScrollView::TVarukScrollView(const QString& name)
{
    setObjectName(name);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFrameStyle(QFrame::NoFrame);
    setLineWidth(0);
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(nullptr);
    setClosable(true);
}

void TVarukScrollView::setPanel(QWidget* panel)
{
    setWidget(panel);
    // A fixed size is also the maximum size; a panel without one would report Qt's huge default
    // here.
    setFixedSize(panel->maximumSize());
}

void TVarukScrollView::setClosable(bool closable)
{
    setAttribute(Qt::WA_DeleteOnClose, closable);
}

// A refused close deletes nothing. A closable window may be asked to delete itself twice, which Qt
// carries out once.
bool TVarukScrollView::close(bool alsoDelete)
{
    const bool closed = close();
    if (closed && alsoDelete)
        deleteLater();
    return closed;
}

void TVarukScrollView::focusInEvent(QFocusEvent* event)
{
    if (m_firstY == -1)
        m_firstY = m_lastY = y();
    else if (y() >= m_firstY)
        setMaximumHeight(maximumHeight() + y() - std::exchange(m_lastY, y()));
    QScrollArea::focusInEvent(event);
}

bool TVarukScrollView::focusNextPrevChild(bool next)
{
    QWidget* const start = focusWidget() ? focusWidget() : this;
    QWidget* candidate = start;
    // The focus chain is a ring, so the search ends at its start at the latest.
    do
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    while (candidate != start && !isTabStop(*candidate));
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Controls on a page that is not in front fail isVisibleTo and are passed over.
bool TVarukScrollView::isTabStop(const QWidget& candidate) const
{
    return (candidate.focusPolicy() & Qt::TabFocus) && &candidate != viewport()
           && viewport()->isAncestorOf(&candidate) && !candidate.focusProxy() && candidate.isVisibleTo(this)
           && candidate.isEnabled();
}
