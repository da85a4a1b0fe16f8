#pragma once

#include "remote/lcd.h"
#include "remote/parameter_values.h"

/// What the display shows: a window, in value or in name mode, and for a while an edited value or the
/// faders'.
class SurfaceDisplay {
public:
    SurfaceDisplay(const SurfaceContext& context, const ParameterValues& values);

    void toggleMode() { m_showsNames = !m_showsNames; }
    /// The lines of the window that the encoders edit in the present mode, of all banks.
    std::span<const VARIA_STR_INFO> linesOf(const WINDOW_INFO& window) const;

    /// Null leaves the display as it is.
    void DrawWindow(const WINDOW_INFO* window);
    /// Draws the window if the faders' values are in its place.
    void leaveFaderValues(const WINDOW_INFO* window);
    void forgetTemporaryTexts();

    /// A parameter has been changed from elsewhere.
    void FollowDisplayParam(const WINDOW_INFO& window, const PRM_ADDRESS& changed);

    // These are temporary: each has the window drawn again after the display time.

    void RefreshValueLine(const WINDOW_INFO& window);
    void showValue(const VARIA_STR_INFO& line, const FieldValue& value);
    void ShowAllFaderValues(const std::array<int, StripCount>& values);
    /// Without a strip, only keeps the faders' values up for longer.
    void ShowFaderValue(std::optional<int> strip, int value);
    bool showsFaderValues() const { return m_showsFaderValues; }

private:
    void drawPage(const DISP_MODE_WINDOW::Page& page) const;
    void drawParameters(const PARAM_WINDOW& window) const;
    void sendLine(LcdLine line, const QString& composed) const;
    QString variableValues(const DISP_MODE_WINDOW::Page& page) const;
    QString parameterValues(const PARAM_WINDOW& window) const;
    QString parameterNames(const PARAM_WINDOW& window, LcdLine lcdLine) const;
    /// False for a line without text, which keeps its whole page from being drawn.
    bool PutConstLine(QString& composed, const CONST_STR_INFO& line) const;
    void PutConstantStr(QString& composed, const PARAM_WINDOW& window) const;
    void PutParamName(QString& composed, const PARAM_STR_INFO& line, LcdLine lcdLine) const;
    void PutVariaValue(QString& composed, const VARIA_STR_INFO& line) const;
    void PutParamValue(QString& composed, const PARAM_STR_INFO& line) const;
    void putValue(QString& composed, const VARIA_STR_INFO& line, TextWidth width) const;
    QString valueText(const VARIA_STR_INFO& line, FieldValue value) const;
    QString filler(const VARIA_STR_INFO& line) const;

    void followInParameters(const WINDOW_INFO& window, MidiAddress changed);
    void followInPage(const WINDOW_INFO& window, MidiAddress changed);
    void ShowParamValue(const VARIA_STR_INFO& line);

    const SurfaceContext& m_context;
    const ParameterValues& m_values;
    SurfaceLcd m_lcd;
    bool m_showsNames = false;
    bool m_showsFaderValues = false;
};
