/*
 * Keeps the displayed entry or frame, the check mark in the menu and the parameter in step. A
 * choice in the menu and a value from the memory go through changedTheMenu, and the stepping slots
 * through stepTo; both end in setCurrentImage, which does the writing and signalling. m_current is
 * the position that steps count from, while m_selected is the chosen entry and can be -1.
 */
#include "widgets/pull_down_menu.h"

#include "platform/utilities/widget_painter.h"
#include "widgets/common/drawing.h"
#include "widgets/common/object_name.h"
#include "widgets/common/popup_owner.h"

#include <QKeyEvent>
#include <utility>

CMenuObject::CMenuObject(QWidget* parent, const char* name)
    : QMenu(parent)
{
    nameObject(*this, name);
    setMouseTracking(true);
}

void CMenuObject::openFor(QWidget* owner)
{
    m_owner = owner;
    if (owner) {
        popup(popupCorner(*owner));
    } else {
        show();
        setFocus();
    }
}

void CMenuObject::mousePressEvent(QMouseEvent* event)
{
    // Comes first because QMenu closes the menu on a press outside it.
    swallowPressOnOwner(*this, m_owner, *event);
    QMenu::mousePressEvent(event);
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->pos()))
        QMenu::mouseReleaseEvent(event);
}

void CMenuObject::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_owner)
        releasePopupOwner(*m_owner);
}

CPullDownMenu::CPullDownMenu(QWidget* parent, const char* name)
    : QLabel(parent)
    , BoundControl(this, Operations::WithoutAlternativeDefault)
    , m_menu(new CMenuObject(this, "popup"))
{
    nameObject(*this, name);
    setNumDefaultKind(0);
    setUndoEnable(false);
    // An item carries its position in the menu as data, set when the list is built.
    connect(m_menu, &QMenu::triggered, this,
            [this](const QAction* item) { changedTheMenu(item->data().toInt()); });
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        if (m_focusRect)
            setFocus();
    });
}

CPullDownMenu::~CPullDownMenu()
{
    // An open menu signals as it closes, so it goes while its owner is still whole.
    delete m_menu;
}

void CPullDownMenu::setMenuItemList(const QString& text)
{
    EntryList entries = EntryList::fromText(text);
    // Taken before sorting, so that menuItemList returns the order as given.
    const QString itemList = entries.labels().join(';');
    if (m_sorted)
        entries.sortByNumber();
    if (itemList.isEmpty() || entries == m_entries)
        return;
    m_itemList = itemList;
    m_entries = entries;

    m_menu->clear();
    // QMenu takes a single "&" as an accelerator mark, so "R&D" is passed as "R&&D".
    for (int index = 0; index < m_entries.count(); ++index)
        m_menu->addAction(m_entries.label(index).replace("&", "&&"))->setData(index);

    // m_current keeps its old number, and without this reset setCurrentImage would take the same
    // position in the new list as already shown.
    m_selected = -1;
    if (memAPIReady())
        refresh();
    else
        changedTheMenu(0);
    update();
}

void CPullDownMenu::showValue(int value)
{
    // With a minimum of 10 the value 12 means the entry given at position 2, wherever sorting has
    // put it. The subtraction is widened because the difference of two ints can overflow.
    changedTheMenu(m_entries.indexOf(qint64(value) - memoryMinimum()));
}

void CPullDownMenu::changedTheMenu(int index)
{
    if (!m_entries.has(index))
        return;
    // Choosing a checkable item toggles its mark, so the mark is set again even when the entry is
    // the one already shown.
    putCheckOn(index);
    setCurrentImage(index);
    // Set last, since an earlier change could make setCurrentImage return without writing. With a
    // strip that method leaves m_selected alone.
    m_selected = index;
}

void CPullDownMenu::indexChanged(int index)
{
    if (m_entries.has(index))
        stepTo(index);
}

void CPullDownMenu::toggleImage()
{
    stepTo(m_current + 1 < choiceCount() ? m_current + 1 : 0);
}

void CPullDownMenu::stepTo(int index)
{
    setCurrentImage(index);
    // Uses m_current rather than the index, which may have been refused: a step past the last
    // entry leaves the mark there.
    putCheckOn(m_current);
}

void CPullDownMenu::setCurrentImage(int index)
{
    // In text mode position 0 is current from the start without being selected, so it counts as
    // shown only after a selection. A strip draws its current frame at once.
    const bool isShown = index == m_current && (m_selected >= 0 || !isTextMode());
    if (index < 0 || index >= choiceCount() || isShown)
        return;
    // Stored before the write, so a showValue that comes back from it finds the position shown and
    // stops.
    m_current = index;
    if (isTextMode())
        m_selected = index;
    // A strip can have frames for which there is no entry.
    writeValue(memoryMinimum() + (m_entries.has(index) ? m_entries.givenPosition(index) : index));
    updateDimensions();
    update();
    emit valueChanged(index);
}

void CPullDownMenu::putCheckOn(int index)
{
    const QList<QAction*> items = m_menu->actions();
    for (QAction* item : items) {
        item->setCheckable(m_wantCheck);
        item->setChecked(item->data().toInt() == index);
    }
}

void CPullDownMenu::setWantCheck(bool want)
{
    m_wantCheck = want;
    putCheckOn(m_current);
}

void CPullDownMenu::setEnableFocusRect(bool enable)
{
    m_focusRect = enable;
    setFocusPolicy(Qt::StrongFocus);
}

void CPullDownMenu::setCombinedImage(const QPixmap& strip)
{
    m_strip.pixmap = strip;
    update();
}

void CPullDownMenu::setnSubImages(int frames)
{
    if (std::exchange(m_strip.frames, frames) != frames)
        updateDimensions();
}

void CPullDownMenu::updateDimensions()
{
    if (!isTextMode())
        setFixedSize(m_strip.frameSize());
}

void CPullDownMenu::paintEvent(QPaintEvent*)
{
    NS_Utilities::HPainter painter(this);
    if (isTextMode()) {
        painter.fillRect(rect(), painter.background());
        if (!isEnabled())
            painter.setPen(DisabledTextColor);
        drawFittedText(painter, rect(), Qt::AlignCenter, m_entries.label(m_selected));
    } else {
        m_strip.draw(painter, m_current);
    }
    if (m_focusRect && hasFocus())
        drawFocusRect(painter, *this);
}

void CPullDownMenu::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        popup();
}

void CPullDownMenu::keyPressEvent(QKeyEvent* event)
{
    if (m_focusRect && hasFocus() && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return))
        popup();
}
