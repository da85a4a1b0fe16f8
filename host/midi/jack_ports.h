#pragma once

#include "host/midi/port_driver.h"

/// The ports of a JACK server, found while one runs. All that this driver opens belongs to one JACK client
/// named `clientName`, which the server wakes once a cycle, however many ports are open.
std::shared_ptr<PortDriver> jackPortDriver(const QString& clientName);
