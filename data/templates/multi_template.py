"""The template of the multi map. It also holds the display tables of the voice map."""

import protocol
import sections
import voices
from ini import IniFile
from multi import MASTER, PART, PART_COUNT, START_UP
from schema import NAME_LENGTH
from sections import NO_ADDRESS, TYPE

# The master volume comes last, after the bytes whose places the document format fixes.
BLOCKS = [*START_UP, MASTER]

NEXT_PART = bytes([0, 1, 0])
EXCLUSIVE_SWITCH = 100

IMAGE_SIZE = 2048
HEADER_SIZE = 64
DIRECTORY_OFFSET = 2 * HEADER_SIZE
DATA_OFFSET = 512


def _write_bulk(ini):
    sections.write_frames(ini, [(protocol.MULTI_FRAME, 1)])
    ini.list("bulk_req_list", ["Multi Request"], **sections.TIME_OUT)
    master_volume = TYPE, MASTER.address(), NO_ADDRESS, NO_ADDRESS, sections.SINGLE_ANSWER
    ini.list("Multi Request", [sections.request(protocol.MULTI_FRAME), master_volume], name="Multi")
    ini.list("bulk_out_list", [])
    ini.list("bulk_out_item_list", [])
    ini.list("EditBuffSelPrmChngList", [])
    ini.list("bulk_out_current_list", ["Multi Dump"])
    sections.write_dump(ini, "Multi Dump", protocol.MULTI_FRAME, 1, START_UP, ParameterChangeSize=1)
    ini.numbered([sections.dumped(MASTER)])


def _write_part_rules(ini):
    volumes = (PART.address(PART.offset("Volume"), part) for part in range(PART_COUNT))
    ini.list("solo_mute_info", volumes, solo_mode=1, mute_mode=1, midi_format=TYPE)

    ini.section("PrmCopyInfo", repeat_cnt=PART_COUNT, repeat_address=(TYPE, NEXT_PART),
                BankMSB=(TYPE, PART.address_of("Bank MSB")), BankLSB=(TYPE, PART.address_of("Bank LSB")),
                Trigger=(TYPE, PART.address_of("Program")), bank_size=len(voices.PLAYABLE_BANKS))
    msb = bytes([voices.BANK_SELECT_MSB])
    ini.numbered((msb, bytes([b.lsb]), voices.BANKS.index(b), b.kind.name) for b in voices.PLAYABLE_BANKS)
    for kind in voices.KINDS:
        pairs = [(TYPE, kind.common.address_of(send), TYPE, PART.address_of(send)) for send in voices.SENDS]
        ini.section(f"Info{kind.name}", repeat_address=(NO_ADDRESS, NEXT_PART), copy_param_size=len(pairs))
        ini.numbered(pairs)

    # There is one arpeggiator, so the parts that it plays must share a channel.
    ini.list("param_special_func", ["Arpeggio Channel"])
    ini.section("Arpeggio Channel", func_type=EXCLUSIVE_SWITCH, repeat_cnt=PART_COUNT,
                repeat_address=(NEXT_PART, NO_ADDRESS), param_size=1)
    ini.numbered([(TYPE, PART.address_of("Rcv Switch 1"), TYPE, PART.address_of("Rcv Channel"))])


def _write_document(ini):
    data_size = sum(block.size * block.count for block in BLOCKS)
    ini.section("libraryfile_Com", **sections.file_type("n4q", "Multi files"), fileSize=IMAGE_SIZE)
    ini.section("libraryfile_Header", mem_offset=0, mem_size=HEADER_SIZE, header="VARUK RQ MULTI V1")
    ini.section("libraryfile_VoiceHeader", mem_offset=HEADER_SIZE, mem_size=HEADER_SIZE, header="MULTI")
    ini.list("libraryfile_Directory", [(0, 1, 0)], mem_offset=DIRECTORY_OFFSET, mem_size=NAME_LENGTH,
             directorySize=NAME_LENGTH)
    ini.list("library_Voice_Data", [(0, 1, 0, data_size, 0)], mem_offset=DATA_OFFSET, mem_size=data_size)


def build():
    ini = IniFile()
    ini.section("common_info", edit_mode=1)
    sections.write_formats(ini)
    memory = sections.Memory(BLOCKS)
    memory.write_blocks(ini)
    memory.write_links(ini)
    _write_part_rules(ini)

    sections.write_library_headers(ini, BLOCKS[:1])
    sections.write_block_lists(ini, {"Multi": BLOCKS})
    ini.list("voice_memory_template", [])
    ini.list("voice_memory_category", ["Multi Memory"])
    sections.write_category(ini, "Multi", BLOCKS, voice_num=1, template=0, edit=1)

    _write_bulk(ini)
    _write_document(ini)
    memory.write_styles(ini)
    return ini
