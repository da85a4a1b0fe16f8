// The host's MIDI layer against the kernel's ALSA sequencer, with its "Midi Through" port and the ports of
// the virtual raw MIDI card 0. Run by run_in_machine.sh, in a machine that has them.

#include "host/midi/midi_router.h"
#include "host/midi/system_ports.h"
#include "instrument/virtual_instrument.h"
#include "tests/support/waiting.h"

#include <alsa/asoundlib.h>
#include <gmock/gmock.h>

#include <deque>
#include <fcntl.h>
#include <iostream>
#include <set>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const QString Through = "Midi Through:Midi Through Port-0";
/// The sequencer's side of the first two raw MIDI devices of the card.
const QString FirstVirtual = "Virtual Raw MIDI 0-0:VirMIDI 0-0";
const QString SecondVirtual = "Virtual Raw MIDI 0-1:VirMIDI 0-1";

/// A program of its own on the sequencer, with one port that others may read and write.
class Client {
public:
    explicit Client(const char* name)
    {
        if (snd_seq_open(&m_sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
            throw std::runtime_error("No sequencer");
        snd_seq_set_client_name(m_sequencer, name);
        m_port = snd_seq_create_simple_port(m_sequencer, name,
                                            SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ
                                                | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client() { snd_seq_close(m_sequencer); }

    int number() const { return snd_seq_client_id(m_sequencer); }
    snd_seq_addr_t address() const
    {
        return {static_cast<unsigned char>(number()), static_cast<unsigned char>(m_port)};
    }

    /// The ports that read from this client's port, or those that write to it.
    std::vector<snd_seq_addr_t> connected(bool readers) const
    {
        std::vector<snd_seq_addr_t> ports;
        snd_seq_query_subscribe_t* query = nullptr;
        snd_seq_query_subscribe_alloca(&query);
        const snd_seq_addr_t root = address();
        snd_seq_query_subscribe_set_root(query, &root);
        snd_seq_query_subscribe_set_type(query, readers ? SND_SEQ_QUERY_SUBS_READ : SND_SEQ_QUERY_SUBS_WRITE);
        snd_seq_query_subscribe_set_index(query, 0);
        while (snd_seq_query_port_subscribers(m_sequencer, query) >= 0) {
            ports.push_back(*snd_seq_query_subscribe_get_addr(query));
            snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
        }
        return ports;
    }

    /// Connects its port to another client's, by hand as a patchbay would: from it, or to it.
    bool connectTo(snd_seq_addr_t port)
    {
        return snd_seq_connect_to(m_sequencer, m_port, port.client, port.port) == 0;
    }
    bool connectFrom(snd_seq_addr_t port)
    {
        return snd_seq_connect_from(m_sequencer, m_port, port.client, port.port) == 0;
    }

    /// The first port of that name of a client of that name.
    std::optional<snd_seq_addr_t> findPort(std::string_view client, std::string_view port) const
    {
        snd_seq_client_info_t* clientInfo = nullptr;
        snd_seq_port_info_t* portInfo = nullptr;
        snd_seq_client_info_alloca(&clientInfo);
        snd_seq_port_info_alloca(&portInfo);
        snd_seq_client_info_set_client(clientInfo, -1);
        while (snd_seq_query_next_client(m_sequencer, clientInfo) >= 0) {
            if (snd_seq_client_info_get_name(clientInfo) != client)
                continue;
            snd_seq_port_info_set_client(portInfo, snd_seq_client_info_get_client(clientInfo));
            snd_seq_port_info_set_port(portInfo, -1);
            while (snd_seq_query_next_port(m_sequencer, portInfo) >= 0) {
                if (snd_seq_port_info_get_name(portInfo) == port)
                    return *snd_seq_port_info_get_addr(portInfo);
            }
        }
        return std::nullopt;
    }

    /// Sends a piece of system exclusive, as a raw MIDI device's driver hands them on. False if the
    /// receiver's pool is full just now.
    bool trySendPiece(ByteView piece)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, m_port);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_ev_set_sysex(&event, static_cast<unsigned>(piece.size()),
                             const_cast<std::uint8_t*>(piece.data()));
        return snd_seq_event_output_direct(m_sequencer, &event) >= 0;
    }

    /// False if the receiver's pool is full just now.
    bool playNote(std::uint8_t key)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, m_port);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_ev_set_noteon(&event, 0, key, 100);
        return snd_seq_event_output_direct(m_sequencer, &event) >= 0;
    }

