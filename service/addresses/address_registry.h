#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names by which controls and dialogs know the parameters. The registry answers while some service holds
// a reference on it. Safe from any thread.

struct NamedAddress {
    /// Below 256 the high byte, with the middle byte left to the name; else high and middle byte.
    std::uint16_t addressPart = 0;
    std::uint8_t low = 0;
    int size = 0;
};

struct NamedAddressEntry {
    std::string name;
    NamedAddress address;
};

/// Both answer the new count.
int AddRefNamedAddressRegistry();
int ReleaseNamedAddressRegistry();

/// Null if there is no such block.
const std::vector<NamedAddressEntry>* FindNamedAddressBlock(std::string_view block);
/// Without a parameter name, the block's first entry.
std::optional<NamedAddress> LookupNamedAddress(std::string_view block, std::string_view parameter);
