#pragma once

#include "remote/special_functions.h"

#include <utility>

/// Reads and edits the multi's parameters for the front panel. Every operation answers nothing for a
/// parameter that the map does not have.
class ParameterValues {
public:
    explicit ParameterValues(const SurfaceContext& context);

    void setVoiceBanks(const CVoiceBanks* banks) { m_special.setVoiceBanks(banks); }

    std::optional<FieldValue> GetValueText(const PARAM_REF& reference, TextWidth width) const;
    std::optional<int> initialValue(const PRM_ADDRESS& parameter) const;
    /// Nothing for a hidden parameter, too.
    std::optional<QString> GetParamName(const PRM_ADDRESS& parameter) const;

    /// Marks the document as modified, and answers the new value.
    std::optional<FieldValue> ApplyEdit(const PARAM_REF& reference, SurfaceEdit edit, TextWidth width);
    /// The parameter that was edited last since the previous call.
    std::optional<MidiAddress> takeLastEdited() { return std::exchange(m_lastEdited, std::nullopt); }

private:
    std::optional<FieldValue> plainValue(const PRM_ADDRESS& parameter) const;
    std::optional<std::pair<int, int>> GetParamRange(const PRM_ADDRESS& parameter) const;
    std::optional<int> valueAfter(const PARAM_REF& reference, SurfaceEdit edit) const;

    const SurfaceContext& m_context;
    CPrmCtrl& m_map;
    SpecialFunctions m_special;
    std::optional<MidiAddress> m_lastEdited;
};