    /// The keys of the notes that have arrived since the last call. The bytes of the system exclusive that
    /// came with them are added to `exclusive`, where one is given.
    std::vector<int> notesHeard(Bytes* exclusive = nullptr)
    {
        std::vector<int> keys;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(m_sequencer, &event) >= 0) {
            if (event->type == SND_SEQ_EVENT_NOTEON)
                keys.push_back(event->data.note.note);
            if (event->type == SND_SEQ_EVENT_SYSEX && exclusive) {
                const auto* bytes = static_cast<const std::uint8_t*>(event->data.ext.ptr);
                exclusive->insert(exclusive->end(), bytes, bytes + event->data.ext.len);
            }
        }
        return keys;
    }

private:
    snd_seq_t* m_sequencer = nullptr;
    int m_port = 0;
};

/// The other end of a virtual raw MIDI device: bytes written here leave the device's sequencer port, and
/// what is sent to that port can be read here.
class RawDevice {
public:
    explicit RawDevice(int device)
        : m_file(open(("/dev/snd/midiC0D" + std::to_string(device)).c_str(), O_RDWR | O_NONBLOCK))
    {
    }
    RawDevice(const RawDevice&) = delete;
    RawDevice& operator=(const RawDevice&) = delete;
    ~RawDevice() { close(m_file); }

    bool isOpen() const { return m_file >= 0; }
    void write(ByteView bytes)
    {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = ::write(m_file, bytes.data() + done, bytes.size() - done);
            if (written > 0)
                done += static_cast<std::size_t>(written);
            else
                std::this_thread::sleep_for(1ms);
        }
    }
    Bytes read()
    {
        Bytes bytes(4096);
        const ssize_t count = ::read(m_file, bytes.data(), bytes.size());
        bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        return bytes;
    }

private:
    const int m_file;
};

