#pragma once

#include "platform/system/bytes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

/// Texts found by keys of bytes. All keys lie in one buffer and all texts in another, in the keys' order, so
/// that a table of thousands of short texts costs three allocations; a lookup is a binary search. Constant
/// once built.
class TextTable {
public:
    TextTable() = default;
    /// Keyed by the bytes' upper-case hex digits, as templates write them. A key in any other form can match
    /// no value and is left out. The texts are Latin-1, as templates are, and are held so.
    /// Throws TemplateError if the buffers outgrow the offsets.
    explicit TextTable(const std::unordered_map<std::string, QString>& textsByHex);

    std::optional<QString> find(ByteView key) const;
    std::size_t size() const { return m_entries.empty() ? 0 : m_entries.size() - 1; }

private:
    /// Where an entry's key and text begin; each ends where the next entry's begins.
    struct Entry {
        std::uint32_t key = 0;
        std::uint32_t text = 0;
    };
    /// Set in `Entry::text` of a text that is null rather than empty.
    static constexpr std::uint32_t NullText = 1u << 31;

    ByteView keyOf(const Entry& entry) const;

    Bytes m_keys;
    QByteArray m_texts;
    /// Sorted by key, and one more that marks the ends of the last.
    std::vector<Entry> m_entries;
};
