/*
 * Gives the display's special lines their texts and edits, chosen by the function that a line's
 * reference names. An empty optional hands the line back to the ordinary handling, whereas a
 * FieldValue that is not valid keeps it here and shows the filler. The voice and bank functions
 * treat three consecutive parameters as one selection and need the list from setVoiceBanks().
 * Edits write through the map and answer with the text to show.
 */
#include "remote/special_functions.h"

#include "model/midi/instrument_addresses.h"
#include "model/voices/voice_banks.h"
#include "remote/surface_context.h"

namespace {

using Mode = SurfaceEdit::Mode;

constexpr int MatchedValues = 4;

/// Hidden for a part that plays drums, and so the sign of one.
constexpr PRM_ADDRESS filterSustainOf(int part)
{
    return {ParameterMidiType, partAddress(part, PartParameter::FilterSustain)};
}

FieldValue switchValue(bool on)
{
    return {on, on ? "1" : "0", true};
}

} // namespace

bool WriteParamValue(CPrmCtrl& map, const PRM_ADDRESS& parameter, int value)
{
    return map.edit(parameter, value, EditOrigin::FrontPanel);
}

SpecialFunctions::SpecialFunctions(const SurfaceContext& context)
    : m_map(context.map)
    , m_categoryTables(context.description.categoryTables)
{
}

std::optional<FieldValue> SpecialFunctions::GetSpecialText(const PARAM_REF& reference, TextWidth width) const
{
    switch (reference.function) {
    case SpecialFunction::ParamSelect: return GetParamSelectText(reference, width);
    case SpecialFunction::PartMatch: return GetPartMatchText(reference);
    case SpecialFunction::VoiceSelect: return GetVoiceSelectText(reference.parameter);
    case SpecialFunction::BankSelect: return GetBankSelectText(reference.parameter);
    case SpecialFunction::PartCheck: return CheckPartParam(reference.parameter);
    case SpecialFunction::PartInsertSw: return GetPartInsertSwText(reference.argument);
    default: return std::nullopt;
    }
}

std::optional<FieldValue> SpecialFunctions::StepSpecial(const PARAM_REF& reference, SurfaceEdit edit,
                                                        TextWidth width) const
{
    switch (reference.function) {
    case SpecialFunction::ParamSelect: return StepParamSelect(reference, edit, width);
    case SpecialFunction::VoiceSelect: return StepVoiceSelect(reference.parameter, edit);
    case SpecialFunction::BankSelect: return StepBankSelect(reference.parameter, edit);
    case SpecialFunction::PartCheck: return CheckPartParam(reference.parameter);
    case SpecialFunction::PartMatch:
    case SpecialFunction::PartInsertSw: return StepPartInsertSw(reference.argument, edit);
    default: return std::nullopt;
    }
}

// Answers the first category that holds the value, so the order of the table decides where ranges
// overlap.
std::optional<std::pair<int, int>> SpecialFunctions::findCategory(const Categories& table,
                                                                  const PRM_ADDRESS& parameter) const
{
    const auto value = m_map.currentValue(parameter);
    for (int position = 0; value && position < std::ssize(table); ++position) {
        if (table[position].holds(*value))
            return std::pair(*value, position);
    }
    return std::nullopt;
}

FieldValue SpecialFunctions::categoryText(const PARAM_SELECT_CATEGORY_DATA& category, int value,
                                          TextWidth width) const
{
    const QString& name = width == TextWidth::Full ? category.name : category.shortName;
    return {value, name + m_map.GetStyleTableText(category.styleTable, value), true};
}

std::optional<FieldValue> SpecialFunctions::GetParamSelectText(const PARAM_REF& reference,
                                                               TextWidth width) const
{
    const Categories* table = elementAt(m_categoryTables, reference.argument);
    const auto found = table ? findCategory(*table, reference.parameter) : std::nullopt;
    if (!found)
        return std::nullopt;
    return categoryText((*table)[found->second], found->first, width);
}