Bytes exclusive(std::size_t size, std::uint8_t seed)
{
    Bytes message(size);
    for (std::size_t index = 0; index < size; ++index)
        message[index] = static_cast<std::uint8_t>((index * 7 + seed) & 0x7F);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

/// A whole user bank as the instrument dumps it, in the editor's format: a header, the blocks and a footer
/// for each voice.
std::vector<Bytes> userBank()
{
    VirtualInstrument instrument;
    std::vector<Bytes> messages;
    for (int voice = 0; voice < 128; ++voice) {
        const VirtualInstrument::Address address = VirtualInstrument::voiceAddress(0, voice);
        const Bytes request{0xF0, 0x7D, 0x20, 0x5B, address.high, address.mid, address.low, 0xF7};
        std::ranges::move(instrument.receive(request), std::back_inserter(messages));
    }
    return messages;
}

std::size_t byteCount(const std::vector<Bytes>& messages)
{
    std::size_t bytes = 0;
    for (const Bytes& message : messages)
        bytes += message.size();
    return bytes;
}

/// The messages in pieces of at most that many bytes.
std::deque<Bytes> cutIntoPieces(const std::vector<Bytes>& messages, std::size_t size)
{
    std::deque<Bytes> pieces;
    for (const Bytes& message : messages) {
        for (std::size_t start = 0; start < message.size(); start += size) {
            const auto from = message.begin() + static_cast<std::ptrdiff_t>(start);
            pieces.emplace_back(from,
                                from + static_cast<std::ptrdiff_t>(std::min(size, message.size() - start)));
        }
    }
    return pieces;
}

bool isSamePort(std::optional<snd_seq_addr_t> one, std::optional<snd_seq_addr_t> other)
{
    return one && other && one->client == other->client && one->port == other->port;
}

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

class Sequencer : public testing::Test, protected MidiListener {
protected:
    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override
    {
        const std::lock_guard lock(m_mutex);
        for (const IncomingMessage& message : messages) {
            m_arrived.push_back(message.bytes);
            m_ports.push_back(message.port);
        }
        return messages.size();
    }
    void portsChanged() override { ++changes; }

    std::vector<Bytes> arrived()
    {
        const std::lock_guard lock(m_mutex);
        return m_arrived;
    }
    std::size_t arrivedCount()
    {
        const std::lock_guard lock(m_mutex);
        return m_arrived.size();
    }
    bool hasArrived(const Bytes& message)
    {
        const std::lock_guard lock(m_mutex);
        return std::ranges::find(m_arrived, message) != m_arrived.end();
    }
    /// The numbers of the ports on which the message has arrived.
    std::set<std::uint32_t> portsOf(const Bytes& message)
    {
        const std::lock_guard lock(m_mutex);
        std::set<std::uint32_t> ports;
        for (std::size_t index = 0; index < m_arrived.size(); ++index) {
            if (m_arrived[index] == message)
                ports.insert(m_ports[index]);
        }
        return ports;
    }

    void startHost()
    {
        router = std::make_unique<MidiRouter>(systemPortDrivers("Editor"), static_cast<MidiListener&>(*this));
    }

    std::optional<MidiPort> port(bool output, const QString& name) const
    {
        for (const MidiPort& port : router->ports(output)) {
            if (port.name.trimmed() == name)
                return port;
        }
        return std::nullopt;
    }

    /// Connects slot 0 to both directions of the port, and returns the number of its output.
    std::uint32_t connectBoth(const QString& name)
    {
        const auto input = port(false, name);
        const auto output = port(true, name);
        EXPECT_TRUE(input && output) << qPrintable(name);
        if (!input || !output || !router->connect(0, input->id) || !router->connect(0, output->id))
            return 0;
        return output->number;
    }

    std::atomic<int> changes = 0;
    std::unique_ptr<MidiRouter> router;

private:
    std::mutex m_mutex;
    std::vector<Bytes> m_arrived;
    /// Where each arrived.
    std::vector<std::uint32_t> m_ports;
};

TEST_F(Sequencer, PortsKeepTheirIdsWhenTheirClientNumbersChangeAndComingAndGoingIsNoticed)
{
    startHost();
    ASSERT_TRUE(port(true, Through) && port(false, FirstVirtual));
    auto keys = std::make_unique<Client>("Keys");
    const int firstNumber = keys->number();
    ASSERT_TRUE(waitUntil([&] { return port(true, "Keys:Keys") && port(false, "Keys:Keys"); }));
    const MidiPort before = *port(true, "Keys:Keys");
    const std::uint32_t output = connectBoth("Keys:Keys");
    ASSERT_TRUE(router->send(output, {0x90, 60, 100}));
    EXPECT_TRUE(waitUntil([&] { return keys->notesHeard() == std::vector{60}; }));

    const int changesBefore = changes;
    keys.reset();
    EXPECT_TRUE(waitUntil([&] { return changes > changesBefore && !port(true, "Keys:Keys"); }));
    EXPECT_FALSE(router->send(output, {0x90, 61, 100}));

    // Another program takes the number, so the port comes back under a new one.
    const Client other("Other");
    keys = std::make_unique<Client>("Keys");
    ASSERT_NE(keys->number(), firstNumber);
    ASSERT_TRUE(waitUntil([&] { return port(true, "Keys:Keys").has_value(); }));
    const MidiPort after = *port(true, "Keys:Keys");
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.number, before.number);
    EXPECT_EQ(after.name, before.name);

    // The slot's connections hold, with the new client behind them.
    EXPECT_TRUE(waitUntil([&] {
        router->send(output, {0x90, 62, 100});
        return keys->notesHeard() == std::vector{62};
    }));
    keys->playNote(63);
    EXPECT_TRUE(waitUntil([&] { return arrived() == std::vector<Bytes>{{0x90, 63, 100}}; }));
}

