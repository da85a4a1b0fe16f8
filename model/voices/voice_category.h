#pragma once

#include "model/memory/block.h"
#include "model/voices/voice_layout.h"

#include <QString>

class CMidiFormat;

/// What the rest of the editor needs to know about a bank.
struct BankRecord {
    QString name;
    /// The kind of its voices: the number of their header template, block list and current-list entry.
    int kind = 0;
    int voiceCount = 0;
    bool editable = false;
    int nameLength = 0;
};

/// A memory area of the instrument that the voices of a category occupy.
struct QVNMEM_MEM_INFO {
    int maximumSize = 0;
    PRM_ADDRESS address;
};

/// A category of the voice memory as the template describes it. Its index is the bank number.
struct QVNMEM_INFO {
    BankRecord bank;
    bool current = false; ///< stands for an edit buffer, and so has no stored voices
    bool presetVoice = false;
    bool nameDuplicate = true; ///< several voices may have one name
    PRM_ADDRESS nameAddress;
    int nameNumber =
        0; ///< this and `categoryNumbers` follow their addresses in the template and have no effect
    PRM_ADDRESS categoryAddress;
    std::array<int, 2> categoryNumbers{};
    int voiceNameDefLen = -1; ///< the name of an initialised voice is cut to this; -1: not at all
    int voiceDefNo = 0;
    int bulkOutList = -1;
    std::optional<QVNMEM_MEM_INFO> memoryInfo;
    VoiceLayout layout;
    int voiceSize = 0;
};

/// Two blocks with the same contents, of which a voice image holds only the second.
struct QVNMEM_DUPLICATE_ADRS {
    PRM_ADDRESS first;
    PRM_ADDRESS second;
};

struct PARAM_BLKADRINFO {
    int number = 0;
    BLKADRINFO range;
};

/// A section that [voice_memory_template] lists. It is kept, and has no effect.
using PARAM_INFO = std::vector<PARAM_BLKADRINFO>;

/// The voice memory of one memory map, as its template describes it.
struct VoiceTemplates {
    std::vector<QVNMEM_INFO> categories;
    std::vector<QVNMEM_DUPLICATE_ADRS> duplicates;
    /// Empty where the section is missing.
    std::vector<PARAM_INFO> paramInfos;
};

std::optional<VoiceTemplates> readVoiceTemplates(const QString& templatePath, const CMidiFormat& formats,
                                                 const CEditorBlk& memory);
