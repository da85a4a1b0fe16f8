/*
 * Turns encoder movements and knob keys into edits of the parameter behind a display line. Either
 * control is first matched to a knob, then to a line of the shown window that has this knob. The
 * line's mask decides whether the whole value changes or just some of its bits. Whatever the
 * gesture, the edit ends in edit(), which applies it and shows the result.
 */
#include "remote/knobs.h"

#include "remote/display.h"
#include "remote/keys.h"
#include "remote/surface_context.h"

namespace {

using Mode = SurfaceEdit::Mode;

constexpr int FirstEncoderController = 16;
constexpr int CoarseFactor = 10;

/// The upper half of the byte is the direction, the lower one of five speeds. Nothing else is a turn.
std::optional<int> stepsOf(int value)
{
    constexpr int Up = 0;
    constexpr int Down = 4;
    constexpr std::array Speeds{1, 4, 8, 12, 15};

    // 0x4C has direction 4 and speed 12, which gives -12. 0x02 is refused, as 2 is not one of the
    // speeds.
    const int direction = value >> 4;
    const int steps = value & 0x0F;
    if ((direction != Up && direction != Down) || !indexOfElement(Speeds, steps))
        return std::nullopt;
    return direction == Up ? steps : -steps;
}

int withBits(int value, int mask, bool on)
{
    return on ? value | mask : value & ~mask;
}

} // namespace

SurfaceKnobs::SurfaceKnobs(const SurfaceContext& context, const SurfaceKeys& keys, ParameterValues& values,
                           SurfaceDisplay& display)
    : m_description(context.description)
    , m_context(context)
    , m_keys(keys)
    , m_values(values)
    , m_display(display)
{
}

void SurfaceKnobs::OnEncoderMidi(const WINDOW_INFO* window, int controller, int value)
{
    const int encoder = controller - FirstEncoderController;
    const auto steps = stepsOf(value);
    if (steps && encoder >= 0 && encoder < StripCount && indexOfElement(m_description.encoderIds, encoder))
        OnEncoder(window, encoder, *steps);
}

void SurfaceKnobs::OnEncoder(const WINDOW_INFO* window, int encoder, int steps)
{
    m_display.leaveFaderValues(window);
    const auto knob = FindKnobCombination(encoder, &KNOB_COMB_INFO::encoder);
    // With the "all" key pressed, a turn of 15 becomes 150. A line with a mask uses just the sign,
    // so the factor makes no difference there.
    if (const VARIA_STR_INFO* line = lineOf(window, knob, false))
        EditParam(*line, m_keys.isPressed(KeyFunction::All) ? steps * CoarseFactor : steps);
}

void SurfaceKnobs::OnKnobKey(const WINDOW_INFO* window, int key)
{
    const auto knob = FindKnobCombination(key, &KNOB_COMB_INFO::key);
    if (!knob)
        return;
    m_display.leaveFaderValues(window);
    const bool resets = m_keys.isPressed(KeyFunction::All);
    // A reset works on lines of either kind, while a toggle needs one that is marked for it.
    if (const VARIA_STR_INFO* line = lineOf(window, knob, !resets))
        resets ? ResetParam(*line) : ToggleParam(*line);
}

std::optional<int> SurfaceKnobs::FindKnobCombination(int value, int KNOB_COMB_INFO::*member) const
{
    return indexOfElement(m_description.knobs, value, member);
}

const VARIA_STR_INFO* SurfaceKnobs::lineOf(const WINDOW_INFO* window, std::optional<int> knob,
                                           bool mustToggle) const
{
    if (!window)
        return nullptr;
    // The first match wins, so the order of the lines matters if several share a knob in the bank
    // that is shown.
    for (const VARIA_STR_INFO& line : m_display.linesOf(*window)) {
        if (line.knob == knob && m_context.showsBank(line.bank) && (line.toggle || !mustToggle))
            return &line;
    }
    return nullptr;
}

void SurfaceKnobs::EditParam(const VARIA_STR_INFO& line, int steps)
{
    if (const int* mask = elementAt(m_description.masks, line.mask))
        switchBits(line, *mask, steps >= 0);
    else
        edit(line, {Mode::Step, steps}, TextWidth::Full);
}

void SurfaceKnobs::ResetParam(const VARIA_STR_INFO& line)
{
    const int* mask = elementAt(m_description.masks, line.mask);
    if (!mask) {
        edit(line, {Mode::Initial}, TextWidth::Full);
        return;
    }
    const auto initial = m_values.initialValue(line.reference.parameter);
    // The current value is needed because the bits outside the mask must survive. With mask 0x06,
    // initial value 0x02 and current value 0x10, the result is 0x16.
    const auto current = initial ? m_values.GetValueText(line.reference, TextWidth::Full) : std::nullopt;
    // All of the mask's bits follow whether any of them is on in the initial value.
    if (current)
        edit(line, {Mode::Absolute, withBits(current->value, *mask, (*initial & *mask) != 0)},
             TextWidth::Full);
}

void SurfaceKnobs::ToggleParam(const VARIA_STR_INFO& line)
{
    const auto current = m_values.GetValueText(line.reference, TextWidth::OneCell);
    if (!current)
        return;
    const int mask = copyOfElement(m_description.masks, line.mask).value_or(0);
    // Without a mask the whole value flips between 0 and 1, and whatever is not 0 becomes 0. With
    // mask 0x06, 0x12 becomes 0x10, and the next press makes it 0x16. An index that the mask list
    // lacks gives mask 0, which leaves the value as it was.
    const int value =
        line.mask < 0 ? current->value == 0 : withBits(current->value, mask, !(current->value & mask));
    edit(line, {Mode::Absolute, value}, TextWidth::OneCell);
}

/// Any one of the mask's bits counts as on.
void SurfaceKnobs::switchBits(const VARIA_STR_INFO& line, int mask, bool on)
{
    const auto current = m_values.GetValueText(line.reference, TextWidth::Full);
    if (!current)
        return;
    const bool isOn = (current->value & mask) != 0;
    // A group that is already in the wanted state keeps its exact bits: with mask 0x06, turning up
    // leaves 0x02 alone instead of making it 0x06. The value is still passed on, so the line is
    // shown again.
    edit(line, {Mode::Absolute, isOn == on ? current->value : withBits(current->value, mask, on)},
         TextWidth::Full);
}

void SurfaceKnobs::edit(const VARIA_STR_INFO& line, SurfaceEdit edit, TextWidth width)
{
    // A refused edit leaves the display untouched.
    if (const auto value = m_values.ApplyEdit(line.reference, edit, width))
        m_display.showValue(line, *value);
}
