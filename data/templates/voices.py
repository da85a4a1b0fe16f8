"""The three kinds of voice, the banks, and the voices with which the instrument leaves the factory.

A voice has the same bytes in the same order in the voice memory, in a dump and in a document.
"""

from dataclasses import dataclass
from functools import cache

import arpeggiator
import words
from effects import CHORUS, PROCESSOR, RETURN, REVERB
from scales import (CATEGORY, CONTROLLER, DETUNE, FREQUENCY, GAIN, HIGH_BAND, LOW_BAND, MID_BAND, NAME, NOTE,
                    NUMBER, OFFSET, PAN, PHRASE, SEMITONES, SWITCH, VELOCITY, WAVE, Q, choice)
from schema import Block, Link, Param, name_initials

COMMON = NAME | arpeggiator.PARAMS | {
    0x0E: Param("Phrase", PHRASE),
    0x46: Param("Volume", NUMBER, 100),
    0x47: Param("Pan", PAN, "C"),
    0x48: Param("Reverb Send", NUMBER, 24),
    0x49: Param("Chorus Send", NUMBER, 0),
    0x56: Param("Category", CATEGORY, words.NO_CATEGORY),
}

# What a part takes over from the voice that is chosen for it.
SENDS = ("Reverb Send", "Chorus Send")

EQ_TYPE = choice("EqType", "Thru, Low Shelf, Peak, Hi Shelf")


def _eq():
    off = [Param("EQ Freq", FREQUENCY).hidden(), Param("EQ Gain", GAIN).hidden()]
    on = [[Param("EQ Freq", band), Param("EQ Gain", GAIN)] for band in (LOW_BAND, MID_BAND, HIGH_BAND)]
    link = Link("Eq", (1, 2), [([bytes([eq_type])], params) for eq_type, params in enumerate([off, *on])])
    return {
        0: Param("EQ Type", EQ_TYPE, "Thru", link=link),
        1: Param("EQ Freq", FREQUENCY, "1kHz"),
        2: Param("EQ Gain", GAIN, "0dB"),
    }


EQ = _eq()


def _common_blocks(kind, high, name, size, controllers, tail=0):
    controls = {}
    for i in range(controllers):
        controls[5 * i] = Param(f"Source {i + 1}", CONTROLLER)
        controls[5 * i + 2] = Param(f"Destination {i + 1}", NUMBER)
        controls[5 * i + 3] = Param(f"Depth {i + 1}", OFFSET, "0")
    return [
        Block(f"{kind} Common", high, 0, size, COMMON).starting_with(name_initials(name)),
        Block(f"{kind} Reverb", high, 1, 36, REVERB.plain_params("Hall 1") | RETURN),
        Block(f"{kind} Chorus", high, 2, 37, CHORUS.plain_params("Chorus 1") | RETURN),
        Block(f"{kind} Insertion A", high, 3, 34, PROCESSOR.plain_params("Compressor")),
        Block(f"{kind} Insertion B", high, 4, 34, PROCESSOR.plain_params("Limiter")),
        Block(f"{kind} Controllers", high, 5, 5 * controllers + tail, controls),
    ]


def _element_blocks(element):
    """Not one repeated block each: the three blocks of an element have to lie together."""
    oscillator = {
        0x00: Param("Switch", SWITCH, "Off" if element else "On"),
        0x02: Param("Element", NUMBER.between(0, 3), element),
        0x03: Param("Wave", WAVE, 1, size=2),
        0x05: Param("Pan", PAN, "C"),
        0x09: Param("Note Low", NOTE, "C-2"),
        0x0A: Param("Note High", NOTE, "G8"),
        0x0B: Param("Vel Low", VELOCITY, 1),
        0x0C: Param("Vel High", VELOCITY, 127),
        0x26: Param("Level", NUMBER, 127),
        0x3B: Param("Coarse Tune", OFFSET.between(16, 112), "0"),
    }
    tone = {0x00: Param("Filter Type", NUMBER.between(0, 21)), 0x03: Param("Resonance", NUMBER)}
    return [
        Block(f"Element {element + 1} Oscillator", 0x41, element, 89, oscillator),
        Block(f"Element {element + 1} Filter", 0x42, element, 66, tone),
        Block(f"Element {element + 1} EQ", 0x44, element, 4, EQ | {3: Param("EQ Q", Q, "1.0")}),
    ]


DRUM_KEYS = 73
DRUM_KEY = {
    0x00: Param("Switch", SWITCH, "On"),
    0x06: Param("Wave", WAVE, "Kick mf 1", size=2),
    0x0A: Param("Level", NUMBER, 100),
    0x0B: Param("Pan", PAN, "C"),
    0x1F: Param("Coarse Tune", OFFSET.between(16, 112), "0"),
}

# A plug-in board describes the inside of this block itself.
PLUGIN_NATIVE = Block("Plug-in Native", 0x4D, 0, 103, {
    0x00: Param("Note Shift", SEMITONES, "0"),
    0x01: Param("Detune", DETUNE, "0.0Hz", size=2),
})


