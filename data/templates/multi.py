"""The multi: its common blocks, its sixteen parts, and the values with which it starts."""

from dataclasses import replace

import arpeggiator
import voices
from effects import CHORUS, PROCESSOR, RETURN, REVERB
from scales import (CATEGORY, CHANNEL, CONTROLLER, DETUNE, FINE_GAIN, FROM_ONE, GAIN, HIGH_BAND, LOW_BAND,
                    MID_BAND, NAME, NOTE, NUMBER, OFFSET, OUTPUT, PAN, SEMITONES, SWITCH, VELOCITY, Q, choice,
                    frequencies)
from schema import Block, Link, Param, name_initials, scale

# The one parameter that no dump of the multi carries.
MASTER = Block("Master", 0x00, 0x00, 1, {0: Param("Master Volume", NUMBER, 110)})

# One bit for each part, plug-in board and the audio input. Any other mix is shown as its number.
_INSERTION_PARTS = scale("InsertionParts", {0: "None", (1 << 20) - 1: "All"})

COMMON = Block("Common", 0x36, 0x00, 101, NAME | arpeggiator.PARAMS | {
    0x0C: Param("Category", CATEGORY),
    0x34: Param("Knob Function", choice("KnobFunction", "Pan, Tone, Assign, EQ, Effect, Arpeggio"), "Tone"),
    0x3E: Param("Knob A", OFFSET, "0"),
    0x3F: Param("Knob B", OFFSET, "0"),
    0x41: Param("EQ Low", OFFSET, "0"),
    0x42: Param("EQ Low Mid", OFFSET, "0"),
    0x43: Param("EQ High Mid", OFFSET, "0"),
    0x44: Param("EQ High", OFFSET, "0"),
    0x45: Param("Assign 1", OFFSET, "0"),
    0x46: Param("Assign 2", OFFSET, "0"),
    0x58: Param("Assign 1 Ctrl", CONTROLLER, 16),
    0x59: Param("Assign 2 Ctrl", CONTROLLER, 17),
    0x5A: Param("Breath Ctrl", CONTROLLER, 2),
    0x5B: Param("Foot 2 Ctrl", CONTROLLER, 4),
    0x5C: Param("Foot 1 Ctrl", CONTROLLER, 11),
    0x5D: Param("Ribbon Mode", choice("RibbonMode", "Hold, Reset"), "Reset"),
    0x5E: Param("Ribbon Ctrl", CONTROLLER, 18),
    0x5F: Param("Ins Connect", choice("InsertionOrder", "Parallel, A to B, B to A"), "A to B"),
    0x60: Param("Ins Parts", _INSERTION_PARTS, "None", size=4),
    0x64: Param("Ins Plug-in", choice("InsertionBoard", "Off, Plug 1, Plug 2, Plug 3"), "Off"),
})

_CHORUS_RETURN = RETURN | {0x24: Param("To Reverb", NUMBER)}
_EFFECT_SWITCH = {0x22: Param("Switch", SWITCH, "Off")}
_SHAPE = choice("Shape", "Shelving, Peaking")
_LOW_SHAPE = Link("LowShape", (0x01,), [
    ([b"\x00"], [Param("Low Freq", LOW_BAND)]),
    ([b"\x01"], [Param("Low Freq", frequencies("63Hz", "2kHz"))]),
])


def _band(offset, name, band, frequency):
    return {
        offset: Param(f"{name} Gain", GAIN, "0dB"),
        offset + 1: Param(f"{name} Freq", band, frequency),
        offset + 2: Param(f"{name} Q", Q, "0.7"),
    }


EQ = Block("EQ", 0x36, 0x10, 20, {
    **_band(0x00, "Low", LOW_BAND, "80Hz"),
    0x03: Param("Low Shape", _SHAPE, "Shelving", link=_LOW_SHAPE),
    **_band(0x04, "Low Mid", MID_BAND, "250Hz"),
    0x07: Param("Low Mid Shape", _SHAPE, "Peaking"),
    **_band(0x08, "Mid", MID_BAND, "1kHz"),
    **_band(0x0C, "High Mid", MID_BAND, "3.2kHz"),
    **_band(0x10, "High", HIGH_BAND, "8kHz"),
    0x13: Param("High Shape", _SHAPE, "Shelving"),
})

