/*
 * Turns one section of a template into checked values. The constructor selects the section in its
 * own copy of the reader, and the getters look up keys there; a demanded key that is missing or
 * out of range ends in fail(), whose TemplateError names section and key. The lists build on this:
 * names() reads the count and then each key, lines() splits the values into fields, and
 * listedSections() opens the sections that they name.
 */
#include "model/templates/template_section.h"

namespace {

constexpr int MostListedLines = 500'000;

} // namespace

TemplateSection::TemplateSection(const CIniFileJob& file, std::string_view name, std::string_view after)
    : m_reader(file)
    , m_name(name)
{
    if (!m_reader.SelectSection(name, after))
        throw TemplateError(file.IsOpen() ? '[' + m_name + "] is missing" : "the file cannot be read");
}

std::optional<TemplateSection> TemplateSection::find(const CIniFileJob& file, std::string_view name,
                                                     std::string_view after)
{
    // The probe selects in a temporary copy, so an absent section gives nothing before the
    // constructor could throw.
    if (!CIniFileJob(file).SelectSection(name, after))
        return std::nullopt;
    return TemplateSection(file, name, after);
}

bool TemplateSection::has(const TemplateKey& key) const
{
    return m_reader.ReadString(key).has_value();
}

std::string_view TemplateSection::text(const TemplateKey& key, int index) const
{
    const auto value = m_reader.ReadString(key, index);
    if (!value)
        fail(key, "is missing");
    return *value;
}

Tokens TemplateSection::tokens(const TemplateKey& key, int index) const
{
    return Tokens(text(key, index));
}

int TemplateSection::integer(const TemplateKey& key, int lowest, int highest) const
{
    const auto number = m_reader.ReadInt(key);
    if (!number)
        fail(key, "is missing");
    // Both limits are allowed: count() accepts 0 and 32767 and refuses -1 and 32768.
    if (*number < lowest || *number > highest)
        fail(key, "is out of range");
    return *number;
}

int TemplateSection::integerOr(const TemplateKey& key, int fallback) const
{
    return m_reader.ReadInt(key).value_or(fallback);
}

int TemplateSection::count(const TemplateKey& key) const
{
    return integer(key, 0, LargestCount);
}

std::vector<Tokens> TemplateSection::lines(const TemplateKey& countKey) const
{
    const auto values = names(countKey);
    return {values.begin(), values.end()};
}

std::vector<std::string_view> TemplateSection::names(const TemplateKey& countKey) const
{
    std::vector<std::string_view> values;
    // A size of 3 reads the keys 0, 1 and 2, and a gap among them throws.
    for (int i = 0, size = count(countKey); i < size; ++i)
        values.push_back(text(i));
    return values;
}

std::vector<TemplateSection> TemplateSection::listedSections(Search search) const
{
    const std::string_view after = search == Search::AfterThisSection ? m_name : std::string_view();
    std::vector<TemplateSection> sections;
    int lineCount = 0;
    for (const std::string_view name : names()) {
        // A short file can describe an enormous list by naming one long section again and again.
        lineCount += sections.emplace_back(m_reader, name, after).reader().keyCount();
        // The total may reach the limit: of a section with 1000 keys, 500 namings pass and the
        // 501st throws.
        if (lineCount > MostListedLines)
            fail("size", "lists an absurd number of lines");
    }
    return sections;
}

void TemplateSection::fail(const TemplateKey& key, const char* complaint) const
{
    throw TemplateError('[' + m_name + "] " + key.text() + ' ' + complaint);
}
