/*
 * Makes the bytes that tests and fuzzers feed in: reproducible noise, files of two old formats,
 * and small helpers to cut, patch and resize them.
 */
#include "tests/files/sample_files.h"

#include <algorithm>

Bytes noise(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    std::uint8_t* const data = bytes.data();
    for (std::size_t index = 0; index < size; ++index) {
        // Unsigned arithmetic wraps, which keeps the sequence defined. The shift leaves the top 7
        // of 32 bits, so values run from 0 to 127.
        seed = seed * 1664525 + 1013904223;
        data[index] = seed >> 25;
    }
    return bytes;
}

Bytes v2qFile()
{
    Bytes file = noise(284544, 2);
    // The order matters: the text and the spaces overwrite the first 32 bytes of the 0xFF block,
    // and KVDN goes into what remains.
    put(file, 0, Bytes(128, 0xFF));
    put(file, 0, bytesOf("A0636 QVN EDITORVer 01.00"));
    put(file, 25, Bytes(7, ' '));
    put(file, 48, bytesOf("KVDN"));
    return file;
}

Bytes v6qFile()
{
    Bytes file = noise(409088, 6);
    put(file, 0, bytesOf("A0728 QVN V1.00"));
    file[15] = 0;
    return file;
}

Bytes slice(ByteView bytes, std::size_t offset, std::size_t size)
{
    return toBytes(bytes.subspan(offset, size));
}

Bytes damaged(Bytes bytes, std::size_t offset)
{
    // at() throws for an offset outside the data. Flipping 0x40 keeps a seven-bit byte within
    // seven bits.
    bytes.at(offset) ^= 0x40;
    return bytes;
}

Bytes resized(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

void put(MutableByteView bytes, std::size_t offset, const Bytes& values)
{
    // The values must fit behind the offset; subspan() does not extend the data.
    std::ranges::copy(values, bytes.subspan(offset, values.size()).begin());
}

QByteArray withSectionsInFront(const QByteArray& text, const std::string& sections)
{
    return QByteArray::fromStdString(sections).replace("\n", "\r\n") + text;
}

const std::string OtherNormalBlockOrder = R"(
[Normal Blocks]
size=18
0=0,400000
1=0,400200
2=0,400100
3=0,400300
4=0,400400
5=0,400500
6=0,410000
7=0,420000
8=0,440000
9=0,410100
10=0,420100
11=0,440100
12=0,410200
13=0,420200
14=0,440200
15=0,410300
16=0,420300
17=0,440300
)";
