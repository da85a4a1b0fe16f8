#pragma once

#include "platform/system/export.h"

#include <QStringList>
#include <optional>
#include <vector>

/// Where the entries of a list lie in a grid in which every group starts a new row.
class VARUK_EXPORT ItemGrid {
public:
    struct Cell {
        int row;
        int column;
    };

    /// The sizes of the groups that the labels fall into. `wanted` gives the first sizes and its last one
    /// repeats; where it has none, or 0, neighbours with the same first `prefixLength` characters are a
    /// group.
    static std::vector<int> groupSizes(const QStringList& labels, const std::vector<quint16>& wanted,
                                       int prefixLength);

    /// A group's entries are spread evenly over the rows it needs.
    ItemGrid(const std::vector<int>& groupSizes, int columns);

    Cell cellOf(int entry) const { return m_cells.at(entry); }
    /// The entry reached by going down or up; past the end of a column the way leads into its neighbour.
    std::optional<int> below(int entry) const { return walk(entry, 1); }
    std::optional<int> above(int entry) const { return walk(entry, -1); }

private:
    std::optional<int> walk(int entry, int direction) const;

    int m_rows = 0;
    int m_columns;
    std::vector<Cell> m_cells;
};
