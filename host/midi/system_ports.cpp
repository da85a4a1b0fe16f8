#include "host/midi/system_ports.h"

#include "host/midi/jack_ports.h"
#include "host/midi/midi_framer.h"
#include "host/midi/wire_pace.h"

#include <QHash>
#include <QRegularExpression>

#include <RtMidi.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <mutex>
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

/// A client of the editor's own on the sequencer, with one port. The driver keeps it for the host's life, so
/// that what the user connects to its port by hand stays connected while the port that it serves comes, goes
/// or is exchanged for another; only its own subscription to that port is made anew.
class SequencerClient {
public:
    SequencerClient(const SequencerClient&) = delete;
    SequencerClient& operator=(const SequencerClient&) = delete;

    /// The router's slot that it serves now or served last, and whether it serves a port now. Kept by the
    /// driver.
    std::optional<int> slot;
    bool inUse = false;

protected:
    SequencerClient() = default;
    ~SequencerClient()
    {
        if (m_sequencer)
            snd_seq_close(m_sequencer);
    }

    /// Connects its port with the peer's, in the direction of its port.
    bool subscribe(snd_seq_addr_t peer)
    {
        const int result = m_output ? snd_seq_connect_to(m_sequencer, m_port, peer.client, peer.port)
                                    : snd_seq_connect_from(m_sequencer, m_port, peer.client, peer.port);
        // The user may have made the same connection by hand, which is then the user's to break.
        if (result == 0)
            m_subscribed = peer;
        return result == 0 || result == -EBUSY;
    }

    void unsubscribe()
    {
        if (!m_subscribed)
            return;
        // Fails where the peer has gone, and its subscriptions with it.
        if (m_output)
            snd_seq_disconnect_to(m_sequencer, m_port, m_subscribed->client, m_subscribed->port);
        else
            snd_seq_disconnect_from(m_sequencer, m_port, m_subscribed->client, m_subscribed->port);
        m_subscribed.reset();
    }

    bool create(const QString& client, bool output)
    {
        m_output = output;
        if (snd_seq_open(&m_sequencer, "default", output ? SND_SEQ_OPEN_OUTPUT : SND_SEQ_OPEN_INPUT,
                         SND_SEQ_NONBLOCK)
            < 0) {
            m_sequencer = nullptr;
            return false;
        }
        snd_seq_set_client_name(m_sequencer, qUtf8Printable(client));
        const unsigned capabilities = output ? SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                             : SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
        m_port = snd_seq_create_simple_port(m_sequencer, output ? "out" : "in", capabilities,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        return m_port >= 0;
    }

    snd_seq_t* m_sequencer = nullptr;
    int m_port = -1;

private:
    bool m_output = false;
    std::optional<snd_seq_addr_t> m_subscribed;
};

/// An ALSA input of our own: RtMidi's has the sequencer keep so few events for it that a dump from a fast
/// sender overflows while its thread waits for a turn. Hands on what arrives, on a thread of its own, each
/// sender's messages framed apart from the others', since the instrument need not be the only one that
/// sends to the port.
class AlsaInput : public SequencerClient {
public:
    AlsaInput() = default;
    ~AlsaInput()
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
    }

    bool create(const QString& client)
    {
        if (!SequencerClient::create(client, false))
            return false;
        snd_seq_set_client_pool_input(m_sequencer, KeptEvents);
        m_stop = eventfd(0, EFD_CLOEXEC);
        if (m_stop < 0 || snd_midi_event_new(DecodedBytes, &m_coder) != 0)
            return false;
        snd_midi_event_no_status(m_coder, 1);
        m_thread = std::thread(&AlsaInput::listen, this);
        return true;
    }

    /// Until it is detached, the receiver is handed what arrives.
    bool attach(snd_seq_addr_t peer, PortDriver::Receiver receiver)
    {
        if (!subscribe(peer))
            return false;
        const std::lock_guard lock(m_mutex);
        m_receiver = std::move(receiver);
        m_framers.serve(sender(peer));
        return true;
    }

