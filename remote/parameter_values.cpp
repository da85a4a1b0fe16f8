/*
 * Reads and edits parameters as numbers and display texts on top of the parameter map. Special
 * functions are asked first, both for a text and for an edit, and the plain conversion is used
 * where they give no answer. An edit is turned into a target value, written, and read back, so
 * that the caller gets the value to show. An empty result means that there is nothing to show or
 * that the edit was not carried out.
 */
#include "remote/parameter_values.h"

#include "remote/lcd.h"
#include "remote/surface_context.h"

ParameterValues::ParameterValues(const SurfaceContext& context)
    : m_context(context)
    , m_map(context.map)
    , m_special(context)
{
}

std::optional<FieldValue> ParameterValues::GetValueText(const PARAM_REF& reference, TextWidth width) const
{
    if (m_map.GetParamBytes(reference.parameter).empty())
        return std::nullopt;
    auto value = m_special.GetSpecialText(reference, width);
    if (!value)
        value = plainValue(reference.parameter);
    // One cell holds six characters.
    if (value && width == TextWidth::OneCell)
        value->text.truncate(SurfaceLcd::widthOf(1));
    return value;
}

std::optional<FieldValue> ParameterValues::plainValue(const PRM_ADDRESS& parameter) const
{
    const auto info = m_map.GetParamInfo(parameter);
    if (!info)
        return std::nullopt;
    const Bytes data = m_map.GetParamBytes(parameter);
    m_map.reapplyInitLink(parameter);
    // Data that cannot be converted is taken as a big-endian number as it stands, and a value
    // without a text of its own is shown in decimal.
    const Bytes value = m_map.DataToValue(parameter, data).value_or(data);
    const int number = BigEndianToInt(value);
    return FieldValue{number, m_map.ValueToText(parameter, value).value_or(QString::number(number)),
                      info->dispStyle != NoDisplayStyle};
}

std::optional<int> ParameterValues::initialValue(const PRM_ADDRESS& parameter) const
{
    const auto value = m_map.DataToValue(parameter, m_map.GetParamInitDataPtr(parameter));
    return value ? std::optional(BigEndianToInt(*value)) : std::nullopt;
}

std::optional<QString> ParameterValues::GetParamName(const PRM_ADDRESS& parameter) const
{
    const auto info = m_map.GetParamInfo(parameter);
    return info && info->dispStyle != NoDisplayStyle ? std::optional(info->name) : std::nullopt;
}

std::optional<std::pair<int, int>> ParameterValues::GetParamRange(const PRM_ADDRESS& parameter) const
{
    const auto info = m_map.GetParamInfo(parameter);
    const auto minimum = info ? m_map.GetMinValue(parameter, info->minimum) : std::nullopt;
    const auto maximum = info ? m_map.GetMaxValue(parameter, info->maximum) : std::nullopt;
    // Half a range is no use for limiting a step, so both ends must be known.
    if (!minimum || !maximum)
        return std::nullopt;
    return std::pair(BigEndianToInt(*minimum), BigEndianToInt(*maximum));
}

std::optional<int> ParameterValues::valueAfter(const PARAM_REF& reference, SurfaceEdit edit) const
{
    // An absolute amount is passed on without being limited to the range here, unlike a step.
    if (edit.mode == SurfaceEdit::Mode::Absolute)
        return edit.amount;
    if (edit.mode == SurfaceEdit::Mode::Initial)
        return initialValue(reference.parameter);

    const auto current = GetValueText(reference, TextWidth::OneCell);
    const auto range = GetParamRange(reference.parameter);
    if (!current || !range)
        return std::nullopt;
    // Not std::clamp: a template's limits may be the wrong way round.
    const auto raised = std::max<std::int64_t>(std::int64_t{current->value} + edit.amount, range->first);
    // From 120, a step of 15 in the range 0 to 127 gives 135 and then 127. The upper limit is
    // applied last and so wins if the two contradict each other. The sum is made in 64 bits so
    // that a large step cannot overflow.
    return static_cast<int>(std::min<std::int64_t>(raised, range->second));
}

std::optional<FieldValue> ParameterValues::ApplyEdit(const PARAM_REF& reference, SurfaceEdit edit,
                                                     TextWidth width)
{
    if (!m_map.GetParamInfo(reference.parameter))
        return std::nullopt;

    // A special function that answers has dealt with the edit, and the plain write is skipped.
    auto result = m_special.StepSpecial(reference, edit, width);
    if (!result) {
        const auto value = valueAfter(reference, edit);
        if (!value || !WriteParamValue(m_map, reference.parameter, *value))
            return std::nullopt;
        // Read back instead of using the number just computed, so that special texts and the
        // requested width apply.
        result = GetValueText(reference, width);
    }
    // Reached after a successful edit; the early returns leave the last edited address and the
    // modified mark alone.
    m_lastEdited = reference.parameter.address;
    m_context.markModified();
    return result;
}