TEST_F(Sequencer, ABankArrivesWholeWhileOtherClientsSendSystemExclusiveInPiecesToTheSameInput)
{
    startHost();
    Client instrument("Synth");
    ASSERT_TRUE(waitUntil([&] { return port(false, "Synth:Synth").has_value(); }));
    ASSERT_TRUE(router->connect(0, port(false, "Synth:Synth")->id));
    const Bytes probe{0x90, 64, 100};
    int tries = 0;
    ASSERT_TRUE(waitUntil([&] {
        if (tries++ % 50 == 0)
            instrument.playNote(64);
        return hasArrived(probe);
    }));

    // A keyboard that the user connects to the editor's input, and one that goes away in the middle of a
    // message.
    Client keys("Keys");
    const auto editorInput = keys.findPort("Editor", "in");
    ASSERT_TRUE(editorInput && keys.connectTo(*editorInput));
    auto gone = std::make_unique<Client>("Gone");
    ASSERT_TRUE(gone->connectTo(*editorInput));
    const Bytes keyProbe{0x90, 66, 100};
    ASSERT_TRUE(waitUntil([&] {
        if (tries++ % 50 == 0)
            keys.playNote(66);
        return hasArrived(keyProbe);
    }));
    const Bytes begun = exclusive(600, 6);
    ASSERT_TRUE(gone->trySendPiece(ByteView(begun).first(300)));
    gone.reset();
    const std::size_t before = arrivedCount();

    // The pieces of both take turns, the instrument's as small as a raw MIDI device's driver hands on what a
    // cable brings, each sender about as fast as a cable: a sender that outruns the editor's thread for as
    // long as its pool lasts makes the kernel drop all that waits there, which a slow build's thread would.
    constexpr auto ByteTime = 160us;
    const std::vector<Bytes> bank = userBank();
    std::vector<Bytes> keyDumps;
    for (std::uint8_t seed = 0; seed < 20; ++seed)
        keyDumps.push_back(exclusive(2000 + 37 * seed, seed));
    std::deque<Bytes> bankPieces = cutIntoPieces(bank, 40);
    std::deque<Bytes> keyPieces = cutIntoPieces(keyDumps, 100);
    const auto start = Clock::now();
    std::size_t sent = 0;
    while (!bankPieces.empty() || !keyPieces.empty()) {
        for (auto [client, pieces] : {std::pair(&instrument, &bankPieces), std::pair(&keys, &keyPieces)}) {
            if (!pieces->empty()) {
                std::this_thread::sleep_until(start + sent * ByteTime);
                ASSERT_TRUE(waitUntil([&] { return client->trySendPiece(pieces->front()); }));
                sent += pieces->front().size();
                pieces->pop_front();
            }
        }
    }
    // Each sender's messages arrive in the order in which it sent them.
    const Bytes lastOfBank{0x90, 70, 100};
    const Bytes lastOfKeys{0x90, 71, 100};
    ASSERT_TRUE(waitUntil([&] { return instrument.playNote(70); }));
    ASSERT_TRUE(waitUntil([&] { return keys.playNote(71); }));
    ASSERT_TRUE(waitUntil([&] { return hasArrived(lastOfBank) && hasArrived(lastOfKeys); }));
    const auto took = Clock::now() - start;

    const std::vector<Bytes> messages = arrived();
    std::vector<Bytes> fromInstrument;
    std::vector<Bytes> fromKeys;
    for (auto message = messages.begin() + static_cast<std::ptrdiff_t>(before); message != messages.end();
         ++message) {
        // Apart from the notes, some of the probes' among them.
        if (message->front() == 0xF0)
            (std::ranges::count(keyDumps, *message) > 0 ? fromKeys : fromInstrument).push_back(*message);
    }
    EXPECT_TRUE(fromInstrument == bank)
        << fromInstrument.size() << " messages of the bank's " << bank.size() << " arrived, the first "
        << std::ranges::mismatch(bank, fromInstrument).in1 - bank.begin() << " whole";
    EXPECT_TRUE(fromKeys == keyDumps) << fromKeys.size() << " of " << keyDumps.size();
    std::cout << byteCount(bank) + byteCount(keyDumps) << " bytes from two senders in " << seconds(took)
              << " s\n";
}

/// The router's slot whose input the instrument's port is: the instrument's own, or its front panel's.
class SenderOfTheSlot : public Sequencer, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Slots, SenderOfTheSlot, testing::Values(-1, 0),
                         [](const auto& slot) { return slot.param < 0 ? "Instrument" : "FrontPanel"; });

