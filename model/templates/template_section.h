#pragma once

#include "model/templates/template_error.h"
#include "model/templates/template_reader.h"

#include <vector>

/// One section of a template, for readers to which a missing key is an error: whatever does not return an
/// optional throws TemplateError. Read inside tryReading().
///
///     return tryReading([&] {
///         for (const TemplateSection& block : TemplateSection(file, "block_list").listedSections())
///             sizes.push_back(block.integer("MemSize", 0, LargestBlock));
///     });
class TemplateSection {
public:
    /// No count in a template may be higher.
    static constexpr int LargestCount = 32767;

    TemplateSection(const CIniFileJob& file, std::string_view name, std::string_view after = {});
    static std::optional<TemplateSection> find(const CIniFileJob& file, std::string_view name,
                                               std::string_view after = {});

    const std::string& name() const { return m_name; }
    /// The reader with this section selected, for the keys that may be missing.
    const CIniFileJob& reader() const { return m_reader; }

    bool has(const TemplateKey& key) const;
    std::string_view text(const TemplateKey& key, int index = 0) const;
    Tokens tokens(const TemplateKey& key, int index = 0) const;
    int integer(const TemplateKey& key, int lowest = std::numeric_limits<int>::min(),
                int highest = std::numeric_limits<int>::max()) const;
    int integerOr(const TemplateKey& key, int fallback) const;
    /// A number from 0 to LargestCount.
    int count(const TemplateKey& key = "size") const;

    /// A numbered list: the values of the keys "0" up to one less than the count under `countKey`.
    std::vector<Tokens> lines(const TemplateKey& countKey = "size") const;
    /// The same list, each value whole.
    std::vector<std::string_view> names(const TemplateKey& countKey = "size") const;

    enum class Search { WholeFile, AfterThisSection };
    /// The sections that this section's numbered list names.
    std::vector<TemplateSection> listedSections(Search search = Search::WholeFile) const;

private:
    [[noreturn]] void fail(const TemplateKey& key, const char* complaint) const;

    CIniFileJob m_reader;
    std::string m_name;
};
