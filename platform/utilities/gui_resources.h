#pragma once

#include "platform/system/export.h"

#include <cstdint>

enum class GuiResource { GdiObjects, UserObjects };

/// How many handles of the kind the process uses. This platform does not ration them: 0, unless it was set.
VARUK_EXPORT std::uint32_t GetGuiResources(GuiResource kind);
VARUK_EXPORT void setGuiResources(GuiResource kind, std::uint32_t count);
