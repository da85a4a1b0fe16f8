#pragma once

#include "files/converters/old_voice_file.h"

/// The oldest format: one normal bank, 16 drum voices, and effects with ten parameters in another order.
class CV2QToV7QConverter final : public OldVoiceFileConverter {
public:
    CV2QToV7QConverter();
};
