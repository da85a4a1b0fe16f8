#pragma once

#include "instrument/virtual_instrument.h"

/// The bytes of the instrument's own system exclusive messages.
namespace DumpFormat {

constexpr std::uint8_t Start = 0xF0;
constexpr std::uint8_t End = 0xF7;
constexpr std::uint8_t Manufacturer = 0x7D;
constexpr std::uint8_t Model = 0x5B;

/// Start, manufacturer, kind with device number, model.
constexpr std::size_t PrefixSize = 4;
constexpr std::size_t AddressSize = 3;

/// The high half of a message's third byte.
enum class Kind : std::uint8_t { Dump = 0x00, Change = 0x10, Request = 0x20 };

/// The address with which `bytes` begin.
VirtualInstrument::Address addressAt(VirtualInstrument::ByteView bytes);

VirtualInstrument::Bytes encode(const VirtualInstrument::Block& block, std::uint8_t deviceNumber);

/// `body` is what lies between a dump's prefix and its end. Empty if count or checksum is wrong.
std::optional<VirtualInstrument::Block> decode(VirtualInstrument::ByteView body);

} // namespace DumpFormat
