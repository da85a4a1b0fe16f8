#include "model/memory/map_settings.h"

#include "model/midi/message_formats.h"
#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

namespace {

void readPair(const TemplateSection& section, const char* key, std::array<int, 2>& pair)
{
    if (auto fields = section.reader().readTokens(key))
        pair = {fields->GetNextTokenIntOrZero(), fields->GetNextTokenIntOrZero()};
}

MapSettings::VoiceMode readVoiceMode(const TemplateSection& section)
{
    MapSettings::VoiceMode mode;
    Tokens message = section.tokens("midi_format");
    const int length = message.integer();
    mode.message = message.bytes(length);
    mode.dataPosition = section.integer("data_pos");
    mode.on = section.integer("mode_on");
    mode.off = section.integer("mode_off");
    return mode;
}

Bytes readByteList(const TemplateSection& section, const char* countKey, const char* keyPrefix)
{
    Bytes bytes(section.has(countKey) ? section.count(countKey) : 0);
    for (int i = 0; i < std::ssize(bytes); ++i)
        bytes[i] = section.integerOr({keyPrefix, i}, 0);
    return bytes;
}

MapSettings::VoiceNames readVoiceNames(const TemplateSection& section)
{
    return {static_cast<char>(section.integerOr("terminator", ' ')), readByteList(section, "invalid_num", ""),
            readByteList(section, "invalid_head_num", "head")};
}

MapSettings::PartMode readPartMode(const TemplateSection& section, const CMidiFormat& formats)
{
    MapSettings::PartMode mode;
    mode.partMaximum = section.integer("part_max");
    mode.boardMaximum = section.integer("board_max");
    mode.automaticMidiChannel = section.integerOr("automatic_midi_ch", 0);
    mode.dataPosition = section.integer("data_pos");
    mode.dataStatus = section.integer("data_status");
    mode.waitTime = section.integer("waitTime");
    for (Tokens line : section.lines()) {
        PARTASSIGN_DATA& assignment = mode.assignments.emplace_back();
        assignment.parameter = formats.readAddress(line);
        const int size = line.integer();
        assignment.data = line.bytes(size);
        assignment.option = line.GetNextTokenInt().value_or(assignment.option);
    }
    return mode;
}

std::vector<ASSIGN_RULE_DATA> readAssignRules(const TemplateSection& list)
{
    MemoryBudget budget;
    std::vector<ASSIGN_RULE_DATA> rules;
    for (const std::string_view name : list.names()) {
        ASSIGN_RULE_DATA& rule = rules.emplace_back();
        rule.name = fromTemplateText(name);
        const auto section = TemplateSection::find(list.reader(), name);
        const int count = section ? section->count() : 0;
        budget.spend(count, sizeof(ASSIGN_RULE_INFO));
        // A missing line repeats the one before it.
        ASSIGN_RULE_INFO info;
        for (int i = 0; i < count; ++i) {
            if (auto fields = section->reader().readTokens(i))
                info = {fields->integer(), static_cast<AssignValue>(fields->integer())};
            rule.infos.push_back(info);
        }
    }
    return rules;
}

} // namespace

MapSettings MapSettings::read(const CIniFileJob& file, const CMidiFormat& formats)
{
    MapSettings settings;
    const TemplateSection common(file, "common_info");
    settings.editMode = common.integer("edit_mode");
    settings.initFile = fromTemplateText(common.reader().ReadString("init_file").value_or(""));
    settings.storeMode = common.integerOr("store_mode", 0);
    readPair(common, "lib_mode", settings.libraryMode);
    readPair(common, "initial_edit", settings.initialEdit);

    if (common.integerOr("voice_mode", 0) != 0)
        settings.voiceMode = readVoiceMode(TemplateSection(file, "voice_mode"));
    if (common.integerOr("part_mode", 0) != 0)
        settings.partMode = readPartMode(TemplateSection(file, "part_mode"), formats);
    if (const auto section = TemplateSection::find(file, "voice_name_info"))
        settings.voiceNames = readVoiceNames(*section);
    if (const auto section = TemplateSection::find(file, "disable_cmd")) {
        for (int i = 0, count = section->count(); i < count; ++i)
            settings.disableCommands.push_back(section->integer(i));
    }
    if (const auto section = TemplateSection::find(file, "AssignRule"))
        settings.assignRules = readAssignRules(*section);
    if (const auto section = TemplateSection::find(file, "save_info")) {
        settings.customMode = section->integer("custom_mode") != 0;
        settings.saveMode = section->integer("save_mode");
    }
    return settings;
}
