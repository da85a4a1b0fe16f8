#pragma once

#include "files/converters/effect_rules.h"

bool isKnownEffectType(int type);

/// Writes the v7q block for a v2q block. A type that is not known becomes 0 and loses its parameters.
void convertV2QEffect(EffectSlot slot, ByteView source, MutableByteView target);

/// A controller destination that names a parameter of an insertion follows it to its new place, or becomes
/// 0 if it has none. Other destinations stay.
int followV2QEffectParameter(int destination, int insertionAType, int insertionBType);
