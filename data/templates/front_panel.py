"""The description of the instrument's front panel as a control surface. See docs/front_panel.md."""

from __future__ import annotations

from dataclasses import dataclass, replace

import multi
from effects import PARAM_OFFSETS
from ini import IniFile
from multi import COMMON, EQ, MASTER, PART, PART_COUNT
from scales import SWITCH
from sections import TYPE

MODEL = "X8K"
STRIPS = 8
BANKS = PART_COUNT // STRIPS
DISPLAY_TIME = 1500
CELL_PITCH = 7
SECOND_LINE = 0x38

# Keys, by their position in the key list. Each sends the note FIRST_NOTE + position.
KEY_COUNT = 61
FIRST_NOTE = 0x20
SELECT_MASTER, ALL_INDICATOR, FIRST_KNOB, EDIT, REMOTE, SHIFT = 8, 17, 18, 26, 41, 49
FIRST_MIXER_KEY, FIRST_COMMON_KEY = 27, 52

# Special functions, as the upper half of a line's function word.
CATEGORY, PART_MATCH, VOICE, BANK, NOT_FOR_DRUMS, INSERTION = (n << 16 for n in (17, 32, 33, 34, 35, 37))

NONE = ANY = -1
ON_OFF_STYLE = 0
# Mask n is bit n.
MASK_BITS = 7

# A group of trees is also a position in the list of window formats.
MIXER_GROUP, PART_GROUP, COMMON_GROUP = range(3)
FORMATS = [0, 1, 1]
# A route's level is one digit, so the trees that keys jump to come before the parts'.
MIXER_TREE, COMMON_TREE = range(2)
# The editor's windows; a part's is its number.
MIXER_WINDOW, COMMON_WINDOW = 0, 17


@dataclass(frozen=True)
class Line:
    """A field of the display and the parameter that the knob under its first cell edits."""

    # Without a label the parameter's own name is shown.
    label: str | None
    address: bytes
    cells: int = 1
    toggle: bool = False
    function: int = 0
    mask: int = NONE
    style: int = NONE

    def item(self, field):
        if self.label and len(self.label) >= self.cells * CELL_PITCH:
            raise ValueError(f"{self.label!r} is too long for its field")
        text = (1, self.label) if self.label else (0,)
        return (field, int(self.toggle), field, self.cells, self.address, f"{self.function:X}", self.mask,
                self.style, *text)


def _lines(block, text):
    """`text` lists "label=parameter". A label of more than six characters, blanks too, widens its field."""
    lines = []
    for label, name in (entry.split("=") for entry in text.split(", ")):
        offset = block.offset(name)
        hidden_for_drums = block.high == PART.high and offset in multi.NOT_FOR_DRUMS
        lines.append(Line(label.strip(), block.address(offset), len(label) // CELL_PITCH + 1,
                          block.params[offset].scale == SWITCH, NOT_FOR_DRUMS if hidden_for_drums else 0))
    return lines


def _insertion(label, bit):
    return Line(label, COMMON.address_of("Ins Parts"), toggle=True, function=INSERTION | bit, style=ON_OFF_STYLE)


