"""Ranges and display texts that several parameters share."""

import words
from schema import NAME_LENGTH, Param, scale


def signed(number, digits=0):
    return f"{number:+.{digits}f}" if number else f"{0:.{digits}f}"


def hertz(frequency):
    return f"{frequency:g}Hz" if frequency < 1000 else f"{frequency / 1000:g}kHz"


def choice(name, texts):
    return scale(name, texts.split(", "))


ARP_PRESETS = range(len(words.ARPEGGIOS))
ARP_USERS = range(8192, 8448)
NO_ARP = 16383

# These four come first, so that their numbers never move.
ARP_TYPE = scale(
    "ArpType",
    dict(zip(ARP_PRESETS, words.ARPEGGIOS))
    | {value: f"User {n}" for n, value in enumerate(ARP_USERS, 1)}
    | {NO_ARP: "No Type"},
)
WAVE = scale("Wave", words.WAVES, first=1)
PHRASE = scale("Phrase", words.PHRASES)
# A converted voice can hold any number here, and must still show up in some category.
CATEGORY = scale("Category", (words.CATEGORIES + [words.NO_CATEGORY] * 128)[:128]).between(
    0, len(words.CATEGORIES) - 1
)

NUMBER = scale("Number", [str(n) for n in range(128)])
FROM_ONE = scale("FromOne", [str(n + 1) for n in range(128)])
OFFSET = scale("Offset", [signed(n - 64) for n in range(128)])
PERCENT = scale("Percent", [f"{n}%" for n in range(201)])
SWITCH = choice("Switch", "Off, On")
PAN = scale("Pan", [f"L{64 - n}" if n < 64 else f"R{n - 64}" if n > 64 else "C" for n in range(1, 128)], 1)
NOTE = scale("Note", [f"{'C C# D D# E F F# G G# A A# B'.split()[n % 12]}{n // 12 - 2}" for n in range(128)])
VELOCITY = NUMBER.between(1, 127)
CHANNEL = scale("Channel", [str(n) for n in range(1, 17)] + ["Off"])
CONTROLLER = NUMBER.between(0, 95)
SEMITONES = OFFSET.between(64 - 24, 64 + 24)
DETUNE = scale("Detune", [signed((n - 128) / 10, 1) + "Hz" for n in range(256)])
OUTPUT = choice("Output", "L+R, Aux 1+2, Aux 3+4, Aux 1, Aux 2, Aux 3, Aux 4")

GAIN = scale("Gain", [signed(n) + "dB" for n in range(-12, 13)], first=64 - 12)
FINE_GAIN = scale("FineGain", [signed(n / 2, 1) + "dB" for n in range(-32, 33)], first=64 - 32)
Q = scale("Q", [f"{n / 10:.1f}" for n in range(1, 121)], first=1)

# Six steps to the octave, from 20 Hz to 20 kHz.
_DECADE = [20, 22, 25, 28, 32, 36, 40, 45, 50, 56, 63, 70, 80, 90, 100, 110, 125, 140, 160, 180]
FREQUENCY = scale("Frequency", [hertz(f * 10**power) for power in range(4) for f in _DECADE][:61])


def frequencies(lowest, highest):
    return FREQUENCY.between(FREQUENCY.value(lowest), FREQUENCY.value(highest))


LOW_BAND = frequencies("32Hz", "2kHz")
MID_BAND = frequencies("100Hz", "10kHz")
HIGH_BAND = frequencies("500Hz", "16kHz")

# The name with which the multi and every voice begin.
NAME = {i: Param(f"Name {i + 1}", NUMBER, ord(" ")) for i in range(NAME_LENGTH)}
