#pragma once

#include "platform/system/bytes.h"

// The effect blocks of a v7q voice: a type of two bytes, then 16 parameters as pairs. Each function takes
// the bytes from the start of the block on.

/// The blocks of a voice in their order; an index into tables.
enum EffectSlot { Reverb, Chorus, InsertionA, InsertionB };
constexpr EffectSlot EffectSlots[] = {Reverb, Chorus, InsertionA, InsertionB};

constexpr int EffectParameterCount = 16;

constexpr int effectParameterOffset(int parameter)
{
    return 2 + 2 * parameter;
}

int effectType(ByteView block);
void setEffectType(MutableByteView block, int type);

/// One type of the second insertion numbers the choices of its first parameter anew.
void translateInsertionPreset(MutableByteView block);

/// Two chorus types are gone; each becomes its nearest relative, with the parameters rearranged.
void replaceRetiredChorus(MutableByteView block);

/// Two insertion types were variants of others, and become those.
void mergeInsertionVariant(MutableByteView block);
