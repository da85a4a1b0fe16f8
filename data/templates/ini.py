"""Writes files in the syntax of the editor's template reader."""

# The reader cuts a longer line in two. CR and LF count.
MAX_LINE_LENGTH = 511


def _token(value):
    text = value.hex().upper() if isinstance(value, bytes) else str(value)
    if any(character in text for character in ",;[]\t\r\n"):
        raise ValueError(f"{text!r} holds a character that means something to the reader")
    return text


class IniFile:
    """A value is a number, a text, bytes (written in hexadecimal), or a tuple of these."""

    def __init__(self, count_key="size"):
        self._count_key = count_key
        self._lines = ["; Generated from data/templates. Changes made here are lost at the next build."]

    def section(self, name, /, **keys):
        self._lines += ["", f"[{name}]"]
        for key, value in keys.items():
            self.key(key, value)

    def key(self, key, value):
        text = ",".join(map(_token, value)) if isinstance(value, tuple) else _token(value)
        line = f"{key}={text}"
        if len(line + "\r\n") > MAX_LINE_LENGTH:
            raise ValueError(f"this line is too long: {line}")
        self._lines.append(line)

    def numbered(self, values, first=0):
        for number, value in enumerate(values, first):
            self.key(number, value)

    def list(self, name, values, /, **keys):
        """A section with a count and that many numbered keys."""
        values = [*values]
        self.section(name, **keys, **{self._count_key: len(values)})
        self.numbered(values)

    def save(self, path):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes("".join(line + "\r\n" for line in self._lines).encode("latin-1"))
