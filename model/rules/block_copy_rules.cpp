/*
 * Reads the sections PrmCopyInfo0, PrmCopyInfo1 and so on into a list whose index is the section
 * number. A block's address ranges are optional, and its memory settings count only if
 * MemoryMaxSize is present. The message formats must be loaded beforehand, because they give the
 * length of the addresses.
 */
#include "model/rules/block_copy_rules.h"

#include "model/midi/message_formats.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

namespace {

COPY_BLK_INFO readCopyBlock(const TemplateSection& section, const CMidiFormat& formats)
{
    const auto range = [&](const char* key) {
        const auto fields = section.reader().readTokens(key);
        return fields ? BLKADRINFO::read(*fields, formats.GetAdrsLen(ParameterMidiType)) : BLKADRINFO();
    };

    COPY_BLK_INFO block;
    if (auto fields = section.reader().readTokens("EmptyVoice")) {
        // Tokens missing at the end of the entry leave their bytes 0.
        for (std::uint8_t& byte : block.emptyVoice)
            byte = fields->GetNextTokenIntOrZero();
    }
    block.voiceMsb = range("VoiceMSB");
    block.voiceLsb = range("VoiceLSB");
    block.voiceProgram = range("VoicePC");
    block.trigger = range("Trigger");

    for (int i = 0, count = section.count("trigger_size"); i < count; ++i)
        block.triggers.values.push_back(section.integer({"trigger", i}));
    // Blocks are kept only if there is a trigger value to stand for them.
    for (int i = 0, count = section.count("blk_size"); i < count && !block.triggers.values.empty(); ++i) {
        Tokens line = section.tokens(i);
        block.triggers.blocks.push_back(formats.readAddress(line));
    }

    if (section.has("MemoryMaxSize")) {
        block.MemoryMaxSize = section.integer("MemoryMaxSize");
        block.MemoryOffsetSize = section.integerOr("MemoryOffsetSize", 0);
        block.checkAddress = range("MemoryCheckAddress");
        block.memoryAddress = range("MemoryAddress");
        if (auto fields = section.reader().readTokens("MemoryBlock"))
            block.memoryBlock = formats.readAddress(*fields);
    }
    block.param_update = section.integerOr("param_update", 0);
    return block;
}

} // namespace

void CCopyBlkInfo::Load(const QString& templatePath, const CMidiFormat& formats)
{
    m_blocks.clear();
    const CIniFileJob file(templatePath);
    tryReading([&] {
        // The list size names the next section, so with sections 0, 1 and 3 loading ends after two
        // blocks. A block is added once it has been read completely, so a faulty one leaves
        // nothing behind.
        while (const auto section =
                   TemplateSection::find(file, "PrmCopyInfo" + std::to_string(m_blocks.size())))
            m_blocks.push_back(readCopyBlock(*section, formats));
    });
}

int CCopyBlkInfo::GetMemoryOffsetSize(int block) const
{
    // A block without MemoryOffsetSize gives 0 as well, so 0 does not show that the block is
    // missing.
    return hasElement(m_blocks, block) ? m_blocks[block].MemoryOffsetSize : 0;
}
