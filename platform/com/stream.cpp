#include "platform/com/stream.h"

#include <algorithm>

namespace {

constexpr std::size_t LengthSize = 4;
constexpr std::size_t ReadStep = 1024 * 1024;

} // namespace

HRESULT readExactly(IStream& stream, std::size_t size, Bytes& bytes)
{
    bytes.clear();
    while (bytes.size() < size) {
        const std::size_t start = bytes.size();
        const auto step = static_cast<std::uint32_t>(std::min(size - start, ReadStep));
        bytes.resize(start + step);
        std::uint32_t done = 0;
        if (const HRESULT result = stream.Read(&bytes[start], step, &done); FAILED(result))
            return result;
        if (done != step)
            return STG_E_READFAULT;
    }
    return S_OK;
}

HRESULT writeAll(IStream& stream, ByteView bytes)
{
    std::uint32_t done = 0;
    const HRESULT result = stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done);
    if (FAILED(result))
        return result;
    return done == bytes.size() ? S_OK : STG_E_MEDIUMFULL;
}

bool isAtEnd(IStream& stream)
{
    std::uint8_t next = 0;
    std::uint32_t done = 0;
    return SUCCEEDED(stream.Read(&next, 1, &done)) && done == 0;
}

HRESULT readBlock(IStream& stream, Bytes& bytes)
{
    Bytes length;
    if (const HRESULT result = readExactly(stream, LengthSize, length); FAILED(result))
        return result;
    return readExactly(stream, static_cast<std::uint32_t>(BigEndianToInt(length)), bytes);
}

HRESULT writeBlock(IStream& stream, ByteView bytes)
{
    const HRESULT result = writeAll(stream, IntToBigEndian(static_cast<int>(bytes.size()), LengthSize));
    return FAILED(result) ? result : writeAll(stream, bytes);
}

MemoryStream::MemoryStream(Bytes bytes, std::size_t capacity)
    : m_bytes(std::move(bytes))
    , m_capacity(std::max(capacity, m_bytes.size()))
{
}

HRESULT MemoryStream::Read(void* bytes, std::uint32_t size, std::uint32_t* done)
{
    const std::size_t count = std::min<std::size_t>(size, m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, static_cast<std::uint8_t*>(bytes));
    m_position += count;
    storeIfWanted(done, static_cast<std::uint32_t>(count));
    return S_OK;
}

HRESULT MemoryStream::Write(const void* bytes, std::uint32_t size, std::uint32_t* done)
{
    const std::size_t count = std::min<std::size_t>(size, m_capacity - m_bytes.size());
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), first, first + count);
    storeIfWanted(done, static_cast<std::uint32_t>(count));
    return count == size ? S_OK : STG_E_MEDIUMFULL;
}
