/*
 * Packs a block into a system exclusive dump and unpacks it again. The checksum covers count,
 * address and data and brings their sum to a multiple of 128, so decode() can run the same
 * function over the whole body, checksum included, and expect 0.
 */
#include "instrument/dump_format.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {

constexpr std::size_t CountSize = 2;
constexpr std::size_t ChecksumSize = 1;

std::uint8_t checksum(VirtualInstrument::ByteView bytes)
{
    // A sum of 300 gives 84, as 384 is three times 128.
    return -std::accumulate(bytes.begin(), bytes.end(), 0u) & 0x7F;
}

} // namespace

// Needs at least three bytes; the callers see to that.
VirtualInstrument::Address DumpFormat::addressAt(VirtualInstrument::ByteView bytes)
{
    return {bytes[0], bytes[1], bytes[2]};
}

VirtualInstrument::Bytes DumpFormat::encode(const VirtualInstrument::Block& block, std::uint8_t deviceNumber)
{
    const auto count = static_cast<std::uint8_t>(block.data.size());
    const auto [high, mid, low] = block.address;
    VirtualInstrument::Bytes message{Start, Manufacturer, deviceNumber, Model, 0, count, high, mid, low};
    // A block without data is valid: headers and footers are sent like this, with a count of 0.
    std::ranges::copy(block.data, std::back_inserter(message));
    message.push_back(checksum(std::span(message).subspan(PrefixSize)));
    message.push_back(End);
    return message;
}

std::optional<VirtualInstrument::Block> DumpFormat::decode(VirtualInstrument::ByteView body)
{
    constexpr std::size_t overhead = CountSize + AddressSize + ChecksumSize;
    // The size is tested first, since the unsigned subtraction below would wrap. The overhead is
    // 6, so a body of 10 bytes has to carry a count of 4.
    if (body.size() < overhead || checksum(body) != 0)
        return std::nullopt;
    const auto data = body.subspan(CountSize + AddressSize, body.size() - overhead);
    if (data.size() != body[0] * 256u + body[1])
        return std::nullopt;
    return VirtualInstrument::Block{addressAt(body.subspan(CountSize)), {data.begin(), data.end()}};
}
