/*
 * Turns parameter values into display texts, by arithmetic for the low style numbers and by table
 * lookup for the higher ones. The tables are built from the sections that a template lists, and
 * some of them also take texts from the loaded boards. Load must have succeeded before a map's
 * table can be found, while the arithmetic needs no loading. A style is sought among the map's own
 * tables first and only then among the selected board's.
 */
#include "model/styles/display_styles.h"

#include "model/boards/plugin_boards.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

#include <string>
#include <unordered_map>

namespace {

/// The numeric styles that are more than a factor and an offset.
enum class NumericStyle : int {
    DistanceFrom1024 = 1,
    DistanceFrom128 = 2,
    NumberFromOne = 3,
    NumberFromZero = 4,
    OtherNumberFromZero = 5,
    Tenths = 6,
    Hundredths = 7,
};

struct LinearStyle {
    int style;
    int factor;
    int offset;
};

// The text is number * factor + offset: style 11 shows 64 as 0 and 127 as 189.
constexpr LinearStyle LinearStyles[] = {
    {8, 1, -64},      {9, 1, -128},     {10, 1, -256},     {11, 3, -192},   {12, 1, -100},   {13, 1, -200},
    {14, 2, 0},       {15, 3, 0},       {16, 1, 64},       {17, 1, 128},    {18, 1, 256},    {19, 3, 192},
    {20, 1, 100},     {21, 1, 200},     {22, 1, 1},        {23, -1, 0},     {24, 1, -512},   {25, 1, -1024},
    {26, 1, -2048},   {27, 1, -4096},   {28, 1, -8192},    {29, 1, -16384}, {30, 1, -32768}, {31, 1, -65536},
    {33, 1, -262144}, {34, 1, -524288}, {35, 1, -1048576}, {36, 10, 0},     {37, 100, 0},
};

/// The first bytes as hex digits. Those that are missing count as 0.
int nibbles(ByteView value, std::size_t count)
{
    // The bytes 00 04 00 00 give 4 * 256 = 1024, which DistanceFrom1024 shows as 0.
    int number = 0;
    for (std::size_t i = 0; i < count; ++i)
        number = number * 16 + (i < value.size() ? value[i] : 0);
    return number;
}

QString inThreeColumns(int number)
{
    return QString::number(number).rightJustified(3);
}

QString withDecimals(unsigned number, int decimals)
{
    // Padding to one digit more than the decimals keeps a digit before the point: with two
    // decimals, 5 becomes 005 and then 0.05.
    QString digits = QString::number(number).rightJustified(decimals + 1, u'0');
    return digits.insert(digits.size() - decimals, u'.');
}

/// The two tables that the loaded boards fill, and the text that each takes from a board.
QString PLUGIN_BOARD_INFO::*boardTextOf(std::string_view tableName)
{
    if (tableName == "PlugInBoardName")
        return &PLUGIN_BOARD_INFO::Name;
    return tableName == "PlugInVoiceFileName" ? &PLUGIN_BOARD_INFO::VoiceFile : nullptr;
}

DSOBJ readTable(const TemplateSection& section, const CPlugInBoardBlk* boards)
{
    DSOBJ style;
    std::unordered_map<std::string, QString> texts;
    style.name = fromTemplateText(section.name());
    // The cast keeps the low eight bits, so the size is never negative when textOf compares it
    // with a length.
    style.szPrm = static_cast<std::uint8_t>(section.integer("szPrm"));
    // Of two lines with one key a map's template keeps the later, a board's the earlier.
    const auto add = [&](Tokens line) {
        const auto [entry, isNew] = texts.try_emplace(std::string(line.GetNextToken()));
        if (isNew || boards)
            entry->second = line.GetNextTokenString();
    };

    // Only a map's template can have tables filled by boards. In a board's own template, and under
    // any other name, all lines of the section are added.
    const auto boardText = boards ? boardTextOf(section.name()) : nullptr;
    if (!boardText) {
        std::ranges::for_each(section.lines(), add);
    } else if (section.count() + boards->GetBoardCount() > 0) {
        // Of the section itself only the first line is used; the other texts come from the boards.
        add(section.tokens(0));
        for (const PLUGIN_BOARD_DATA& board : boards->boards())
            texts[bytesToHex(board.info.identity())] = board.info.*boardText;
    }
    style.table = TextTable(texts);
    return style;
}

} // namespace

