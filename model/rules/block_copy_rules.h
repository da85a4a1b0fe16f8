#pragma once

#include "model/memory/block.h"

class CMidiFormat;

/// Empty where the template leaves it out.
using COPY_BLKADRINFO = BLKADRINFO;

/// Each of the trigger values stands for all of the blocks.
struct COPY_BLK_ADRS {
    std::vector<int> values;
    std::vector<PRM_ADDRESS> blocks;
};

struct COPY_BLK_INFO {
    std::array<std::uint8_t, 3> emptyVoice{};
    COPY_BLKADRINFO voiceMsb;
    COPY_BLKADRINFO voiceLsb;
    COPY_BLKADRINFO voiceProgram;
    COPY_BLKADRINFO trigger;
    COPY_BLK_ADRS triggers;
    int MemoryMaxSize = 0;
    int MemoryOffsetSize = 0;
    COPY_BLKADRINFO checkAddress;
    COPY_BLKADRINFO memoryAddress;
    std::optional<PRM_ADDRESS> memoryBlock;
    int param_update = 0;
};

/// The template's numbered copy blocks. Constant once loaded.
class CCopyBlkInfo {
public:
    /// Reads them up to the first that is missing or faulty.
    void Load(const QString& templatePath, const CMidiFormat& formats);

    /// 0 if there is no such block.
    int GetMemoryOffsetSize(int block) const;

private:
    std::vector<COPY_BLK_INFO> m_blocks;
};
