"""The system exclusive messages. 7D is the manufacturer byte that no product may use."""

DUMP, CHANGE, REQUEST = (bytes([0xF0, 0x7D, kind, 0x5B]) for kind in (0x00, 0x10, 0x20))

# The middle address bytes of two frames. A bank's is its bank select LSB.
MULTI_FRAME = 0x5F
BANKS_FRAME = 0x7F

# The parameter that says which kind of voice the instrument plays from its edit buffer.
EDIT_BUFFER_KIND = bytes([0x0A, 0x00, 0x00])


def header(frame, voice=0):
    return bytes([0x0E, frame, voice])


def footer(frame, voice=0):
    return bytes([0x0F, frame, voice])


def dump(address, data=b""):
    body = len(data).to_bytes(2, "big") + address + data
    return DUMP + body + bytes([-sum(body) & 0x7F, 0xF7])
