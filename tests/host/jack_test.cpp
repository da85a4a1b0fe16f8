#include "host/midi/freeze_watch.h"
#include "interfaces/preferences.h"
#include "tests/addons/dialogs/dialog_test.h"
#include "tests/support/jack_server.h"
#include "tests/support/waiting.h"

#include <QGroupBox>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {

const Bytes IdentityRequest{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

/// Counts what a router tells. Apart from the fixture, which is no longer whole while its router ends.
struct Counts : MidiListener {
    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override
    {
        answers += messages.size();
        return messages.size();
    }
    void portsChanged() override { ++changes; }

    std::atomic<std::size_t> answers = 0;
    std::atomic<int> changes = 0;
};

TEST(FreezeWatch, TellsAServerThatRunsNoCyclesFromOneThatShowsNothingOrRuns)
{
    using namespace std::chrono_literals;
    struct Reading {
        std::chrono::milliseconds at;
        ServerProgress progress;
    };
    /// Readings of a client that is not active yet: the server's frame times.
    const auto frameTimes = [](std::initializer_list<std::pair<int, std::uint32_t>> times) {
        std::vector<Reading> readings;
        for (const auto& [at, frameTime] : times)
            readings.push_back({std::chrono::milliseconds(at), {.frameTime = frameTime}});
        return readings;
    };
    /// Readings of an active client: how often its process callback has run.
    const auto cycles = [](std::initializer_list<std::pair<int, std::uint64_t>> counts) {
        std::vector<Reading> readings;
        for (const auto& [at, count] : counts)
            readings.push_back({std::chrono::milliseconds(at), {.active = true, .cycles = count}});
        return readings;
    };
    const struct {
        const char* name;
        std::vector<Reading> readings;
        bool frozen;
    } cases[] = {
        // As PipeWire shows a client that is not active.
        {"frame time 0 for 2 s", frameTimes({{0, 0}, {500, 0}, {1000, 0}, {1500, 0}, {2000, 0}}), false},
        {"a repeated frame time", frameTimes({{0, 4800}, {500, 4800}, {1000, 4800}, {2000, 4800}}), true},
        {"a frame time repeated for less than the limit", frameTimes({{0, 4800}, {900, 4800}}), false},
        {"a frame time that runs", frameTimes({{0, 4800}, {700, 9600}, {1400, 14400}, {2100, 19200}}), false},
        {"a frame time that runs again", frameTimes({{0, 4800}, {1500, 4800}, {2000, 9600}, {2500, 9600}}),
         false},
        {"frame time 0 after a repeated one", frameTimes({{0, 4800}, {800, 4800}, {900, 0}, {1800, 4800}}),
         false},
        {"a callback that has stopped", cycles({{0, 7}, {600, 7}, {1200, 7}, {2000, 7}}), true},
        {"a callback that has not run yet", cycles({{0, 0}, {1000, 0}, {2000, 0}}), true},
        {"a callback that runs", cycles({{0, 7}, {600, 8}, {1200, 9}, {2000, 10}}), false},
    };
    for (const auto& c : cases) {
        const auto start = FreezeWatch::Clock::time_point() + 1h;
        FreezeWatch watch(c.readings.front().progress, start);
        bool frozen = false;
        for (const auto& [at, progress] : c.readings)
            frozen = watch.isFrozen(progress, start + at);
        EXPECT_EQ(frozen, c.frozen) << c.name;
    }
}

class JackPorts : public testing::Test {
protected:
    void startAndConnect(bool physical = false)
    {
        server.start();
        synth.emplace(instrument, physical);
        const PortIds ids = JackInstrument::ids();
        ASSERT_TRUE(waitUntil([&] { return router.connect(0, ids.input) && router.connect(0, ids.output); }));
        output = router.ports(true).back().number;
    }

    void expectAnswers(std::size_t count)
    {
        answers = 0;
        for (std::size_t n = 0; n < count; ++n)
            ASSERT_TRUE(router.send(output, IdentityRequest));
        EXPECT_TRUE(waitUntil([&] { return answers == count; })) << answers;
    }

    Counts counts;
    std::atomic<std::size_t>& answers = counts.answers;
    std::atomic<int>& changes = counts.changes;
    VirtualInstrument instrument;
    JackServer server;
    std::optional<JackInstrument> synth;
    MidiRouter router{systemPortDrivers("Editor"), counts};
    std::uint32_t output = 0;
};

TEST_F(JackPorts, ServerMayComeGoAndComeAgain)
{
    for (const int ending : {SIGTERM, SIGKILL}) {
        startAndConnect();
        expectAnswers(3000);

        // More than RtMidi's ring holds is waiting when the server ends.
        for (int n = 0; n < 20000; ++n)
            router.send(output, IdentityRequest);
        const int before = changes;
        server.signal(ending);
        synth.reset();
        ASSERT_TRUE(waitUntil([&] { return changes > before && router.isDrained(); }));
        EXPECT_FALSE(router.send(output, IdentityRequest));
    }

    startAndConnect();
    expectAnswers(1);
}

TEST_F(JackPorts, HardwareIsSentNoMoreThanACableCarries)
{
    startAndConnect(true);
    expectAnswers(1);
    const auto start = std::chrono::steady_clock::now();
    expectAnswers(1000);
    // A cable takes 1.9 s for these 6000 bytes, and a third of a second's worth may wait in its buffer.
    EXPECT_GT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

TEST_F(JackPorts, StoppingSendsWhatIsStillWaiting)
{
    startAndConnect();
    for (int n = 0; n < 1000; ++n)
        ASSERT_TRUE(router.send(output, IdentityRequest));
    router.stop();
    EXPECT_TRUE(waitUntil([&] { return synth->messagesReceived() == 1000; })) << synth->messagesReceived();
}

TEST_F(JackPorts, AFrozenServerDelaysButLosesNothing)
{
    startAndConnect();
    expectAnswers(1);
    server.signal(SIGSTOP);
    answers = 0;
    for (int n = 0; n < 3000; ++n)
        ASSERT_TRUE(router.send(output, IdentityRequest));
    server.signal(SIGCONT);
    EXPECT_TRUE(waitUntil([&] { return answers == 3000; })) << answers;
}

TEST_F(JackPorts, ABurstOfShortAndLongMessagesLeavesWholeInOrderOrIsRefused)
{
    startAndConnect();
    JackListener listener;
    ASSERT_TRUE(waitUntil([&] { return listener.listen(); }));

    // More short messages than one cycle of any server carries, then system exclusive longer than the old
    // limit, longer than a cycle can carry, and far longer still.
    std::vector<Bytes> sent;
    // Their velocity is never 0, since PipeWire hands on such a note on changed.
    for (int n = 0; n < 5000; ++n) {
        const Bytes note{0x90, static_cast<std::uint8_t>(n % 128),
                         static_cast<std::uint8_t>(1 + n / 128 % 127)};
        ASSERT_TRUE(router.send(output, note)) << n;
        sent.push_back(note);
    }
    for (const std::size_t size : {9000, 40000, 300000}) {
        Bytes message(size, 0x55);
        message.front() = 0xF0;
        message[1] = static_cast<std::uint8_t>(sent.size() % 128);
        message.back() = 0xF7;
        ASSERT_TRUE(router.send(output, message)) << size;
        sent.push_back(std::move(message));
    }
    Bytes tooLong(3 << 20, 0x55);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    EXPECT_FALSE(router.send(output, tooLong));

    ASSERT_TRUE(waitUntil([&] { return listener.count() == sent.size(); })) << listener.count();
    std::vector<Bytes> arrived;
    for (const JackListener::Arrival& arrival : listener.arrivals())
        arrived.push_back(arrival.message);
    EXPECT_TRUE(arrived == sent);
}

// Whatever asks a frozen server waits until it runs again, which would hold up a host that starts or ends
// meanwhile.
TEST_F(JackPorts, AFrozenServerHoldsUpNeitherAStartNorAnEnd)
{
    server.start();
    synth.emplace(instrument);
    auto before = std::make_unique<MidiRouter>(systemPortDrivers("Before"), counts);
    ASSERT_FALSE(before->ports(true).empty());
    server.signal(SIGSTOP);

    auto during = std::make_unique<MidiRouter>(systemPortDrivers("During"), counts);
    EXPECT_TRUE(during->ports(true).empty());
    during.reset();
    before.reset();

    server.signal(SIGCONT);
    synth.reset();
}

/// The editor in the host, its instrument behind the JACK ports.
class JackTransfers : public DialogTest {
protected:
    /// Transmits the multi and the first user bank, as the user would.
    void transmit()
    {
        choose("Transmit Multi Bulk");
        drainOutput();
        run("Transmit Voice Bulk", "TransmitDialog", [](QDialog& dialog) {
            pick(dialog, "TransmitTypeComboBox", "Normal User 1");
            press(dialog, "StartButton");
            ASSERT_TRUE(waitUntil([&] { return child<QWidget>(dialog, "StartButton").isVisible(); }));
            EXPECT_EQ(child<QGroupBox>(dialog, "GroupBox").title(), "Transmit completed successfully");
            press(dialog, "CloseButton");
        });
        drainOutput();
    }

    /// Fetches the first user bank, whose names the editor has changed meanwhile.
    void receiveBank()
    {
        for (short voice = 0; voice < UserVoices; ++voice)
            voices().setVoiceName(0, voice, "Elsewhere");
        run("Receive Voice Bulk", "ReceiveDialog", [](QDialog& dialog) {
            pick(dialog, "ReceiveTypeComboBox", "Normal User 1");
            press(dialog, "StartButton");
            ASSERT_TRUE(waitUntil([&] { return child<QWidget>(dialog, "StartButton").isVisible(); }));
            EXPECT_EQ(child<QGroupBox>(dialog, "GroupBox").title().toStdString(),
                      "Receive completed successfully");
            press(dialog, "CloseButton");
        });
        std::vector<std::string> names;
        std::vector<std::string> instrumentsNames;
        for (short voice = 0; voice < UserVoices; ++voice) {
            names.push_back(voiceName(0, voice));
            const Bytes image = instrument.image(VirtualInstrument::voiceAddress(0, voice));
            instrumentsNames.push_back(
                QByteArray(reinterpret_cast<const char*>(image.data()), NameLength).trimmed().toStdString());
        }
        EXPECT_EQ(names, instrumentsNames);
    }

    static constexpr short UserVoices = 128;
    /// The name leads a voice's image.
    static constexpr qsizetype NameLength = 10;

    /// What the instrument's own port hears of a transmission.
    std::vector<Bytes> transmitWithoutJack()
    {
        std::mutex mutex;
        std::vector<Bytes> heard;
        start();
        drainOutput();
        damageOutgoing([&](Bytes& message) {
            const std::lock_guard lock(mutex);
            heard.push_back(message);
        });
        transmit();
        damageOutgoing({});
        quit();
        return heard;
    }
};

// jackd waits for a client that is late for its cycle, so whatever goes missing here is lost by the editor's
// own ports. PipeWire waits for no one and drops what a late client carried: it keeps this load, with the
// same test against jackd beside it, in time only at long cycles. The listener hears what left the editor's
// ports; the instrument's answers come back into the client that sent to it, a loop that the server breaks by
// handing them over a cycle late.
TEST_F(JackTransfers, AWholeMultiAndBankGoBothWaysAtSmallPeriodsOnABusyMachine)
{
    const std::vector<int> periods =
        testedJackDaemon() == JackDaemon::PipeWire ? std::vector{2048} : std::vector{64, 128};
    const std::vector<Bytes> expected = transmitWithoutJack();
    ASSERT_GT(expected.size(), 1000U);
    const PortDrivers withoutJack = drivers;
    choosePortsInSettings(PortPair::Instrument, JackInstrument::ids());

    for (const int period : periods) {
        SCOPED_TRACE(period);
        JackServer server;
        server.start(period);
        const JackInstrument synth(instrument);
        drivers = withoutJack;
        drivers.push_back(systemPortDrivers("Editor").back());
        // A project keeps its ports, and the editor's memory is the same in a new one.
        projectPath = installation.filePath(QString("jack-%1.varuk").arg(period));
        start();
        drainOutput();
        JackListener listener;
        ASSERT_TRUE(waitUntil([&] { return listener.listen(); }));

        const auto begin = JackListener::Clock::now();
        std::vector<JackListener::Arrival> arrivals;
        {
            const BusyMachine busy;
            transmit();
            EXPECT_TRUE(waitUntil([&] { return listener.count() >= expected.size(); }));
            EXPECT_TRUE(waitUntil([&] { return synth.messagesReceived() == expected.size(); }))
                << synth.messagesReceived();
            arrivals = listener.arrivals();
            receiveBank();
        }
        std::vector<Bytes> arrived;
        for (const JackListener::Arrival& arrival : arrivals)
            arrived.push_back(arrival.message);
        const std::size_t same =
            std::mismatch(expected.begin(), expected.end(), arrived.begin(), arrived.end()).first
            - expected.begin();
        EXPECT_EQ(arrived.size(), expected.size());
        EXPECT_EQ(same, expected.size()) << "the first difference";
        EXPECT_EQ(instrument.rejectedCount(), 0);
        if (!arrivals.empty()) {
            std::cout << "period " << period << ": " << expected.size() << " sent, " << arrived.size()
                      << " arrived, the first " << same << " in order, in "
                      << std::chrono::duration<double>(arrivals.back().time - begin).count() << " s\n";
        }
        quit();
        // Before its server ends.
        drivers = withoutJack;
    }
}

// The editor takes a server that has shown its client no progress for a second as frozen, and opens nothing
// there; a client that is not active yet may read none on PipeWire. So the ports are chosen once the server
// has run for longer than that since the editor met it.
TEST_F(JackTransfers, PortsChosenInSetupWhileTheEditorRunsOpenAtOnce)
{
    JackServer server;
    server.start();
    const JackInstrument synth(instrument);
    const PortDrivers withoutJack = drivers;
    drivers.push_back(systemPortDrivers("Editor").back());
    start();
    JackListener watcher;
    ASSERT_TRUE(waitUntil([&] { return watcher.seesClient("Editor"); }));
    const auto met = watcher.serverTime();
    ASSERT_TRUE(waitUntil([&] { return watcher.serverTime() - met > std::chrono::milliseconds(1500); }));

    run("Setup", "SetupDialog", [](QDialog& dialog) {
        pick(dialog, "MIDIOutComboBox", "Synth:in");
        pick(dialog, "MIDIInComboBox", "Synth:out");
        press(dialog, "OKButton");
    });
    // The editor's port sends to the instrument.
    ASSERT_TRUE(waitUntil([&] { return watcher.listen(); }));
    set(volume(), 50);
    EXPECT_TRUE(waitUntil([&] { return played(volume()) == 50; }));
    const NAMED_ADRS_ITEM at = volume();
    ASSERT_TRUE(instrument.write({static_cast<std::uint8_t>(at.high), static_cast<std::uint8_t>(at.middle),
                                  static_cast<std::uint8_t>(at.low)},
                                 Bytes{17}));
    choose("Receive Multi Bulk");
    EXPECT_TRUE(waitUntil([&] { return value(volume()) == 17; }));
    quit();
    // Before its server ends.
    drivers = withoutJack;
}

} // namespace
