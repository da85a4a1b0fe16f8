/*
 * Holds bytes in a union of an eight-byte array and a heap pointer, and the capacity alone tells
 * which of the two is in use. Construction from a view goes through resizeZeroed() and then fills
 * data(); push_back() extends through grow(), which carries the bytes over to a new block; a move
 * hands the block over in takeFrom(). An object that gives its block away returns to the inline
 * state, so its destructor can still run.
 */
#pragma once

#include "platform/system/bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

/// A short string of bytes that keeps up to `InlineSize` of them inside the object, and longer ones on the
/// heap. For the many small values that a template describes, where a vector would allocate each one.
class SmallBytes {
public:
    static constexpr std::size_t InlineSize = 8;

    SmallBytes() = default;
    /// `size` zero bytes.
    explicit SmallBytes(std::size_t size) { resizeZeroed(size); }
    SmallBytes(std::initializer_list<std::uint8_t> bytes)
        : SmallBytes(ByteView(bytes.begin(), bytes.size()))
    {
    }
    explicit SmallBytes(ByteView bytes)
    {
        resizeZeroed(bytes.size());
        std::ranges::copy(bytes, data());
    }
    SmallBytes(const SmallBytes& other)
        : SmallBytes(ByteView(other))
    {
    }
    // There is nothing to release here: the member initialisers have already made this object
    // empty and inline.
    SmallBytes(SmallBytes&& other) noexcept { takeFrom(other); }
    SmallBytes& operator=(const SmallBytes& other)
    {
        // The copy is complete before the move assignment releases the old bytes, so an allocation
        // that throws leaves this object unchanged.
        if (this != &other)
            *this = SmallBytes(other);
        return *this;
    }
    SmallBytes& operator=(SmallBytes&& other) noexcept
    {
        // Without this test a self-move would free the block and then take it over from itself.
        if (this != &other) {
            release();
            takeFrom(other);
        }
        return *this;
    }
    ~SmallBytes() { release(); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The pointer goes stale when push_back() grows the storage. For inline bytes it points into
    // the object itself, so it does not follow a move.
    std::uint8_t* data() { return onHeap() ? m_heap : m_inline; }
    const std::uint8_t* data() const { return onHeap() ? m_heap : m_inline; }
    std::uint8_t* begin() { return data(); }
    std::uint8_t* end() { return data() + m_size; }
    const std::uint8_t* begin() const { return data(); }
    const std::uint8_t* end() const { return data() + m_size; }
    std::uint8_t& operator[](std::size_t index) { return data()[index]; }
    std::uint8_t operator[](std::size_t index) const { return data()[index]; }
    std::uint8_t front() const { return data()[0]; }

    void push_back(std::uint8_t byte)
    {
        // A full inline object grows from 8 to max(16, 9) = 16 bytes, then to 32. Doubling keeps
        // repeated appends cheap.
        if (m_size == m_capacity)
            grow(std::max<std::size_t>(2 * m_capacity, InlineSize + 1));
        data()[m_size++] = byte;
    }

    operator ByteView() const { return {data(), m_size}; }
    operator MutableByteView() { return {data(), m_size}; }

    friend bool operator==(const SmallBytes& left, const SmallBytes& right)
    {
        return std::ranges::equal(ByteView(left), ByteView(right));
    }

private:
    // Exactly InlineSize bytes still fit in place, so a heap block must have a capacity of at
    // least 9.
    bool onHeap() const { return m_capacity > InlineSize; }

    void resizeZeroed(std::size_t size)
    {
        // Only constructors call this, so m_size is still 0 and grow() has nothing to copy.
        if (size > InlineSize)
            grow(size);
        std::fill_n(data(), size, std::uint8_t{0});
        m_size = static_cast<std::uint32_t>(size);
    }

    void grow(std::size_t capacity)
    {
        auto* bytes = new std::uint8_t[capacity];
        // The old bytes are copied out before release() frees them. m_heap is set after that,
        // because it shares its memory with m_inline.
        std::copy_n(data(), m_size, bytes);
        release();
        m_heap = bytes;
        m_capacity = static_cast<std::uint32_t>(capacity);
    }

    /// Leaves `other` empty.
    void takeFrom(SmallBytes& other)
    {
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        if (other.onHeap()) {
            m_heap = other.m_heap;
            other.keepInPlace();
        } else {
            std::memcpy(m_inline, other.m_inline, InlineSize);
        }
        other.m_size = 0;
        // The inline capacity keeps the destructor of `other` from deleting the block that now
        // belongs here.
        other.m_capacity = InlineSize;
    }

    // Leaves m_size alone: grow() keeps its value, and takeFrom() overwrites it.
    void release()
    {
        if (onHeap()) {
            delete[] m_heap;
            keepInPlace();
        }
        m_capacity = InlineSize;
    }

    /// Copying zeros into the bytes in place makes them the union's member that is in use again.
    void keepInPlace()
    {
        constexpr std::uint8_t Zeros[InlineSize] = {};
        std::memcpy(m_inline, Zeros, InlineSize);
    }

    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = InlineSize;
    union {
        std::uint8_t m_inline[InlineSize] = {};
        std::uint8_t* m_heap;
    };
};
