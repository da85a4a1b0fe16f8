#include "host/midi/system_ports.h"

#include "host/midi/jack_ports.h"
#include "host/midi/wire_pace.h"

#include <QHash>
#include <QRegularExpression>

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

/// The client number and port number at the end of an ALSA port's name.
std::optional<std::pair<int, int>> sequencerAddress(const PortInfo& port)
{
    static const QRegularExpression clientAndPort(R"( (\d+):(\d+)$)");
    const QRegularExpressionMatch match = clientAndPort.match(QString::fromStdString(port.address));
    if (!match.hasMatch())
        return std::nullopt;
    return std::pair(match.captured(1).toInt(), match.captured(2).toInt());
}

/// An ALSA input of our own: RtMidi's has the sequencer keep so few events for it that a dump from a fast
/// sender overflows while its thread waits for a turn. Hands what arrives on, on a thread of its own.
class AlsaInput : public OpenPort {
public:
    AlsaInput() = default;
    AlsaInput(const AlsaInput&) = delete;
    AlsaInput& operator=(const AlsaInput&) = delete;
    ~AlsaInput() override
    {
        if (m_thread.joinable()) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto written = write(m_stop, &one, sizeof one);
            m_thread.join();
        }
        if (m_stop >= 0)
            close(m_stop);
        if (m_coder)
            snd_midi_event_free(m_coder);
        if (m_sequencer)
            snd_seq_close(m_sequencer);
    }

    bool open(const QString& client, const PortInfo& port, PortDriver::Receiver receiver)
    {
        const auto address = sequencerAddress(port);
        if (!address || snd_seq_open(&m_sequencer, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0)
            return false;
        snd_seq_set_client_name(m_sequencer, qUtf8Printable(client));
        snd_seq_set_client_pool_input(m_sequencer, KeptEvents);
        m_port = snd_seq_create_simple_port(m_sequencer, "in",
                                            SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        m_stop = eventfd(0, EFD_CLOEXEC);
        if (m_port < 0 || m_stop < 0 || snd_midi_event_new(DecodedBytes, &m_coder) != 0
            || snd_seq_connect_from(m_sequencer, m_port, address->first, address->second) != 0)
            return false;
        snd_midi_event_no_status(m_coder, 1);
        m_thread = std::thread(&AlsaInput::listen, this, std::move(receiver));
        return true;
    }

    bool trySend(ByteView) override { return false; }

private:
    /// What the kernel allows.
    static constexpr int KeptEvents = 2000;
    static constexpr std::size_t DecodedBytes = 256;

    void listen(const PortDriver::Receiver& receiver)
    {
        std::vector<pollfd> waits(
            static_cast<std::size_t>(snd_seq_poll_descriptors_count(m_sequencer, POLLIN)));
        snd_seq_poll_descriptors(m_sequencer, waits.data(), static_cast<unsigned>(waits.size()), POLLIN);
        waits.push_back({m_stop, POLLIN, 0});
        Bytes bytes;
        for (;;) {
            bytes.clear();
            snd_seq_event_t* event = nullptr;
            int result = 0;
            // An overflow, which loses events, says so once and lets the next ones come.
            while ((result = snd_seq_event_input(m_sequencer, &event)) >= 0 || result == -ENOSPC) {
                if (result >= 0)
                    append(*event, bytes);
            }
            if (!bytes.empty())
                receiver(bytes);
            if (poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
                return;
            const auto broken = [](const pollfd& wait) { return (wait.revents & (POLLERR | POLLNVAL)) != 0; };
            if (waits.back().revents != 0 || std::ranges::any_of(waits, broken))
                return;
        }
    }

    void append(const snd_seq_event_t& event, Bytes& bytes)
    {
        if (event.type == SND_SEQ_EVENT_SYSEX) {
            const auto* data = static_cast<const std::uint8_t*>(event.data.ext.ptr);
            bytes.insert(bytes.end(), data, data + event.data.ext.len);
            return;
        }
        std::uint8_t decoded[DecodedBytes];
        const long count = snd_midi_event_decode(m_coder, decoded, sizeof decoded, &event);
        if (count > 0)
            bytes.insert(bytes.end(), decoded, decoded + count);
    }

    snd_seq_t* m_sequencer = nullptr;
    int m_port = -1;
    snd_midi_event_t* m_coder = nullptr;
    int m_stop = -1;
    std::thread m_thread;
};

/// An ALSA output of our own, since RtMidi hands the sequencer system exclusive as one event, which the
/// kernel refuses once it is longer than its pool, and says nothing when the pool is full just now.
class AlsaOutput : public OpenPort {
public:
    AlsaOutput() = default;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;
    ~AlsaOutput() override
    {
        if (m_coder)
            snd_midi_event_free(m_coder);
        if (m_sequencer)
            snd_seq_close(m_sequencer);
    }

    bool open(const QString& client, const PortInfo& port)
    {
        const auto address = sequencerAddress(port);
        if (!address || snd_seq_open(&m_sequencer, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0)
            return false;
        snd_seq_set_client_name(m_sequencer, qUtf8Printable(client));
        m_port =
            snd_seq_create_simple_port(m_sequencer, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        return m_port >= 0 && snd_midi_event_new(ChannelMessageBytes, &m_coder) == 0
               && snd_seq_connect_to(m_sequencer, m_port, address->first, address->second) == 0;
    }

    /// A message that is cut into pieces goes on where it stopped when it is offered again.
    bool trySend(ByteView message) override
    {
        while (m_sent < message.size()) {
            snd_seq_event_t event;
            snd_seq_ev_clear(&event);
            std::size_t piece = message.size() - m_sent;
            if (message[0] == ExclusiveStart) {
                piece = std::min(piece, ExclusivePiece);
                snd_seq_ev_set_sysex(&event, static_cast<unsigned>(piece),
                                     const_cast<std::uint8_t*>(message.data() + m_sent));
            } else {
                snd_midi_event_reset_encode(m_coder);
                const long taken =
                    snd_midi_event_encode(m_coder, message.data(), std::ssize(message), &event);
                // What is no MIDI message can never leave.
                if (taken <= 0 || event.type == SND_SEQ_EVENT_NONE)
                    break;
            }
            if (!m_wire.admit(message.subspan(m_sent, piece)))
                return false;
            snd_seq_ev_set_source(&event, m_port);
            snd_seq_ev_set_subs(&event);
            snd_seq_ev_set_direct(&event);
            // The pool is full just now, or the port has gone, which the next scan shows.
            if (snd_seq_event_output_direct(m_sequencer, &event) < 0)
                return false;
            m_sent += piece;
        }
        m_sent = 0;
        return true;
    }

private:
    static constexpr std::uint8_t ExclusiveStart = 0xF0;
    /// As the sequencer cuts what it receives.
    static constexpr std::size_t ExclusivePiece = 256;
    static constexpr std::size_t ChannelMessageBytes = 16;

    snd_seq_t* m_sequencer = nullptr;
    int m_port = -1;
    snd_midi_event_t* m_coder = nullptr;
    std::size_t m_sent = 0;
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
        if (port.output) {
            auto output = std::make_unique<AlsaOutput>();
            return output->open(m_client, port) ? std::move(output) : nullptr;
        }
        auto input = std::make_unique<AlsaInput>();
        return input->open(m_client, port, std::move(receiver)) ? std::move(input) : nullptr;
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
