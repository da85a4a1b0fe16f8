#pragma once

#include "host/midi/midi_framer.h"
#include "host/midi/port_driver.h"
#include "platform/transport/midi_transport.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

struct IncomingMessage {
    std::uint32_t port = 0;
    Bytes bytes;
};

struct OutputState {
    /// The messages that the port has not taken yet.
    std::size_t waiting = 0;
    /// How often the port has gone away, and with it whatever was waiting.
    int absences = 0;
};

/// Who is told what the ports do. Called on the router's thread with no lock held.
class MidiListener {
public:
    /// Returns how many of the messages, from the first, it is done with. The others are offered again.
    virtual std::size_t messagesArrived(std::span<const IncomingMessage> messages) = 0;
    virtual void portsChanged() = 0;

protected:
    ~MidiListener() = default;
};

/// All MIDI ports of the host. One thread of its own lists, opens and feeds them, so that no caller ever
/// waits for a device; what cannot go on yet is queued in both directions. Safe from any thread.
class MidiRouter {
public:
    /// The ports are listed by the time this returns.
    MidiRouter(PortDrivers drivers, MidiListener& listener);
    ~MidiRouter();

    /// Sends what is still queued, for as long as the ports take it but a few seconds at most, then closes
    /// them and ends the thread.
    void stop();

    /// A port keeps its number for the whole run, also across an absence.
    std::vector<MidiPort> ports(bool output) const;

    /// A slot is a user of at most one input and one output; connecting another replaces it. False if the
    /// port is not there.
    bool connect(int slot, const QUuid& id);
    void disconnect(int slot, const QUuid& id);

    /// False if the port is not a connected output, cannot carry a message this long, or has taken nothing
    /// for so long that its queue is full.
    bool send(std::uint32_t port, Bytes message);
    /// True once everything that was sent has left.
    bool isDrained() const;

    /// The number of the slot's output; 0 if it has none.
    std::uint32_t outputOf(int slot) const;
    OutputState outputState(std::uint32_t port) const;
    /// Drops what waits for the port, apart from the message that may be leaving just now.
    void discardWaiting(std::uint32_t port);

    /// Whether a slot's channel messages are passed from its input on to its output.
    void setThru(int slot, bool on);

private:
    using Clock = std::chrono::steady_clock;

    struct Port {
        PortInfo info;
        std::uint32_t number = 0;
        bool present = false;
        int absences = 0;
        std::deque<Bytes> outgoing;
        MidiFramer framer;

        // Only the router's thread uses these.
        PortDriver* driver = nullptr;
        std::unique_ptr<OpenPort> open;
    };

    void run();
    bool scan();
    void openAndClose();
    bool sendQueued();
    void deliverQueued();
    void received(Port& port, ByteView bytes);

    // With the mutex held.
    Port* findPort(const QUuid& id);
    Port* connectedPort(int slot, bool output) const;
    /// The lowest slot that uses the port.
    std::optional<int> firstSlotOf(const Port& port) const;
    bool isUsed(const Port& port) const;
    bool hasOutgoing() const;
    void wake();

    const PortDrivers m_drivers;
    MidiListener& m_listener;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
    bool m_stopping = false;
    /// Only ever grows; a port's number is its place, counted from 1.
    std::deque<Port> m_ports;
    /// By slot, and by whether the port is an output.
    std::map<std::pair<int, bool>, Port*> m_connections;
    bool m_connectionsChanged = false;
    std::optional<int> m_thruSlot;
    std::vector<IncomingMessage> m_incoming;

    /// What the listener has had no room for. Only the router's thread uses it.
    std::vector<IncomingMessage> m_undelivered;
    std::thread m_thread;
};
