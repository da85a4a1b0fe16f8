/*
 * Divides labels into groups, lays these out row by row and finds an entry's neighbour above or
 * below. The constructor fills m_cells in entry order, so that an entry's index is also its
 * cell's, and walk turns a found cell back into an entry that way.
 */
#include "widgets/common/item_grid.h"

#include <algorithm>

namespace {

int divideRoundingUp(int dividend, int divisor)
{
    return dividend / divisor + (dividend % divisor != 0 ? 1 : 0);
}

int runWithSamePrefix(const QStringList& labels, int first, int prefixLength)
{
    // At least one character counts, as a length of 0 would match every label.
    const QString prefix = labels[first].left(std::max(prefixLength, 1));
    int end = first + 1;
    while (end < labels.size() && labels[end].startsWith(prefix))
        ++end;
    return end - first;
}

} // namespace

std::vector<int> ItemGrid::groupSizes(const QStringList& labels, const std::vector<quint16>& wanted,
                                      int prefixLength)
{
    std::vector<int> sizes;
    const int count = int(labels.size());
    for (int first = 0; first < count; first += sizes.back()) {
        // With 3 and 2 wanted, 8 labels fall into groups of 3, 2, 2 and 1.
        const int size = wanted.empty() ? 0 : wanted[std::min(sizes.size(), wanted.size() - 1)];
        sizes.push_back(size > 0 ? std::min(size, count - first)
                                 : runWithSamePrefix(labels, first, prefixLength));
    }
    return sizes;
}

ItemGrid::ItemGrid(const std::vector<int>& groupSizes, int columns)
    : m_columns(std::max(columns, 1))
{
    for (int entriesLeft : groupSizes) {
        for (int rowsLeft = divideRoundingUp(entriesLeft, m_columns); rowsLeft > 0; --rowsLeft, ++m_rows) {
            // Taking the share of the rows left spreads 7 entries over 3 columns as 3, 2 and 2.
            const int inThisRow = divideRoundingUp(entriesLeft, rowsLeft);
            for (int column = 0; column < inThisRow; ++column)
                m_cells.push_back({m_rows, column});
            entriesLeft -= inThisRow;
        }
    }
}

std::optional<int> ItemGrid::walk(int entry, int direction) const
{
    if (entry < 0 || entry >= int(m_cells.size()))
        return std::nullopt;
    // Cells counted column by column.
    const auto ordinal = [this](Cell cell) { return qint64(cell.column) * m_rows + cell.row; };
    const qint64 cellCount = qint64(m_rows) * m_columns;
    for (int step = 1; step <= m_rows; ++step) {
        // cellCount is added so that going up from the first cell wraps to the end instead of
        // turning negative.
        const qint64 target = (ordinal(m_cells[entry]) + direction * step + cellCount) % cellCount;
        const auto found =
            std::find_if(m_cells.begin(), m_cells.end(), [&](Cell cell) { return ordinal(cell) == target; });
        if (found != m_cells.end())
            return int(found - m_cells.begin());
    }
    return std::nullopt;
}
