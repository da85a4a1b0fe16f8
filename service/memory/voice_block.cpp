#include "service/memory/voice_block.h"

namespace {

constexpr std::uint8_t Mark = 'u';

enum HeaderByte : std::size_t { MarkAt, BankAt, FirstAt, LastAt, HeaderSize };

} // namespace

Bytes VoiceBlock::toBytes() const
{
    Bytes bytes(HeaderSize);
    bytes[MarkAt] = Mark;
    bytes[BankAt] = static_cast<std::uint8_t>(bank);
    bytes[FirstAt] = static_cast<std::uint8_t>(first);
    bytes[LastAt] = static_cast<std::uint8_t>(first + images.size() - 1);
    for (const ByteView image : images)
        bytes.insert(bytes.end(), image.begin(), image.end());
    return bytes;
}

std::optional<VoiceBlock> VoiceBlock::parse(ByteView bytes, std::size_t voiceSize)
{
    if (bytes.size() < HeaderSize || bytes[MarkAt] != Mark || bytes[LastAt] < bytes[FirstAt])
        return std::nullopt;
    const std::size_t count = bytes[LastAt] - bytes[FirstAt] + 1;
    if (bytes.size() != HeaderSize + count * voiceSize)
        return std::nullopt;

    VoiceBlock block{bytes[BankAt], bytes[FirstAt], {}};
    for (std::size_t n = 0; n < count; ++n)
        block.images.push_back(bytes.subspan(HeaderSize + n * voiceSize, voiceSize));
    return block;
}

std::optional<int> VoiceBlock::sourceBank(ByteView bytes)
{
    if (bytes.size() <= BankAt)
        return std::nullopt;
    return static_cast<std::int8_t>(bytes[BankAt]);
}
