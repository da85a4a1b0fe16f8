/*
 * Lays the labels of a popup out as a grid of cells and takes the user's choice from them. Cells
 * take no focus, so the mouse reaches the grid through their signals and clicks while the keys
 * arrive at the grid itself. Both move the hovered index or end in customClose, which hands the
 * index to the owner and then closes the window. Closing always goes with deleteLater, and the
 * owner is held by a QPointer, so either side may disappear first.
 */
#include "widgets/popup_item.h"

#include "platform/utilities/utilities.h"
#include "widgets/common/drawing.h"
#include "widgets/common/popup_owner.h"
#include "widgets/popup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {

constexpr int TextIndent = 2;

// Without grouping all labels form a single group, so 30 labels give the one size 30.
ItemGrid arrange(const CPopup& owner, const QStringList& labels)
{
    return {owner.grouping() ? ItemGrid::groupSizes(labels, owner.getGroupOverride(), owner.groupMatchCnt())
                             : std::vector{int(labels.size())},
            owner.columnsCount()};
}

} // namespace

CPopupLabel::CPopupLabel(const QString& label, CPopupItem* grid)
    : QPushButton(label, grid)
    , m_grid(grid)
{
    // An "&" in a label is no accelerator, and the keys are the grid's.
    setShortcut({});
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, &CPopupLabel::customPressed);
}

// Repaints only on a change, since each hover sets the look of all cells.
void CPopupLabel::setLook(Look look)
{
    if (std::exchange(m_look, look) != look)
        update();
}

void CPopupLabel::customPressed()
{
    // The choice may end with the grid deleted and this label with it, so nothing may follow the
    // call.
    m_grid->customClose(this, true);
}

void CPopupLabel::enterEvent(QEnterEvent*)
{
    emit entered();
}

