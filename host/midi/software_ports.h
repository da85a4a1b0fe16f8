#pragma once

#include "host/midi/port_driver.h"
#include "platform/transport/midi_transport.h"

#include <mutex>

/// An input and an output that lead to something in this process, such as the virtual instrument.
class SoftwarePorts : public PortDriver {
public:
    /// Is handed each message that is sent, on the ports' thread, and returns the answers.
    using Peer = std::function<std::vector<Bytes>(ByteView)>;

    SoftwarePorts(const QString& name, Peer peer);

    PortIds ids() const { return {m_input.id, m_output.id}; }
    /// The peer speaks unasked. From any thread; false if nobody listens.
    bool play(ByteView bytes);

    std::vector<PortInfo> scan() override { return {m_input, m_output}; }
    std::unique_ptr<OpenPort> open(const PortInfo& port, std::optional<int> slot, Receiver receiver) override;

private:
    class Port;

    void listen(Receiver receiver);

    const PortInfo m_input;
    const PortInfo m_output;
    const Peer m_peer;
    std::mutex m_mutex;
    Receiver m_receiver;
};

inline constexpr char VirtualInstrumentPortName[] = "Virtual VARUK RQ";
