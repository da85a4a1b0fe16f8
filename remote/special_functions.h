#pragma once

#include "remote/description/description.h"

class CPrmCtrl;
class CVoiceBanks;
struct SurfaceContext;

/// A value as a field of the display gets it.
struct FieldValue {
    int value = 0;
    QString text;
    /// Otherwise the field shows the description's filler.
    bool valid = false;
};

struct SurfaceEdit {
    enum class Mode { Step, Absolute, Initial };

    Mode mode = Mode::Step;
    /// The signed number of steps, or the value.
    int amount = 0;
};

enum class TextWidth { Full, OneCell };

/// Stores and sends a value, with its links. The map does not report it back to the front panel.
bool WriteParamValue(CPrmCtrl& map, const PRM_ADDRESS& parameter, int value);

/// The lines whose texts and edits are not simply those of their parameter. Both operations answer nothing
/// where the ordinary way applies.
class SpecialFunctions {
public:
    explicit SpecialFunctions(const SurfaceContext& context);

    void setVoiceBanks(const CVoiceBanks* banks) { m_banks = banks; }

    std::optional<FieldValue> GetSpecialText(const PARAM_REF& reference, TextWidth width) const;
    std::optional<FieldValue> StepSpecial(const PARAM_REF& reference, SurfaceEdit edit,
                                          TextWidth width) const;

private:
    using Categories = std::vector<PARAM_SELECT_CATEGORY_DATA>;

    /// Three parameters in a row.
    struct VoiceSelection {
        int msb = 0;
        int lsb = 0;
        int program = 0;
    };

    std::optional<FieldValue> GetParamSelectText(const PARAM_REF& reference, TextWidth width) const;
    std::optional<FieldValue> StepParamSelect(const PARAM_REF& reference, SurfaceEdit edit,
                                              TextWidth width) const;
    FieldValue GetPartMatchText(const PARAM_REF& reference) const;
    FieldValue GetPartInsertSwText(int part) const;
    FieldValue StepPartInsertSw(int part, SurfaceEdit edit) const;
    std::optional<FieldValue> GetVoiceSelectText(const PRM_ADDRESS& first) const;
    std::optional<FieldValue> StepVoiceSelect(const PRM_ADDRESS& first, SurfaceEdit edit) const;
    std::optional<FieldValue> GetBankSelectText(const PRM_ADDRESS& first) const;
    std::optional<FieldValue> StepBankSelect(const PRM_ADDRESS& first, SurfaceEdit edit) const;
    std::optional<FieldValue> CheckPartParam(const PRM_ADDRESS& parameter) const;

    /// The parameter's value and the position of the category that holds it.
    std::optional<std::pair<int, int>> findCategory(const Categories& table,
                                                    const PRM_ADDRESS& parameter) const;
    FieldValue categoryText(const PARAM_SELECT_CATEGORY_DATA& category, int value, TextWidth width) const;
    std::optional<int> numberAt(const PRM_ADDRESS& parameter, int offset) const;
    std::optional<VoiceSelection> readSelection(const PRM_ADDRESS& first) const;
    VoiceSelection steppedVoice(VoiceSelection from, int steps) const;
    void writeSelection(const PRM_ADDRESS& first, VoiceSelection selection) const;
    void WriteRelatedParam(const PRM_ADDRESS& first, int n, int number, bool copy) const;

    CPrmCtrl& m_map;
    const std::vector<Categories>& m_categoryTables;
    const CVoiceBanks* m_banks = nullptr;
};
