#include "tests/support/jack_server.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

const Bytes IdentityRequest{0xF0, 0x7E, 0x00, 0x06, 0x01, 0xF7};

class JackPorts : public testing::Test, protected MidiListener {
protected:
    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override
    {
        answers += messages.size();
        return messages.size();
    }
    void portsChanged() override { ++changes; }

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

    std::atomic<std::size_t> answers = 0;
    std::atomic<int> changes = 0;
    VirtualInstrument instrument;
    JackServer server;
    std::optional<JackInstrument> synth;
    MidiRouter router{systemPortDrivers("Editor"), *this};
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

// Whatever asks a frozen server waits until it runs again, which would hold up a host that starts or ends
// meanwhile.
TEST_F(JackPorts, AFrozenServerHoldsUpNeitherAStartNorAnEnd)
{
    server.start();
    synth.emplace(instrument);
    auto before =
        std::make_unique<MidiRouter>(systemPortDrivers("Before"), static_cast<MidiListener&>(*this));
    ASSERT_FALSE(before->ports(true).empty());
    server.signal(SIGSTOP);

    auto during =
        std::make_unique<MidiRouter>(systemPortDrivers("During"), static_cast<MidiListener&>(*this));
    EXPECT_TRUE(during->ports(true).empty());
    during.reset();
    before.reset();

    server.signal(SIGCONT);
    synth.reset();
}

} // namespace
