/*
 * Opens a grid of entries on a press and shows the selected one. An entry has an index in the
 * shown list and a given position; its value is the memory minimum plus the given position. Values
 * from memory enter through showValue and choices through setSelection; both fetch a pending list
 * and meet in select, which shows, writes and reports. Changes of the list go through
 * replaceEntries, which closes an open grid and carries the selection over.
 */
#include "widgets/popup.h"

#include "platform/utilities/confirm_user_action.h"
#include "widgets/common/drawing.h"
#include "widgets/popup_item.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

CPopup::CPopup(QWidget* parent, const char*)
    : COnOffButton(parent)
{
    disconnectAutomaticObserver();
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    connect(this, &CPopup::released, this, &CPopup::updateErasePixmapBridge);
    connect(this, &CPopup::pressed, this, &CPopup::dynamicPopup);
}

CPopup::~CPopup()
{
    // An open grid closes as it goes with its parent, and must not call back then.
    if (m_grid)
        m_grid->setPopupParent(nullptr);
}

void CPopup::setLabels(const QString& text)
{
    if (!m_sorted && text == labels())
        return;
    EntryList entries = EntryList::fromText(text);
    if (m_sorted) {
        entries.sortByNumber();
        entries.normaliseNumbers();
    }
    replaceEntries(entries);
}

void CPopup::replaceEntries(const EntryList& entries)
{
    if (entries == m_entries)
        return;
    // An open grid would answer with positions in the old list.
    cancel();
    // The selection stays with its value, which may now be shown elsewhere.
    m_selection = entries.indexOf(m_entries.givenPosition(m_selection));
    // Replaced only now: the old list was needed to turn the index into a given position. An entry
    // that moves from index 0 to 2 takes the selection with it.
    m_entries = entries;
    updateLabelSize();
    if (isLive() && m_entries.has(m_selection))
        showText(m_entries.label(m_selection));
}

// The sign of m_tableId says what is to be done: a positive id is still to be fetched, and its
// complement marks it as done, as 7 becomes -8. Without a memory it stays positive, so the next
// call tries again.
void CPopup::createDynamicStringList()
{
    emit updateTableId(m_tableId);
    if (m_tableId <= 0)
        return;
    QStringList labels = m_entries.labels();
    if (IMemAPI* memory = memAPI()) {
        memory->MAPI_stringList(m_tableId, &labels);
        m_tableId = ~m_tableId;
    }
    replaceEntries(EntryList(labels));
    emit dynamicListCreated(this);
}

void CPopup::forceDynamicListRecreation(int)
{
    cancel();
    if (m_tableId < 0)
        m_tableId = ~m_tableId;
    createDynamicStringList();
    // select() ignores the current index, so -1 is put in its place to have the label shown and
    // the value written again. A popup that is not live would be left at -1, hence the test.
    if (isLive())
        setSelection(std::exchange(m_selection, -1));
}

void CPopup::removeMenuRange(int from, int to)
{
    // From the highest down, so that a removal cannot shift the positions still to come.
    for (int position = to; position >= std::max(from, 0); --position)
        removeMenuEntry(position);
    process(nullptr, ProxyOperation::Refresh, AlwaysEmit);
}

void CPopup::removeMenuEntry(int givenPosition)
{
    createDynamicStringList();
    // A copy, since replaceEntries must see the old list to close the grid and carry the selection
    // over.
    EntryList entries = m_entries;
    entries.remove(entries.indexOf(givenPosition));
    replaceEntries(entries);
}

int CPopup::calculateValueFromIndex(int index) const
{
    return std::max(m_entries.givenPosition(m_entries.has(index) ? index : 0), 0);
}

void CPopup::showValue(int value)
{
    createDynamicStringList();
    // With a minimum of 1, the value 3 is given position 2. The 64-bit subtraction cannot overflow
    // for 32-bit values.
    const int index = m_entries.indexOf(qint64(value) - memoryMinimum());
    select(index);
    if (CPopupItem* grid = PopupItem())
        grid->updateSelected(index);
}

void CPopup::setSelection(int index)
{
    createDynamicStringList();
    select(index);
}

void CPopup::select(int index)
{
    if (!m_entries.has(index) || index == m_selection || !isLive())
        return;
    // Set before the write, so that a showValue for the same entry in answer to it ends at the
    // test above.
    m_selection = index;
    showText(m_entries.label(index));
    writeValue(memoryMinimum() + calculateValueFromIndex(index));
    emit selectionChanged(index);
    emit selectionChanged(index, this);
}