    void detach()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_receiver = nullptr;
            m_framers.clear();
            m_framers.serve(std::nullopt);
        }
        unsubscribe();
    }

private:
    /// What the kernel allows.
    static constexpr int KeptEvents = 2000;
    static constexpr std::size_t DecodedBytes = 256;

    void listen()
    {
        std::vector<pollfd> waits(
            static_cast<std::size_t>(snd_seq_poll_descriptors_count(m_sequencer, POLLIN)));
        snd_seq_poll_descriptors(m_sequencer, waits.data(), static_cast<unsigned>(waits.size()), POLLIN);
        waits.push_back({m_stop, POLLIN, 0});
        for (;;) {
            take();
            if (poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR)
                return;
            const auto broken = [](const pollfd& wait) { return (wait.revents & (POLLERR | POLLNVAL)) != 0; };
            if (waits.back().revents != 0 || std::ranges::any_of(waits, broken))
                return;
        }
    }

    /// Takes every event that waits, and hands on the messages that they complete.
    void take()
    {
        const std::lock_guard lock(m_mutex);
        std::vector<Bytes> messages;
        snd_seq_event_t* event = nullptr;
        int result = 0;
        while ((result = snd_seq_event_input(m_sequencer, &event)) >= 0 || result == -ENOSPC) {
            // An overflow says so once and lets the next events come, but the kernel has dropped all that
            // waited: what any sender had begun can no longer be finished.
            if (result == -ENOSPC)
                m_framers.clear();
            else if (const ByteView bytes = m_receiver ? bytesOf(*event) : ByteView(); !bytes.empty())
                m_framers.feed(sender(event->source), bytes, messages);
        }
        if (messages.empty())
            return;
        Bytes bytes;
        for (const Bytes& message : messages)
            bytes.insert(bytes.end(), message.begin(), message.end());
        m_receiver(bytes);
    }

    static std::uint32_t sender(snd_seq_addr_t address)
    {
        return static_cast<std::uint32_t>(address.client) << 8 | address.port;
    }

    /// Valid until the next event is decoded.
    ByteView bytesOf(const snd_seq_event_t& event)
    {
        if (event.type == SND_SEQ_EVENT_SYSEX)
            return {static_cast<const std::uint8_t*>(event.data.ext.ptr), event.data.ext.len};
        const long count = snd_midi_event_decode(m_coder, m_decoded, sizeof m_decoded, &event);
        return {m_decoded, count > 0 ? static_cast<std::size_t>(count) : 0};
    }

    snd_midi_event_t* m_coder = nullptr;
    std::uint8_t m_decoded[DecodedBytes] = {};
    int m_stop = -1;
    std::thread m_thread;

    std::mutex m_mutex;
    PortDriver::Receiver m_receiver;
    SenderFramers m_framers;
};

/// An ALSA output of our own, since RtMidi hands the sequencer system exclusive as one event, which the
/// kernel refuses once it is longer than its pool, and says nothing when the pool is full just now.
class AlsaOutput : public SequencerClient {
public:
    AlsaOutput() = default;
    ~AlsaOutput()
    {
        if (m_coder)
            snd_midi_event_free(m_coder);
    }

    bool create(const QString& client)
    {
        return SequencerClient::create(client, true)
               && snd_midi_event_new(ChannelMessageBytes, &m_coder) == 0;
    }

    bool attach(snd_seq_addr_t peer) { return subscribe(peer); }

    void detach()
    {
        unsubscribe();
        m_sent = 0;
    }

    /// True unless a message has left in part.
    bool isBetweenMessages() const { return m_sent == 0; }

    /// Takes over another client's port, between two messages: its subscription, and the time until the
    /// wire is free.
    bool takeOver(AlsaOutput& other, snd_seq_addr_t peer)
    {
        if (!attach(peer))
            return false;
        other.detach();
        m_wire = other.m_wire;
        return true;
    }

