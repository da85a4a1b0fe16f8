/*
 * Derives a port's id by hashing driver, direction, twin number and name, so that a second "Synth"
 * gets its own id and shows as "Synth #2".
 */
#include "host/midi/port_driver.h"

#include "interfaces/host_midi.h"

#include <QStringList>

PortInfo PortInfo::make(const QString& driver, bool output, const QString& name, int twin)
{
    const QString shown = twin == 0 ? name : name + " #" + QString::number(twin + 1);
    const QStringList identity{driver, output ? "out" : "in", QString::number(twin), name};
    return {QUuid::createUuidV5(hostId(0), identity.join('/')), shown, output, {}};
}