void CPopup::setSelectionConfirm(int index)
{
    if (index == m_selection)
        return;
    if (m_confirmAction) {
        const int from = m_entries.givenPosition(m_selection);
        const int to = m_entries.givenPosition(index);
        // The popup may be deleted while the confirmation runs, so this pointer is tested after it
        // and before the popup is used again. Only an answer of 0 goes ahead.
        const QPointer<CPopup> alive(this);
        if (from < 0 || to < 0 || m_confirmAction->confirmUserAction(this, from, to) != 0 || !alive)
            return;
    }
    setSelection(index);
}

// Shows an entry without writing or signalling. A mapped position is a given one and needs
// converting; otherwise it is already an index.
void CPopup::setSelectText(int position, bool mapped)
{
    if (!isLive())
        return;
    createDynamicStringList();
    m_selection = mapped ? m_entries.indexOf(position) : position;
    showLabelOrFirst();
}

void CPopup::showLabelOrFirst()
{
    showText(m_entries.label(m_entries.has(m_selection) ? m_selection : 0));
}

void CPopup::showText(const QString& text)
{
    if (isTextMode()) {
        setText(text);
        // An "&" in a label is no accelerator.
        setShortcut({});
    }
    updateErasePixmap();
}

void CPopup::dynamicPopup()
{
    // The press that is being handled is not the old grid's to end.
    if (m_grid)
        m_grid->setPopupParent(nullptr);
    cancel();
    createDynamicStringList();
    m_grid = new CPopupItem(this, m_entries.labels(), this);
    m_grid->popup();
}

CPopupItem* CPopup::PopupItem() const
{
    return m_grid && m_grid->isVisible() ? m_grid.data() : nullptr;
}

bool CPopup::cancel()
{
    CPopupItem* grid = PopupItem();
    if (grid)
        grid->cancelClose();
    return grid != nullptr;
}

void CPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEnabled())
        emit closePopup();
    COnOffButton::mouseReleaseEvent(event);
}

void CPopup::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateLabelSize();
    } else if (event->type() == QEvent::EnabledChange && !isLive()) {
        showText("---");
    } else if (event->type() == QEvent::EnabledChange) {
        showLabelOrFirst();
        // It may have ignored the memory while it was disabled.
        refresh();
    }
    COnOffButton::changeEvent(event);
}

void CPopup::setLabelSizeToContents(bool fit)
{
    m_labelSizeToContents = fit;
    updateLabelSize();
}

void CPopup::updateLabelSize()
{
    m_labelSizeStale = m_labelSizeToContents;
}

QSize CPopup::labelSize() const
{
    if (std::exchange(m_labelSizeStale, false)) {
        const QFontMetrics metrics = fontMetrics();
        QRect bounds;
        for (const QString& label : m_entries.labels())
            bounds |= metrics.boundingRect(label);
        if (!bounds.isEmpty())
            m_labelSize = bounds.size() + smallBorder;
    }
    return m_labelSize;
}

void CPopup::setGroupOverride(const QString& sizes)
{
    if (sizes.isEmpty())
        return;
    m_groupSizes.clear();
    // "4;3;;5" gives 4, 3 and 5, and a part that is no number gives 0. An empty text keeps the old
    // sizes, but ";" clears them.
    for (const QString& size : sizes.split(';', Qt::SkipEmptyParts))
        m_groupSizes.push_back(quint16(size.toInt()));
}

void CPopup::setFocusColor(const QColor& color)
{
    // Kept apart from the base class's colour, which would let the arrow keys toggle the button.
    m_textFocusColor = color;
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setEnableFocusRect(bool enable)
{
    m_focusRect = enable;
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setButtonTextColor(const QColor& color)
{
    if (std::exchange(m_textColor, color) != color)
        updateErasePixmap();
}

void CPopup::repaintScreenPrimitive(QPainter& painter)
{
    if (isTextMode())
        drawAll(painter);
    else
        COnOffButton::repaintScreenPrimitive(painter);
}

void CPopup::drawAll(QPainter& painter)
{
    QColor paper = painter.background().color();
    QColor ink = isEnabled() ? m_textColor : DisabledTextColor;
    if (showsFocus(m_textFocusColor)) {
        paper = tinted(paper, m_textFocusColor);
        ink = tinted(ink, m_textFocusColor);
    }
    // Filled before the test, so a popup that is not live loses its old text.
    painter.fillRect(rect(), paper);
    if (!isLive())
        return;
    painter.setPen(ink);
    drawFittedText(painter, rect(), int(m_alignment), text());
    if (m_focusRect && hasFocus())
        drawFocusRect(painter, *this);
}