    /// A message that is cut into pieces goes on where it stopped when it is offered again.
    bool trySend(ByteView message)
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

    snd_midi_event_t* m_coder = nullptr;
    std::size_t m_sent = 0;
    WirePace m_wire;
};

template <class Client>
using KeptClients = std::vector<std::unique_ptr<Client>>;

/// The use of a kept client for one port, which ends when this is destroyed.
template <class Client>
class Attachment : public OpenPort {
public:
    /// `clients` are the driver's, which outlive this.
    Attachment(Client& client, KeptClients<Client>& clients, snd_seq_addr_t peer)
        : m_client(&client)
        , m_clients(clients)
        , m_peer(peer)
    {
        m_client->inUse = true;
    }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    ~Attachment() override
    {
        m_client->detach();
        m_client->inUse = false;
    }

    bool trySend(ByteView message) override
    {
        if constexpr (std::is_same_v<Client, AlsaOutput>) {
            returnToFirstClient();
            return m_client->trySend(message);
        }
        return false;
    }

private:
    /// An output that was opened while the first client of its slot still sent what another port waited for
    /// has a client of its own; it goes over to the first, which the user's connections lead from, once that
    /// is free, and never in the middle of a message.
    void returnToFirstClient()
    {
        if (!m_client->isBetweenMessages())
            return;
        const auto first =
            std::ranges::find(m_clients, m_client->slot, [](const auto& each) { return each->slot; });
        if (first->get() == m_client || (*first)->inUse || !(*first)->takeOver(*m_client, m_peer))
            return;
        m_client->inUse = false;
        m_client = first->get();
        m_client->inUse = true;
    }

    Client* m_client;
    KeptClients<Client>& m_clients;
    const snd_seq_addr_t m_peer;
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
            list(m_inputLister, ports);
            list(m_outputLister, ports);
        } catch (const RtMidiError&) {
            m_broken = true;
        }
        return ports;
    }

    std::unique_ptr<OpenPort> open(const PortInfo& port, std::optional<int> slot, Receiver receiver) override
    {
        const auto address = sequencerAddress(port);
        if (!address)
            return nullptr;
        const snd_seq_addr_t peer{static_cast<unsigned char>(address->first),
                                  static_cast<unsigned char>(address->second)};
        if (port.output) {
            AlsaOutput* output = keptClient(m_outputs, slot);
            if (!output || !output->attach(peer))
                return nullptr;
            return std::make_unique<Attachment<AlsaOutput>>(*output, m_outputs, peer);
        }
        AlsaInput* input = keptClient(m_inputs, slot);
        if (!input || !input->attach(peer, std::move(receiver)))
            return nullptr;
        return std::make_unique<Attachment<AlsaInput>>(*input, m_inputs, peer);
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

    /// The client that served the slot last, else a new one: so each slot keeps one face towards other
    /// programs, and a port that comes back or takes another's place finds the connections that the user
    /// made to the slot's client, which never go to another slot.
    template <class Client>
    Client* keptClient(KeptClients<Client>& clients, std::optional<int> slot)
    {
        auto found = std::ranges::find_if(
            clients, [&](const auto& client) { return !client->inUse && client->slot == slot; });
        if (found == clients.end()) {
            auto client = std::make_unique<Client>();
            if (!client->create(m_client))
                return nullptr;
            client->slot = slot;
            found = clients.insert(clients.end(), std::move(client));
        }
        return found->get();
    }

    const QString m_client;
    std::optional<RtMidiIn> m_inputLister;
    std::optional<RtMidiOut> m_outputLister;
    bool m_broken = false;
    // Each outlives the attachments to it, as the driver outlives the ports that it opened.
    KeptClients<AlsaInput> m_inputs;
    KeptClients<AlsaOutput> m_outputs;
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
