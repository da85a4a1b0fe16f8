#pragma once

#include "platform/system/bytes.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

struct PortInfo {
    /// The same in every run.
    QUuid id;
    QString name;
    bool output = false;
    /// What the driver needs to find the port now. A port whose address changes is opened anew.
    std::string address;
    /// Of an output: the longest message that it can carry.
    std::size_t longestMessage = std::numeric_limits<std::size_t>::max();

    /// `twin` counts the earlier ports of the same driver, direction and name.
    static PortInfo make(const QString& driver, bool output, const QString& name, int twin = 0);
};

/// A port in use; destroying it closes it.
class OpenPort {
public:
    virtual ~OpenPort() = default;

    /// Never waits. False if the port has no room just now, and the message is to be offered again.
    virtual bool trySend(ByteView message) = 0;
    /// True if the port was replaced by another of its name, and must be opened anew.
    virtual bool isStale() { return false; }
};

/// One source of MIDI ports. Used by one thread at a time, and outlives the ports that it opened.
class PortDriver {
public:
    /// Is handed what comes in, in pieces of any size and on any thread.
    using Receiver = std::function<void(ByteView)>;

    virtual ~PortDriver() = default;

    virtual std::vector<PortInfo> scan() = 0;
    /// Null if the port cannot be opened. `slot` is the user that it is opened for (the lowest where several
    /// share it), and none for an output that only sends what still waits for it: a driver may show other
    /// programs one face for each slot, whichever port that serves.
    virtual std::unique_ptr<OpenPort> open(const PortInfo& port, std::optional<int> slot,
                                           Receiver receiver) = 0;
};

using PortDrivers = std::vector<std::shared_ptr<PortDriver>>;
