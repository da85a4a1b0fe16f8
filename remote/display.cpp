/*
 * Composes a window's lines as texts for the upper and lower line of the display and sends them
 * through the context. DrawWindow() builds both lines on blanks, by the window's record and by
 * m_showsNames, while the temporary displays overwrite a field or whole lines and schedule a
 * restore. m_showsFaderValues tells that the faders' values stand in the window's place; a
 * followed parameter has the window drawn back before its own field is written.
 */
#include "remote/display.h"

#include "model/midi/instrument_addresses.h"
#include "remote/surface_context.h"

namespace {

bool inSameBlock(MidiAddress one, MidiAddress other)
{
    return one.high() == other.high() && one.mid() == other.mid();
}

/// A line on a part's first parameter stands for its bank select and its program.
bool concerns(MidiAddress changed, MidiAddress shown)
{
    // If selectsVoice() accepts the changed address, low byte 0 counts as well: a change at 1, 2,
    // 5 then concerns lines at 1, 2, 5 and at 1, 2, 0.
    return inSameBlock(changed, shown)
           && (changed.low() == shown.low() || (selectsVoice(changed) && shown.low() == 0));
}

bool showsFixedText(const VARIA_STR_INFO& line)
{
    return line.fixed && !line.text.isEmpty();
}

} // namespace

// Context and values are held by reference, so both must outlive the display.
SurfaceDisplay::SurfaceDisplay(const SurfaceContext& context, const ParameterValues& values)
    : m_context(context)
    , m_values(values)
    , m_lcd(context.description.fields)
{
}

// The span points into the window's record and holds only until that record is replaced. A
// parameter window has one list for both modes.
std::span<const VARIA_STR_INFO> SurfaceDisplay::linesOf(const WINDOW_INFO& window) const
{
    if (const auto* pages = std::get_if<DISP_MODE_WINDOW>(&window.record))
        return (m_showsNames ? pages->names : pages->values).variables;
    if (const auto* parameters = std::get_if<PARAM_WINDOW>(&window.record))
        return parameters->lines;
    return {};
}

void SurfaceDisplay::DrawWindow(const WINDOW_INFO* window)
{
    if (!window)
        return;
    if (const auto* pages = std::get_if<DISP_MODE_WINDOW>(&window->record))
        drawPage(m_showsNames ? pages->names : pages->values);
    else if (const auto* parameters = std::get_if<PARAM_WINDOW>(&window->record))
        drawParameters(*parameters);
    // Reached even if drawPage() gave up without sending, so the flag is cleared in that case too.
    forgetTemporaryTexts();
}

void SurfaceDisplay::leaveFaderValues(const WINDOW_INFO* window)
{
    // With a null window the flag stays set, since DrawWindow() returns before clearing it.
    if (m_showsFaderValues)
        DrawWindow(window);
}

void SurfaceDisplay::forgetTemporaryTexts()
{
    m_showsFaderValues = false;
    m_lcd.ResetFieldCells();
}

void SurfaceDisplay::drawPage(const DISP_MODE_WINDOW::Page& page) const
{
    // All constants are placed before anything is sent, so an empty text in a shown bank leaves
    // both lines of the display as they were, not half a page.
    QString upper = SurfaceLcd::blankLine();
    for (const CONST_STR_INFO& line : page.constants) {
        if (!PutConstLine(upper, line))
            return;
    }
    sendLine(LcdLine::Upper, upper);
    sendLine(LcdLine::Lower, variableValues(page));
}

void SurfaceDisplay::drawParameters(const PARAM_WINDOW& window) const
{
    // In name mode the title takes the upper line and pushes the names to the lower one; in value
    // mode the names stand above their values, field by field.
    if (m_showsNames) {
        QString title = SurfaceLcd::blankLine();
        PutConstantStr(title, window);
        sendLine(LcdLine::Upper, title);
        sendLine(LcdLine::Lower, parameterNames(window, LcdLine::Lower));
    } else {
        sendLine(LcdLine::Upper, parameterNames(window, LcdLine::Upper));
        sendLine(LcdLine::Lower, parameterValues(window));
    }
}

void SurfaceDisplay::sendLine(LcdLine line, const QString& composed) const
{
    m_context.SendLongMsg(m_lcd.BuildLineMsg(line, composed));
}

