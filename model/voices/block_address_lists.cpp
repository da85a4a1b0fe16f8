/*
 * Loads numbered lists of block addresses from a template and hands them out by list and position.
 * Load() fills m_lists in template order, and the getters go through blocks(), which gives an
 * empty span for an unknown list.
 */
#include "model/voices/block_address_lists.h"

#include "model/midi/message_formats.h"
#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

bool CBlkAdrs::Load(const QString& templatePath, const CMidiFormat& formats)
{
    Clear();
    return tryReading([&] {
        const TemplateSection list(CIniFileJob(templatePath), "bank_block_adrs_list");
        for (const TemplateSection& section : list.listedSections()) {
            // Added before its lines are read, so a section without lines still keeps its number.
            auto& addresses = m_lists.emplace_back();
            for (Tokens& line : section.lines())
                addresses.push_back(formats.readAddress(line));
        }
    });
}

std::span<const LIBQVNDATA_ADRS> CBlkAdrs::blocks(int list) const
{
    if (const auto* addresses = elementAt(m_lists, list))
        return *addresses;
    return {};
}

int CBlkAdrs::GetBlockAdrsCount(int list) const
{
    return static_cast<int>(blocks(list).size());
}

std::optional<LIBQVNDATA_ADRS> CBlkAdrs::GetBlockAdrs(int list, int index) const
{
    return copyOfElement(blocks(list), index);
}
