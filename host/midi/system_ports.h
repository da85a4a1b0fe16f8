#pragma once

#include "host/midi/port_driver.h"

/// The machine's ALSA and JACK ports. Where either is missing, its driver quietly lists nothing until it
/// turns up. `clientName` is how other programs see this one.
PortDrivers systemPortDrivers(const QString& clientName);

/// The ports behind the names that a MIDI system gives, without the client's own. Numbers at the end of a
/// name, which change from run to run, count for the address only.
std::vector<PortInfo> describePorts(const QString& driver, bool output, const std::vector<std::string>& names,
                                    const QString& clientName);
