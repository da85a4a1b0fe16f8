#pragma once

#include "files/converters/v7q_image.h"

// How the voices of v2q and v6q files alike become v7q voices.

/// Writes bytes 0 to 51, which all kinds of voice share.
void convertVoiceStart(ByteView source, MutableByteView target);

/// Writes bytes 0 to 98 of a normal voice.
void convertNormalVoiceStart(ByteView source, MutableByteView target);

void renumberControllerSources(MutableByteView voice, const v7q::CommonPart& common);

/// Returns the new number of a preset wave. Other waves stay as they are.
std::optional<int> renumberWave(MutableByteView block, const v7q::WaveFields& wave);

/// Finishes an element whose bytes 0 to 154 are in their new places but still hold the old values.
void translateElement(MutableByteView element);
