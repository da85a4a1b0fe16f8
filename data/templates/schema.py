"""The terms in which the instrument is described: tables, scales, parameters, blocks and links."""

from __future__ import annotations

from dataclasses import dataclass, replace

# A dump counts its data in whole bytes, and MIDI allows none above 7F.
MAX_BLOCK_SIZE = 0x7F


def seven_bit(value, size):
    """The value as `size` MIDI data bytes, highest first."""
    if not 0 <= value < 1 << 7 * size:
        raise ValueError(f"{value} does not fit into {size} data bytes")
    return bytes(value >> 7 * i & 0x7F for i in reversed(range(size)))


@dataclass(frozen=True, eq=False)
class Table:
    """The text of each value."""

    name: str
    texts: dict[int, str]

    @property
    def key_size(self):
        return max(1, (max(self.texts).bit_length() + 7) // 8)


# Every display table. The position in this list is the table's number.
TABLES: list[Table] = []


@dataclass(frozen=True)
class Scale:
    """A range of values with their texts. Without a table the editor hides the parameter."""

    table: Table | None
    minimum: int
    maximum: int
    # What is stored for the values 0, 1, ..., where that is not the value itself.
    codes: tuple[bytes, ...] = ()

    def between(self, minimum, maximum):
        return replace(self, minimum=minimum, maximum=maximum)

    def value(self, text):
        values = range(self.minimum, self.maximum + 1)
        for value in values:
            if self.table.texts.get(value) == text:
                return value
        raise ValueError(f"{self.table.name} has no {text!r} in {values}")


def scale(name, texts, first=0):
    """A scale over a new table. `texts` maps values to texts, or lists them from the value `first` on."""
    table = Table(name, texts if isinstance(texts, dict) else dict(enumerate(texts, first)))
    TABLES.append(table)
    return Scale(table, min(table.texts), max(table.texts))


@dataclass(frozen=True)
class Param:
    name: str
    scale: Scale
    # A value or its text.
    initial: int | str = 0
    size: int = 1
    link: Link | None = None

    def data(self, value):
        if isinstance(value, str):
            value = self.scale.value(value)
        if not self.scale.minimum <= value <= self.scale.maximum:
            raise ValueError(f"{value} is outside the range of {self.name}")
        return self.scale.codes[value] if self.scale.codes else seven_bit(value, self.size)

    def hidden(self):
        return replace(self, scale=replace(self.scale, table=None))


RESERVED = Param("Reserved", Scale(None, 0, 0x7F))


@dataclass(frozen=True, eq=False)
class Link:
    """Lets one parameter redefine others of its block."""

    name: str
    offsets: tuple[int, ...]
    # The source's stored forms, and what the parameters at `offsets` then are.
    cases: list[tuple[list[bytes], list[Param]]]
    # Whether the targets take their initial values, which are then sent too, or keep the ones they have.
    resets: bool = False


@dataclass(frozen=True)
class Block:
    """What one dump carries. A parameter's low address byte is its offset."""

    name: str
    high: int
    mid: int
    size: int
    params: dict[int, Param]
    # Copies at the following middle bytes. They all start with the same values.
    count: int = 1

    def __post_init__(self):
        if self.size > MAX_BLOCK_SIZE or sum(param.size for _, param in self.layout()) != self.size:
            raise ValueError(f"{self.name} is too long, or its parameters do not fit")
        if not self.params.keys() <= dict(self.layout()).keys():
            raise ValueError(f"parameters of {self.name} overlap")

    def address(self, low=0, copy=0):
        return bytes([self.high, self.mid + copy, low])

    def addresses(self):
        return [self.address(copy=copy) for copy in range(self.count)]

    def offset(self, name):
        (offset,) = (offset for offset, param in self.params.items() if param.name == name)
        return offset

    def address_of(self, name):
        return self.address(self.offset(name))

    def layout(self):
        """Every parameter with its offset, and a reserved byte in each gap."""
        offset = 0
        while offset < self.size:
            param = self.params.get(offset, RESERVED)
            yield offset, param
            offset += param.size

    def starting_with(self, initials):
        """This block with other initial values, given by parameter name."""
        changed = {self.offset(name): value for name, value in initials.items()}
        params = {o: replace(p, initial=changed[o]) if o in changed else p for o, p in self.params.items()}
        return replace(self, params=params)

    def data(self):
        return b"".join(param.data(param.initial) for _, param in self.layout())


NAME_LENGTH = 10


def name_initials(name):
    if len(name) > NAME_LENGTH:
        raise ValueError(f"{name!r} is too long for a name")
    return {f"Name {i + 1}": ord(character) for i, character in enumerate(name.ljust(NAME_LENGTH))}
