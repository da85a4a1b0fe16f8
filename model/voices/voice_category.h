#pragma once

#include "model/midi/address.h"

#include <QString>

#include <optional>
#include <vector>

/// What the rest of the editor needs to know about a bank.
struct BankRecord {
    QString name;
    /// The kind of its voices: the number of their header template, block list and current-list entry.
    int kind = 0;
    int voiceCount = 0;
    bool editable = false;
    int nameLength = 0;
};

/// One memory block of a voice image.
struct QVNMEM_ADRS {
    PRM_ADDRESS address;
    int offset = 0; ///< in the image
    int size = 0;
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
    PRM_ADDRESS categoryAddress;
    int voiceNameDefLen = -1; ///< the name of an initialised voice is cut to this; -1: not at all
    int voiceDefNo = 0;
    int bulkOutList = -1;
    std::optional<QVNMEM_MEM_INFO> memoryInfo;
    std::vector<QVNMEM_ADRS> blockAdrs;
    int voiceSize = 0;
};

/// Two blocks with the same contents, of which a voice image holds only the second.
struct QVNMEM_DUPLICATE_ADRS {
    PRM_ADDRESS first;
    PRM_ADDRESS second;
};
