/*
 * Keeps labels together with the positions they were given in, through sorting and removal.
 */
#include "widgets/common/entry_list.h"

#include <algorithm>
#include <numeric>

EntryList::EntryList(const QStringList& labels)
    : m_labels(labels)
    , m_givenPositions(labels.size())
{
    std::iota(m_givenPositions.begin(), m_givenPositions.end(), 0);
}

EntryList EntryList::fromText(const QString& text)
{
    return EntryList(text.split(';', Qt::SkipEmptyParts));
}

void EntryList::sortByNumber()
{
    const EntryList unsorted = *this;
    QList<int> order(count());
    std::iota(order.begin(), order.end(), 0);
    // Labels that are not numbers count as 0, and equal ones keep their order: "10;2;x" becomes x,
    // 2, 10 with given positions 2, 1, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return unsorted.label(a).toInt() < unsorted.label(b).toInt(); });
    for (int index = 0; index < count(); ++index) {
        m_labels[index] = unsorted.label(order[index]);
        m_givenPositions[index] = unsorted.givenPosition(order[index]);
    }
}

void EntryList::normaliseNumbers()
{
    for (QString& label : m_labels)
        label = QString::number(label.toInt());
}

void EntryList::remove(int index)
{
    if (!has(index))
        return;
    m_labels.removeAt(index);
    m_givenPositions.removeAt(index);
}