def _receive_switches(part):
    switches = {
        "Arp": 1, "CC": 2, "Bank": 3, "Prog": 4, "AftTch": 5, "Bend": 6, "Volume": 8, "Pan": 9, "Sustn": 11,
        "ModWhl": 13, "Foot 1": 18, "Foot 2": 16, "FootSw": 17, "Breath": 19, "Asgn 1": 20, "Asgn 2": 21,
        "Ribbon": 22,
    }
    return [
        Line(label, part.address(part.offset("Rcv Switch 1") + number // 8), toggle=True, mask=number % 8,
             function=NOT_FOR_DRUMS if label == "Sustn" else 0, style=ON_OFF_STYLE)
        for label, number in switches.items()
    ]


def _part_tabs(part):
    """The tabs of the part detail window, in their order."""
    voice = [Line("Bank", part.address(), 2, function=BANK), Line("Voice", part.address(), 2, function=VOICE)]
    return {
        "General": voice + _lines(part, "Rcv Ch=Rcv Channel, Mode=Part Mode, Output =Output, "
                                        "Voice Pan=Voice Pan, Dry Level=Dry Level"),
        "Note and Velocity": _lines(part, "NoteLo=Note Low, NoteHi=Note High, Vel Lo=Vel Low, Vel Hi=Vel High, "
                                          "Depth=Vel Depth, Offset=Vel Offset"),
        "Pitch": _lines(part, "Detune =Detune, Shift=Note Shift, BendUp=Bend Up, BendDn=Bend Down, "
                              "Porta=Porta Switch, Time=Porta Time, Mode=Porta Mode"),
        "Amplitude EG": _lines(part, "Attack=AEG Attack, Decay=AEG Decay, Sustn=AEG Sustain, Releas=AEG Release"),
        "Filter EG": _lines(part, "Cutoff=Cutoff, Reso=Resonance, Depth=FEG Depth, Attack=FEG Attack, "
                                  "Decay=FEG Decay, Sustn=FEG Sustain, Releas=FEG Release"),
        "EQ": _lines(part, "LoFreq=EQ Low Freq, LoGain=EQ Low Gain, HiFreq=EQ High Freq, HiGain=EQ High Gain, "
                           "MdFreq=EQ Mid Freq, MdGain=EQ Mid Gain, Mid Q=EQ Mid Q"),
        "Receive Switches": _receive_switches(part),
    }


def _effect(name, others):
    """The type and `others` fill the first page, and the type's parameters follow four to a page."""
    (block,) = (block for block in multi.START_UP if block.name == name)
    first_page = [Line(name, block.address(), 2), *_lines(block, others)]
    gap = [None] * (STRIPS - sum(line.cells for line in first_page))
    return first_page + gap + [Line(None, block.address(offset), 2) for offset in PARAM_OFFSETS]


def _common_tabs():
    """The tabs of the common detail window, in their order."""
    arpeggio_type = Line("Arpeggio Type", COMMON.address_of("Arp Type"), 3, function=CATEGORY | 0)
    boards = [_insertion("AD", 0x13), *(_insertion(f"PLG{n + 1}", 0x10 + n) for n in range(3))]
    return {
        "Arpeggiator": [arpeggio_type] + _lines(
            COMMON, "Switch=Arp Switch, Swing=Swing, Out Ch=Arp Channel, Out Sw=Arp MIDI Out, Hold=Arp Hold, "
                    "NoteLo=Arp Note Low, NoteHi=Arp Note High, Vel Lo=Arp Vel Low, Vel Hi=Arp Vel High, "
                    "Key Mode=Key Mode, Vel Mode=Vel Mode, Change Timing=Change Timing, Unit=Unit Multiply, "
                    "Quant=Quantize, Amount=Quantize Amt, Veloc=Velocity Rate, Gate=Gate Rate"),
        "Reverb": _effect("Reverb", "Return =Return, Pan    =Pan"),
        "Chorus": _effect("Chorus", "Return =Return, Pan    =Pan, To Reverb=To Reverb"),
        "Master EQ": _lines(
            EQ, "LoGain=Low Gain, LoFreq=Low Freq, Low Q=Low Q, Low Shape=Low Shape, "
                "LMGain=Low Mid Gain, LMFreq=Low Mid Freq, LM Q=Low Mid Q, "
                "MdGain=Mid Gain, MdFreq=Mid Freq, Mid Q  =Mid Q, "
                "HMGain=High Mid Gain, HMFreq=High Mid Freq, HM Q   =High Mid Q, "
                "HiGain=High Gain, HiFreq=High Freq, High Q=High Q, High Shape=High Shape"),
        "Master Effect": _effect("Master Effect", "Switch=Switch"),
        "Insertion Switches": [_insertion(_part_label(part), part) for part in range(PART_COUNT)] + boards,
        "Controllers": _lines(COMMON, "Asgn 1=Assign 1 Ctrl, Asgn 2=Assign 2 Ctrl, Foot 1=Foot 1 Ctrl, "
                                      "Foot 2=Foot 2 Ctrl, Breath=Breath Ctrl, Ribbon=Ribbon Ctrl, "
                                      "Ribbon Mode=Ribbon Mode"),
    }


def _mixer_groups(part):
    """What a strip shows in each window of the mixer, by title. A group of windows has a key."""

    def window(title, label, name):
        return title, *_lines(part, f"{label}={name}")

    return {
        "Pan": [window("Pan", "Pan", "Pan")],
        "Sends": [window("Reverb Send", "Rev", "Reverb Send"), window("Chorus Send", "Cho", "Chorus Send"),
                  window("Dry Level", "Dry", "Dry Level")],
        "EQ": [window("EQ Low Gain", "LoG", "EQ Low Gain"), window("EQ Low Frequency", "LoF", "EQ Low Freq"),
               window("EQ Mid Gain", "MdG", "EQ Mid Gain"), window("EQ Mid Frequency", "MdF", "EQ Mid Freq"),
               window("EQ Mid Q", "MdQ", "EQ Mid Q"),
               window("EQ High Gain", "HiG", "EQ High Gain"), window("EQ High Frequency", "HiF", "EQ High Freq")],
        "Voice": [("Voice", Line("Vce", part.address(), function=VOICE)),
                  ("Voice Bank", Line("Bnk", part.address(), function=BANK))],
        "Insertion": [("Insertion Switch", _insertion("Ins", part.mid))],
    }


def _part_label(part):
    return f"Part{part + 1:2}"


def _named_line(line, part):
    """A strip's line on the name page, where the label stands in for the value."""
    line = replace(line, label=_part_label(part))
    if line.function == INSERTION | part:
        # Edits alike, but sits apart from the switches: one of them changing leaves the other labels alone.
        (block,) = (block for block in multi.START_UP if block.name == "Insertion A")
        line = replace(line, address=block.address(), function=PART_MATCH | part)
    return line


def _light(key, lit):
    return 3, bytes([0x90, FIRST_NOTE + key, 127 if lit else 0])


def _pages(lines):
    """Fills pages with (field, line) from left to right. None leaves a cell empty."""
    pages, field = [], STRIPS
    for line in lines:
        cells = line.cells if line else 1
        if field + cells > STRIPS:
            pages.append([])
            field = 0
        if line:
            pages[-1].append((field, line))
        field += cells
    return pages


class _Windows:
    """Writes windows and the branches of trees, and keeps the list of the windows."""

    def __init__(self, ini):
        self._ini = ini
        self.listed = []

    def _tree(self, name, groups):
        """Shifted paging goes from the first page of one group to that of the next."""
        self._ini.list(name, groups)
        for group, windows in groups.items():
            self._ini.list(group, windows, DispShiftNum=0)

    def _page(self, name, constants, variables):
        self._ini.section(name, ConstantSize=len(constants), VariableSize=len(variables))
        self._ini.numbered(constants)
        self._ini.numbered(variables)

    def _mixer_window(self, title, lines, key):
        name = _section_name("Mixer", title, "Window")
        self.listed.append((MIXER_GROUP, name))
        self._ini.section(name, MidiFormat=TYPE, SendMsg1Size=1, SendMsg2Size=1)
        self._ini.numbered([_light(key, True)])
        self._ini.numbered([_light(key, False)])
        places = [(*divmod(part, STRIPS), part, line) for part, line in enumerate(lines)]
        self._page("DispModeValue",
                   [(bank, strip, f"{line.label}{part + 1:3}") for bank, strip, part, line in places],
                   [(bank, *replace(line, label=None).item(strip)) for bank, strip, _, line in places])
        self._page("DispModeName", [(ANY, 0, title)],
                   [(bank, *_named_line(line, part).item(strip)) for bank, strip, part, line in places])
        return name

    def mixer_tree(self, name, parts):
        strips = [_mixer_groups(part) for part in parts]
        self._tree(name, {
            _section_name(name, group): [
                self._mixer_window(title, [strip[group][page][1] for strip in strips], key)
                for page, (title, _) in enumerate(windows)
            ]
            for key, (group, windows) in enumerate(strips[0].items(), FIRST_MIXER_KEY)
        })

    def detail_tree(self, name, title, group, tabs):
        groups = {}
        for tab, lines in tabs.items():
            pages = _pages(lines)
            windows = groups[_section_name(name, tab)] = []
            for number, page in enumerate(pages, 1):
                windows.append(_section_name(name, tab, str(number)))
                self.listed.append((group, windows[-1]))
                heading = f"{title}: {tab}" + (f" {number}/{len(pages)}" if len(pages) > 1 else "")
                self._ini.section(windows[-1], MidiFormat=TYPE, SendMsg1Size=0, SendMsg2Size=0,
                                  ConstantStr=(0, heading), ParamSize=len(page))
                self._ini.numbered(line.item(field) for field, line in page)
        self._tree(name, groups)


def _section_name(*words):
    return ".".join(word.title().replace(" ", "") for word in words)


def _jumps(mixer_groups):
    """Of two jumps that apply the later one wins, so a shifted one follows the plain one."""
    for group, windows in enumerate(mixer_groups.values()):
        yield ANY, FIRST_MIXER_KEY + group, NONE, f"{MIXER_TREE}-{group}-0"
        if len(windows) > 1:
            yield ANY, FIRST_MIXER_KEY + group, SHIFT, f"{MIXER_TREE}-{group}-1"
    for tab in range(len(_common_tabs())):
        yield ANY, FIRST_COMMON_KEY + tab, NONE, f"{COMMON_TREE}-{tab}-0"
    # The mixer's windows have nothing to show for the master.
    yield 0, SELECT_MASTER, NONE, f"{COMMON_TREE}-0-0"


def build():
    ini = IniFile(count_key="Size")
    parts = [replace(PART, mid=part) for part in range(PART_COUNT)]
    mixer_groups = _mixer_groups(PART)

    ini.list("Support", [MODEL])
    ini.section("InitItem", Standalone="FirstLights", Plugin="FirstLights")
    dark = [EDIT, *range(FIRST_MIXER_KEY, FIRST_MIXER_KEY + len(mixer_groups))]
    ini.list("FirstLights", [_light(REMOTE, True), _light(ALL_INDICATOR, True), *(_light(k, False) for k in dark)])

    ini.list("KeyIDList", (bytes([FIRST_NOTE + key]) for key in range(KEY_COUNT)))
    ini.list("FaderIDList", range(STRIPS + 1))
    ini.list("EncoderIDList", range(STRIPS))
    ini.list("KnobCombination", ((FIRST_KNOB + knob, knob) for knob in range(STRIPS)))
    ini.section("BankGroup", Size=BANKS)
    volumes = [part.address_of("Volume") for part in parts]
    ini.list("FaderValueDisplay", zip(volumes[:STRIPS], volumes[STRIPS:]), MidiFormat=TYPE)
    ini.list("FaderMasterValueDisplay", [MASTER.address()], MidiFormat=TYPE)

    starts = range(0, STRIPS * CELL_PITCH, CELL_PITCH)
    ini.list("LcdAddrStruct", ((bytes([start]), bytes([SECOND_LINE + start])) for start in starts))
    ini.section("DisplayTime", Time=DISPLAY_TIME)
    ini.list("InvalidChar", [(1, "--")])
    ini.list("DispStyleList", ["OnOff"])
    ini.list("OnOff", SWITCH.table.texts.items(), ParamSize=1)
    ini.list("BitMaskPattern", ((1, bytes([1 << bit])) for bit in range(MASK_BITS)))

    ini.list("WindowFormat", FORMATS)
    ini.list("InitDispWindowTree", [f"{MIXER_TREE}-0-0"])
    ini.list("KeyOnJump", _jumps(mixer_groups))
    ini.list("WindowTreeList", [
        (MIXER_WINDOW, "Mixer", MIXER_GROUP, 0, ANY, ANY),
        (COMMON_WINDOW, "Common", COMMON_GROUP, 1, STRIPS, ANY),
        *((n + 1, f"Part{n + 1}", PART_GROUP, 1, n % STRIPS, n // STRIPS) for n in range(PART_COUNT)),
    ])

    windows = _Windows(ini)
    windows.mixer_tree("Mixer", parts)
    windows.detail_tree("Common", "Common", COMMON_GROUP, _common_tabs())
    for number, part in enumerate(parts, 1):
        windows.detail_tree(f"Part{number}", f"Part {number}", PART_GROUP, _part_tabs(part))
    ini.list("WindowList", windows.listed)
    return ini