void CPopupLabel::paintEvent(QPaintEvent*)
{
    // Reads the active colours whatever state the window is in, so a cell looks the same with and
    // without activation.
    const auto color = [this](QPalette::ColorRole role) { return palette().color(QPalette::Active, role); };
    QColor paper = color(QPalette::Button);
    QColor ink = color(QPalette::ButtonText);
    if (m_look == Look::Hover) {
        paper = color(QPalette::Highlight);
        ink = color(QPalette::HighlightedText);
    } else if (m_look == Look::Selected) {
        // A factor of 200 halves the brightness, which keeps the selected cell apart from the
        // hovered one.
        paper = color(QPalette::Highlight).darker(200);
        ink = color(QPalette::BrightText);
    }
    QPainter painter(this);
    painter.fillRect(rect(), paper);
    painter.setPen(ink);
    drawFittedText(painter, rect().adjusted(TextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

CPopupItem::CPopupItem(CPopup* owner, const QStringList& labels, QWidget* parent)
    : QLabel(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_owner(owner)
    , m_grid(arrange(*owner, labels))
    , m_selected(owner->currentSelection())
{
    setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    setFont(owner->font());
    // The grid is a window of its own, and would otherwise have the desktop's colours.
    setAttribute(Qt::WA_WindowPropagation);
    setPalette(owner->palette());

    auto* cells = new QGridLayout(this);
    const int margin = owner->cellMargin();
    cells->setContentsMargins(margin, margin, margin, margin);
    cells->setSpacing(owner->cellSpacing());
    for (int index = 0; index < labels.size(); ++index) {
        auto* cell = new CPopupLabel(labels[index], this);
        cell->setFont(owner->font());
        // A fixed size also sets the maximum size, and that is what the label's sizeHint returns.
        cell->setFixedSize(owner->labelSize());
        // The captured index is the cell's position in m_cells, the same number that customClose
        // finds.
        connect(cell, &CPopupLabel::entered, this, [this, index] { hover(index); });
        const ItemGrid::Cell place = m_grid.cellOf(index);
        cells->addWidget(cell, place.row, place.column);
        m_cells.append(cell);
    }
    updateLooks();
}

CPopupItem::~CPopupItem() = default;

void CPopupItem::setPopupParent(CPopup* owner)
{
    m_owner = owner;
}

CPopup* CPopupItem::getPopupParent() const
{
    return m_owner;
}

void CPopupItem::popup()
{
    if (m_owner)
        move(popupCorner(*m_owner));
    updateLooks();
    adjustPositionToRect();
}

void CPopupItem::adjustPositionToRect()
{
    // The size has to be settled first, as the limits below depend on it. On a screen from 0 to
    // 1919 a grid 300 wide at x 1700 moves to 1620.
    resize(layout()->totalMinimumSize());
    const QRect room = (m_owner ? m_owner->screen() : screen())->availableGeometry();
    move(std::min(std::max(x(), room.left()), room.right() + 1 - width()),
         std::min(std::max(y(), room.top()), room.bottom() + 1 - height()));
    show();
}

void CPopupItem::updateSelected(int index)
{
    m_selected = index;
    updateLooks();
}

void CPopupItem::hover(int index)
{
    m_hovered = index;
    updateLooks();
}

void CPopupItem::updateLooks()
{
    using enum CPopupLabel::Look;
    // Hover is tested first, so the pointer also shows on the selected cell. An index of -1
    // matches no cell.
    for (int index = 0; index < m_cells.size(); ++index)
        m_cells[index]->setLook(index == m_hovered ? Hover : index == m_selected ? Selected : Normal);
}

void CPopupItem::customClose(CPopupLabel* label, bool select)
{
    // The owner may ask the user or react to the choice in a way that deletes the grid, so the
    // pointer is tested before closing.
    const QPointer<CPopupItem> alive(this);
    const int index = int(m_cells.indexOf(label));
    if (select && index >= 0) {
        // Otherwise the chosen cell would go on being drawn as hovered instead of selected.
        m_hovered = -1;
        updateSelected(index);
        if (m_owner)
            m_owner->setSelectionConfirm(index);
    }
    if (alive)
        cancelClose();
}

void CPopupItem::cancelClose()
{
    // Asked for even if the window is not visible and close is skipped. The second request from
    // closeEvent does no harm.
    deleteLater();
    if (NS_Utilities::mainThreadRunning() && isVisible())
        close();
}

void CPopupItem::closeEvent(QCloseEvent* event)
{
    event->accept();
    deleteLater();
    if (m_owner)
        releasePopupOwner(*m_owner);
}

void CPopupItem::mousePressEvent(QMouseEvent* event)
{
    // A popup window also gets the presses that fall outside it. One inside, such as between two
    // cells, leaves it open.
    if (rect().contains(event->pos()))
        return;
    swallowPressOnOwner(*this, m_owner, *event);
    cancelClose();
}

void CPopupItem::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_cells.size());
    // With neither a hovered nor a selected cell this is -1, from which Right goes to the first
    // cell and Left to the last. With 5 cells Right goes from 4 to 0.
    int index = m_hovered >= 0 ? m_hovered : m_selected;
    bool chosen = false;
    switch (event->key()) {
    case Qt::Key_Escape: cancelClose(); return;
    case Qt::Key_Left: index = index > 0 ? index - 1 : count - 1; break;
    case Qt::Key_Right: index = index + 1 < count ? index + 1 : 0; break;
    case Qt::Key_Up: index = m_grid.above(index).value_or(index); break;
    case Qt::Key_Down: index = m_grid.below(index).value_or(index); break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    // The Space that opened the grid may still be held.
    case Qt::Key_Enter: chosen = !event->isAutoRepeat(); break;
    default: index = -1;
    }

    // Covers unknown keys, an empty grid and a Return while no cell is marked. A Space that only
    // repeats falls through to hover.
    if (index < 0 || index >= count)
        event->ignore();
    else if (chosen)
        customClose(m_cells[index], true);
    else
        hover(index);
}
