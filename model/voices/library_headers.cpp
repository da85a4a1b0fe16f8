/*
 * Loads header templates and hands out their items by template and item number. Load() opens each
 * listed section and readItem() turns its lines into items; the pointers from GetItem() lead into
 * m_templates and are valid until the next Load() or Clear().
 */
#include "model/voices/library_headers.h"

#include "model/templates/element_at.h"
#include "model/templates/template_section.h"

namespace {

constexpr int LargestItem = 255;

// The line is taken by value because reading a field changes it.
LIBHDRDATA readItem(Tokens line)
{
    const bool isText = line.integer() != 0;
    const int addressLength = line.integer(0, MidiAddress::MaxSize);

    LIBHDRDATA item;
    // A text stays a text whatever its address length; a 0 followed by length 0 leaves the
    // default, VoiceNumber.
    if (isText)
        item.kind = LIBHDRDATA::Kind::Text;
    else if (addressLength > 0)
        item.kind = LIBHDRDATA::Kind::Parameter;
    item.address = {line.integer(), line.address(addressLength)};
    item.secondAddress = line.address(addressLength);
    item.size = line.integer(0, LargestItem);
    item.style = line.integer();
    // The one field that may be missing, which leaves the name null.
    item.name = line.GetNextTokenString();
    return item;
}

} // namespace

bool CHdr::Load(const QString& templatePath)
{
    Clear();
    return tryReading([&] {
        const TemplateSection list(CIniFileJob(templatePath), "LibHdrTplList");
        for (const TemplateSection& section : list.listedSections()) {
            auto& items = m_templates.emplace_back();
            for (const Tokens& line : section.lines())
                items.push_back(readItem(line));
        }
    });
}

int CHdr::GetItemCount(int headerTemplate) const
{
    const auto* items = elementAt(m_templates, headerTemplate);
    return items ? static_cast<int>(items->size()) : 0;
}

const LIBHDRDATA* CHdr::GetItem(int headerTemplate, int item) const
{
    const auto* items = elementAt(m_templates, headerTemplate);
    return items ? elementAt(*items, item) : nullptr;
}