// Initial goes to the minimum of the first category, whatever the current value is; Step starts
// from the category that holds the value and gives up if none does.
std::optional<FieldValue> SpecialFunctions::StepParamSelect(const PARAM_REF& reference, SurfaceEdit edit,
                                                            TextWidth width) const
{
    const Categories* table = elementAt(m_categoryTables, reference.argument);
    if (!table || table->empty() || edit.mode == Mode::Absolute)
        return std::nullopt;

    const PARAM_SELECT_CATEGORY_DATA* category = &table->front();
    int value = category->minimum;
    if (edit.mode == Mode::Step) {
        const auto found = findCategory(*table, reference.parameter);
        if (!found)
            return std::nullopt;
        const auto [current, position] = *found;
        category = &(*table)[position];
        // With categories of 0 to 9 and 20 to 29, 8 plus 5 wants 13 and gets 20, and 25 minus 10
        // wants 15 and gets 9. Without a neighbour on that side the value stays in its category: 3
        // minus 5 gives 0. The sum is taken in 64 bits so that a large step cannot overflow.
        const std::int64_t wanted = std::int64_t{current} + edit.amount;
        // However far the step goes beyond a category, it ends at the near edge of the next.
        if (const auto* before = elementAt(*table, position - 1); before && wanted < category->minimum) {
            category = before;
            value = before->maximum;
        } else if (const auto* after = elementAt(*table, position + 1); after && wanted > category->maximum) {
            category = after;
            value = after->minimum;
        } else {
            value = static_cast<int>(std::clamp<std::int64_t>(wanted, category->minimum, category->maximum));
        }
    }
    if (!WriteParamValue(m_map, reference.parameter, value))
        return std::nullopt;
    return categoryText(*category, value, width);
}

std::optional<int> SpecialFunctions::numberAt(const PRM_ADDRESS& parameter, int offset) const
{
    // The first byte is the highest: 0x01 0x02 reads as 258. No bytes give no number, rather than
    // 0.
    const Bytes bytes = m_map.ReadParamBytes(parameter, offset);
    return bytes.empty() ? std::nullopt : std::optional(BigEndianToInt(bytes));
}

// Shows 1 if one of the values equals the argument: 5, 7, 3, 0 match 3 at the third value and give
// 0 for 4. The search stops at the first hit, but a value missing before it yields the filler.
FieldValue SpecialFunctions::GetPartMatchText(const PARAM_REF& reference) const
{
    for (int offset = 0; offset < MatchedValues; ++offset) {
        const auto number = numberAt(reference.parameter, offset);
        if (!number)
            return {};
        if (*number == reference.argument)
            return switchValue(true);
    }
    return switchValue(false);
}

FieldValue SpecialFunctions::GetPartInsertSwText(int part) const
{
    return switchValue(m_map.GetPartInsertSw(part));
}

// A step turns the switch on or off by its sign, with 0 counting as on; an absolute edit ignores
// the amount and turns the switch over. The answer is read back from the map.
FieldValue SpecialFunctions::StepPartInsertSw(int part, SurfaceEdit edit) const
{
    switch (edit.mode) {
    case Mode::Step: m_map.SetPartInsertSw(part, edit.amount >= 0); break;
    case Mode::Absolute: m_map.SetPartInsertSw(part, !m_map.GetPartInsertSw(part)); break;
    case Mode::Initial: m_map.SetPartInsertSw(part, false); break;
    }
    return GetPartInsertSwText(part);
}

// One missing number spoils the whole selection. Of each number only the low byte is kept, so
// 0x0105 becomes 5.
std::optional<SpecialFunctions::VoiceSelection>
SpecialFunctions::readSelection(const PRM_ADDRESS& first) const
{
    const auto msb = numberAt(first, 0);
    const auto lsb = numberAt(first, 1);
    const auto program = numberAt(first, 2);
    if (!msb || !lsb || !program)
        return std::nullopt;
    return VoiceSelection{*msb & 0xFF, *lsb & 0xFF, *program & 0xFF};
}

// The program goes last and alone asks for the copy, so the voice is taken over once bank and
// program are both in place.
void SpecialFunctions::writeSelection(const PRM_ADDRESS& first, VoiceSelection selection) const
{
    WriteRelatedParam(first, 0, selection.msb, false);
    WriteRelatedParam(first, 1, selection.lsb, false);
    WriteRelatedParam(first, 2, selection.program, true);
}

/// With `copy`, the part takes over what it takes from a newly chosen voice.
void SpecialFunctions::WriteRelatedParam(const PRM_ADDRESS& first, int n, int number, bool copy) const
{
    const auto address = m_map.GetParamAddressAt(first, n);
    if (!address)
        return;
    const PRM_ADDRESS related{first.midiType, *address};
    const Bytes data = IntToBigEndian(number, m_map.GetParamBytes(related).size());
    m_map.editData(related, data, copy ? EditOrigin::FrontPanelVoice : EditOrigin::FrontPanel);
}

