// The host's MIDI layer against the kernel's ALSA sequencer, with its "Midi Through" port and the ports of
// the virtual raw MIDI card 0. Run by run_in_machine.sh, in a machine that has them.

#include "host/midi/midi_router.h"
#include "host/midi/system_ports.h"
#include "instrument/virtual_instrument.h"
#include "tests/support/waiting.h"

#include <alsa/asoundlib.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <iostream>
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

    void playNote(std::uint8_t key)
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_source(&event, m_port);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_ev_set_noteon(&event, 0, key, 100);
        snd_seq_event_output_direct(m_sequencer, &event);
    }

    /// The keys of the notes that have arrived since the last call.
    std::vector<int> notesHeard()
    {
        std::vector<int> keys;
        snd_seq_event_t* event = nullptr;
        while (snd_seq_event_input(m_sequencer, &event) >= 0) {
            if (event->type == SND_SEQ_EVENT_NOTEON)
                keys.push_back(event->data.note.note);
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

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

class Sequencer : public testing::Test, protected MidiListener {
protected:
    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override
    {
        const std::lock_guard lock(m_mutex);
        for (const IncomingMessage& message : messages)
            m_arrived.push_back(message.bytes);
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
