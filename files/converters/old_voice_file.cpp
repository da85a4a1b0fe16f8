/*
 * Recognises an old voice file by size and header, then goes through its groups and writes each
 * voice and its name to the same index of the matching v7q group. The conversion itself is the
 * format's function pointer.
 */
#include "files/converters/old_voice_file.h"

namespace {

// Ten characters, then four bytes cleared.
constexpr ByteRun NameEntry[] = {copied(0, 9, 0), filled(10, 13, 0)};

} // namespace

OldVoiceFileConverter::OldVoiceFileConverter(OldVoiceFile format)
    : m_format(std::move(format))
{
}

bool OldVoiceFileConverter::Convert(ByteView source, MutableByteView target) const
{
    // The size is compared first, so that the header can be taken from the source.
    if (source.size() != m_format.size || target.size() != v7q::ImageSize
        || !std::ranges::equal(source.first(m_format.header.size()), m_format.header))
        return false;

    for (std::size_t type = 0; type < v7q::Groups.size(); ++type) {
        const OldVoiceFile::Group& from = m_format.groups[type];
        const v7q::Group& to = v7q::Groups[type];
        for (int index = 0; index < from.voices.count; ++index) {
            const ByteView voice = from.voices.at(source, index);
            applyByteMap(NameEntry, voice, to.names.at(target, index));
            from.convert(voice, to.voices.at(target, index));
        }
    }
    return true;
}

int OldVoiceFileConverter::VoiceCount(int memoryType) const
{
    return fitsInside(memoryType, 1, m_format.groups.size()) ? m_format.groups[memoryType].voices.count : 0;
}
