#pragma once

#include "model/templates/template_error.h"
#include "model/templates/template_reader.h"
#include "remote/description/description.h"

#include <functional>
#include <span>

/// Ends a section's reader. The caption is what the user is told, if anything.
struct DescriptionFault {
    QString caption;
};

/// One section of a description. Whatever is asked of it and is not there is a DescriptionFault.
class DescriptionSection {
public:
    static constexpr std::string_view Commas = ",\n";
    static constexpr std::string_view Separators = " ,\t\n";

    DescriptionSection(const CIniFileJob& file, std::string_view name);
    /// The first section of that name after this one, and before the first of `bounds` that follows this
    /// one: a damaged or misspelt header would otherwise take a later section's.
    DescriptionSection subSection(const char* name, std::span<const std::string_view> bounds) const;
    /// Unless a line that looks like a damaged header stands between this section and the first section of
    /// that name after it.
    void rejectDamaged(const char* name) const;
    /// True if a section named like one of `names`, apart from case, follows this one before the first of
    /// `bounds` that follows it.
    bool isFollowedByOneLike(std::span<const std::string_view> names,
                             std::span<const std::string_view> bounds) const;
    /// True if a section that holds one of `keys` follows this one before the first of `bounds` that follows
    /// it.
    bool isFollowedByOneHolding(std::span<const std::string_view> keys,
                                std::span<const std::string_view> bounds) const;

    const QString& name() const { return m_name; }
    bool has(const char* key) const { return m_reader.ReadString(key).has_value(); }
    /// How often the key stands in the section.
    int occurrences(const TemplateKey& key) const { return m_reader.occurrences(key); }
    std::optional<int> find(const char* key) const { return m_reader.ReadInt(key); }
    int integer(const char* key) const;
    /// A whole decimal number from 0 up; anything else is not right.
    int count(const char* key) const;
    std::string_view text(const char* key) const;
    [[noreturn]] void reportMissing(const char* key) const;
    [[noreturn]] void rejectNumber(const char* key, int value) const;
    [[noreturn]] void rejectNumber(const char* key, const QString& value) const;

    /// A numbered list. A section can hold two, the second in the second occurrence of the same keys.
    struct List {
        const char* countKey = "Size";
        int occurrence = 0;
        /// In place of the number under `countKey`.
        std::optional<int> count = {};
        /// The wording of a missing item.
        const char* verb = "is";
    };
    using ItemReader = std::function<void(std::string_view)>;

    /// An item whose reader throws TemplateError counts as missing.
    void forEachItem(const List& list, const ItemReader& read) const;
    void forEachItem(const ItemReader& read) const { forEachItem(List(), read); }
    void readOnlyItem(const ItemReader& read) const;

private:
    QString place() const;

    CIniFileJob m_reader;
    QString m_name;
    QString m_subName;
};

/// Fills a SurfaceDescription from one file, section by section. For the use of MakeList().
class DescriptionReader {
public:
    DescriptionReader(const QString& path, std::vector<RemoteError>& errors);

    bool IsSupportedFile(const QString& model);
    /// Every section is read, whatever became of the others.
    SurfaceDescription readAll();

private:
    bool attempt(const std::function<void()>& read);
    DescriptionSection section(std::string_view name) const { return {m_file, name}; }
    DescriptionSection idList(const char* name, const char* kind, int count) const;

    void ReadInitItem();
    void ReadKeyIDList();
    void ReadFaderIDList();
    void ReadEncoderIDList();
    void ReadBankGroup();
    void ReadLcdAddrStruct();
    void ReadWindowFormat();
    void ReadFaderMasterValueDisplay();
    void ReadFaderValueDisplay();
    void ReadDisplayTime();
    void ReadKeyOnJump();
    void ReadKnobCombination();
    void ReadInvalidChar();
    void ReadInitDispWindowTree();
    void ReadDispStyleList();
    std::vector<DISP_STYLE> ReadDispStyle(std::string_view name) const;
    void ReadBitMaskPattern();

    // In window_reader.cpp.
    void ReadWindowList();
    void ReadWindowTreeList();
    void ReadWindowSections();
    windowTreeStruct BuildWindowTree(std::string_view name, std::vector<std::string_view> above);
    windowTreeStruct buildBranch(std::string_view name, const std::vector<std::string_view>& above,
                                 std::string_view blamed);

    const CIniFileJob m_file;
    std::vector<RemoteError>& m_errors;
    SurfaceDescription m_description;
    int m_treeNodes = 0;
};

/// Addresses in a description are high, middle and low byte.
inline constexpr int SurfaceAddressLength = 3;

/// "count,hexadecimal bytes". Empty for what is too short to be a message.
Bytes readInitMessage(std::string_view item);
