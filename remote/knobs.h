#pragma once

#include "remote/special_functions.h"

class ParameterValues;
class SurfaceDisplay;
class SurfaceKeys;

/// The eight encoders and their keys, which edit the lines of the window that is shown. That may be null.
class SurfaceKnobs {
public:
    SurfaceKnobs(const SurfaceContext& context, const SurfaceKeys& keys, ParameterValues& values,
                 SurfaceDisplay& display);

    void OnEncoderMidi(const WINDOW_INFO* window, int controller, int value);
    /// Toggles the knob's line or, with the "all" key, resets it.
    void OnKnobKey(const WINDOW_INFO* window, int key);

private:
    void OnEncoder(const WINDOW_INFO* window, int encoder, int steps);
    /// The knob that has this key, or this encoder.
    std::optional<int> FindKnobCombination(int value, int KNOB_COMB_INFO::*member) const;
    const VARIA_STR_INFO* lineOf(const WINDOW_INFO* window, std::optional<int> knob, bool mustToggle) const;

    void EditParam(const VARIA_STR_INFO& line, int steps);
    void ResetParam(const VARIA_STR_INFO& line);
    void ToggleParam(const VARIA_STR_INFO& line);
    void switchBits(const VARIA_STR_INFO& line, int mask, bool on);
    void edit(const VARIA_STR_INFO& line, SurfaceEdit edit, TextWidth width);

    const SurfaceDescription& m_description;
    const SurfaceContext& m_context;
    const SurfaceKeys& m_keys;
    ParameterValues& m_values;
    SurfaceDisplay& m_display;
};
