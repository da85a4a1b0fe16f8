#pragma once

#include "model/memory/block.h"

class CIniFileJob;
class CMidiFormat;

/// The blocks that the [block_list] of a map's or a board's template names, holding their initial values.
/// Throws TemplateError.
std::vector<BLK> readBlockList(const CIniFileJob& file, const CMidiFormat& formats);
