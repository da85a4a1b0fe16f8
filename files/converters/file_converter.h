#pragma once

#include "platform/system/bytes.h"

/// Turns a file of one older format into the image of one newer format. Formats are told apart by their
/// size, some also by their first bytes. Converters have no state, so any thread may use them.
class CVarukFileConverter {
public:
    virtual ~CVarukFileConverter() = default;

    /// False, with the target untouched, if this is not the converter's pair of formats. Where the older
    /// format has nothing to put, the target may keep what it held.
    virtual bool Convert(ByteView source, MutableByteView target) const = 0;

    /// How many voices are carried into a group of the target image; groups count in the image's order.
    virtual int VoiceCount(int memoryType) const = 0;
};

/// All converters, in the order they are asked.
std::span<const CVarukFileConverter* const> ConverterRegistry();

/// Has the first converter that accepts the pair fill the target, and returns it. Null if none does.
const CVarukFileConverter* FindConverter(ByteView source, MutableByteView target);
