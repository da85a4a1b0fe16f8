"""parts.ini: the banks from which a part chooses its voice."""

from ini import IniFile
from voices import BANK_SELECT_MSB, BANKS, PLAYABLE_BANKS

# The names of a bank of this type come from the voice memory.
MEMORY_BANK = 1


def build():
    ini = IniFile()
    ini.section("VoiceSelectType0", CategoryNum=len(PLAYABLE_BANKS))
    banks = ((MEMORY_BANK, b.code, b.label, BANKS.index(b), BANK_SELECT_MSB, b.lsb) for b in PLAYABLE_BANKS)
    ini.numbered(banks, first=1)
    return ini
