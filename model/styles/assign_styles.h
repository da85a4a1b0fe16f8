#pragma once

#include "platform/system/bytes.h"

#include <optional>

class CIniFileJob;
class CPlugInBoardBlk;

struct AS_INFO {
    static constexpr int NoTable = -1;

    int minValue = 0;
    int maxValue = 0;
    int dataTable = NoTable;
};

/// The stored data for the values 0, 1, 2 and so on, `width` bytes each.
struct AS_DATA {
    int count = 0;
    int width = 0;
    Bytes table;
};

/// The assign styles that a template defines.
struct AssignTables {
    std::vector<AS_INFO> styles;
    std::vector<AS_DATA> tables;

    /// From a map's template, given its boards, or from a board's template. Throws TemplateError.
    static AssignTables read(const CIniFileJob& file, const CPlugInBoardBlk* boards);
};

/// Converts between a parameter's stored data and its value: through a codec below style 100, through a
/// table of the template from there on. A result is as long as what went in. Constant once loaded.
class CAsgnStyle {
public:
    static constexpr int FirstTableStyle = 100;

    bool Load(const QString& templatePath, const CPlugInBoardBlk& boards);
    void Clear() { m_tables = {}; }
    int styleCount() const { return static_cast<int>(m_tables.styles.size()); }

    std::optional<Bytes> DataToValue(int style, ByteView data) const;
    std::optional<Bytes> ValueToData(int style, ByteView value) const;
    /// A table style has limits of its own; the others decode the parameter's.
    std::optional<Bytes> GetMinValue(int style, ByteView minimum) const;
    std::optional<Bytes> GetMaxValue(int style, ByteView maximum) const;

private:
    std::optional<Bytes> limit(int style, ByteView stored, int AS_INFO::*ofTableStyle) const;
    const AS_INFO* infoOf(int style) const;
    const AS_DATA* tableOf(int style) const;

    AssignTables m_tables;
};
