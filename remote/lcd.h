#pragma once

#include "remote/description/description.h"

enum class LcdLine : int { Upper = 0, Lower = 1 };

/// The geometry of the two-line display, and the messages that write to it. A message is empty if it cannot
/// be built. No text reaches beyond the end of its line.
class SurfaceLcd {
public:
    static constexpr int LineLength = 55;
    /// Six characters and a blank.
    static constexpr int CellPitch = 7;

    explicit SurfaceLcd(const std::vector<LCD_ADDR_LIST>& fields);

    static constexpr int widthOf(int cells)
    {
        return cells > 0 ? std::min(cells, LineLength) * CellPitch - 1 : 0;
    }
    static QString blankLine() { return {LineLength, u' '}; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }

    /// Writes into a line that is being composed.
    void put(QString& composed, int field, LcdLine line, const QString& text) const;

    Bytes BuildLineMsg(LcdLine line, const QString& composed) const;
    Bytes BuildFieldMsg(int field, LcdLine line, const QString& text) const;
    /// A text that is too long for its cells borrows those to the right or, at the end of the line, to the
    /// left. The field keeps them until ResetFieldCells(), so that a shorter text wipes a longer one.
    Bytes BuildValueFieldMsg(int field, LcdLine line, const QString& text, int cells);
    void ResetFieldCells();

private:
    /// Where a text of that length starts, if it is to end within the last field.
    int GetFieldPosition(int field, LcdLine line, int length = 0) const;
    int addressOf(int field, LcdLine line) const { return m_fields[field][static_cast<int>(line)]; }
    int GetFieldCells(int field, LcdLine line) const { return m_fieldCells[field][static_cast<int>(line)]; }
    void RaiseFieldCells(int field, LcdLine line, int cells);

    const std::vector<LCD_ADDR_LIST>& m_fields;
    /// For each field and line, the cells that it has grown to; 0 if it has not.
    std::vector<std::array<int, 2>> m_fieldCells;
};