TEST_P(SenderOfTheSlot, ABankAtACablesPaceArrivesWholeBesideTwentyOtherSendersInTheMiddleOfTheirMessages)
{
    startHost();
    Client oldSynth("Old Synth");
    Client instrument("Synth");
    ASSERT_TRUE(waitUntil([&] { return port(false, "Synth:Synth") && port(false, "Old Synth:Old Synth"); }));
    /// The player's note arrives.
    const auto plays = [&](Client& player, std::uint8_t key) {
        const Bytes probe{0x90, key, 100};
        int tries = 0;
        return waitUntil([&] {
            if (tries++ % 50 == 0)
                player.playNote(key);
            return hasArrived(probe);
        });
    };
    // Another port was the slot's before, as when a port is chosen in Setup.
    ASSERT_TRUE(router->connect(GetParam(), port(false, "Old Synth:Old Synth")->id));
    ASSERT_TRUE(plays(oldSynth, 63));
    ASSERT_TRUE(router->connect(GetParam(), port(false, "Synth:Synth")->id));
    ASSERT_TRUE(plays(instrument, 64));

    // More programs that the user connects to the editor's input than it frames apart at once. Now and then
    // each of them begins a dump of its own between two pieces of the instrument's, and ends it after the
    // next: all of them are then in the middle of a message at once, and the instrument, at a cable's pace,
    // is the sender that has been quiet longest. Not more often, since a build with a sanitizer could not
    // keep up with so many events, and the kernel would drop all that wait.
    const auto editorInput = instrument.findPort("Editor", "in");
    ASSERT_TRUE(editorInput);
    std::vector<std::unique_ptr<Client>> others;
    for (int n = 0; n < 20; ++n) {
        others.push_back(std::make_unique<Client>(("Other " + std::to_string(n)).c_str()));
        ASSERT_TRUE(others.back()->connectTo(*editorInput));
    }
    const Bytes othersDump = exclusive(20, 0x22);
    const std::vector<Bytes> othersPieces = {Bytes(othersDump.begin(), othersDump.begin() + 10),
                                             Bytes(othersDump.begin() + 10, othersDump.end())};
    const std::size_t before = arrivedCount();

    constexpr auto ByteTime = 320us;
    const std::vector<Bytes> bank = userBank();
    std::deque<Bytes> bankPieces = cutIntoPieces(bank, 40);
    const auto start = Clock::now();
    std::size_t sent = 0;
    std::size_t rounds = 0;
    while (!bankPieces.empty()) {
        std::this_thread::sleep_until(start + sent * ByteTime);
        ASSERT_TRUE(waitUntil([&] { return instrument.trySendPiece(bankPieces.front()); }));
        sent += bankPieces.front().size();
        bankPieces.pop_front();
        if (const std::size_t piece = rounds++ % 16; piece < othersPieces.size()) {
            for (const auto& other : others)
                ASSERT_TRUE(waitUntil([&] { return other->trySendPiece(othersPieces[piece]); }));
        }
    }
    const Bytes last{0x90, 70, 100};
    ASSERT_TRUE(waitUntil([&] { return instrument.playNote(70); }));
    ASSERT_TRUE(waitUntil([&] { return hasArrived(last); }));
    const auto took = Clock::now() - start;

    // Whatever is neither the others' dump nor the bank's next message, such as a mixture, shows here.
    const std::vector<Bytes> messages = arrived();
    std::vector<Bytes> fromInstrument;
    std::size_t othersDumps = 0;
    for (auto message = messages.begin() + static_cast<std::ptrdiff_t>(before); message != messages.end();
         ++message) {
        if (*message == othersDump)
            ++othersDumps;
        else if (message->front() == 0xF0)
            fromInstrument.push_back(*message);
    }
    EXPECT_TRUE(fromInstrument == bank)
        << fromInstrument.size() << " messages of the bank's " << bank.size() << " arrived, the first "
        << std::ranges::mismatch(bank, fromInstrument).in1 - bank.begin() << " whole";
    std::cout << byteCount(bank) << " bytes of the bank in " << seconds(took) << " s beside " << others.size()
              << " other senders, of whose " << others.size() * ((rounds + 14) / 16) << " dumps "
              << othersDumps << " arrived whole\n";
}

TEST_F(Sequencer, ConnectionsMadeByHandToTheEditorsPortsOutlastTheInstrumentsAbsence)
{
    startHost();
    auto instrument = std::make_unique<Client>("Synth");
    ASSERT_TRUE(waitUntil([&] { return port(true, "Synth:Synth") && port(false, "Synth:Synth"); }));
    const std::uint32_t output = connectBoth("Synth:Synth");
    ASSERT_NE(output, 0U);
    // The player's note reaches the editor, and the editor's reaches the listener.
    const auto heardBothWays = [&](Client& player, Client& listener, std::uint8_t key) {
        const Bytes note{0x90, key, 100};
        bool editorHeard = false;
        bool listenerHeard = false;
        int tries = 0;
        return waitUntil([&] {
            if (tries++ % 50 == 0) {
                player.playNote(key);
                router->send(output, note);
            }
            editorHeard = editorHeard || hasArrived(note);
            listenerHeard = listenerHeard || std::ranges::count(listener.notesHeard(), key) > 0;
            return editorHeard && listenerHeard;
        });
    };
    ASSERT_TRUE(heardBothWays(*instrument, *instrument, 40));

    // A keyboard plays into the editor's input, and a monitor listens to its output.
    Client keys("Keys");
    Client monitor("Monitor");
    const auto editorInput = keys.findPort("Editor", "in");
    const auto editorOutput = keys.findPort("Editor", "out");
    ASSERT_TRUE(editorInput && editorOutput);
    ASSERT_TRUE(keys.connectTo(*editorInput) && monitor.connectFrom(*editorOutput));
    ASSERT_TRUE(heardBothWays(keys, monitor, 50));

    instrument.reset();
    ASSERT_TRUE(waitUntil([&] { return !port(false, "Synth:Synth"); }));
    // Another program takes its number, so it comes back under a new one.
    const Client other("Other");
    instrument = std::make_unique<Client>("Synth");
    ASSERT_TRUE(waitUntil([&] { return port(false, "Synth:Synth").has_value(); }));
    EXPECT_TRUE(heardBothWays(*instrument, *instrument, 42));
    EXPECT_TRUE(heardBothWays(keys, monitor, 52));
    EXPECT_TRUE(isSamePort(keys.findPort("Editor", "in"), editorInput));
    EXPECT_TRUE(isSamePort(keys.findPort("Editor", "out"), editorOutput));
}

