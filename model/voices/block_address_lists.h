#pragma once

#include "model/midi/address.h"

#include <QString>

#include <optional>
#include <vector>

class CMidiFormat;

/// The address of a block's first parameter.
using LIBQVNDATA_ADRS = PRM_ADDRESS;
using LIBQVNDATA = std::vector<LIBQVNDATA_ADRS>;

/// For each kind of voice, the blocks that it has in a dump and in a file, in order. Constant once loaded.
class CBlkAdrs {
public:
    bool Load(const QString& templatePath, const CMidiFormat& formats);
    void Clear() { m_lists.clear(); }

    /// Empty for a list that does not exist.
    std::span<const LIBQVNDATA_ADRS> blocks(int list) const;
    int GetBlockAdrsCount(int list) const;
    std::optional<LIBQVNDATA_ADRS> GetBlockAdrs(int list, int index) const;

private:
    std::vector<LIBQVNDATA> m_lists;
};
