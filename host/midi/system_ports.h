#pragma once

#include "host/midi/port_driver.h"

/// The machine's ALSA and JACK ports. Where either is missing, its driver quietly lists nothing until it
/// turns up. `clientName` is how other programs see this one.
PortDrivers systemPortDrivers(const QString& clientName);

/// The ports behind the names that a MIDI system gives, without the client's own. ALSA's client and port
/// numbers, which change from run to run and show in JACK's bridged names too, count for the address only.
std::vector<PortInfo> describePorts(const QString& driver, bool output, const std::vector<std::string>& names,
                                    const QString& clientName);
