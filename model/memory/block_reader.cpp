#include "model/memory/block_reader.h"

#include "model/midi/message_formats.h"
#include "model/templates/memory_budget.h"
#include "model/templates/template_section.h"

#include <algorithm>

namespace {

constexpr int LargestByte = 255;

/// The three numbers that a parameter's line gives for one of its bytes.
struct ByteColumns {
    std::uint8_t minimum;
    std::uint8_t maximum;
    std::uint8_t initial;
};

ByteColumns readByteColumns(Tokens& fields)
{
    return {fields.byte(), fields.byte(), fields.byte()};
}

class BlockReader {
public:
    BlockReader(const TemplateSection& section, const CMidiFormat& formats, MemoryBudget& budget)
        : m_section(section)
        , m_formats(formats)
        , m_budget(budget)
    {
    }

    BLK read() &&
    {
        readHead();
        readRanges();
        const int parameterCount = m_section.integer("BlkPrmSize", 0, LargestByte);
        m_block.prms.reserve(parameterCount);
        for (int i = 0; i < parameterCount && m_line < m_block.lineCount; ++i) {
            if (!readParameter())
                break;
        }
        m_block.prms.shrink_to_fit();
        sortPositions();
        return std::move(m_block);
    }

private:
    void readHead()
    {
        m_block.name = fromTemplateText(m_section.text("Name"));
        m_block.lineCount = m_section.count("size");
        m_block.midiType = static_cast<std::uint8_t>(m_section.tokens("midi").integer());
        m_addressLength = m_formats.requireAdrsLen(m_block.midiType);
        m_block.sendMidiType = m_section.has("midiformat")
                                   ? m_section.integer("midiformat", 0, m_formats.GetMidiTypeCount() - 1)
                                   : m_block.midiType;

        m_block.memSize = m_section.count("MemSize");
        for (Bytes* memory : {&m_block.initMem, &m_block.currentMem, &m_block.refMem, &m_block.byteFlags}) {
            m_budget.spend(m_block.memSize);
            memory->resize(m_block.memSize);
        }
    }

    void readRanges()
    {
        const int count = m_section.integer("adrsInfoSize", 0, LargestByte);
        m_budget.spend(count, sizeof(BLKADRINFO));
        for (int i = 0; i < count; ++i) {
            const auto fields = m_section.reader().readTokens({"info", i});
            const BLKADRINFO range = fields ? BLKADRINFO::read(*fields, m_addressLength) : BLKADRINFO();
            require(range.instanceCount() > 0 && range.instanceCount() <= TemplateSection::LargestCount
                        && fitsInside(0, range.stride, TemplateSection::LargestCount),
                    "a range has an impossible number of instances or stride");
            m_block.adrsInfo.push_back(range);
        }
    }

    /// False at a line of size 0, which ends the list.
    bool readParameter()
    {
        Tokens fields = m_section.tokens(m_line++);
        Tokens place = fields;
        fields.skip(3);
        BLKPRM param;
        param.size = fields.integer(0, LargestByte);
        if (param.size == 0)
            return false;
        param.address = place.address(m_addressLength);
        param.adrsInfoNo = place.integer(0, static_cast<int>(m_block.adrsInfo.size()) - 1);
        param.offset = place.integer(0, m_block.memSize);

        const BLKADRINFO& range = m_block.rangeOf(param);
        const std::int64_t instances = range.instanceCount();
        require(fitsInside(param.offset + (instances - 1) * range.stride, param.size, m_block.memSize),
                "a parameter lies outside the block");
        m_budget.spend(instances, sizeof(ParamTraits) + 2 * param.size);

        param.instanceCount = static_cast<int>(instances);
        ParamTraits& traits = param.traits;
        addByte(param, traits, readByteColumns(fields));
        traits.assignStyle = fields.integer();
        traits.dispStyle = fields.integer();
        param.initLink = fields.integer(NoInitLink);
        traits.name = fields.GetNextTokenString();
        for (int byte = 1; byte < param.size; ++byte) {
            Tokens continuation = m_section.tokens(m_line++);
            continuation.skip(4);
            addByte(param, traits, readByteColumns(continuation));
        }

        m_block.prmPositions.emplace_back(param.address.key(), static_cast<int>(m_block.prms.size()));
        m_block.prms.push_back(std::move(param));
        return true;
    }

    /// Keeps the first parameter of those at one address.
    void sortPositions()
    {
        auto& positions = m_block.prmPositions;
        std::ranges::stable_sort(positions, {}, &std::pair<std::uint64_t, int>::first);
        const auto sameKey = [](const auto& left, const auto& right) { return left.first == right.first; };
        positions.erase(std::unique(positions.begin(), positions.end(), sameKey), positions.end());
        positions.shrink_to_fit();
    }

    void addByte(const BLKPRM& param, ParamTraits& traits, ByteColumns columns)
    {
        const std::size_t byte = traits.minimum.size();
        traits.minimum.push_back(columns.minimum);
        traits.maximum.push_back(columns.maximum);

        const BLKADRINFO& range = m_block.rangeOf(param);
        for (std::int64_t instance = 0, count = range.instanceCount(); instance < count; ++instance) {
            const std::size_t position = param.offset + byte + instance * range.stride;
            m_block.initMem[position] = m_block.currentMem[position] = columns.initial;
            m_block.byteFlags[position] = 1;
            if (byte == 0)
                m_block.refMem[position] = columns.initial;
        }
    }

    void require(bool condition, const char* complaint) const
    {
        if (!condition)
            throw TemplateError('[' + m_section.name() + "] " + complaint);
    }

    const TemplateSection& m_section;
    const CMidiFormat& m_formats;
    MemoryBudget& m_budget;
    BLK m_block;
    int m_addressLength = 0;
    int m_line = 0;
};

} // namespace

std::vector<BLK> readBlockList(const CIniFileJob& file, const CMidiFormat& formats)
{
    MemoryBudget budget;
    std::vector<BLK> blocks;
    for (const TemplateSection& section : TemplateSection(file, "block_list").listedSections())
        blocks.push_back(BlockReader(section, formats, budget).read());
    return blocks;
}
