#pragma once

#include "files/converters/byte_map.h"

#include <array>

/// The v7q voice image, which every conversion reads or writes.
namespace v7q {

constexpr std::size_t ImageSize = 522624;

struct Group {
    Records names;
    Records voices;
};

constexpr Group Bank1 = {{608, 32, 128}, {39712, 960, 128}};
constexpr Group Bank2 = {{4704, 32, 128}, {162592, 960, 128}};
constexpr Group Drums = {{8832, 32, 32}, {286528, 5072, 32}};
constexpr Group Plugins1 = {{9888, 32, 64}, {455008, 352, 64}};
constexpr Group Plugins2 = {{11936, 32, 64}, {477536, 352, 64}};
constexpr Group Plugins3 = {{13984, 32, 64}, {500064, 352, 64}};

/// In the order of their memory types.
inline constexpr std::array Groups = {Bank1, Bank2, Drums, Plugins1, Plugins2, Plugins3};

/// Where a kind of voice keeps its four effect blocks and its controller sets.
struct CommonPart {
    std::array<int, 4> effects;
    Records controllerSets;
};

constexpr CommonPart NormalCommon = {{103, 139, 176, 210}, {244, 5, 6}};
constexpr CommonPart DrumCommon = {{94, 130, 167, 201}, {235, 5, 6}};
constexpr CommonPart PluginCommon = {{95, 131, 168, 202}, {236, 5, 2}};

constexpr Records Elements = {312, 159, 4};
constexpr Records DrumKeys = {265, 50, 73};

/// The bytes of an element or a drum key that choose its wave.
struct WaveFields {
    int memory;  ///< 0 for the preset waves
    int number;  ///< a pair
    int centred; ///< a value around 64 that some waves shift
};

constexpr WaveFields ElementWave = {1, 3, 59};
constexpr WaveFields KeyWave = {1, 6, 31};

/// A drum key's output is a pair. Other formats write the default as 0.
constexpr int KeyOutput = 8;
constexpr int DefaultKeyOutput = pairValue(63, 16);

constexpr int ArpeggioType = 20;

} // namespace v7q
