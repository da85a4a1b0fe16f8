/*
 * Reads the voice categories of a template, with the duplicate blocks and parameter lists that go
 * with them. readVoiceTemplates() works inside tryReading(): first the categories, whose last
 * address length the later parts need, then the optional duplicates, then the parameter lists. One
 * MemoryBudget covers voices and lists together. A TemplateError on the way drops everything read
 * so far.
 */
#include "model/voices/voice_category.h"

#include "model/memory/parameter_memory.h"
#include "model/midi/message_formats.h"
#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

namespace {

// Keeps the value within 0 to 255: 256 becomes 0 and -1 becomes 255.
int lowByte(int number)
{
    return number & 0xFF;
}

PRM_ADDRESS readAddress(Tokens& fields, int length)
{
    return {fields.integer(), fields.address(length)};
}

/// A voice need not have a name or a category, so these addresses may be of a type without addresses.
PRM_ADDRESS readOptionalAddress(Tokens& fields, const CMidiFormat& formats)
{
    // The type comes first because it decides how many address bytes the next field must hold.
    const int midiType = lowByte(fields.integer());
    return {midiType, fields.address(formats.GetAdrsLen(midiType))};
}

std::optional<QVNMEM_MEM_INFO> readMemoryInfo(const TemplateSection& section, int addressLength)
{
    const int maximumSize = section.integerOr("MemoryMaxSize", 0);
    auto address = section.reader().readTokens("MemoryAddress");
    // Either key may be missing, but an address that is there must be complete, since
    // readAddress() throws.
    if (maximumSize == 0 || !address)
        return std::nullopt;
    return QVNMEM_MEM_INFO{maximumSize, readAddress(*address, addressLength)};
}

QVNMEM_INFO readCategory(const TemplateSection& section, const CMidiFormat& formats, const CEditorBlk& memory)
{
    QVNMEM_INFO info;
    info.current = section.integer("current") != 0;
    info.bank.name = fromTemplateText(section.text("name"));
    // One line holds type, address, length and number, so the same Tokens must be read in this
    // order.
    Tokens name = section.tokens("voice_name_adrs");
    info.nameAddress = readOptionalAddress(name, formats);
    info.bank.nameLength = lowByte(name.integer());
    info.nameNumber = name.GetNextTokenIntOrZero();
    Tokens category = section.tokens("voice_cate_adrs");
    info.categoryAddress = readOptionalAddress(category, formats);
    info.categoryNumbers = {category.GetNextTokenIntOrZero(), category.GetNextTokenIntOrZero()};
    info.bank.voiceCount = lowByte(section.integer("voice_num"));
    info.bank.kind = lowByte(section.integer("template"));
    info.bank.editable = lowByte(section.integer("edit")) != 0;
    info.nameDuplicate = section.integerOr("name_duplicate", 1) != 0;
    info.voiceDefNo = section.integerOr("voice_def_no", 0);
    info.presetVoice = section.integerOr("preset_voice", 0) != 0;
    info.bulkOutList = section.integerOr("bulk_out_list", -1);
    info.voiceNameDefLen = section.integerOr("voice_name_def_len", -1);

    // The lines below give no length of their own: their addresses are as long as the category
    // address.
    const int addressLength = static_cast<int>(info.categoryAddress.address.size());
    for (Tokens& line : section.lines())
        info.layout.append(readAddress(line, addressLength), memory);
    info.voiceSize = info.layout.size();
    info.memoryInfo = readMemoryInfo(section, addressLength);

    // A name that the layout does not locate is not checked. Otherwise offset 90 with length 12 in
    // a voice of 100 bytes ends at 102 and is refused.
    const auto namePlace = info.layout.locate(info.nameAddress.address, memory);
    requireInTemplate(!namePlace || fitsInside(namePlace->offset, info.bank.nameLength, info.voiceSize),
                      "a name runs past the end of its voice");
    return info;
}

// A pair with an address that the memory does not find passes. Otherwise the first must start its
// block, and that whole block must fit behind the second's offset: 20 bytes at offset 16 of a
// 32-byte block end at 36 and fail.
bool copyFits(const QVNMEM_DUPLICATE_ADRS& pair, const CEditorBlk& memory)
{
    const auto first = memory.FindParam(pair.first);
    const auto second = memory.FindParam(pair.second);
    return !first || !second
           || (first->param->offset == 0
               && fitsInside(second->param->offset, first->block->memSize, second->block->memSize));
}

std::vector<QVNMEM_DUPLICATE_ADRS> readDuplicates(const TemplateSection& section, int addressLength,
                                                  const CEditorBlk& memory)
{
    std::vector<QVNMEM_DUPLICATE_ADRS> pairs;
    for (int i = 0, count = lowByte(section.integer("size")); i < count; ++i) {
        auto line = section.reader().readTokens(i);
        // A gap in the numbering is skipped here, while lines() would throw.
        if (!line)
            continue;
        const PRM_ADDRESS first = readAddress(*line, addressLength);
        // The line names the type once, and both addresses take it.
        pairs.push_back({first, {first.midiType, line->address(addressLength)}});
        requireInTemplate(copyFits(pairs.back(), memory), "a block is larger than its duplicate");
    }
    return pairs;
}

std::vector<PARAM_INFO> readParamInfos(const TemplateSection& list, int addressLength, MemoryBudget& budget)
{
    // Sized up front, so that a name without a section leaves an empty entry and the later ones
    // keep their numbers.
    std::vector<PARAM_INFO> infos(lowByte(list.integer("size")));
    for (int i = 0; i < std::ssize(infos); ++i) {
        const auto section = TemplateSection::find(list.reader(), list.text(i), list.name());
        const int count = section ? section->count() : 0;
        budget.spend(count, sizeof(PARAM_BLKADRINFO));
        for (int key = 0; key < count; ++key) {
            if (auto line = section->reader().readTokens(key))
                infos[i].push_back({line->integer(), BLKADRINFO::read(*line, addressLength)});
        }
    }
    return infos;
}

} // namespace

std::optional<VoiceTemplates> readVoiceTemplates(const QString& templatePath, const CMidiFormat& formats,
                                                 const CEditorBlk& memory)
{
    VoiceTemplates templates;
    const bool read = tryReading([&] {
        const CIniFileJob file(templatePath);
        MemoryBudget budget;
        int addressLength = 0;
        for (const TemplateSection& section :
             TemplateSection(file, "voice_memory_category").listedSections()) {
            // The reference holds only until the next category is added, which may move the
            // vector's elements.
            const QVNMEM_INFO& info =
                templates.categories.emplace_back(readCategory(section, formats, memory));
            addressLength = static_cast<int>(info.categoryAddress.address.size());
            budget.spend(info.bank.voiceCount, info.voiceSize);
        }
        if (const auto section = TemplateSection::find(file, "duplicate_blk"))
            templates.duplicates = readDuplicates(*section, addressLength, memory);
        templates.paramInfos =
            readParamInfos(TemplateSection(file, "voice_memory_template"), addressLength, budget);
    });
    return read ? std::optional(std::move(templates)) : std::nullopt;
}
