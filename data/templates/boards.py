"""The plug-in boards: for each a template and a file with the names of its voices."""

from dataclasses import dataclass, replace
from itertools import islice

import sections
import words
from ini import IniFile
from schema import Param, Scale, Table
from voices import PLUGIN_NATIVE

FIRST_BOARD_STYLE = 500
VOICES_PER_BANK = 16
NAMED_VOICES = 2


@dataclass(frozen=True)
class Board:
    name: str
    msb: int
    product: int
    # The board's own switches with their positions.
    selectors: dict[str, str]
    # One bank of voices for each.
    categories: str

    @property
    def voice_file(self):
        return f"{self.name}.ini"


BOARDS = [
    Board("XRB340-GH", 36, 1, {"Oscillator": "Saw Pulse Sync", "Filter": "Ladder Diode Comb"}, "Ba Ld Pd"),
    Board("XRB340-GJ", 37, 2, {"Hammer": "Felt Wood Rubber", "Lid": "Closed Half Open"}, "Ap Kb"),
]


def template(board):
    tables = [Table(name, dict(enumerate(texts.split()))) for name, texts in board.selectors.items()]
    params = {0x10 + i: Param(t.name, Scale(t, 0, len(t.texts) - 1)) for i, t in enumerate(tables)}
    memory = sections.Memory([replace(PLUGIN_NATIVE, params=params)], tables, FIRST_BOARD_STYLE)

    ini = IniFile()
    ini.section("PlugInBorad", Name=board.name, MSB=board.msb, LSB=0, ProductNo=board.product,
                VoiceFile=board.voice_file)
    memory.write_blocks(ini)
    memory.write_styles(ini)
    return ini


def voice_file(board):
    ini = IniFile()
    ini.list("qvn_list", [(board.msb, "Voices")])
    voices = (
        (program, lsb, name)
        for lsb, category in enumerate(board.categories.split())
        for program, name in enumerate(islice(words.voice_names(category), VOICES_PER_BANK))
    )
    ini.list("Voices", voices, type=NAMED_VOICES)
    return ini
