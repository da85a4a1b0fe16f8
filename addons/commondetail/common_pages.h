#pragma once

#include "addons/common/panel/detail_form.h"

/// The parameters of the table that the panel itself has to know.
namespace CommonAddress {
inline constexpr char ArpeggioType[] = "00kCommon/kCommARPType";
inline constexpr char ArpeggioSwitch[] = "00kCommon/kCommARPSw";
inline constexpr char LowFrequency[] = "FCkCommonEQ/kEQFreq1";
inline constexpr char LowShape[] = "FCkCommonEQ/kEQShape1";
} // namespace CommonAddress

DetailLayout commonDetailLayout();
