#pragma once

#include "model/midi/address.h"

class CPrmCtrl;
class QString;

/// A rule over entries that each have a switch parameter and a value parameter.
struct SPECIAL_PRM_DATA {
    /// All entries that are switched on must have the same value. No other kind of rule does anything.
    static constexpr int ExclusiveSwitch = 100;

    int func_type = 0;
    std::vector<PRM_ADDRESS> switches;
    std::vector<PRM_ADDRESS> values;
};

/// A switch that a rule turns off, with the data to store for it.
struct SwitchedOff {
    PRM_ADDRESS parameter;
    Bytes data;
};

/// Dependencies between parameters that the blocks cannot express. Constant once loaded.
class CSpecialPrmInfo {
public:
    /// False only if the template cannot be read: a faulty rule is left out.
    bool Load(const QString& templatePath);

    /// Runs the first rule that lists the parameter just stored, and says which switches it turns off. The
    /// map stores them in the memory alone, since the instrument follows the same rule by itself.
    std::vector<SwitchedOff> Apply(const CPrmCtrl& map, const PRM_ADDRESS& stored) const;

private:
    std::vector<SPECIAL_PRM_DATA> m_rules;
};
