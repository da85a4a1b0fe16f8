/*
 * Converts parameter data to values and back, by codec for low style numbers and by template
 * tables for the others. Loading reads the tables before the styles, because a style refers to its
 * table by index. In a table the row number is the value, so one direction searches for the row
 * and the other picks it directly. Results take the length of the input, and a style or value
 * without a match gives no result.
 */
#include "model/styles/assign_styles.h"

#include "model/boards/plugin_boards.h"
#include "model/styles/codecs.h"
#include "model/templates/element_at.h"
#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

namespace {

constexpr int WidestEntry = 255;

Bytes resized(Bytes bytes, std::size_t size)
{
    // Works at the end: shorter bytes get zeros appended, longer ones lose their last bytes.
    bytes.resize(size);
    return bytes;
}

void append(AS_DATA& data, const Bytes& entry)
{
    data.table.insert(data.table.end(), entry.begin(), entry.end());
}

AS_DATA readTable(const TemplateSection& section, const CPlugInBoardBlk* boards, MemoryBudget& budget)
{
    const bool listsBoards = boards && section.name() == "PlugInBoardType";
    AS_DATA data;
    data.width = section.integer("prmSize", 0, WidestEntry);
    // The boards add rows to the section's own. With one row in the section and two boards there
    // are three, and values 1 and 2 stand for the boards.
    data.count = section.count() + (listsBoards ? boards->GetBoardCount() : 0);
    budget.spend(data.count, data.width);

    if (!listsBoards) {
        for (Tokens line : section.lines())
            append(data, line.bytes(data.width));
    } else if (data.count > 0) {
        append(data, section.tokens(0).bytes(data.width));
        for (const PLUGIN_BOARD_DATA& board : boards->boards())
            append(data, resized(board.info.identity(), data.width));
    }
    // Keeps the table at exactly count * width bytes, which ValueToData() relies on when it picks
    // a row. Rows that were not filled are zero.
    data.table.resize(data.count * data.width);
    return data;
}

std::vector<AS_DATA> ReadStyleDataList(const CIniFileJob& file, const CPlugInBoardBlk* boards)
{
    using Search = TemplateSection::Search;

    std::vector<AS_DATA> tables;
    MemoryBudget budget;
    const TemplateSection list(file, "AssignStyleDataList");
    for (const auto& section : list.listedSections(boards ? Search::AfterThisSection : Search::WholeFile))
        tables.push_back(readTable(section, boards, budget));
    return tables;
}

std::vector<AS_INFO> ReadStyleList(const CIniFileJob& file, int tableCount)
{
    std::vector<AS_INFO> styles;
    // The fields are read in the order minimum, maximum, table. The table index is bounded by the
    // number of tables, or is NoTable.
    for (Tokens line : TemplateSection(file, "AssignStyleList").lines())
        styles.push_back({line.integer(), line.integer(), line.integer(AS_INFO::NoTable, tableCount - 1)});
    return styles;
}

} // namespace

AssignTables AssignTables::read(const CIniFileJob& file, const CPlugInBoardBlk* boards)
{
    AssignTables result;
    result.tables = ReadStyleDataList(file, boards);
    result.styles = ReadStyleList(file, static_cast<int>(result.tables.size()));
    return result;
}

bool CAsgnStyle::Load(const QString& templatePath, const CPlugInBoardBlk& boards)
{
    Clear();
    // The tables are assigned after both lists have been read, so a failed load leaves them empty
    // and table styles without results.
    return tryReading([&] { m_tables = AssignTables::read(CIniFileJob(templatePath), &boards); });
}

std::optional<Bytes> CAsgnStyle::DataToValue(int style, ByteView data) const
{
    if (style < FirstTableStyle)
        return resized(DecodeParamData(style, data), data.size());

    const AS_DATA* table = tableOf(style);
    if (!table)
        return std::nullopt;
    // The table is searched in steps of the parameter's size, whatever its own width is.
    ByteView rest = table->table;
    // The size check ends the search before a comparison could run past the table. Equal rows give
    // the lowest value. With the rows 00 00, 00 01 and 01 00, the data 01 00 give the value 2,
    // returned as 00 02.
    for (int value = 0; value < table->count && rest.size() >= data.size(); ++value) {
        if (std::equal(data.begin(), data.end(), rest.begin()))
            return IntToBigEndian(value, data.size());
        rest = rest.subspan(data.size());
    }
    return std::nullopt;
}

std::optional<Bytes> CAsgnStyle::ValueToData(int style, ByteView value) const
{
    if (style < FirstTableStyle)
        return resized(EncodeParamData(style, value), value.size());

    const AS_DATA* table = tableOf(style);
    const unsigned number = HexBytesToInt(value);
    // Comparing as unsigned also rejects large numbers that would be negative as int.
    if (!table || number >= static_cast<unsigned>(table->count))
        return std::nullopt;
    const ByteView entry = ByteView(table->table).subspan(number * table->width, table->width);
    // Row and result are aligned at their last bytes. A row 12 34 becomes 00 12 34 for a
    // three-byte value and 34 for a one-byte value.
    const ByteView fitting = entry.last(std::min(entry.size(), value.size()));
    Bytes data(value.size());
    std::ranges::copy_backward(fitting, data.end());
    return data;
}

std::optional<Bytes> CAsgnStyle::GetMinValue(int style, ByteView minimum) const
{
    return limit(style, minimum, &AS_INFO::minValue);
}

std::optional<Bytes> CAsgnStyle::GetMaxValue(int style, ByteView maximum) const
{
    return limit(style, maximum, &AS_INFO::maxValue);
}

std::optional<Bytes> CAsgnStyle::limit(int style, ByteView stored, int AS_INFO::*ofTableStyle) const
{
    if (style < FirstTableStyle)
        return DataToValue(style, stored);
    const AS_INFO* info = infoOf(style);
    if (!info)
        return std::nullopt;
    // The number comes from the style, and `stored` gives just the length: a maximum of 5 for two
    // stored bytes is 00 05. The style needs no table for this.
    return IntToBigEndian(info->*ofTableStyle, stored.size());
}

const AS_INFO* CAsgnStyle::infoOf(int style) const
{
    // Style 100 is the first in the list, so style 102 has index 2.
    return elementAt(m_tables.styles, style - FirstTableStyle);
}

const AS_DATA* CAsgnStyle::tableOf(int style) const
{
    const AS_INFO* info = infoOf(style);
    // A style with NoTable ends here as a null pointer, like an unknown style, so neither
    // conversion gives a result.
    return info ? elementAt(m_tables.tables, info->dataTable) : nullptr;
}
