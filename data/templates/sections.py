"""The sections that the templates of both maps, and those of the boards, have in common."""

import protocol
from schema import NAME_LENGTH, TABLES

# The instrument has one MIDI type.
TYPE = 0
NO_ADDRESS = bytes(3)
NONE = -1

FIRST_TABLE_STYLE = 100
# The assign style that packs the value of a parameter into 7-bit bytes, by its size.
CODECS = {1: 0, 2: 4, 4: 8}
NUMBER_FROM_ONE_STYLE = 3
KEEP_VALUE = b"\xff"

# The address byte of a header or footer that numbers the voice.
VOICE_BYTE = 2
FRAMED_ANSWER, SINGLE_ANSWER = 1, 0
TIME_OUT = {"time_out": 4000, "ReqWaitTime": 0}


def write_formats(ini):
    ini.list("midi_format", [(0, 0, 1, 2)])
    formats = {
        "ParameterChange": (protocol.CHANGE, NONE, NONE),
        "BulkRequest": (protocol.REQUEST, NONE, NONE),
        "BulkDump": (protocol.DUMP + bytes(2), len(protocol.DUMP), len(protocol.DUMP)),
    }
    ini.list("midi_format_list", formats)
    for name, (start, count_position, checksum_start) in formats.items():
        ini.section(name, midi_type=0, midi_format=(len(start), start), device_num_pos=2,
                    byte_count_pos=count_position, adrs_pos=len(start), checksum=(checksum_start, 0),
                    header=0, adrsLen=len(NO_ADDRESS), modify_flag=0)


class Memory:
    """Numbers the links and styles of some blocks, and writes them all."""

    def __init__(self, blocks, tables=TABLES, first_table_style=FIRST_TABLE_STYLE):
        self._blocks = blocks
        self._tables = tables
        self._first_table_style = first_table_style
        params = [param for block in blocks for param in block.params.values()]
        self._links = list(dict.fromkeys(param.link for param in params if param.link))
        self._coded = list(dict.fromkeys(param.scale for param in params if param.scale.codes))

    def write_blocks(self, ini):
        ini.list("block_list", (block.name for block in self._blocks))
        for block in self._blocks:
            last = block.count - 1
            params = list(block.layout())
            repeat = (NO_ADDRESS, bytes([0, last, 0]))
            lines = (line for offset, param in params for line in self._lines(block, offset, param))
            ini.list(block.name, lines, Name=block.name, MemSize=block.size * block.count, midi=TYPE,
                     adrsInfoSize=1, info0=(block.address(), block.address(0x7F, last), *repeat, block.size),
                     BlkPrmSize=len(params))

    def write_links(self, ini):
        links = self._links
        ini.list("InitLinkList", ((i, i) for i in range(len(links))))
        ini.list("Init adrs", (f"{link.name} Targets" for link in links))
        ini.list("InitDataMapList", (f"{link.name} Map" for link in links))
        ini.list("Init data", (f"{link.name} Case {i}" for link in links for i in range(len(link.cases))))
        first_case = 0
        for link in links:
            same_block = bytes([0xFF, 0xFF, 0])
            ini.list(f"{link.name} Targets", ((TYPE, bytes([0, 0, low]), same_block) for low in link.offsets))
            ini.list(f"{link.name} Map",
                     ((key, i) for i, (keys, _) in enumerate(link.cases, first_case) for key in keys))
            for i, (_, params) in enumerate(link.cases):
                lines = (line for param in params for line in self._link_lines(link, param))
                ini.list(f"{link.name} Case {i}", lines, prmSize=(len(params), int(link.resets)))
            first_case += len(link.cases)

    def write_styles(self, ini):
        ini.list("DispStyleList", (f"{table.name} Texts" for table in self._tables))
        for table in self._tables:
            texts = ((value.to_bytes(table.key_size, "big"), text) for value, text in table.texts.items())
            ini.list(f"{table.name} Texts", texts, szPrm=table.key_size)
        ini.list("AssignStyleList", ((s.minimum, s.maximum, i) for i, s in enumerate(self._coded)))
        ini.list("AssignStyleDataList", (f"{scale.table.name} Codes" for scale in self._coded))
        for scale in self._coded:
            ini.list(f"{scale.table.name} Codes", scale.codes, prmSize=len(scale.codes[0]))

    def _styles(self, param):
        scale = param.scale
        assign = FIRST_TABLE_STYLE + self._coded.index(scale) if scale.codes else CODECS[param.size]
        return assign, self._first_table_style + self._tables.index(scale.table) if scale.table else NONE

    @staticmethod
    def _columns(param, value):
        """Minimum, maximum and value, one byte of each to a line."""
        limits = param.data(param.scale.minimum), param.data(param.scale.maximum)
        return [tuple(bytes([byte]) for byte in line) for line in zip(*limits, value)]

    def _lines(self, block, offset, param):
        first, *rest = self._columns(param, param.data(param.initial))
        link = self._links.index(param.link) if param.link else NONE
        yield block.address(offset), 0, offset, param.size, *first, *self._styles(param), link, param.name
        for i, line in enumerate(rest, offset + 1):
            yield block.address(i), 0, i, 0, *line

    def _link_lines(self, link, param):
        value = param.data(param.initial) if link.resets else KEEP_VALUE * param.size
        first, *rest = self._columns(param, value)
        yield param.size, *first, *self._styles(param), param.name
        for line in rest:
            yield 0, *line


