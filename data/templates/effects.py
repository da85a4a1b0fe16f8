"""The effect types. Choosing one gives the sixteen parameters of its block their meaning."""

from dataclasses import replace

from scales import FREQUENCY, GAIN, HIGH_BAND, LOW_BAND, MID_BAND, NUMBER, OFFSET, PAN, PERCENT, Q, choice
from schema import Link, Param, Scale, scale

PARAM_OFFSETS = tuple(range(2, 34, 2))
UNUSED = Param("Unused", Scale(None, 0, 0), size=2)
# What follows the parameters of a reverb or a chorus.
RETURN = {0x22: Param("Return", NUMBER, 64), 0x23: Param("Pan", PAN, "C")}

_TENTHS = [*range(3, 50), *range(50, 100, 5), *range(100, 301, 10)]
SECONDS = scale("Seconds", [f"{n / 10:.1f}s" for n in _TENTHS])
MILLISECONDS = scale("Milliseconds", [f"{n}ms" for n in range(1001)])
RATE = scale("Rate", [f"{n / 20:.2f}Hz" for n in [*range(1, 81), *range(84, 273, 4)]])
THRESHOLD = scale("Threshold", [f"{n}dB" for n in range(-48, 1)])
AMOUNT = PERCENT.between(0, 100)
DELAY = MILLISECONDS.between(1, 1000)

# What effects are made of: by parameter name, its scale and usual value.
CONTROLS = {
    "Reverb Time": (SECONDS, "2.0s"),
    "Pre Delay": (MILLISECONDS.between(0, 200), "10ms"),
    "Room Size": (AMOUNT, "60%"),
    "Diffusion": (NUMBER.between(0, 10), "8"),
    "Density": (NUMBER.between(0, 4), "3"),
    "High Damp": (AMOUNT, "30%"),
    "Early Level": (NUMBER, "64"),
    "Gate Time": (MILLISECONDS.between(20, 600), "220ms"),
    "Tension": (AMOUNT, "50%"),
    "Shimmer": (AMOUNT, "40%"),
    "Low Cut": (FREQUENCY.between(0, FREQUENCY.value("2kHz")), "80Hz"),
    "High Cut": (HIGH_BAND, "8kHz"),
    "LFO Speed": (RATE, "0.40Hz"),
    "LFO Depth": (NUMBER, "48"),
    "LFO Wave": (choice("LfoWave", "Sine, Triangle, Square, Random"), "Sine"),
    "Delay Offset": (MILLISECONDS.between(0, 50), "12ms"),
    "Feedback": (OFFSET.between(1, 127), "0"),
    "Stages": (NUMBER.between(4, 12), "6"),
    "Width": (AMOUNT, "100%"),
    "Delay Time": (DELAY, "375ms"),
    "Delay Left": (DELAY, "250ms"),
    "Delay Right": (DELAY, "375ms"),
    "Flutter": (AMOUNT, "20%"),
    "Low Freq": (LOW_BAND, "125Hz"),
    "Low Gain": (GAIN, "0dB"),
    "Mid Freq": (MID_BAND, "1kHz"),
    "Mid Gain": (GAIN, "0dB"),
    "Mid Q": (Q, "1.0"),
    "High Freq": (HIGH_BAND, "6.3kHz"),
    "High Gain": (GAIN, "0dB"),
    "Threshold": (THRESHOLD, "-18dB"),
    "Ratio": (choice("Ratio", "1.5:1, 2:1, 3:1, 4:1, 6:1, 10:1, 20:1"), "3:1"),
    "Attack": (MILLISECONDS.between(1, 40), "10ms"),
    "Release": (MILLISECONDS.between(10, 700), "120ms"),
    "Drive": (NUMBER, "40"),
    "Cabinet": (choice("Cabinet", "Off, Combo, Stack, Radio"), "Combo"),
    "Bit Depth": (NUMBER.between(4, 16), "12"),
    "Filter Type": (choice("FilterType", "Low Pass, Band Pass, High Pass, Notch"), "Low Pass"),
    "Cutoff": (FREQUENCY, "2.5kHz"),
    "Resonance": (Q, "2.0"),
    "Sensitivity": (NUMBER, "70"),
    "Carrier": (FREQUENCY, "400Hz"),
    "Rotor Speed": (choice("RotorSpeed", "Stop, Slow, Fast"), "Slow"),
    "Output Pan": (PAN, "C"),
    "Output Level": (NUMBER, "100"),
    "Dry/Wet": (AMOUNT, "100%"),
}