TEST_F(Sequencer, EachSlotKeepsItsOwnPortsAndTheirHandMadeConnectionsWhilePortsGoComeAndChange)
{
    constexpr int InstrumentSlot = -1;
    constexpr int SurfaceSlot = 0;
    startHost();
    auto instrument = std::make_unique<Client>("Synth");
    const Client surface("Surface");
    // Listed after the first, so its ports have the higher numbers.
    const Client panel("Panel");
    const auto listed = [&](const QString& name) { return port(false, name) && port(true, name); };
    ASSERT_TRUE(waitUntil(
        [&] { return listed("Synth:Synth") && listed("Surface:Surface") && listed("Panel:Panel"); }));
    ASSERT_LT(port(false, "Surface:Surface")->number, port(false, "Panel:Panel")->number);
    const auto connect = [&](int slot, const QString& name) {
        return router->connect(slot, port(false, name)->id) && router->connect(slot, port(true, name)->id);
    };
    ASSERT_TRUE(connect(InstrumentSlot, "Synth:Synth") && connect(SurfaceSlot, "Panel:Panel"));

    /// The editor's port that reads from the client's, or that writes to it.
    const auto editorPort = [](const Client& peer, bool input) -> std::optional<snd_seq_addr_t> {
        const std::vector<snd_seq_addr_t> ports = peer.connected(input);
        return ports.size() == 1 ? std::optional(ports[0]) : std::nullopt;
    };
    std::optional<snd_seq_addr_t> instrumentIn;
    std::optional<snd_seq_addr_t> instrumentOut;
    std::optional<snd_seq_addr_t> surfaceIn;
    std::optional<snd_seq_addr_t> surfaceOut;
    ASSERT_TRUE(waitUntil([&] {
        instrumentIn = editorPort(*instrument, true);
        instrumentOut = editorPort(*instrument, false);
        surfaceIn = editorPort(panel, true);
        surfaceOut = editorPort(panel, false);
        return instrumentIn && instrumentOut && surfaceIn && surfaceOut;
    }));

    // A keyboard plays into the instrument's input and a monitor listens to its output; pads play into the
    // surface's input and lights show what its output sends.
    Client keys("Keys");
    Client monitor("Monitor");
    Client pads("Pads");
    Client lights("Lights");
    ASSERT_TRUE(keys.connectTo(*instrumentIn) && monitor.connectFrom(*instrumentOut));
    ASSERT_TRUE(pads.connectTo(*surfaceIn) && lights.connectFrom(*surfaceOut));

    /// The player's note arrives on the port that the slot's input serves, and what the router sends to the
    /// port of the slot's output reaches the listener. A port is chosen on the router's thread, so a note
    /// played at once may still come in through the port chosen before; once one has come through the new
    /// port, a second note (30 keys lower) comes through it alone.
    const auto reaches = [&](Client& player, Client& listener, const QString& name, std::uint8_t key) {
        const Bytes played{0x90, key, 100};
        const std::uint8_t again = key - 30;
        const Bytes playedAgain{0x90, again, 100};
        const Bytes sent{0x90, static_cast<std::uint8_t>(key + 1), 100};
        const std::uint32_t input = port(false, name)->number;
        const std::uint32_t output = port(true, name)->number;
        bool listenerHeard = false;
        int tries = 0;
        const bool reached = waitUntil([&] {
            if (tries++ % 50 == 0) {
                player.playNote(key);
                router->send(output, sent);
            }
            listenerHeard = listenerHeard || std::ranges::count(listener.notesHeard(), key + 1) > 0;
            return portsOf(played).contains(input) && listenerHeard;
        });
        tries = 0;
        const bool reachedAgain = reached && waitUntil([&] {
                                      if (tries++ % 50 == 0)
                                          player.playNote(again);
                                      return hasArrived(playedAgain);
                                  });
        EXPECT_EQ(portsOf(playedAgain), std::set{input}) << int{key};
        return reachedAgain;
    };
    ASSERT_TRUE(reaches(keys, monitor, "Synth:Synth", 40));
    ASSERT_TRUE(reaches(pads, lights, "Panel:Panel", 42));

    // While the instrument is away the surface's ports change for others, which were listed before.
    instrument.reset();
    ASSERT_TRUE(waitUntil([&] { return !port(false, "Synth:Synth"); }));
    ASSERT_TRUE(connect(SurfaceSlot, "Surface:Surface"));
    EXPECT_TRUE(reaches(pads, lights, "Surface:Surface", 50));

    // Another program takes the instrument's number, so it comes back under a new one.
    const Client other("Other");
    instrument = std::make_unique<Client>("Synth");
    ASSERT_TRUE(waitUntil([&] { return listed("Synth:Synth"); }));
    EXPECT_TRUE(reaches(keys, monitor, "Synth:Synth", 60));
    EXPECT_TRUE(reaches(pads, lights, "Surface:Surface", 62));
    EXPECT_TRUE(isSamePort(editorPort(*instrument, true), instrumentIn));
    EXPECT_TRUE(isSamePort(editorPort(*instrument, false), instrumentOut));
    EXPECT_TRUE(isSamePort(editorPort(surface, true), surfaceIn));
    EXPECT_TRUE(isSamePort(editorPort(surface, false), surfaceOut));
}

