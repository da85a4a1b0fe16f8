#pragma once

#include "model/styles/text_table.h"
#include "platform/system/bytes.h"

#include <QString>

#include <optional>
#include <vector>

class CIniFileJob;
class CPlugInBoardBlk;

/// A table style: texts by the value's bytes, written in upper-case hex digits.
struct DSOBJ {
    QString name;
    /// How many of the value's last bytes make the key; 0 for all.
    int szPrm = 0;
    TextTable table;

    std::optional<QString> textOf(ByteView value) const;
};

/// From a map's template, given its boards, or from a board's template. Throws TemplateError.
std::vector<DSOBJ> readDisplayTables(const CIniFileJob& file, const CPlugInBoardBlk* boards);

/// Turns values into the texts that the user sees: by arithmetic below style 100, through the template's
/// tables from there on, and through the selected plug-in board's from 500 on. Constant once loaded.
class CDispStyle {
public:
    static constexpr int FirstTableStyle = 100;
    static constexpr int FirstBoardStyle = 500;

    bool Load(const QString& templatePath, const CPlugInBoardBlk& boards);
    void Clear() { m_tables.clear(); }
    int styleCount() const { return static_cast<int>(m_tables.size()); }

    std::optional<QString> GetText(int style, ByteView value, const CPlugInBoardBlk* boards = nullptr) const;
    static std::optional<QString> GetNumericText(int style, ByteView value);
    std::optional<QString> GetTableText(int style, ByteView value,
                                        const CPlugInBoardBlk* boards = nullptr) const;
    /// The text of a number, however wide the table's keys are. Tables count from 0 here.
    std::optional<QString> textOfNumber(int table, int number) const;

private:
    std::vector<DSOBJ> m_tables;
};
