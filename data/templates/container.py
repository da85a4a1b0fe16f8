"""The empty container that every voice document is a filled-in copy of.

Its offsets are those of the v7q format, on which stored documents and the converters rely.
"""

import sections
from voices import KINDS, USER_BANKS

FILE_NAME = "reference.v7q"

# The catalogue's first entry lies one byte after the header.
HEADER_SIZE = 63
CATALOGUE_SIZE = 513
RECORD_SIZE = 32

ROOT = "ROOT"
ROOT_CATEGORY_OFFSET = 12
# The chunks of names and of data, for each kind of voice.
CHUNKS = [("NNRM", "DNRM"), ("NDRM", "DDRM"), ("NPLG", "DPLG")]


def _voice_count(kind, banks=USER_BANKS):
    return sum(bank.size for bank in banks if bank.kind is kind)


def _number(value):
    return value.to_bytes(4, "big")


def _chunk(chunk_id, body):
    return chunk_id, (chunk_id.encode() + _number(len(body))).ljust(RECORD_SIZE, b"\0") + body


def _data_chunk(chunk_id, kind):
    count = _voice_count(kind)
    first_voice = RECORD_SIZE * (1 + count)
    records = b""
    for voice in range(count):
        fields = voice, kind.record_size, first_voice + voice * kind.record_size
        records += b"".join(map(_number, fields)).ljust(RECORD_SIZE, b"\0")
    return _chunk(chunk_id, records + bytes(count * kind.record_size))


def image():
    chunks = [
        *(_chunk(names, bytes(RECORD_SIZE * _voice_count(kind))) for (names, _), kind in zip(CHUNKS, KINDS)),
        # The root's records have an empty one before and after them.
        _chunk(ROOT, bytes(RECORD_SIZE * (2 + sum(map(_voice_count, KINDS))))),
        *(_data_chunk(data, kind) for (_, data), kind in zip(CHUNKS, KINDS)),
        _chunk("END ", b""),
    ]
    catalogue, body = b"\0", b""
    for chunk_id, chunk in chunks:
        catalogue += chunk_id.encode() + _number(HEADER_SIZE + CATALOGUE_SIZE + len(body))
        body += chunk
    header = b"VARUK RQ VOICES V1".ljust(48, b"\0") + b"KVDN"
    return header.ljust(HEADER_SIZE, b"\0") + catalogue.ljust(CATALOGUE_SIZE, b"\xff") + body


def write_sections(ini):
    ini.section("libraryfile_Com", **sections.file_type("v7q", "Voice files"), fileSize=len(image()),
                fileFormat="KVDN")
    ini.section("KVDN_Format", DataFile=FILE_NAME, DuplicateFile="", FileHeaderSize=HEADER_SIZE,
                ChunkInformationSize=CATALOGUE_SIZE)
    ini.list("KVDN_CHUNK_INFO", CHUNKS, root=("Voices", ROOT, ROOT_CATEGORY_OFFSET))
    first_records = [_voice_count(bank.kind, USER_BANKS[:i]) for i, bank in enumerate(USER_BANKS)]
    ini.list("KVDN_DATA_INFO", zip((KINDS.index(bank.kind) for bank in USER_BANKS), first_records))
