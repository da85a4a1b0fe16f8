/*
 * Reads a template once, splits it into lines and sections, and installs damaged copies of it.
 * edit() goes from a section to a line, from there to a field, and writes the result; restore()
 * writes the lines as they were read. The lines in memory never change, so damage does not add up
 * from one edit() to the next.
 */
#include "tests/fuzz/edited_template.h"

#include "model/map/memory_map.h"
#include "model/templates/template_reader.h"
#include "platform/system/files.h"
#include "tests/support/temporary_installation.h"

#include <QDir>
#include <QRegularExpression>

namespace {

constexpr int MostEdits = 4;

// Sits around the limits of common number types: 2147483647 is the largest signed 32-bit value,
// 4294967296 the first that needs more than 32 bits. Since fields are joined by commas, "0,0" also
// adds a field.
constexpr const char* AwkwardFields[] = {
    "",
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "8",
    "9",
    "16",
    "33",
    "127",
    "128",
    "255",
    "256",
    "4096",
    "65535",
    "65536",
    "-1",
    "-2",
    "999999",
    "FF",
    "FFFF",
    "2147483647",
    "2147483646",
    "-2147483648",
    "4294967296",
    "7FFFFFFF",
    "80000000",
    "000000",
    "7F7F7F",
    "FFFFFF",
    "FFFFFFFFFFFFFFFFFFFF",
    "0,0",
    "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0",
};

/// Most parts, cases and tables of texts are like the rest of their kind, and would draw most of the edits.
bool isMoreOfTheSame(const QByteArray& header)
{
    // Part 1 and Case 1 remain as examples of their kind; numbers such as 2 or 10 match and are
    // left out. Of the tables of texts, those starting with Category, Reverb or Pan stay.
    static const QRegularExpression alike(R"((Part ?|Case )([2-9]|1\d)|^\[(?!Category|Reverb|Pan)\w+ Texts)");
    return alike.match(QString::fromLatin1(header)).hasMatch();
}

/// Of a section header, its name.
QByteArrayList fieldsOf(const QByteArray& line)
{
    // A line without an equals sign is taken whole, as indexOf() gives -1 and mid() then starts at
    // 0. The list always has at least one field, because split() returns one even for empty text.
    return line.startsWith('[') ? QByteArrayList{line.mid(1).chopped(1)}
                                : line.mid(line.indexOf('=') + 1).split(',');
}

} // namespace

EditedTemplate::EditedTemplate(const QString& name)
    : m_path(instrumentFolder() + u'/' + name)
    , m_lines(toByteArray(readFile(m_path).value()).replace('\r', "").split('\n'))
{
    m_lines.removeAll(QByteArray());
    for (qsizetype line = 0; line < m_lines.size(); ++line) {
        if (m_lines[line].startsWith('['))
            m_sections.push_back({line, 0});
        // Counts the header line too. Lines ahead of the first section belong to none and are not
        // picked.
        if (!m_sections.empty())
            ++m_sections.back().lineCount;
    }
    // Drops sections from the choice only; their lines stay in the text that is installed.
    std::erase_if(m_sections,
                  [this](const Section& section) { return isMoreOfTheSame(m_lines[section.header]); });
}

void EditedTemplate::edit(Choices& choices) const
{
    QByteArrayList lines = m_lines;
    for (int left = 1 + choices.below(MostEdits); left > 0 && !choices.atEnd(); --left) {
        const qsizetype line = chooseLine(choices);
        // Starts from the unchanged line, so of two edits to one line the later wins.
        lines[line] = editedLine(line, choices);
    }
    install(lines);
}

// The keys that size and place a section's list come first.
qsizetype EditedTemplate::chooseLine(Choices& choices) const
{
    constexpr qsizetype FirstLines = 10;
    const auto [header, lineCount] = choices.oneOf(m_sections);
    // Half of the draws take any line of the section, the others one of its first ten. Offset 0 is
    // the header.
    return header + choices.below(choices.oneIn(2) ? lineCount : std::min(lineCount, FirstLines));
}

QByteArray EditedTemplate::editedLine(qsizetype line, Choices& choices) const
{
    const QByteArray& text = m_lines[line];
    const QByteArray key = text.left(text.indexOf('=') + 1);
    // No equals sign, as in a header. The line is blanked, which joins its entries to the section
    // above, or becomes some section's header, which can create a duplicate.
    if (key.isEmpty())
        return choices.oneIn(2) ? QByteArray() : m_lines[choices.oneOf(m_sections).header];

    QByteArrayList fields = fieldsOf(text);
    switch (choices.below(16)) {
    case 0: return {};
    // Always cuts off at least one field, and may leave the key without a value.
    case 1: fields.resize(choices.below(fields.size())); break;
    case 2: fields = fieldsOf(m_lines[chooseLine(choices)]); break;
    default: {
        QByteArray& field = choices.oneOf(fields);
        field = editedField(field, choices);
    }
    }
    return key + fields.join(',');
}

QByteArray EditedTemplate::editedField(const QByteArray& field, Choices& choices) const
{
    QByteArray edited = field;
    switch (choices.below(10)) {
    case 0: return toByteArray(choices.bytes(8));
    case 1: return field.repeated(choices.below(100));
    case 2: return fieldsOf(m_lines[choices.oneOf(m_sections).header]).front();
    case 3: return choices.oneOf(fieldsOf(m_lines[chooseLine(choices)]));
    // Text that is not a number counts as 0. The sum is formed in 64 bits, so 2147483647 can
    // become 2147483649 without overflow.
    case 4: return QByteArray::number(field.toInt() + qint64{choices.below(5)} - 2);
    case 5:
    case 6: {
        const qsizetype position = choices.below(field.size());
        return edited.replace(position, 1, QByteArray::number(choices.below(16), 16).toUpper());
    }
    default: return choices.oneOf(AwkwardFields);
    }
}

void EditedTemplate::install(const QByteArrayList& lines) const
{
    installation().write(QDir(installation().path()).relativeFilePath(m_path), lines.join("\r\n") + "\r\n");
    // Makes the next load read the file again instead of reusing what was read from this path
    // before.
    CIniFileJob::forget(m_path);
}
