/*
 * Reads the template of one memory map into a BulkTemplates, which tells how dumps are recognised,
 * requested and sent. readBulkTemplates() runs a BulkTemplateReader over the sections, and an
 * error outside the presets discards the whole result. The order of reading is fixed because later
 * sections lean on earlier ones: the output list holds indexes that are checked against the size
 * of the item list, and the multi headers and footers are attached to entries of the output list.
 */
#include "model/bulk/bulk_templates.h"

#include "model/midi/message_formats.h"
#include "model/templates/template_section.h"

namespace {

constexpr int LargestSelectionData = 255;

/// Reads the bulk sections of one template. Throws TemplateError.
class BulkTemplateReader {
public:
    BulkTemplateReader(const QString& path, const CMidiFormat& formats, int bankCount)
        : m_file(path)
        , m_formats(formats)
        , m_bankCount(bankCount)
    {
    }

    void read(BulkTemplates& templates) const
    {
        templates.headers = readRecognisers("header");
        templates.footers = readRecognisers("hooter");
        readRequests("bulk_req_list", templates.requests);
        templates.itemList = readItemList();
        templates.outList = readOutList(static_cast<int>(templates.itemList.size()));
        templates.currentList = readCurrentList();
        readSelections(templates);
        readMultipleControl(templates);
        // What is missing here costs the presets, not the map.
        tryReading([&] { readPresets(templates); });
    }

private:
    int readType(Tokens& fields) const { return fields.integer(0, m_formats.GetMidiTypeCount() - 1); }
    int readBank(Tokens& fields) const { return fields.integer(0, m_bankCount - 1); }

    /// A FramePattern or a BULKOUTITEM_DATA: a MIDI type and three addresses.
    template <class Record>
    Record readAddresses(Tokens& fields) const
    {
        // The type comes first because it decides how many bytes each of the three addresses has.
        // The braces below evaluate from left to right, so the addresses are taken in the order of
        // the line; the arguments of a function call would not promise that.
        const int type = readType(fields);
        const int length = m_formats.GetAdrsLen(type);
        return {type, fields.address(length), fields.address(length), fields.address(length)};
    }

    FramePattern readPattern(Tokens fields) const { return readAddresses<FramePattern>(fields); }

    std::vector<HEADERCTR> readRecognisers(std::string_view name) const
    {
        std::vector<HEADERCTR> recognisers;
        for (Tokens& line : TemplateSection(m_file, name).lines()) {
            const auto pattern = readAddresses<FramePattern>(line);
            // The voice byte is an index into the pattern's addresses, so a three-byte address
            // allows 0 to 2.
            const int lastByte = static_cast<int>(pattern.exact.size()) - 1;
            recognisers.push_back({pattern, line.integer(0, lastByte), readBank(line)});
        }
        return recognisers;
    }

    // Serves the ordinary requests and those for presets, which share one layout. The list is
    // filled in place, so entries read before an error stay in it.
    void readRequests(std::string_view name, RequestList& list) const
    {
        const TemplateSection section(m_file, name);
        list.timeOut = section.integer("time_out");
        list.waitTime = section.integer("ReqWaitTime");
        for (const TemplateSection& entry : section.listedSections()) {
            BULKREQ request{entry.tokens("name").GetTokenString(), {}};
            for (int i = 0, count = readCount(entry, "size"); i < count; ++i) {
                Tokens line = entry.tokens(i);
                request.items.push_back({readAddresses<BULKOUTITEM_DATA>(line), line.integer() != 0});
            }
            list.entries.push_back(std::move(request));
        }
    }

    std::vector<BULKOUT> readOutList(int itemCount) const
    {
        std::vector<BULKOUT> list;
        for (Tokens& line : TemplateSection(m_file, "bulk_out_list").lines()) {
            BULKOUT& entry = list.emplace_back();
            entry.name = line.GetNextTokenString();
            // Each index must name an existing item: with four items, 0 to 3 are accepted. A count
            // of 0 leaves an entry with a name and no banks.
            for (int i = 0, count = line.integer(0); i < count; ++i)
                entry.items.push_back(line.integer(0, itemCount - 1));
        }
        return list;
    }

    static int readCount(const TemplateSection& section, const char* key)
    {
        return section.tokens(key).integer(0, TemplateSection::LargestCount);
    }

    // The lines are looked up by number and occurrence: occurrence 0 finds the first set of
    // numbered keys in the section, 1 the second.
    std::vector<BULKOUTITEM_DATA> readRanges(const TemplateSection& section, const char* countKey,
                                             int occurrence) const
    {
        std::vector<BULKOUTITEM_DATA> ranges;
        for (int i = 0, count = readCount(section, countKey); i < count; ++i) {
            Tokens line = section.tokens(i, occurrence);
            ranges.push_back(readAddresses<BULKOUTITEM_DATA>(line));
        }
        return ranges;
    }

    BULKOUTITEM readItem(const TemplateSection& section) const
    {
        BULKOUTITEM item;
        item.header = readPattern(section.tokens("header"));
        item.footer = readPattern(section.tokens("hooter"));
        // Without a number here the block size is 0, and a section that does not mention
        // BulkControlSend keeps its headers and footers.
        item.blkSize = section.tokens("blkSize").GetTokenInt().value_or(0);
        item.BulkControlSend = section.integerOr("BulkControlSend", 1) != 0;
        item.blocks = readRanges(section, "size", 0);
        return item;
    }