_TONE = "Low Freq, Low Gain, High Freq, High Gain"
_EQ = "Low Freq, Low Gain, Mid Freq, Mid Gain, Mid Q, High Freq, High Gain"
_PLATE = "Reverb Time, Pre Delay, Diffusion, High Damp, Low Cut, High Cut"
_SPACE = f"{_PLATE}, Room Size, Density, Early Level, Width"
_SWEEP = f"LFO Speed, LFO Depth, LFO Wave, Delay Offset, Feedback, Width, {_TONE}"
_PHASER = "LFO Speed, LFO Depth, LFO Wave, Stages, Feedback, Width"
_COMPRESSOR = "Threshold, Ratio, Attack, Release"
_FILTER = "Filter Type, Cutoff, Resonance"

# A type is its name, its stored code, its parameters, and the values in which it differs from the usual.
REVERBS = [
    ("No Effect", 0x0000, "", {}),
    ("Hall 1", 0x0100, f"{_SPACE}, {_TONE}", {"Reverb Time": "2.4s", "Room Size": "80%"}),
    ("Hall 2", 0x0101, f"{_SPACE}, {_TONE}", {"Reverb Time": "3.2s", "High Cut": "5kHz"}),
    ("Cathedral", 0x0102, _SPACE, {"Reverb Time": "7.5s", "Pre Delay": "45ms", "Room Size": "100%"}),
    ("Room", 0x0110, _SPACE, {"Reverb Time": "0.9s", "Pre Delay": "4ms", "Room Size": "30%"}),
    ("Studio", 0x0111, _SPACE, {"Reverb Time": "0.5s", "Room Size": "20%", "High Damp": "55%"}),
    ("Stage", 0x0120, _SPACE, {"Reverb Time": "1.6s", "Early Level": "90"}),
    ("Plate", 0x0130, _PLATE, {"Reverb Time": "1.8s", "Diffusion": "10", "High Cut": "11kHz"}),
    ("Spring", 0x0140, "Reverb Time, Tension, Drive, Low Cut, High Cut", {"Drive": "12", "Low Cut": "200Hz"}),
    ("Gated", 0x0141, "Gate Time, Pre Delay, Diffusion, Density, Low Cut, High Cut", {}),
    ("Shimmer", 0x0142, f"{_PLATE}, Shimmer, Feedback", {"Reverb Time": "12.0s", "Feedback": "+24"}),
]

CHORUSES = [
    ("No Effect", 0x0000, "", {}),
    ("Chorus 1", 0x0500, _SWEEP, {}),
    ("Chorus 2", 0x0501, _SWEEP, {"LFO Speed": "0.85Hz", "LFO Depth": "32", "LFO Wave": "Triangle"}),
    ("Ensemble", 0x0520, f"LFO Speed, LFO Depth, Delay Offset, Width, {_TONE}", {"LFO Depth": "72"}),
    ("Flanger", 0x0600, _SWEEP, {"LFO Speed": "0.15Hz", "Delay Offset": "2ms", "Feedback": "+40"}),
    ("Jet Flanger", 0x0601, _SWEEP, {"LFO Speed": "0.10Hz", "Delay Offset": "1ms", "Feedback": "-56"}),
    ("Phaser", 0x0700, _PHASER, {"LFO Depth": "96", "Feedback": "+30"}),
    ("Mono Delay", 0x0210, "Delay Time, Feedback, High Damp, Output Pan", {"Feedback": "+20"}),
    ("Stereo Delay", 0x0220, f"Delay Left, Delay Right, Feedback, High Damp, {_TONE}", {"Feedback": "+16"}),
    ("Tape Echo", 0x0230, "Delay Time, Feedback, Flutter, Drive, Low Cut, High Cut", {"Feedback": "+32"}),
]

