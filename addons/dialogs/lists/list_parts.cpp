/*
 * Provides the two parts from which the list dialogs are built. HListBox keeps a number in the
 * data of each row and reports the number of the row that gets highlighted; Parameter resolves a
 * named address once and then reads and writes through the memory service. Neither knows the
 * other: a dialog passes the reported number on to a parameter.
 */
#include "addons/dialogs/lists/list_parts.h"

#include <QKeyEvent>

namespace {

constexpr int ValueRole = Qt::UserRole;
constexpr int Send = 1;

} // namespace

HListBox::HListBox(QWidget* parent)
    : QListWidget(parent)
{
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the list also changes the selection, but leaves no value to report.
        if (const auto value = highlightedValue())
            emit highlighted(*value);
    });
}

void HListBox::addRow(const QString& text, int value)
{
    auto* row = new QListWidgetItem(text);
    row->setData(ValueRole, value);
    row->setSizeHint({0, listRowHeight(*this)});
    addItem(row);
}

// With duplicate values the first row wins. A row that is selected already does not emit
// highlighted() again.
bool HListBox::highlight(int value)
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(ValueRole) == value) {
            setCurrentRow(row);
            scrollToItem(item(row), PositionAtCenter);
            return true;
        }
    }
    return false;
}

std::optional<int> HListBox::highlightedValue() const
{
    // Asks for the selected row rather than the current one, since a row can be current without
    // being highlighted. An empty selection gives a null pointer.
    const QListWidgetItem* row = selectedItems().value(0);
    return row ? std::optional(row->data(ValueRole).toInt()) : std::nullopt;
}

void HListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
    else
        QListWidget::keyPressEvent(event);
}

void HListBox::showEvent(QShowEvent* event)
{
    QListWidget::showEvent(event);
    // highlight() may have scrolled before the list had its final size, so the row is centred
    // again now.
    scrollTo(currentIndex(), PositionAtCenter);
}

// The highlight shows what the instrument plays, so no click or key takes it away.
QItemSelectionModel::SelectionFlags HListBox::selectionCommand(const QModelIndex& index, const QEvent*) const
{
    // A click below the last row has no valid index and changes nothing. ClearAndSelect also keeps
    // a Ctrl+click from deselecting the row.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

Parameter::Parameter(IMemAPI* memory, const QString& namedAddress, std::optional<int> middle)
{
    NAMED_ADRS_LIST addresses;
    if (memory)
        memory->MAPI_resolveNamedAddress(&addresses, namedAddress);
    if (addresses.empty())
        return;
    // Set only once an address is found, so that a null m_memory covers both a missing service and
    // an unknown name.
    m_memory = memory;
    m_address = addresses.front();
    m_address.middle = static_cast<short>(middle.value_or(m_address.middle));
}

int Parameter::value() const
{
    return m_memory ? m_memory->MAPI_value(m_address.high, m_address.low, m_address.middle, 0, nullptr) : 0;
}

int Parameter::minimum() const
{
    return m_memory ? m_memory->MAPI_minValue(m_address.high, m_address.low, m_address.middle, nullptr) : 0;
}

int Parameter::maximum() const
{
    return m_memory ? m_memory->MAPI_maxValue(m_address.high, m_address.low, m_address.middle, nullptr) : 0;
}

QString Parameter::text(int value) const
{
    QString text;
    if (m_memory)
        m_memory->MAPI_valueText(m_address.middle, TextKind::Value, &text, nullptr, value, 0, m_address.high,
                                 m_address.low);
    return text;
}

void Parameter::set(int value)
{
    if (m_memory)
        m_memory->MAPI_setValue(m_address.high, m_address.low, m_address.middle, value, 0, Send);
}