std::optional<FieldValue> SpecialFunctions::GetVoiceSelectText(const PRM_ADDRESS& first) const
{
    if (!m_banks)
        return std::nullopt;
    const auto voice = readSelection(first);
    if (!voice)
        return FieldValue();
    const auto name = m_banks->GetVoiceName(voice->msb, voice->lsb, voice->program);
    if (!name)
        return std::nullopt;
    return FieldValue{voice->program, *name, true};
}

// Moves within the bank while the list has a voice there, else to the neighbouring bank. What
// remains of the step is not carried over: where programs end at 127, 126 plus 5 leads to program
// 0 of the next bank, and 0 minus 1 leads to the last voice of the bank before, 49 if that has 50.
// Without a neighbour the voice stays. The caller must have checked m_banks.
SpecialFunctions::VoiceSelection SpecialFunctions::steppedVoice(VoiceSelection from, int steps) const
{
    const int program = from.program + steps;
    if (program >= 0 && m_banks->GetVoiceName(from.msb, from.lsb, program))
        return {from.msb, from.lsb, program};

    const auto bank = m_banks->GetBankName(from.msb, from.lsb);
    const auto next = bank ? m_banks->GetNthBank(bank->position + (program < 0 ? -1 : 1)) : std::nullopt;
    if (!next)
        return from;
    // A bank without voices would give -1.
    const int lastProgram = std::max(m_banks->GetVoiceCount(next->msb, next->lsb) - 1, 0);
    return {next->msb, next->lsb, program < 0 ? lastProgram : 0};
}

std::optional<FieldValue> SpecialFunctions::StepVoiceSelect(const PRM_ADDRESS& first, SurfaceEdit edit) const
{
    if (!m_banks)
        return std::nullopt;
    auto voice = readSelection(first);
    if (!voice)
        return FieldValue();
    if (!m_banks->GetVoiceName(voice->msb, voice->lsb, voice->program))
        return FieldValue{voice->program, {}, true};

    if (edit.mode == Mode::Step)
        voice = steppedVoice(*voice, edit.amount);
    else if (edit.mode == Mode::Initial)
        voice->program = 0;
    writeSelection(first, *voice);
    const auto name = m_banks->GetVoiceName(voice->msb, voice->lsb, voice->program);
    return FieldValue{voice->program, name.value_or(QString()), true};
}

std::optional<FieldValue> SpecialFunctions::GetBankSelectText(const PRM_ADDRESS& first) const
{
    if (!m_banks)
        return std::nullopt;
    const auto msb = numberAt(first, 0);
    const auto lsb = numberAt(first, 1);
    if (!msb || !lsb)
        return FieldValue();
    const auto bank = m_banks->GetBankName(*msb & 0xFF, *lsb & 0xFF);
    // An unknown bank gets the position after the last, by which StepBankSelect() knows it: with
    // 10 banks that is 10, while 0 to 9 are real.
    return bank ? FieldValue{bank->position, bank->name, true} : FieldValue{m_banks->count(), {}, true};
}

std::optional<FieldValue> SpecialFunctions::StepBankSelect(const PRM_ADDRESS& first, SurfaceEdit edit) const
{
    auto current = GetBankSelectText(first);
    if (!current || !current->valid || current->value == m_banks->count())
        return current;

    int position = edit.mode == Mode::Initial ? 0 : current->value;
    if (edit.mode == Mode::Step) {
        // Of 10 banks, 8 plus 5 ends at 9. At the end a further step changes nothing and must not
        // write, as that would set the program back to 0.
        position = std::clamp(position + edit.amount, 0, m_banks->count() - 1);
        if (position == current->value)
            return current;
    }
    const auto bank = m_banks->GetNthBank(position);
    if (!bank)
        return current;
    writeSelection(first, {bank->msb, bank->lsb, 0});
    return FieldValue{position, bank->name, true};
}

// The middle of the address tells the part. If that plays drums, the answer is an invalid field,
// for reading as for editing, so the line shows the filler; otherwise, or without information on
// the parameter, the ordinary way applies.
std::optional<FieldValue> SpecialFunctions::CheckPartParam(const PRM_ADDRESS& parameter) const
{
    const auto info = m_map.GetParamInfo(filterSustainOf(parameter.address.mid()));
    return info && info->dispStyle == NoDisplayStyle ? std::optional(FieldValue()) : std::nullopt;
}