@dataclass(frozen=True, eq=False)
class Kind:
    name: str
    blocks: list[Block]
    # The distance between two voices in a document.
    record_size: int

    @property
    def common(self):
        return self.blocks[0]


NORMAL = Kind("Normal", record_size=960, blocks=[
    *_common_blocks("Normal", 0x40, "Init Voice", 103, controllers=6, tail=38),
    *(block for element in range(4) for block in _element_blocks(element)),
])
DRUM = Kind("Drum", record_size=5072, blocks=[
    *_common_blocks("Drum", 0x46, "Init Drums", 94, controllers=6),
    Block("Drum Key", 0x47, 0, 50, DRUM_KEY, count=DRUM_KEYS),
    Block("Drum Key EQ", 0x4A, 0, 3, EQ, count=DRUM_KEYS),
])
PLUGIN = Kind("Plug-in", record_size=352, blocks=[
    *_common_blocks("Plug-in", 0x4C, "Init Board", 95, controllers=2),
    PLUGIN_NATIVE,
])
KINDS = [NORMAL, DRUM, PLUGIN]

BANK_SELECT_MSB = 63


@dataclass(frozen=True, eq=False)
class Bank:
    name: str
    # For the part's bank display and for the instrument's own.
    label: str
    code: str
    kind: Kind
    # Both the bank select LSB and the middle byte of the bank's dump headers.
    lsb: int
    size: int
    # The factory voices: these categories in equal shares.
    categories: str = ""


_MELODIC = "Ap Kb Or Gt Ba St Br Rp Ld Pd Sc Cp Se Me Co"

USER_BANKS = [
    Bank("Normal User 1", "User 1", "USR1", NORMAL, 0x08, 128, f"{_MELODIC} --"),
    Bank("Normal User 2", "User 2", "USR2", NORMAL, 0x09, 128, "Ba Ld Pd Sc Me Co -- --"),
    Bank("Drum User", "Drum Usr", "UDR", DRUM, 0x28, 32, "Dr"),
    Bank("Plug-in User 1", "Plug 1", "PLG1", PLUGIN, 0x18, 64, "Ba Ld Pd Sc"),
    Bank("Plug-in User 2", "Plug 2", "PLG2", PLUGIN, 0x19, 64, "Ap Kb Or Cp"),
    Bank("Plug-in User 3", "Plug 3", "PLG3", PLUGIN, 0x1A, 64, "Rp Br St --"),
]
PRESET_BANKS = [
    *(
        Bank(f"Normal Preset {i + 1}", f"Preset {i + 1}", f"PRE{i + 1}", NORMAL, i, 64, categories)
        for i, categories in enumerate(["Ap Kb", "Or Gt", "Ba St", "Br Rp", "Ld Sc", "Pd Cp", "Se Me Co"])
    ),
    Bank("Drum Preset 1", "Drum 1", "PDR1", DRUM, 0x20, 16, "Dr"),
    Bank("Drum Preset 2", "Drum 2", "PDR2", DRUM, 0x21, 8, "Dr"),
]
EDIT_BUFFERS = [
    Bank(f"{kind.name} Current", "", "", kind, lsb, 1) for kind, lsb in zip(KINDS, (0x0F, 0x2F, 0x1F))
]

# The position in this list is the bank's number in the voice memory.
BANKS = USER_BANKS + PRESET_BANKS + EDIT_BUFFERS
# What a part can choose from, in the order in which it is offered.
PLAYABLE_BANKS = PRESET_BANKS + USER_BANKS

# The reverb and chorus sends around which the factory voices of a category vary.
_CATEGORY_SENDS = {
    "Ap": (28, 0), "Kb": (20, 36), "Or": (20, 16), "Gt": (28, 12), "Ba": (0, 0), "St": (52, 10),
    "Br": (34, 0), "Rp": (40, 0), "Ld": (30, 24), "Pd": (64, 48), "Sc": (26, 30), "Cp": (44, 8),
    "Dr": (12, 0), "Se": (56, 0), "Me": (72, 40), "Co": (40, 20),
}


@dataclass(frozen=True)
class Voice:
    bank: Bank
    program: int
    category: str
    # None for a slot that still holds the initial voice.
    name: str | None

    def sends(self):
        reverb, chorus = _CATEGORY_SENDS[self.category]
        return dict(zip(SENDS, (reverb + self.program % 8, chorus)))

    def initials(self):
        """What its common block holds in place of the initial voice's values."""
        if not self.name:
            return {}
        return name_initials(self.name) | self.sends() | {"Category": self.category, "Phrase": self.program}


@cache
def factory_voices():
    names = {category: words.voice_names(category) for category in words.SOUNDS}
    voices = []
    for bank in PLAYABLE_BANKS + EDIT_BUFFERS:
        categories = bank.categories.split() or [words.NO_CATEGORY]
        for program in range(bank.size):
            category = categories[program * len(categories) // bank.size]
            name = next(names[category]) if category in names else None
            voices.append(Voice(bank, program, category, name))
    return voices


def preset(category, number):
    """The preset with this number in its category."""
    return [voice for voice in factory_voices() if voice.category == category][number]
