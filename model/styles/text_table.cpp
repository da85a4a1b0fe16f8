/*
 * Packs texts into flat buffers and finds them again by their keys. The constructor sorts the
 * entries with the same comparison that the search uses, and both rely on a closing entry to tell
 * where the last key and text end.
 */
#include "model/styles/text_table.h"

#include "model/templates/template_error.h"
#include "model/templates/tokens.h"

#include <algorithm>
#include <limits>

namespace {

bool keyLess(ByteView left, ByteView right)
{
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

} // namespace

TextTable::TextTable(const std::unordered_map<std::string, QString>& textsByHex)
{
    std::vector<std::pair<Bytes, const QString*>> entries;
    entries.reserve(textsByHex.size());
    std::size_t keyBytes = 0;
    qsizetype textLength = 0;
    for (const auto& [hex, text] : textsByHex) {
        auto key = HexToBytes(hex, static_cast<int>(hex.size() / 2));
        // Converting back and comparing drops a key such as 0a, whose byte is written 0A.
        if (!key || bytesToHex(*key) != hex)
            continue;
        keyBytes += key->size();
        textLength += text.size();
        entries.emplace_back(std::move(*key), &text);
    }
    // Checked before any offset is narrowed to 32 bits. Text offsets must also stay below
    // NullText, whose bit marks null texts.
    requireInTemplate(keyBytes <= std::numeric_limits<std::uint32_t>::max() && textLength < NullText,
                      "a display table is too large");
    std::ranges::sort(entries, keyLess, [](const auto& entry) { return ByteView(entry.first); });

    m_keys.reserve(keyBytes);
    m_texts.reserve(textLength);
    m_entries.reserve(entries.size() + 1);
    for (const auto& [key, text] : entries) {
        m_entries.push_back({static_cast<std::uint32_t>(m_keys.size()),
                             static_cast<std::uint32_t>(m_texts.size()) | (text->isNull() ? NullText : 0)});
        m_keys.insert(m_keys.end(), key.begin(), key.end());
        m_texts += text->toLatin1();
    }
    m_entries.push_back(
        {static_cast<std::uint32_t>(m_keys.size()), static_cast<std::uint32_t>(m_texts.size())});
}

ByteView TextTable::keyOf(const Entry& entry) const
{
    // Looks at the following element, so `entry` must lie in m_entries itself, not in a copy, and
    // must not be the closing one.
    const Entry& next = (&entry)[1];
    return ByteView(m_keys).subspan(entry.key, next.key - entry.key);
}

std::optional<QString> TextTable::find(ByteView key) const
{
    // Only a default-constructed table has no closing entry; one built from an empty map has it.
    if (m_entries.empty())
        return std::nullopt;
    const auto last = m_entries.end() - 1;
    const auto entry = std::lower_bound(m_entries.begin(), last, key, [&](const Entry& e, ByteView wanted) {
        return keyLess(keyOf(e), wanted);
    });
    if (entry == last || !std::ranges::equal(keyOf(*entry), key))
        return std::nullopt;
    if (entry->text & NullText)
        return QString();
    const std::uint32_t begin = entry->text;
    // The next entry's offset may carry that entry's own null mark, which is not part of the
    // position.
    const std::uint32_t end = entry[1].text & ~NullText;
    return QString::fromLatin1(m_texts.constData() + begin, end - begin);
}
