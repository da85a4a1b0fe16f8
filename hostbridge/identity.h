#pragma once

#include "platform/com/unknown.h"

inline constexpr char ProductTitle[] = "VARUK RQ6/7/8 (Multi)";

/// Hosts keep these in their projects, so they never change.
inline constexpr H_GUID ComponentClassId{0x3d7a91e4, 0x52c8, 0x4b07, 0xa3, 0x1f, 0x6e,
                                         0x90,       0xd2,   0x4c,   0x17, 0x01};
inline constexpr H_GUID PageClassId{0x3d7a91e4, 0x52c8, 0x4b07, 0xa3, 0x1f, 0x6e,
                                    0x90,       0xd2,   0x4c,   0x17, 0x02};
