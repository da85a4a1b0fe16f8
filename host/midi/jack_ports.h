#pragma once

#include "host/midi/port_driver.h"

/// The ports of a JACK server, found while one runs. The outputs that this driver opens belong to one JACK
/// client named `clientName`, and the inputs to another, so that the server wakes the host at most twice a
/// cycle however many ports are open.
std::shared_ptr<PortDriver> jackPortDriver(const QString& clientName);
