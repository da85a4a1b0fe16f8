"""parts.ini: the banks from which a part chooses its voice, and the control surface's categories of values."""

from ini import IniFile
from scales import ARP_PRESETS, ARP_TYPE, ARP_USERS
from schema import TABLES
from voices import BANK_SELECT_MSB, BANKS, PLAYABLE_BANKS

# The names of a bank of this type come from the voice memory.
MEMORY_BANK = 1


def build():
    ini = IniFile()
    ini.section("VoiceSelectType0", CategoryNum=len(PLAYABLE_BANKS))
    banks = ((MEMORY_BANK, b.code, b.label, BANKS.index(b), BANK_SELECT_MSB, b.lsb) for b in PLAYABLE_BANKS)
    ini.numbered(banks, first=1)

    # The arpeggio types, so that an encoder steps over the gap between the presets and the user's.
    categories = [("ROM ", "P ", ARP_PRESETS), ("RAM ", "U ", ARP_USERS)]
    table = TABLES.index(ARP_TYPE.table)
    ini.section("ParamSelectType1", CategoryNum=len(categories))
    ini.numbered(((name, short, values[0], values[-1], table) for name, short, values in categories), first=1)
    return ini