def write_library_headers(ini, commons):
    """For each kind of patch, given by its first block: name, number and category."""
    ini.list("LibHdrTplList", (f"{block.name} Header" for block in commons))
    for block in commons:
        name, category = block.address(), block.address_of("Category")
        ini.list(f"{block.name} Header", [
            (1, len(name), TYPE, name, name, NAME_LENGTH, 0, "Name"),
            (0, 0, TYPE, bytes(1), bytes(1), 1, NUMBER_FROM_ONE_STYLE, "Number"),
            (0, len(category), TYPE, category, category, 1, 0, "Category"),
        ])


def write_block_lists(ini, lists):
    ini.list("bank_block_adrs_list", (f"{name} Blocks" for name in lists))
    for name, blocks in lists.items():
        ini.list(f"{name} Blocks", ((TYPE, address) for block in blocks for address in block.addresses()))


def write_category(ini, name, blocks, **keys):
    common = blocks[0]
    ini.list(f"{name} Memory", ((TYPE, block.address()) for block in blocks), name=name, current=0,
             voice_name_adrs=(TYPE, common.address(), NAME_LENGTH, 0),
             voice_cate_adrs=(TYPE, common.address_of("Category"), 1, 0), **keys)


def frame_pattern(edge, frame, voices=1):
    """Matches the header or the footer (`edge`) of each of so many voices."""
    return TYPE, edge(frame), edge(frame), edge(frame, voices - 1)


def write_frames(ini, frames):
    """`frames` holds the frame and the number of voices of each bank."""
    for section, edge in (("header", protocol.header), ("hooter", protocol.footer)):
        ini.list(section, ((*frame_pattern(edge, *f), VOICE_BYTE, bank) for bank, f in enumerate(frames)))


def request(frame, voices=1):
    return TYPE, protocol.header(frame), NO_ADDRESS, bytes([0, 0, voices - 1]), FRAMED_ANSWER


def dumped(block):
    return TYPE, block.address(), NO_ADDRESS, bytes([0, block.count - 1, 0])


def write_dump(ini, name, frame, voices, blocks, **keys):
    ini.list(name, map(dumped, blocks), header=frame_pattern(protocol.header, frame, voices),
             hooter=frame_pattern(protocol.footer, frame, voices),
             blkSize=sum(block.count for block in blocks), **keys)


def file_type(extension, description):
    file_filter = f"{description} (*.{extension})"
    return {"file_extension": extension, "file_filter_w": file_filter, "file_filter_r": file_filter}