# For the master effect and the two insertion effects.
PROCESSORS = [
    ("Compressor", 0x0A00, f"{_COMPRESSOR}, Output Level", {}),
    ("Limiter", 0x0A20, "Threshold, Release, Output Level", {"Threshold": "-4dB"}),
    (
        "Mastering",
        0x0A40,
        f"{_COMPRESSOR}, {_EQ}, Low Cut, Drive, Width, Output Level, Dry/Wet",
        {"Ratio": "2:1", "Low Cut": "28Hz", "Drive": "8", "High Gain": "+1dB"},
    ),
    ("Overdrive", 0x0900, f"Drive, Cabinet, {_EQ}, Output Level, Dry/Wet", {"Drive": "64"}),
    ("Lo-Fi", 0x0E00, f"Bit Depth, Flutter, {_FILTER}, Dry/Wet", {"Bit Depth": "8"}),
    ("Sweep Filter", 0x0D20, f"{_FILTER}, LFO Speed, LFO Depth, LFO Wave, Dry/Wet", {}),
    ("Touch Wah", 0x0C10, f"Sensitivity, {_FILTER}, Release, Dry/Wet", {"Filter Type": "Band Pass"}),
    ("Ring Mod", 0x0D10, "Carrier, LFO Speed, LFO Depth, Dry/Wet", {"Dry/Wet": "50%"}),
    ("Slicer", 0x0D50, "LFO Speed, LFO Depth, LFO Wave", {"LFO Speed": "4.00Hz", "LFO Wave": "Square"}),
    ("Rotary", 0x0850, "Rotor Speed, Drive, Width, Output Level", {"Drive": "20"}),
    ("Dub Delay", 0x0250, f"Delay Time, Feedback, {_FILTER}, Dry/Wet", {"Feedback": "+44", "Dry/Wet": "30%"}),
]


def _params(controls, values):
    names = controls.split(", ") if controls else []
    if not values.keys() <= set(names):
        raise ValueError(f"{values} names a parameter that is not among {names}")
    used = [Param(name, CONTROLS[name][0], values.get(name, CONTROLS[name][1]), size=2) for name in names]
    return used + [UNUSED] * (len(PARAM_OFFSETS) - len(used))


class Effect:
    """A list of types, as the first 34 bytes of a block."""

    def __init__(self, name, types):
        codes = tuple(code.to_bytes(2, "big") for _, code, _, _ in types)
        self._types = replace(scale(name, [type_name for type_name, _, _, _ in types]), codes=codes)
        cases = [([code], _params(controls, values)) for code, (_, _, controls, values) in zip(codes, types)]
        self._link = Link(name, PARAM_OFFSETS, cases, resets=True)

    def params(self, type_name):
        """The type and the parameters that follow it."""
        _, params = self._link.cases[self._types.value(type_name)]
        return {0: Param("Type", self._types, type_name, 2, self._link)} | dict(zip(PARAM_OFFSETS, params))

    def plain_params(self, type_name):
        """The same bytes for a voice, whose map has no tables to turn a code into a type."""
        params = self.params(type_name)
        msb, lsb = params[0].data(type_name)
        return params | {0: Param("Type MSB", NUMBER, msb), 1: Param("Type LSB", NUMBER, lsb)}


REVERB = Effect("Reverb", REVERBS)
CHORUS = Effect("Chorus", CHORUSES)
PROCESSOR = Effect("Processor", PROCESSORS)