TEST_F(Sequencer, AnOutputChosenWhileTheLastStillSendsGoesOutFromTheSlotsOwnPortOnceTheLastHasSentAll)
{
    constexpr int InstrumentSlot = -1;
    startHost();
    Client synth("Synth");
    Client newSynth("New Synth");
    ASSERT_TRUE(waitUntil([&] { return port(true, "Synth:Synth") && port(true, "New Synth:New Synth"); }));
    const std::uint32_t first = port(true, "Synth:Synth")->number;
    const std::uint32_t second = port(true, "New Synth:New Synth")->number;
    ASSERT_TRUE(router->connect(InstrumentSlot, port(true, "Synth:Synth")->id));
    std::optional<snd_seq_addr_t> editorOutput;
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<snd_seq_addr_t> writers = synth.connected(false);
        if (writers.size() == 1)
            editorOutput = writers[0];
        return editorOutput.has_value();
    }));
    // A monitor that the user connects to the editor's output.
    Client monitor("Monitor");
    ASSERT_TRUE(monitor.connectFrom(*editorOutput));
    int tries = 0;
    ASSERT_TRUE(waitUntil([&] {
        if (tries++ % 50 == 0)
            router->send(first, {0x90, 40, 100});
        return std::ranges::count(synth.notesHeard(), 40) > 0;
    }));

    // Seconds of dumps at a cable's pace, and the other port is chosen while they leave.
    Bytes dumps;
    for (std::uint8_t seed = 0; seed < 8; ++seed) {
        const Bytes dump = exclusive(1200, seed);
        ASSERT_TRUE(router->send(first, dump));
        dumps.insert(dumps.end(), dump.begin(), dump.end());
    }
    ASSERT_TRUE(router->connect(InstrumentSlot, port(true, "New Synth:New Synth")->id));

    Bytes synthHeard;
    bool newSynthHeard = false;
    bool monitorHeard = false;
    tries = 0;
    EXPECT_TRUE(waitUntil([&] {
        if (tries++ % 50 == 0)
            router->send(second, {0x90, 41, 100});
        synth.notesHeard(&synthHeard);
        newSynthHeard = newSynthHeard || std::ranges::count(newSynth.notesHeard(), 41) > 0;
        monitorHeard = monitorHeard || std::ranges::count(monitor.notesHeard(), 41) > 0;
        return synthHeard.size() >= dumps.size() && newSynthHeard && monitorHeard;
    })) << synthHeard.size()
        << " bytes of " << dumps.size() << " left for the first port; the new one heard " << newSynthHeard
        << ", the monitor " << monitorHeard;
    EXPECT_TRUE(synthHeard == dumps);
    const std::vector<snd_seq_addr_t> writers = newSynth.connected(false);
    EXPECT_TRUE(writers.size() == 1 && isSamePort(writers[0], editorOutput));
}

