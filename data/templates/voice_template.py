"""The template of the voice map."""

import container
import protocol
import sections
from ini import IniFile
from sections import TYPE
from voices import BANKS, EDIT_BUFFERS, KINDS, PRESET_BANKS, USER_BANKS

# What can be received and transmitted. The recall finds its transfers by these names.
TRANSFERS = {bank.name: [bank] for bank in USER_BANKS} | {"Normal User 1 + 2 + Drum User": USER_BANKS[:3]}


def _write_requests(ini, section, transfers):
    ini.list(section, (f"{name} Request" for name in transfers), **sections.TIME_OUT)
    for name, banks in transfers.items():
        ini.list(f"{name} Request", (sections.request(bank.lsb, bank.size) for bank in banks), name=name)


def _write_transmissions(ini):
    entries = ((name, len(banks), *map(USER_BANKS.index, banks)) for name, banks in TRANSFERS.items())
    ini.list("bulk_out_list", entries)
    ini.section("multiple_bulk_control", WaitTime=0)
    for i in range(len(TRANSFERS)):
        for key, edge in ((f"header{i}", protocol.header), (f"footer{i}", protocol.footer)):
            ini.key(key, (*sections.frame_pattern(edge, protocol.BANKS_FRAME), sections.VOICE_BYTE))

    for section, banks in (("bulk_out_item_list", USER_BANKS), ("bulk_out_current_list", EDIT_BUFFERS)):
        ini.list(section, (f"{bank.name} Dump" for bank in banks))
        for bank in banks:
            sections.write_dump(ini, f"{bank.name} Dump", bank.lsb, bank.size, bank.kind.blocks,
                                LibCateNo=BANKS.index(bank))

    ini.list("EditBuffSelPrmChngList", (f"Select {kind.name}" for kind in KINDS), mode=0)
    for i, kind in enumerate(KINDS):
        ini.list(f"Select {kind.name}", [(TYPE, protocol.EDIT_BUFFER_KIND, 1, bytes([i]))], waitTime=0)


def build():
    ini = IniFile()
    ini.section("common_info", edit_mode=1, preset_mode=1)
    sections.write_formats(ini)
    memory = sections.Memory([block for kind in KINDS for block in kind.blocks])
    memory.write_blocks(ini)
    memory.write_links(ini)

    sections.write_library_headers(ini, [kind.common for kind in KINDS])
    sections.write_block_lists(ini, {kind.name: kind.blocks for kind in KINDS})
    ini.list("voice_memory_template", [])
    ini.list("voice_memory_category", (f"{bank.name} Memory" for bank in BANKS))
    for bank in BANKS:
        sections.write_category(ini, bank.name, bank.kind.blocks, voice_num=bank.size,
                                template=KINDS.index(bank.kind), edit=int(bank in USER_BANKS),
                                preset_voice=int(bank in PRESET_BANKS))

    sections.write_frames(ini, [(bank.lsb, bank.size) for bank in BANKS])
    _write_requests(ini, "bulk_req_list", TRANSFERS)
    ini.section("preset_info", preset_file="VARUKRQPRESETS")
    _write_requests(ini, "preset_bulk_req_list", {"Preset Voices": PRESET_BANKS})
    _write_transmissions(ini)

    container.write_sections(ini)
    return ini