std::optional<QString> DSOBJ::textOf(ByteView value) const
{
    // With szPrm 2 the value 01 02 03 is looked up as 02 03. A value no longer than szPrm is
    // looked up whole.
    if (szPrm != 0 && szPrm < std::ssize(value))
        value = value.last(szPrm);
    return table.find(value);
}

std::vector<DSOBJ> readDisplayTables(const CIniFileJob& file, const CPlugInBoardBlk* boards)
{
    using Search = TemplateSection::Search;

    // A table's place in this list decides its style number, so the order must be kept.
    std::vector<DSOBJ> tables;
    const TemplateSection list(file, "DispStyleList");
    for (const auto& section : list.listedSections(boards ? Search::AfterThisSection : Search::WholeFile))
        tables.push_back(readTable(section, boards));
    return tables;
}

bool CDispStyle::Load(const QString& templatePath, const CPlugInBoardBlk& boards)
{
    // Clearing first means that a failed read leaves no tables, rather than those of the previous
    // template.
    Clear();
    return tryReading([&] { m_tables = readDisplayTables(CIniFileJob(templatePath), &boards); });
}

std::optional<QString> CDispStyle::GetText(int style, ByteView value, const CPlugInBoardBlk* boards) const
{
    return style >= FirstTableStyle ? GetTableText(style, value, boards) : GetNumericText(style, value);
}

std::optional<QString> CDispStyle::GetNumericText(int style, ByteView value)
{
    // Of a longer value only the first four bytes count, as many as an int holds.
    const int number = BigEndianToInt(value.first(std::min(value.size(), sizeof(int))));
    switch (static_cast<NumericStyle>(style)) {
    case NumericStyle::DistanceFrom1024: return QString::number(std::abs(nibbles(value, 4) - 1024));
    case NumericStyle::DistanceFrom128: return QString::number(std::abs(nibbles(value, 2) - 128));
    case NumericStyle::NumberFromOne: return inThreeColumns(nibbles(value, 1) + 1);
    case NumericStyle::NumberFromZero:
    case NumericStyle::OtherNumberFromZero: return inThreeColumns(nibbles(value, 1));
    case NumericStyle::Tenths: return withDecimals(number, 1);
    case NumericStyle::Hundredths: return withDecimals(number, 2);
    }

    // Styles without a case above end up here. One that is in neither place, such as 32, has no
    // text.
    const auto* linear = std::ranges::find(LinearStyles, style, &LinearStyle::style);
    if (linear == std::end(LinearStyles))
        return std::nullopt;
    // Multiplied in 64 bits, since a large number times 100 would overflow an int.
    return QString::number(qint64{number} * linear->factor + linear->offset);
}

std::optional<QString> CDispStyle::GetTableText(int style, ByteView value,
                                                const CPlugInBoardBlk* boards) const
{
    if (style < FirstTableStyle)
        return std::nullopt;
    // Style 500 is tried as the map's table 400 first, and as the board's table 0 only if the map
    // has no such table.
    const DSOBJ* table = elementAt(m_tables, style - FirstTableStyle);
    if (!table && boards)
        table = boards->GetDispStyle(style - FirstBoardStyle);
    return table ? table->textOf(value) : std::nullopt;
}

std::optional<QString> CDispStyle::textOfNumber(int tableNumber, int number) const
{
    const DSOBJ* table = elementAt(m_tables, tableNumber);
    for (std::size_t width = 1; table && width <= sizeof(int); ++width) {
        const Bytes value = IntToBigEndian(number, width);
        // A width too narrow for the number does not give it back and is skipped: 300 needs two
        // bytes, 01 2C. Wider keys are then tried until one has a text.
        if (BigEndianToInt(value) != number)
            continue;
        if (auto text = table->textOf(value))
            return text;
    }
    return std::nullopt;
}
