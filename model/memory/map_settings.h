#pragma once

#include "model/midi/address.h"

#include <QString>

#include <optional>

class CIniFileJob;
class CMidiFormat;

/// What an assign rule writes into a message.
enum class AssignValue : int { Part = 0, Spare1 = 1, Spare2 = 2, Channel = 3 };

struct ASSIGN_RULE_INFO {
    /// Counted from the end of the format's template bytes.
    int offset = 0;
    AssignValue kind = AssignValue::Part;
};

struct ASSIGN_RULE_DATA {
    QString name;
    std::vector<ASSIGN_RULE_INFO> infos;
};

struct PARTASSIGN_DATA {
    PRM_ADDRESS parameter;
    Bytes data;
    int option = -1;
};

/// What a template says about its memory map as a whole.
struct MapSettings {
    struct VoiceMode {
        Bytes message;
        int dataPosition = 0;
        std::uint8_t on = 0;
        std::uint8_t off = 0;
    };
    struct VoiceNames {
        char terminator = ' ';
        Bytes invalidNumbers;
        Bytes invalidHeadNumbers;
    };
    struct PartMode {
        std::uint8_t partMaximum = 0;
        std::uint8_t boardMaximum = 0;
        int automaticMidiChannel = 0;
        int dataPosition = 0;
        int dataStatus = 0;
        int waitTime = 0;
        std::vector<PARTASSIGN_DATA> assignments;
    };

    int editMode = 0;
    QString initFile;
    std::array<int, 2> libraryMode{0, 0};
    std::array<int, 2> initialEdit{-1, -1};
    int storeMode = 0;
    bool customMode = false;
    int saveMode = 0;
    std::optional<VoiceMode> voiceMode;
    std::optional<PartMode> partMode;
    VoiceNames voiceNames;
    std::vector<int> disableCommands;
    std::vector<ASSIGN_RULE_DATA> assignRules;

    /// Throws TemplateError.
    static MapSettings read(const CIniFileJob& file, const CMidiFormat& formats);
};
