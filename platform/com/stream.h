#pragma once

#include "platform/com/com_object.h"
#include "platform/system/bytes.h"

#include <limits>

class VARUK_EXPORT IStream : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x10);

    /// Reading past the end is no failure: `done` (which may be null) tells how many bytes there were.
    virtual HRESULT Read(void* bytes, std::uint32_t size, std::uint32_t* done) = 0;
    virtual HRESULT Write(const void* bytes, std::uint32_t size, std::uint32_t* done) = 0;
};

class VARUK_EXPORT IPersist : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x11);

    virtual HRESULT GetClassID(GUID* classId) = 0;
};

class VARUK_EXPORT IPersistStream : public IPersist {
public:
    static constexpr GUID Iid = platformId(0x12);

    /// S_OK if there is something unsaved.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(std::uint64_t* size) = 0;
};

/// Reads `size` bytes into `bytes`, or fails. Memory is taken as the bytes arrive, so a size that came
/// from the stream itself needs no other check.
HRESULT readExactly(IStream& stream, std::size_t size, Bytes& bytes);
/// A short write is a failure.
HRESULT writeAll(IStream& stream, ByteView bytes);
/// True if nothing is left to read. Takes a byte if there is one; a stream that fails is not at its end.
bool isAtEnd(IStream& stream);

/// A block is a 32-bit big-endian length and that many bytes.
HRESULT readBlock(IStream& stream, Bytes& bytes);
HRESULT writeBlock(IStream& stream, ByteView bytes);

/// A stream in memory that is read from its start and written at its end. One thread at a time.
class MemoryStream final : public ComObject<IStream> {
public:
    explicit MemoryStream(Bytes bytes = {}, std::size_t capacity = std::numeric_limits<std::size_t>::max());

    HRESULT Read(void* bytes, std::uint32_t size, std::uint32_t* done) override;
    HRESULT Write(const void* bytes, std::uint32_t size, std::uint32_t* done) override;

    const Bytes& bytes() const { return m_bytes; }
    void rewind() { m_position = 0; }

private:
    Bytes m_bytes;
    std::size_t m_capacity;
    std::size_t m_position = 0;
};
