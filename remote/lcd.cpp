/*
 * Works out where a text belongs on the display and wraps it in a message for that address.
 * Positions are columns counted from the first field of the same line, while messages carry the
 * device's own addresses. Value fields can spread over neighbouring cells, and the width they
 * reached is kept in m_fieldCells, so the result of BuildValueFieldMsg() depends on earlier calls.
 */
#include "remote/lcd.h"

#include "model/midi/instrument_addresses.h"
#include "model/templates/element_at.h"

namespace {

constexpr std::uint8_t EndOfExclusive = 0xF7;
constexpr int LargestDataByte = 0x7F;
constexpr int WidestValueCells = 7;

void overwrite(QString& line, int position, const QString& text)
{
    if (position >= line.size())
        return;
    // Cutting the text first keeps the line at its length, since replace() would otherwise make it
    // longer.
    const QString fitting = text.left(line.size() - position);
    line.replace(position, fitting.size(), fitting);
}

/// A byte above 7F would end the message and start another.
Bytes displayMessage(int address, const QString& text)
{
    Bytes message(DisplayMessageHeader.begin(), DisplayMessageHeader.end());
    message.push_back(address & LargestDataByte);
    for (const QChar character : text)
        message.push_back(character.unicode() <= LargestDataByte ? character.unicode() : '?');
    message.push_back(EndOfExclusive);
    return message;
}

} // namespace

SurfaceLcd::SurfaceLcd(const std::vector<LCD_ADDR_LIST>& fields)
    : m_fields(fields)
    , m_fieldCells(fields.size())
{
}

int SurfaceLcd::GetFieldPosition(int field, LcdLine line, int length) const
{
    if (!hasElement(m_fields, field))
        return 0;
    const int start = addressOf(field, line) - addressOf(0, line);
    // The line ends six characters after the last field starts. With eight fields seven columns
    // apart that is 49 + 6 = 55, so a text of ten characters for the last field starts at 45
    // instead of 49.
    const int end = addressOf(fieldCount() - 1, line) - addressOf(0, line) + widthOf(1);
    return std::max(std::min(start, end - length), 0);
}

void SurfaceLcd::put(QString& composed, int field, LcdLine line, const QString& text) const
{
    overwrite(composed, GetFieldPosition(field, line), text);
}

Bytes SurfaceLcd::BuildLineMsg(LcdLine line, const QString& composed) const
{
    return m_fields.empty() ? Bytes() : displayMessage(addressOf(0, line), composed);
}

Bytes SurfaceLcd::BuildFieldMsg(int field, LcdLine line, const QString& text) const
{
    const int room = LineLength - GetFieldPosition(field, line);
    if (!hasElement(m_fields, field) || text.isEmpty() || room <= 0)
        return {};
    // The blank in front cuts off a long text in the field before.
    return field == 0 ? displayMessage(addressOf(field, line), text.left(room))
                      : displayMessage(addressOf(field, line) - 1, ' ' + text.left(room));
}

Bytes SurfaceLcd::BuildValueFieldMsg(int field, LcdLine line, const QString& text, int cells)
{
    if (!hasElement(m_fields, field))
        return {};

    const int length = static_cast<int>(text.size());
    // Six characters need one cell, seven need two. A text of more than 48 characters counts as 0
    // cells and does not make the field grow.
    const int needed = length <= widthOf(WidestValueCells) ? length / CellPitch + 1 : 0;
    const int position = GetFieldPosition(field, line, length);
    const bool startsEarlier = position < GetFieldPosition(field, line);

    if (needed > cells || startsEarlier)
        RaiseFieldCells(field, line, needed);
    const int grown = GetFieldCells(field, line);
    const bool isLast = field == fieldCount() - 1;
    // The message must start far enough left to cover all the cells held. In the example of ten
    // characters in field 7, two cells are needed and the message starts at field 6. A shorter
    // text later starts there too, and its blanks wipe the rest of the old one.
    if (startsEarlier || (isLast ? grown != 0 : field + grown > fieldCount()))
        field = fieldCount() - (grown != 0 ? grown : needed);

    QString composed = blankLine();
    overwrite(composed, position, text);
    return BuildFieldMsg(field, line,
                         composed.mid(GetFieldPosition(field, line), widthOf(grown != 0 ? grown : cells)));
}

void SurfaceLcd::RaiseFieldCells(int field, LcdLine line, int cells)
{
    // Cells grow and never shrink here. The caller must have checked that the field exists.
    m_fieldCells[field][static_cast<int>(line)] = std::max(GetFieldCells(field, line), cells);
}

void SurfaceLcd::ResetFieldCells()
{
    m_fieldCells.assign(m_fields.size(), {});
}
