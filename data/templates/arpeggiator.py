"""The arpeggiator's settings, which lie at the same offsets in the multi and in every voice."""

from scales import ARP_TYPE, ARP_USERS, CHANNEL, NO_ARP, NOTE, OFFSET, PERCENT, SWITCH, VELOCITY, choice
from schema import Param

PARAMS = {
    0x11: Param("Arp MIDI Out", SWITCH, "Off"),
    0x12: Param("Arp Channel", CHANNEL.between(0, 15), "1"),
    0x14: Param("Arp Type", ARP_TYPE.between(0, ARP_USERS[-1]), size=2),
    0x16: Param("Arp Switch", SWITCH, "Off"),
    0x17: Param("Arp Hold", choice("ArpHold", "Sync Off, Off, On"), "Off"),
    0x18: Param("Unit Multiply", choice("ArpUnit", "50%, 66%, 75%, 100%, 133%, 150%, 200%"), "100%"),
    0x19: Param("Arp Note Low", NOTE, "C-2"),
    0x1A: Param("Arp Note High", NOTE, "G8"),
    0x1B: Param("Arp Vel Low", VELOCITY, 1),
    0x1C: Param("Arp Vel High", VELOCITY, 127),
    0x1D: Param("Key Mode", choice("ArpKeyMode", "Sorted, Played, Direct"), "Sorted"),
    0x1E: Param("Vel Mode", choice("ArpVelocityMode", "Pattern, Played"), "Pattern"),
    0x1F: Param("Change Timing", choice("ArpTiming", "At Once, Next Bar"), "Next Bar"),
    0x20: Param("Quantize", choice("ArpQuantize", "1/32, 1/16T, 1/16, 1/8T, 1/8, 1/4T, 1/4"), "1/16"),
    0x21: Param("Quantize Amt", PERCENT.between(0, 100), "0%"),
    0x22: Param("Velocity Rate", PERCENT, "100%", size=2),
    0x24: Param("Gate Rate", PERCENT, "100%", size=2),
    0x26: Param("Swing", OFFSET.between(14, 114), "0", size=2),
} | {0x2A + 2 * i: Param(f"Arp Type {i + 1}", ARP_TYPE, NO_ARP, size=2) for i in range(5)}
