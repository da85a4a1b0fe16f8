"""Writes the installation's templates.

usage: generate.py <installation>/ZEVOVIRI/RAZAVAV6
"""

import sys
from pathlib import Path

import boards
import container
import front_panel
import multi_template
import parts_file
import voice_template


def generate(folder):
    voice_folder = folder / "RAZAVAV6(Voice)"
    voice_template.build().save(voice_folder / "QDRAZAVAV6.tpm")
    (voice_folder / container.FILE_NAME).write_bytes(container.image())
    for board in boards.BOARDS:
        boards.template(board).save(folder / "PlugIn" / f"{board.name}.tpm")
        boards.voice_file(board).save(folder / "PlugIn" / board.voice_file)
    parts_file.build().save(folder / "parts.ini")
    front_panel.build().save(folder / f"{front_panel.MODEL}.tpr")
    # Last, because the build takes this file as the sign that all are there.
    multi_template.build().save(folder / "QFRAZAVAV6.tpm")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    generate(Path(sys.argv[1]))
