/*
 * Turns a parameter's text name into a list of address entries, and picks from such a list the
 * address for one index. A NameReader consumes the text from the front, so the entry readers must
 * call it in the order in which the fields stand. Bytes that depend on the index stay in the
 * entries as negative numbers, which lets one parsed list serve many indexes: addressForIndex()
 * fills them in on a copy.
 */
#include "service/addresses/address_names.h"

#include "service/memory/instrument_layout.h"

#include <charconv>

namespace {

// FE and FD as middleByte() returns them: 0xFE - 0x100 is -2 and 0xFD - 0x100 is -3.
constexpr short MiddleIsIndex = -2;
constexpr short MiddleIsNextIndex = -3;
/// A low byte that counts from the index is kept as one of these less the byte.
constexpr int IndexedLow = -1;
// Far enough from IndexedLow to keep the two ranges apart: low bytes 0 to 255 become -1 to -256
// with "@", and -1001 to -1256 with "#".
constexpr int AlwaysIndexedLow = -1001;

class NameReader {
public:
    struct Parameter {
        std::optional<NamedAddress> address;
        char marker = 0;
    };

    explicit NameReader(std::string_view text)
        : m_rest(text)
    {
    }

    bool atEnd() const { return m_rest.empty(); }

    /// 0 for anything but hex digits.
    std::uint8_t hexByte()
    {
        const std::string_view digits = take(2);
        std::uint8_t byte = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), byte, 16);
        return byte;
    }

    short middleByte()
    {
        const int byte = hexByte();
        return byte < 0x80 ? byte : byte - 0x100;
    }

    Parameter parameter()
    {
        const std::string_view block = word();
        std::string_view name;
        char marker = 0;
        if (skip('/')) {
            marker = skip('@') ? '@' : skip('#') ? '#' : '\0';
            name = word();
        }
        skip(';');
        return {LookupNamedAddress(block, name), marker};
    }

private:
    std::string_view take(std::size_t count)
    {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    // Leaves the separator for skip(). Without one, find_first_of() gives npos and the whole rest
    // is taken.
    std::string_view word() { return take(m_rest.find_first_of(";/")); }
    bool skip(char expected) { return m_rest.starts_with(expected) && !take(1).empty(); }

    std::string_view m_rest;
};

NAMED_ADRS_ITEM readFirstEntry(NameReader& reader)
{
    NAMED_ADRS_ITEM item;
    item.middle = reader.middleByte();
    const auto [found, marker] = reader.parameter();
    const NamedAddress address = found.value_or(NamedAddress{});

    item.high = address.addressPart;
    // A wide address part brings its own middle byte, which replaces the one from the digits:
    // 0x3601 gives high 0x36 and middle 0x01.
    if (address.addressPart > 0xFF) {
        item.high = address.addressPart >> 8;
        item.middle = address.addressPart & 0xFF;
    }
    item.low = address.low;
    if (marker)
        item.low = (marker == '@' ? IndexedLow : AlwaysIndexedLow) - address.low;
    item.indexCount = instanceCount(address.addressPart);
    return item;
}

NAMED_ADRS_ITEM readFurtherEntry(NameReader& reader, const NAMED_ADRS_ITEM& before)
{
    NAMED_ADRS_ITEM item;
    item.firstIndex = before.firstIndex + before.indexCount;
    item.indexCount = reader.hexByte();
    item.middle = reader.middleByte();
    const NamedAddress address = reader.parameter().address.value_or(NamedAddress{});
    item.high = address.addressPart;
    item.low = address.low;
    return item;
}

NAMED_ADRS_ITEM withIndex(NAMED_ADRS_ITEM item, int index)
{
    if (item.middle == MiddleIsIndex || item.middle == MiddleIsNextIndex)
        item.middle = index - item.firstIndex + (item.middle == MiddleIsNextIndex ? 1 : 0);
    // Low byte 0x0D with "@" is kept as -14, so index 2 gives -1 + 14 + 2 = 15. The whole index
    // counts here, whereas the middle byte counts from firstIndex.
    if (item.low < 0)
        item.low = (item.low <= AlwaysIndexedLow ? AlwaysIndexedLow : IndexedLow) - item.low + index;
    return item;
}

} // namespace

short instanceCount(int addressPart)
{
    return addressPart >= DrumKeyHigh && addressPart <= DrumKeyEqHigh ? DrumKeyCount : PartCount;
}

std::optional<NamedAddress> lookUpParameter(std::string_view name)
{
    return NameReader(name).parameter().address;
}

NAMED_ADRS_LIST parseNamedAddress(std::string_view name)
{
    if (name.size() <= 1)
        return {};
    NameReader reader(name);
    NAMED_ADRS_LIST entries{readFirstEntry(reader)};
    // Ends for any text, because hexByte() takes at least one character while some are left.
    while (!reader.atEnd())
        entries.push_back(readFurtherEntry(reader, entries.back()));
    return entries;
}

std::optional<NAMED_ADRS_ITEM> addressForIndex(const NAMED_ADRS_LIST& entries, int index)
{
    // When neither byte of the first entry depends on the index, it answers for every index, even
    // one outside its range.
    if (!entries.empty() && entries.front().middle > MiddleIsIndex && entries.front().low >= 0)
        return entries.front();
    for (const NAMED_ADRS_ITEM& entry : entries) {
        const bool inRange = index >= entry.firstIndex && index < entry.firstIndex + entry.indexCount;
        if (inRange || entry.low <= AlwaysIndexedLow)
            return withIndex(entry, index);
    }
    return std::nullopt;
}
