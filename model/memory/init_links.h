#pragma once

#include "model/memory/block.h"

#include <string>

class CEditorBlk;
class CMidiFormat;

struct INITLINK {
    int adrsSet = 0;
    int dataMap = 0;
};

/// A target of a link. Its address is made from the source's, so that one link serves every instance.
struct INITADRS_DATA {
    int midiType = 0;
    MidiAddress orBits;
    MidiAddress andMask;

    PRM_ADDRESS targetOf(MidiAddress source) const;
};

using INITADRS = std::vector<INITADRS_DATA>;

/// What one target becomes. Its limits are as long as its value, and that is never empty.
struct INITDATAITEM {
    ParamTraits traits;
    Bytes value;

    bool keepsValue() const { return value.front() == 0xFF; }
};

struct INITDATA {
    bool transmit = false;
    std::vector<INITDATAITEM> items;
};

/// The init links of a template: when a source parameter, such as an effect type, takes a new value, its
/// targets take new names, limits, styles and values. This class knows which; CEditorBlk applies them.
class CinitLink {
public:
    struct Change {
        PRM_ADDRESS target;
        const INITDATAITEM* item;
        bool transmit;
    };

    bool Load(const QString& templatePath, const CMidiFormat& formats);

    /// Throws TemplateError if an item is larger than a parameter it is for. A link that names a list entry
    /// which is not there does nothing, and is not checked.
    void checkAgainst(const CEditorBlk& memory) const;

    /// What `data` in the source means for its targets; empty if it means nothing.
    std::vector<Change> Resolve(const CEditorBlk& memory, const PRM_ADDRESS& source, ByteView data,
                                int link) const;
    /// The number of the data set for these bytes.
    std::optional<int> LookupDataMap(ByteView key, int dataMap) const;

private:
    /// From source data, written in upper-case hex digits, to the number of a data set.
    using DataMap = std::unordered_map<std::string, int>;

    std::vector<std::size_t> largestItems(const INITLINK& link) const;

    std::vector<INITLINK> m_links;
    std::vector<INITADRS> m_addressSets;
    std::vector<INITDATA> m_dataSets;
    std::vector<DataMap> m_dataMaps;
};
