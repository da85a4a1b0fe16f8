/*
 * Joins the router to a peer in the same process: a message goes to the peer within trySend(), and
 * the answers go straight to the receiver of the open input, if there is one.
 */
#include "host/midi/software_ports.h"

class SoftwarePorts::Port : public OpenPort {
public:
    Port(SoftwarePorts& ports, bool output)
        : m_ports(ports)
        , m_output(output)
    {
    }

    ~Port() override
    {
        if (!m_output)
            m_ports.listen(nullptr);
    }

    bool trySend(ByteView message) override
    {
        // The mutex is not held while the peer runs, so the peer may itself call play().
        for (const Bytes& answer : m_ports.m_peer(message))
            m_ports.play(answer);
        return true;
    }

private:
    SoftwarePorts& m_ports;
    const bool m_output;
};

SoftwarePorts::SoftwarePorts(const QString& name, Peer peer)
    : m_input(PortInfo::make("software", false, name))
    , m_output(PortInfo::make("software", true, name))
    , m_peer(std::move(peer))
{
}

bool SoftwarePorts::play(ByteView bytes)
{
    // Held during the call, so that closing the input waits until the receiver has returned.
    const std::lock_guard lock(m_mutex);
    if (m_receiver)
        m_receiver(bytes);
    return m_receiver != nullptr;
}

std::unique_ptr<OpenPort> SoftwarePorts::open(const PortInfo& port, std::optional<int>, Receiver receiver)
{
    if (!port.output)
        listen(std::move(receiver));
    return std::make_unique<Port>(*this, port.output);
}

void SoftwarePorts::listen(Receiver receiver)
{
    const std::lock_guard lock(m_mutex);
    m_receiver = std::move(receiver);
}
