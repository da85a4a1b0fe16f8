#pragma once

#include "model/templates/tokens.h"

#include <memory>
#include <span>
#include <string>

/// A key as the readers write it: `"size"`, the number `3`, or `{"info", 3}` for "info3".
class TemplateKey {
public:
    TemplateKey(const char* name)
        : m_text(name)
    {
    }
    TemplateKey(std::string name)
        : m_text(std::move(name))
    {
    }
    TemplateKey(std::string_view name)
        : m_text(name)
    {
    }
    TemplateKey(int number)
        : m_text(std::to_string(number))
    {
    }
    TemplateKey(const char* prefix, int number)
        : m_text(prefix + std::to_string(number))
    {
    }

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

struct CIniFileData;
struct IniSection;

/// Reads a template: INI-like Latin-1 text with CR LF line ends, in which nothing is trimmed and case
/// matters. Readers of a file that exist at the same time share one parse of it, which goes with the last of
/// them: so a reader is cheap to copy, on any thread, and what reads a file in many steps holds one reader
/// meanwhile. The texts it hands out are views into that parse.
///
/// Everything is optional here; TemplateSection is the reader for what a template must have.
class CIniFileJob {
public:
    /// The file's name may differ in case from `path`. A path that failed once is not tried again.
    explicit CIniFileJob(const QString& path);

    /// The file is parsed again when it is next opened. Texts that were read from it end with its last
    /// reader.
    static void forget(const QString& path);

    bool IsOpen() const { return m_file != nullptr; }

    /// Selects the first section of that name, or the first that follows the section `after`. After a
    /// failure no section is selected.
    bool SelectSection(std::string_view name, std::string_view after = {});
    /// True if a line that looks like a header, but does not parse as one, lies between the start of the
    /// section `after` and the section that SelectSection(name, after) selects, or anywhere after `after` if
    /// that selects none. The line may be the header that was meant.
    bool IsDamagedBefore(std::string_view name, std::string_view after) const;
    /// True if a section whose name is one of `names`, apart from case, starts after the section `after` and
    /// before the first section of `bounds` that follows it.
    bool HasSectionLikeBefore(std::span<const std::string_view> names, std::string_view after,
                              std::span<const std::string_view> bounds) const;
    /// True if a section that holds one of `keys` starts after the section `after` and before the first
    /// section of `bounds` that follows it.
    bool HasSectionHoldingBefore(std::span<const std::string_view> keys, std::string_view after,
                                 std::span<const std::string_view> bounds) const;
    /// Like SelectSection(name, after), but the section must also come before the first section of `bounds`
    /// that follows `after`.
    bool SelectSectionBefore(std::string_view name, std::string_view after,
                             std::span<const std::string_view> bounds);

    /// `index` counts the occurrences of a repeated key from 0; beyond the last, the last is read.
    std::optional<std::string_view> ReadString(const TemplateKey& key, int index = 0) const;
    /// 0 if the key is there but its value is not wholly a decimal number.
    std::optional<int> ReadInt(const TemplateKey& key, int index = 0) const;
    std::optional<Tokens> readTokens(const TemplateKey& key, int index = 0) const;
    /// How often the key stands in the selected section.
    int occurrences(const TemplateKey& key) const;
    /// The number of different keys in the selected section.
    int keyCount() const;

private:
    std::shared_ptr<const CIniFileData> m_file;
    const IniSection* m_section = nullptr;
};
