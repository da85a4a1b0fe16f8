#pragma once

#include "files/converters/old_voice_file.h"

/// Close to v7q: the effects already have its layout, and only the third plug-in group is missing.
class CV6QToV7QConverter final : public OldVoiceFileConverter {
public:
    CV6QToV7QConverter();
};