# The instrument's keyboard zones and audio inputs travel with the multi; no window shows them.
ZONES = Block("Zone", 0x39, 0x00, 17, count=4, params={
    0x00: Param("Switch", SWITCH, "Off"),
    0x01: Param("Channel", CHANNEL, "1"),
    0x02: Param("Transpose", SEMITONES, "0"),
    0x03: Param("Note Low", NOTE, "C-2"),
    0x04: Param("Note High", NOTE, "G8"),
})
INPUTS = Block("Input", 0x38, 0x00, 12, count=5, params={
    0x00: Param("Volume", NUMBER, 100),
    0x01: Param("Pan", PAN, "C"),
    0x02: Param("Reverb Send", NUMBER, 0),
    0x03: Param("Chorus Send", NUMBER, 0),
    0x04: Param("Output", OUTPUT, "L+R"),
})

_PART = {
    0x00: Param("Bank MSB", NUMBER),
    0x01: Param("Bank LSB", NUMBER),
    0x02: Param("Program", FROM_ONE),
    0x03: Param("Rcv Channel", CHANNEL),
    0x04: Param("Part Mode", choice("PartMode", "Mono, Poly"), "Poly"),
    0x05: Param("Vel Low", VELOCITY, 1),
    0x06: Param("Vel High", VELOCITY, 127),
    0x07: Param("Note Low", NOTE, "C-2"),
    0x08: Param("Note High", NOTE, "G8"),
    0x09: Param("Bend Up", SEMITONES, "+2"),
    0x0A: Param("Bend Down", SEMITONES, "-2"),
    0x0B: Param("Vel Depth", NUMBER, 64),
    0x0C: Param("Vel Offset", NUMBER, 64),
    0x0D: Param("Volume", NUMBER, 100),
    0x0E: Param("Pan", PAN, "C"),
    0x10: Param("Detune", DETUNE, "0.0Hz", size=2),
    0x12: Param("Reverb Send", NUMBER),
    0x13: Param("Chorus Send", NUMBER),
    0x15: Param("Dry Level", NUMBER, 127),
    0x16: Param("Note Shift", SEMITONES, "0"),
    0x17: Param("Cutoff", OFFSET, "0"),
    0x18: Param("Resonance", OFFSET, "0"),
    0x1A: Param("Porta Switch", SWITCH, "Off"),
    0x1B: Param("Porta Time", NUMBER, 32),
    0x1C: Param("Porta Mode", choice("PortamentoMode", "Legato, Always"), "Always"),
    0x1E: Param("Output", OUTPUT, "L+R"),
    # Bit masks. Everything is received, and the arpeggio (bit 1 of the first) is off.
    0x1F: Param("Rcv Switch 1", NUMBER, 0b1111100),
    0x20: Param("Rcv Switch 2", NUMBER, 0b0101011),
    0x21: Param("Rcv Switch 3", NUMBER, 0b1111111),
    0x22: Param("AEG Sustain", OFFSET, "0"),
    0x23: Param("AEG Attack", OFFSET, "0"),
    0x24: Param("Voice Pan", SWITCH, "On"),
    0x25: Param("AEG Decay", OFFSET, "0"),
    0x26: Param("AEG Release", OFFSET, "0"),
    0x27: Param("FEG Sustain", OFFSET, "0"),
    0x28: Param("FEG Attack", OFFSET, "0"),
    0x2A: Param("FEG Decay", OFFSET, "0"),
    0x2B: Param("FEG Release", OFFSET, "0"),
    0x2C: Param("FEG Depth", OFFSET, "0"),
    0x2E: Param("EQ Low Freq", LOW_BAND, "100Hz"),
    0x30: Param("EQ Low Gain", FINE_GAIN, "0.0dB"),
    0x32: Param("EQ Mid Freq", MID_BAND, "1kHz"),
    0x34: Param("EQ Mid Gain", FINE_GAIN, "0.0dB"),
    0x35: Param("EQ Mid Q", Q, "1.0"),
    0x36: Param("EQ High Freq", HIGH_BAND, "7kHz"),
    0x38: Param("EQ High Gain", FINE_GAIN, "0.0dB"),
}

