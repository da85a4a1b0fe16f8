#include "host/midi/system_ports.h"

#include "host/midi/jack_ports.h"
#include "host/midi/wire_pace.h"

#include <QHash>
#include <QRegularExpression>

#include <RtMidi.h>

#include <optional>
#include <unistd.h>
#include <utility>

namespace {

/// An ALSA port through RtMidi. Failures after opening are ignored here: the next scan shows what has gone.
class AlsaPort : public OpenPort {
public:
    bool open(const std::string& client, const PortInfo& port, PortDriver::Receiver receiver)
    {
        m_receiver = std::move(receiver);
        if (port.output) {
            m_port = std::make_shared<RtMidiOut>(RtMidi::LINUX_ALSA, client);
        } else {
            auto input = std::make_shared<RtMidiIn>(RtMidi::LINUX_ALSA, client);
            input->ignoreTypes(false, true, true);
            input->setCallback(received, this);
            m_port = std::move(input);
        }

        for (unsigned index = 0; index < m_port->getPortCount(); ++index) {
            if (m_port->getPortName(index) == port.address) {
                m_port->openPort(index, port.output ? "out" : "in");
                m_port->setErrorCallback([](RtMidiError::Type, const std::string&, void*) {});
                return true;
            }
        }
        return false;
    }

    bool trySend(ByteView message) override
    {
        if (!m_wire.admit(message))
            return false;
        static_cast<RtMidiOut&>(*m_port).sendMessage(message.data(), message.size());
        return true;
    }

private:
    static void received(double, std::vector<unsigned char>* bytes, void* self)
    {
        static_cast<AlsaPort*>(self)->m_receiver(*bytes);
    }

    // The port goes first, and its thread with it.
    PortDriver::Receiver m_receiver;
    /// Shared only because RtMidi's own destructor is out of reach.
    std::shared_ptr<RtMidi> m_port;
    WirePace m_wire;
};

class AlsaDriver : public PortDriver {
public:
    explicit AlsaDriver(const QString& client)
        : m_client(client)
    {
    }

    std::vector<PortInfo> scan() override
    {
        // Without a sequencer, both ALSA and RtMidi would complain on the terminal.
        if (access("/dev/snd/seq", R_OK | W_OK) != 0 || m_broken)
            return {};
        std::vector<PortInfo> ports;
        try {
            list(m_inputs, ports);
            list(m_outputs, ports);
        } catch (const RtMidiError&) {
            m_broken = true;
        }
        return ports;
    }

    std::unique_ptr<OpenPort> open(const PortInfo& port, Receiver receiver) override
    {
        try {
            auto opened = std::make_unique<AlsaPort>();
            if (opened->open(m_client.toStdString(), port, std::move(receiver)))
                return opened;
        } catch (const RtMidiError&) {
            // It went away since the scan.
        }
        return nullptr;
    }

private:
    template <class Lister>
    void list(std::optional<Lister>& lister, std::vector<PortInfo>& ports)
    {
        if (!lister)
            lister.emplace(RtMidi::LINUX_ALSA, m_client.toStdString());
        std::vector<std::string> names;
        for (unsigned index = 0; index < lister->getPortCount(); ++index)
            names.push_back(lister->getPortName(index));
        for (PortInfo& port : describePorts("ALSA", std::is_same_v<Lister, RtMidiOut>, names, m_client))
            ports.push_back(std::move(port));
    }

    const QString m_client;
    std::optional<RtMidiIn> m_inputs;
    std::optional<RtMidiOut> m_outputs;
    bool m_broken = false;
};

} // namespace

PortDrivers systemPortDrivers(const QString& clientName)
{
    return {std::make_shared<AlsaDriver>(clientName), jackPortDriver(clientName)};
}

std::vector<PortInfo> describePorts(const QString& driver, bool output, const std::vector<std::string>& names,
                                    const QString& clientName)
{
    static const QRegularExpression clientAndPortNumber(R"( \d+:\d+$| \[\d+\])");
    std::vector<PortInfo> ports;
    QHash<QString, int> seen;
    for (const std::string& address : names) {
        const QString name = QString::fromStdString(address).remove(clientAndPortNumber);
        if (name.isEmpty() || name.startsWith(clientName))
            continue;
        ports.push_back(PortInfo::make(driver, output, name, seen[name]++));
        ports.back().address = address;
    }
    return ports;
}