TEST_F(Sequencer, AWholeBankGoesOutAndComesBackAtTheCablesPace)
{
    startHost();
    const std::uint32_t output = connectBoth(Through);
    ASSERT_NE(output, 0U);
    const std::vector<Bytes> bank = userBank();
    const std::size_t bytes = byteCount(bank);

    // At interval 0 the editor hands the host each message as soon as it has taken the last.
    const auto start = Clock::now();
    for (const Bytes& message : bank)
        ASSERT_TRUE(router->send(output, message));
    ASSERT_TRUE(waitUntil([&] { return arrivedCount() >= bank.size(); }, 4min)) << arrivedCount();
    const auto took = Clock::now() - start;

    const std::vector<Bytes> messages = arrived();
    const auto firstDifference = std::ranges::mismatch(bank, messages).in1 - bank.begin();
    EXPECT_EQ(messages.size(), bank.size());
    EXPECT_EQ(firstDifference, std::ssize(bank));
    // A cable carries a byte in 320 µs, and the host lets 1024 bytes wait before it: the last message leaves
    // once all but those and itself have gone down the cable.
    EXPECT_GE(took, (bytes - 1024 - bank.back().size()) * 320us);
    std::cout << bank.size() << " messages, " << bytes << " bytes sent; " << messages.size()
              << " arrived, the first " << firstDifference << " as sent, in " << seconds(took) << " s, at "
              << bytes / seconds(took) << " bytes/s\n";
}

TEST_F(Sequencer, ADumpThatTheSequencerCutsIntoPiecesArrivesWhole)
{
    startHost();
    RawDevice device(0);
    ASSERT_TRUE(device.isOpen());
    const auto input = port(false, FirstVirtual);
    ASSERT_TRUE(input && router->connect(0, input->id));

    const Bytes dump = exclusive(3000, 1);
    Bytes withClock;
    for (std::size_t index = 0; index < dump.size(); ++index) {
        withClock.push_back(dump[index]);
        if (index % 100 == 50)
            withClock.push_back(0xF8);
    }
    const Bytes probe{0x90, 64, 1};
    // Once the port is open, what is written arrives.
    ASSERT_TRUE(waitUntil([&] {
        device.write(probe);
        return arrivedCount() > 0;
    }));

    const Bytes last{0x90, 65, 1};
    device.write(dump);
    device.write(withClock);
    device.write(last);
    ASSERT_TRUE(waitUntil([&] { return arrived().back() == last; }));
    const std::vector<Bytes> messages = arrived();
    const auto afterProbes = std::find(messages.rbegin(), messages.rend(), probe).base();
    EXPECT_EQ(std::vector<Bytes>(afterProbes, messages.end()), (std::vector<Bytes>{dump, dump, last}));
}

TEST_F(Sequencer, ADumpThatTheHostSendsLeavesWhole)
{
    startHost();
    RawDevice device(1);
    ASSERT_TRUE(device.isOpen());
    const auto output = port(true, SecondVirtual);
    ASSERT_TRUE(output && router->connect(0, output->id));
    // The device hands on what comes in only once it is read.
    device.read();

    const std::vector<Bytes> dumps{exclusive(20, 2), exclusive(3000, 3), exclusive(70000, 4)};
    Bytes expected;
    for (const Bytes& dump : dumps) {
        ASSERT_TRUE(router->send(output->number, dump));
        expected.insert(expected.end(), dump.begin(), dump.end());
    }
    Bytes heard;
    EXPECT_TRUE(waitUntil(
        [&] {
            const Bytes bytes = device.read();
            heard.insert(heard.end(), bytes.begin(), bytes.end());
            return heard.size() >= expected.size();
        },
        2min));
    EXPECT_TRUE(heard == expected) << heard.size() << " bytes of " << expected.size();
}

TEST_F(Sequencer, ClosingWhileABankGoesOutNeitherHangsNorCrashes)
{
    startHost();
    const std::uint32_t output = connectBoth(Through);
    ASSERT_NE(output, 0U);
    const std::vector<Bytes> bank = userBank();
    for (const Bytes& message : bank)
        ASSERT_TRUE(router->send(output, message));
    ASSERT_TRUE(waitUntil([&] { return arrivedCount() > 10; }));

    const auto start = Clock::now();
    router.reset();
    const auto took = Clock::now() - start;
    const std::size_t arrivedThen = arrivedCount();
    EXPECT_LT(took, 10s);
    std::cout << "closed in " << seconds(took) << " s, with " << arrivedThen << " of " << bank.size()
              << " messages through\n";

    // Nothing of the old host is left in the way of the next.
    startHost();
    const std::uint32_t again = connectBoth(Through);
    ASSERT_NE(again, 0U);
    const Bytes last = exclusive(10, 5);
    ASSERT_TRUE(router->send(again, last));
    EXPECT_TRUE(waitUntil([&] { return !arrived().empty() && arrived().back() == last; }));
}

} // namespace
