/*
 * Turns a template's format and type lists into lookups from a kind of data to its message
 * layouts. Loading reads the formats first and checks the positions in the system-exclusive ones,
 * then reads the types, which refer to formats by index. Lookups follow the same chain, and an
 * index outside a list ends in a default: no format, a null pointer or length 0. The helpers for
 * template readers throw instead when a type has no addresses.
 */
#include "model/midi/message_formats.h"

#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

namespace {

void checkPositions(const MIDI_FRMT& format)
{
    // Channel messages are not laid out by position.
    if (format.midi_type != MessageKind::SystemExclusive
        && format.midi_type != MessageKind::PatchedSystemExclusive)
        return;
    // With adrs_pos 3, adrsLen 3 and a template of 5 bytes the data start at 6, so the shortest
    // message has 7 bytes and data_pos may be 0 to 6.
    const int shortestMessage = std::max<int>(format.dataStart() + 1, std::ssize(format.templateBytes));
    requireInTemplate(format.positionsFit() && format.data_pos >= 0 && format.data_pos < shortestMessage,
                      "a format has a position outside its message");
}

MIDI_FRMT readFormat(const TemplateSection& section)
{
    constexpr int Largest = TemplateSection::LargestCount;

    MIDI_FRMT format;
    format.midi_type = static_cast<MessageKind>(section.integer("midi_type"));
    // The first token says how many template bytes follow it in the same entry.
    Tokens beginning = section.tokens("midi_format");
    const int templateLength = beginning.integer();
    format.templateBytes = beginning.bytes(templateLength);
    format.device_num_pos = section.integer("device_num_pos", MIDI_FRMT::Absent, Largest);
    format.byte_count_pos = section.integer("byte_count_pos", MIDI_FRMT::Absent, Largest);
    format.adrs_pos = section.integer("adrs_pos", MIDI_FRMT::Absent, Largest);
    Tokens checksum = section.tokens("checksum");
    format.checksumStart = checksum.integer(MIDI_FRMT::Absent, Largest);
    format.checksumCount = checksum.GetNextTokenIntOrZero();
    format.header = section.integer("header");
    format.adrsLen = section.integer("adrsLen", 0, MidiAddress::MaxSize);
    format.modify_flag = section.integer("modify_flag");
    format.data_pos = section.integerOr("data_pos", 0);
    format.data_len_status = static_cast<PatchWidth>(section.integerOr("data_len_status", 0));
    format.data_status = section.integerOr("data_status", 0);
    format.data_offset = section.integerOr("data_offset", 0);
    checkPositions(format);
    return format;
}

MIDI_TYPE readType(Tokens fields, int formatCount)
{
    // Needs the final format count: three formats give the bounds -1 to 2.
    const auto next = [&] { return fields.integer(MIDI_TYPE::NoFormat, formatCount - 1); };
    // Braces evaluate the calls from left to right, so the fields fill the members in their
    // declared order.
    return {next(), next(), next(), next()};
}

} // namespace

bool MIDI_FRMT::positionsFit() const
{
    // The byte count takes two bytes: with dataStart() at 6 it may begin at 4 but not at 5.
    return adrs_pos >= 0 && (device_num_pos == Absent || fitsInside(device_num_pos, 1, dataStart()))
           && (!hasByteCount() || fitsInside(byte_count_pos, 2, dataStart()));
}

bool CMidiFormat::Load(const QString& templatePath)
{
    *this = {};
    return tryReading([&] {
        const CIniFileJob file(templatePath);
        for (const TemplateSection& section : TemplateSection(file, "midi_format_list").listedSections())
            m_formats.push_back(readFormat(section));
        for (const Tokens& line : TemplateSection(file, "midi_format").lines())
            m_types.push_back(readType(line, static_cast<int>(m_formats.size())));
    });
}

MIDI_TYPE CMidiFormat::GetMidiType(int type) const
{
    return hasElement(m_types, type) ? m_types[type] : MIDI_TYPE();
}

const MIDI_FRMT* CMidiFormat::GetFormat(int index) const
{
    return elementAt(m_formats, index);
}

int CMidiFormat::GetAdrsLen(int type) const
{
    const MIDI_FRMT* format = GetFormat(GetMidiType(type).parameterFormat);
    return format ? format->adrsLen : 0;
}

int CMidiFormat::requireAdrsLen(int type) const
{
    // An unknown type, a type without a parameter format and a format without address bytes all
    // give 0 here.
    const int length = GetAdrsLen(type);
    if (length == 0)
        throw TemplateError("MIDI type " + std::to_string(type) + " has no addresses");
    return length;
}

PRM_ADDRESS CMidiFormat::readAddress(Tokens& fields) const
{
    const int type = fields.integer();
    return {type, fields.address(requireAdrsLen(type))};
}