    std::vector<BULKOUTITEM> readItemList() const
    {
        std::vector<BULKOUTITEM> list;
        for (const TemplateSection& section :
             TemplateSection(m_file, "bulk_out_item_list").listedSections()) {
            BULKOUTITEM& item = list.emplace_back(readItem(section));
            requireInTemplate(item.header.exact.size() == item.footer.exact.size(),
                              "the header and the footer of a bank differ in length");
            Tokens bank = section.tokens("LibCateNo");
            item.LibCateNo = readBank(bank);
        }
        return list;
    }

    std::vector<BULKOUTITEM> readCurrentList() const
    {
        std::vector<BULKOUTITEM> list;
        const TemplateSection listSection(m_file, "bulk_out_current_list");
        for (const TemplateSection& section : listSection.listedSections()) {
            BULKOUTITEM& item = list.emplace_back(readItem(section));
            // The parameter changes use the same keys as the blocks, a second time.
            if (section.has("ParameterChangeSize"))
                item.parameterChanges = readRanges(section, "ParameterChangeSize", 1);
        }
        return list;
    }

    void readSelections(BulkTemplates& templates) const
    {
        const TemplateSection list(m_file, "EditBuffSelPrmChngList");
        // The number is not checked against the enumerators. A template without a mode selects by
        // kind.
        templates.selectionMode = static_cast<BulkTemplates::SelectionMode>(list.integerOr("mode", 0));
        for (const TemplateSection& section : list.listedSections()) {
            EDITBUFFSEL& selection = templates.editBufferSelections.emplace_back();
            selection.waitTime = section.integer("waitTime");
            for (Tokens& line : section.lines()) {
                // The fields are an address, the number of data bytes, those bytes and an optional
                // rule. A count of 3 takes the next three values as data; if no rule follows, it
                // is -1.
                selection.messages.push_back({m_formats.readAddress(line),
                                              line.bytes(line.integer(0, LargestSelectionData)),
                                              line.GetNextTokenInt().value_or(-1)});
            }
        }
    }

    void readMultipleControl(BulkTemplates& templates) const
    {
        const auto section = TemplateSection::find(m_file, "multiple_bulk_control");
        if (!section || !section->has("WaitTime"))
            return;
        templates.multipleWaitTime = section->integer("WaitTime");
        // The numbered keys run parallel to the output list, so header 2 belongs to outList[2]. An
        // absent number leaves that entry without the header or footer, and the search goes on.
        for (int n = 0; n < std::ssize(templates.outList); ++n) {
            if (const auto header = section->reader().readTokens({"header", n}))
                templates.outList[n].multiHeader = readPattern(*header);
            if (const auto footer = section->reader().readTokens({"footer", n}))
                templates.outList[n].multiFooter = readPattern(*footer);
        }
    }

    void readPresets(BulkTemplates& templates) const
    {
        if (TemplateSection(m_file, "common_info").integerOr("preset_mode", 0) == 0)
            return;
        const TemplateSection info(m_file, "preset_info");
        templates.presetFile = fromTemplateText(info.text("preset_file"));
        templates.presetExplanation = info.integerOr("explanation_no", 0);
        readRequests("preset_bulk_req_list", templates.presetRequests);
    }

    CIniFileJob m_file;
    const CMidiFormat& m_formats;
    int m_bankCount;
};

} // namespace

// Compares as many bytes as the address has, so a shorter address matches on its leading bytes,
// while a longer one is refused.
bool FramePattern::matches(const MidiAddress& address) const
{
    if (address.size() > exact.size())
        return false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        // With low and high both 0, the byte must equal exact, whatever that is. With low 0 and
        // high 0x1F, a value from 0 to 0x1F fits and exact is ignored.
        const bool fits =
            low[i] == high[i] ? address[i] == exact[i] : low[i] <= address[i] && address[i] <= high[i];
        if (!fits)
            return false;
    }
    return true;
}

std::vector<PRM_ADDRESS> BULKOUTITEM_DATA::addresses() const
{
    PRM_ADDRESS next{midiType, address};
    if (from == to)
        return {next};

    std::vector<PRM_ADDRESS> all;
    // Counts one byte at a time, from the last to the first. With address 2 0 5, from 2 0 0 and to
    // 2 0 2, the result is 2 0 0, 2 0 1 and 2 0 2; the 5 is replaced. A byte that is done stays at
    // its upper end while an earlier one is counted.
    for (std::size_t i = address.size(); i-- > 0;) {
        if (from[i] == to[i])
            continue;
        for (int value = from[i]; value <= to[i]; ++value) {
            next.address[i] = value;
            all.push_back(next);
        }
    }
    return all;
}

std::optional<BulkTemplates> readBulkTemplates(const QString& templatePath, const CMidiFormat& formats,
                                               int bankCount)
{
    BulkTemplates templates;
    const BulkTemplateReader reader(templatePath, formats, bankCount);
    if (!tryReading([&] { reader.read(templates); }))
        return std::nullopt;
    return templates;
}