QString SurfaceDisplay::variableValues(const DISP_MODE_WINDOW::Page& page) const
{
    QString composed = SurfaceLcd::blankLine();
    for (const VARIA_STR_INFO& line : page.variables)
        PutVariaValue(composed, line);
    return composed;
}

QString SurfaceDisplay::parameterValues(const PARAM_WINDOW& window) const
{
    QString composed = SurfaceLcd::blankLine();
    for (const PARAM_STR_INFO& line : window.lines)
        PutParamValue(composed, line);
    return composed;
}

QString SurfaceDisplay::parameterNames(const PARAM_WINDOW& window, LcdLine lcdLine) const
{
    QString composed = SurfaceLcd::blankLine();
    for (const PARAM_STR_INFO& line : window.lines)
        PutParamName(composed, line, lcdLine);
    return composed;
}

bool SurfaceDisplay::PutConstLine(QString& composed, const CONST_STR_INFO& line) const
{
    // True lets the page go on: a line of another bank is passed over, even if it has no text.
    if (!m_context.showsBank(line.bank))
        return true;
    m_lcd.put(composed, line.field, LcdLine::Upper, line.text);
    return !line.text.isEmpty();
}

void SurfaceDisplay::PutConstantStr(QString& composed, const PARAM_WINDOW& window) const
{
    m_lcd.put(composed, window.title.field, LcdLine::Upper, window.title.text);
}

void SurfaceDisplay::PutParamName(QString& composed, const PARAM_STR_INFO& line, LcdLine lcdLine) const
{
    const QString name = showsFixedText(line)
                             ? line.text
                             : m_values.GetParamName(line.reference.parameter).value_or(filler(line));
    // Padded and cut to exactly the line's cells, so that a long name does not run into the next
    // field.
    m_lcd.put(composed, line.field, lcdLine, name.leftJustified(SurfaceLcd::widthOf(line.cells), ' ', true));
}

void SurfaceDisplay::PutVariaValue(QString& composed, const VARIA_STR_INFO& line) const
{
    if (!m_context.showsBank(line.bank))
        return;
    // A line that is fixed but has no text still shows its value, at one cell's width whatever its
    // number of cells.
    if (showsFixedText(line))
        m_lcd.put(composed, line.field, LcdLine::Lower, line.text.left(SurfaceLcd::widthOf(line.cells)));
    else
        putValue(composed, line, line.fixed ? TextWidth::OneCell : TextWidth::Full);
}

void SurfaceDisplay::PutParamValue(QString& composed, const PARAM_STR_INFO& line) const
{
    // The fixed flag has no say here: in a parameter window it governs the name.
    putValue(composed, line, line.cells == 1 ? TextWidth::OneCell : TextWidth::Full);
}

void SurfaceDisplay::putValue(QString& composed, const VARIA_STR_INFO& line, TextWidth width) const
{
    const auto value = m_values.GetValueText(line.reference, width);
    // A missing value and an invalid one look alike on the display.
    const QString text = value && value->valid ? valueText(line, *value) : filler(line);
    m_lcd.put(composed, line.field, LcdLine::Lower, text.left(SurfaceLcd::widthOf(line.cells)));
}

QString SurfaceDisplay::valueText(const VARIA_STR_INFO& line, FieldValue value) const
{
    // The mask must come before the style, whose entries are compared with the masked result. With
    // mask 4 a value of 6 becomes 1 with the text "1", which a style entry for 1 then replaces. An
    // index without an element skips its step.
    if (const int* mask = elementAt(m_context.description.masks, line.mask)) {
        value.value = (value.value & *mask) != 0;
        value.text = QString::number(value.value);
    }
    if (const auto* style = elementAt(m_context.description.styles, line.style)) {
        // Where two entries have the same value, the last one wins.
        for (const DISP_STYLE& entry : *style) {
            if (entry.value == value.value)
                value.text = entry.text;
        }
    }
    return value.text;
}

QString SurfaceDisplay::filler(const VARIA_STR_INFO& line) const
{
    const SurfaceDescription& description = m_context.description;
    // With "ab" and '-' a width of 5 gives "ab---"; a longer text is cut.
    return description.invalidText.leftJustified(SurfaceLcd::widthOf(line.cells), description.invalidChar,
                                                 true);
}