NOT_FOR_DRUMS = (0x04, 0x1A, 0x1B, 0x1C, 0x22, 0x26, 0x27, 0x28, 0x2A, 0x2B, 0x2C)
_DRUM_BANKS = [bank.lsb for bank in voices.PLAYABLE_BANKS if bank.kind is voices.DRUM]
_BANK = Link("Bank", NOT_FOR_DRUMS, [
    ([bytes([lsb]) for lsb in range(128) if lsb not in _DRUM_BANKS], [_PART[o] for o in NOT_FOR_DRUMS]),
    ([bytes([lsb]) for lsb in _DRUM_BANKS], [_PART[o].hidden() for o in NOT_FOR_DRUMS]),
])

PART = Block("Part", 0x37, 0x00, 58, _PART | {0x01: replace(_PART[0x01], link=_BANK)})
PART_COUNT = 16

# A mix gives each part a preset (category and number in it), a volume and a pan.
START_UP_MIX = [
    ("Ap", 0, 104, "C"), ("Kb", 0, 92, "L20"), ("Ba", 0, 108, "C"), ("Gt", 0, 88, "R28"),
    ("Or", 0, 80, "L34"), ("St", 0, 90, "R14"), ("Br", 0, 86, "R22"), ("Rp", 0, 94, "L12"),
    ("Pd", 0, 76, "C"), ("Dr", 5, 112, "C"), ("Ld", 0, 96, "R8"), ("Sc", 0, 84, "L26"),
    ("Cp", 0, 78, "R40"), ("Pd", 1, 72, "L42"), ("Me", 0, 66, "R18"), ("Se", 0, 60, "C"),
]
# What the instrument itself holds when it is switched on.
FACTORY_MIX = [
    ("Kb", 3, 98, "L10"), ("Pd", 4, 82, "C"), ("Ba", 2, 114, "C"), ("Sc", 1, 90, "R30"),
    ("Sc", 2, 88, "L30"), ("Ld", 3, 102, "C"), ("St", 5, 74, "R20"), ("Gt", 4, 80, "L44"),
    ("Cp", 1, 70, "R46"), ("Dr", 2, 118, "C"), ("Dr", 17, 92, "R12"), ("Ap", 6, 86, "L16"),
    ("Br", 5, 78, "R24"), ("Co", 0, 84, "C"), ("Me", 3, 62, "L36"), ("Se", 1, 54, "R36"),
]


def _part(part, category, number, volume, pan):
    """Each part is a block of its own, because the copies of one block cannot start differently."""
    voice = voices.preset(category, number)
    return replace(PART, name=f"Part {part + 1}", mid=part).starting_with(voice.sends() | {
        "Bank MSB": voices.BANK_SELECT_MSB,
        "Bank LSB": voice.bank.lsb,
        "Program": voice.program,
        "Rcv Channel": part,
        "Volume": volume,
        "Pan": pan,
    })


def blocks(name, mix, reverb, chorus, master_effect):
    """The blocks of a multi, in the order of its dump and of its image."""
    return [
        COMMON.starting_with(name_initials(name)),
        Block("Reverb", 0x36, 0x01, 36, REVERB.params(reverb) | RETURN),
        Block("Chorus", 0x36, 0x02, 37, CHORUS.params(chorus) | _CHORUS_RETURN),
        Block("Insertion A", 0x36, 0x03, 34, PROCESSOR.params("Overdrive")),
        Block("Insertion B", 0x36, 0x04, 34, PROCESSOR.params("Compressor")),
        EQ,
        Block("Master Effect", 0x36, 0x11, 35, PROCESSOR.params(master_effect) | _EFFECT_SWITCH),
        ZONES,
        *(_part(part, *strip) for part, strip in enumerate(mix)),
        INPUTS,
    ]


START_UP = blocks("Init Multi", START_UP_MIX, "Hall 1", "Chorus 1", "Mastering")
FACTORY = blocks("Night Ride", FACTORY_MIX, "Plate", "Tape Echo", "Compressor")
