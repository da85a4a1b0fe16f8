#pragma once

#include "files/converters/file_converter.h"
#include "files/converters/v7q_image.h"

/// A voice file that is older than v7q.
struct OldVoiceFile {
    struct Group {
        Records voices;
        void (*convert)(ByteView source, MutableByteView target);
    };

    std::size_t size;
    Bytes header;
    std::array<Group, v7q::Groups.size()> groups; ///< what goes into each group of the v7q image
};

/// Writes the voices of an old file, and their names, into a v7q image. All else keeps what it held.
class OldVoiceFileConverter : public CVarukFileConverter {
public:
    bool Convert(ByteView source, MutableByteView target) const override;
    int VoiceCount(int memoryType) const override;

protected:
    explicit OldVoiceFileConverter(OldVoiceFile format);

private:
    OldVoiceFile m_format;
};
