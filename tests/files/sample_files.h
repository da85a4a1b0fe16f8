#pragma once

#include "platform/system/bytes.h"

#include <QByteArray>

#include <string>
#include <string_view>

/// Seven-bit bytes that differ from seed to seed, and are the same in every run.
Bytes noise(std::size_t size, unsigned seed);

/// Voice files of the two old formats: the header, then noise.
Bytes v2qFile();
Bytes v6qFile();

Bytes slice(ByteView bytes, std::size_t offset, std::size_t size);
/// A copy with one bit changed, and one that is cut or filled up with zeros.
Bytes damaged(Bytes bytes, std::size_t offset);
Bytes resized(Bytes bytes, std::size_t size);
Bytes bytesOf(std::string_view text);
void put(MutableByteView bytes, std::size_t offset, const Bytes& values);

/// A template's text with sections in front of it, which take the place of those of the same name.
QByteArray withSectionsInFront(const QByteArray& text, const std::string& sections);
/// For the voice template: a normal voice's record with its second and third block the other way round than
/// in its image.
extern const std::string OtherNormalBlockOrder;