void SurfaceDisplay::FollowDisplayParam(const WINDOW_INFO& window, const PRM_ADDRESS& changed)
{
    // The window has to be back first, or one of its fields would be written among the faders'
    // values.
    leaveFaderValues(&window);
    if (window.format == WindowFormat::Param)
        followInParameters(window, changed.address);
    else
        followInPage(window, changed.address);

    // An effect type redefines other parameters, which may be shown without it.
    if (const auto info = m_context.map.GetParamInfo(changed); info && info->initLink != NoInitLink)
        m_context.scheduleRestore();
}

void SurfaceDisplay::followInParameters(const WINDOW_INFO& window, MidiAddress changed)
{
    for (const PARAM_STR_INFO& line : linesOf(window)) {
        if (!concerns(changed, line.reference.parameter.address))
            continue;
        // Several lines can show bits of one parameter, so the whole lower line is composed anew.
        // That covers the lines still to come, and the loop can end.
        if (line.mask >= 0) {
            RefreshValueLine(window);
            return;
        }
        ShowParamValue(line);
    }
}

void SurfaceDisplay::followInPage(const WINDOW_INFO& window, MidiAddress changed)
{
    // A part outside the shown bank has no strip, and then only the exact address counts. With a
    // strip, a change at 1, 2, 5 also refreshes a line at 1, 2, 0, which shows its own value.
    const bool ofShownPart = m_context.stripOf(changed.mid()).has_value();
    for (const VARIA_STR_INFO& line : linesOf(window)) {
        // The insertion switches of all banks are one parameter, whose middle byte is no part.
        const MidiAddress shown = line.reference.parameter.address;
        if (m_context.showsBank(line.bank)
            && (shown == changed || (ofShownPart && inSameBlock(changed, shown))))
            ShowParamValue(line);
    }
}

void SurfaceDisplay::RefreshValueLine(const WINDOW_INFO& window)
{
    // The values page is taken even in name mode; the restore brings the names back.
    if (const auto* pages = std::get_if<DISP_MODE_WINDOW>(&window.record))
        sendLine(LcdLine::Lower, variableValues(pages->values));
    else if (const auto* parameters = std::get_if<PARAM_WINDOW>(&window.record))
        sendLine(LcdLine::Lower, parameterValues(*parameters));
    m_context.scheduleRestore();
}

void SurfaceDisplay::ShowParamValue(const VARIA_STR_INFO& line)
{
    if (const auto value = m_values.GetValueText(line.reference, TextWidth::Full))
        showValue(line, *value);
}

void SurfaceDisplay::showValue(const VARIA_STR_INFO& line, const FieldValue& value)
{
    const Bytes message =
        value.valid ? m_lcd.BuildValueFieldMsg(line.field, LcdLine::Lower, valueText(line, value), line.cells)
                    : m_lcd.BuildFieldMsg(line.field, LcdLine::Lower, filler(line));
    // Without a message the display has not changed, so no restore is scheduled and the faders'
    // flag stays.
    if (message.empty())
        return;
    m_context.SendLongMsg(message);
    m_context.scheduleRestore();
    // A field of the faders' values may now be overwritten, so the next fader movement must draw
    // them all again through ShowAllFaderValues().
    m_showsFaderValues = false;
}

void SurfaceDisplay::ShowAllFaderValues(const std::array<int, StripCount>& values)
{
    // Strip numbers serve as field numbers below, so each strip needs a field.
    if (m_lcd.fieldCount() < StripCount)
        return;
    QString upper = SurfaceLcd::blankLine();
    QString lower = upper;
    m_lcd.put(upper, 0, LcdLine::Upper, "FADER");
    for (int strip = 0; strip < StripCount; ++strip)
        m_lcd.put(lower, strip, LcdLine::Lower, QString::number(values[strip]));
    sendLine(LcdLine::Upper, upper);
    sendLine(LcdLine::Lower, lower);
    m_context.scheduleRestore();
    // From now on SurfaceFaders::showValue() updates single fields only.
    m_showsFaderValues = true;
}

void SurfaceDisplay::ShowFaderValue(std::optional<int> strip, int value)
{
    // The padding wipes the previous value: 9 after 100 could otherwise leave the two zeros
    // standing.
    const QString text = QString::number(value).leftJustified(SurfaceLcd::widthOf(1));
    if (strip)
        m_context.SendLongMsg(m_lcd.BuildFieldMsg(*strip, LcdLine::Lower, text));
    m_context.scheduleRestore();
}
