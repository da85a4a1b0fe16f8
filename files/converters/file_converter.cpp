/*
 * Picks the converter for a pair of images by offering it to each in a fixed order until one
 * accepts. Refusals leave the target untouched, so the next one starts from the same state.
 */
#include "files/converters/file_converter.h"

#include "files/converters/n2q_to_n3q.h"
#include "files/converters/v2q_to_v7q.h"
#include "files/converters/v6q_to_v7q.h"
#include "files/converters/v7q_to_v9q.h"

std::span<const CVarukFileConverter* const> ConverterRegistry()
{
    // Built once, on the first call, even if several threads arrive together.
    static const CN2QToN3QConverter n2q;
    static const CV7QToV9QConverter v7q;
    static const CV2QToV7QConverter v2q;
    static const CV6QToV7QConverter v6q;
    static const CVarukFileConverter* const registry[] = {&n2q, &v7q, &v2q, &v6q};
    return registry;
}

const CVarukFileConverter* FindConverter(ByteView source, MutableByteView target)
{
    for (const CVarukFileConverter* converter : ConverterRegistry()) {
        if (converter->Convert(source, target))
            return converter;
    }
    return nullptr;
}
