#pragma once

#include <cstdint>
#include <span>

/// The bulk dumps of everything the instrument holds when it is switched on, back to back. The build
/// generates them from data/templates.
std::span<const std::uint8_t> factoryDump();
