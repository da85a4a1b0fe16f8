#pragma once

#include "platform/memapi/mem_api.h"
#include "service/addresses/address_registry.h"

// A name is two hex digits for the middle byte, a block, "/" and a parameter: "FEkMixPart/kPartVolume".
// It stands for one address for each index:
//
//   middle byte FE   the index            "@" before the parameter   its low byte plus the index
//   middle byte FD   the index plus 1     "#" before the parameter   the same, for any index
//
// Further entries follow a ";" and take over where the indexes of the one before end. They begin with two
// more hex digits, the number of their indexes.

/// How many parts or drum keys a block has.
short instanceCount(int addressPart);

/// "block/parameter", without hex digits.
std::optional<NamedAddress> lookUpParameter(std::string_view name);

/// A block or parameter that the registry does not know gives high and low byte 0.
NAMED_ADRS_LIST parseNamedAddress(std::string_view name);

/// The address that the entries stand for at this index. Nothing if none of them applies.
std::optional<NAMED_ADRS_ITEM> addressForIndex(const NAMED_ADRS_LIST& entries, int index);
