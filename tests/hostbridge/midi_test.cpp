/*
 * Follows MIDI messages between software devices and the editor's port pairs. On the way out a
 * TInputOutput turns bytes into event records for an IVDEventOutput, either the real host or one
 * that records them; on the way in the host hands events to a filter, which gives them to the
 * pairs, and these call back into `delivered`. PortPairs covers sending and connecting,
 * IncomingMidi adds the filter and a memory service, and the last two tests take the buffer and
 * the pusher alone. Messages cross threads, so the tests wait for them in a MessageLog.
 */
#include "host/host_object.h"
#include "host/midi/software_ports.h"
#include "hostbridge/midi/event_filter.h"
#include "hostbridge/midi/port_pair.h"
#include "interfaces/memory_service_factory.h"
#include "platform/memapi/mem_api.h"
#include "tests/support/temporary_installation.h"
#include "tests/support/waiting.h"

#include <gtest/gtest.h>

#include <future>

namespace {

using Messages = std::vector<Bytes>;

// Filled on one thread and read on another, so the list is touched only with the mutex held.
class MessageLog {
public:
    void add(ByteView message)
    {
        const std::lock_guard lock(m_mutex);
        m_messages.push_back(toBytes(message));
    }

    /// Waits for at least `count` messages and takes all.
    Messages take(std::size_t count)
    {
        // The lock is taken anew for each check. Held across the wait, it would keep add() out and
        // the count could not be reached. A count of 0 is met by an empty log, which lets a test
        // ask whether nothing has come.
        EXPECT_TRUE(waitUntil([&] {
            const std::lock_guard lock(m_mutex);
            return m_messages.size() >= count;
        }));
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_messages, {});
    }

private:
    std::mutex m_mutex;
    Messages m_messages;
};

/// A device that can be unplugged.
class Device : public SoftwarePorts {
public:
    // The callback uses `heard`, which is constructed after the base class, so no message may
    // arrive before the constructor has finished.
    explicit Device(const QString& name)
        : SoftwarePorts(name, [this](ByteView message) {
            heard.add(message);
            return Messages();
        })
    {
    }

    std::vector<PortInfo> scan() override
    {
        // An unplugged device lists no ports. The host learns of the change when it next scans,
        // which is why plug() has to wait.
        return plugged ? SoftwarePorts::scan() : std::vector<PortInfo>();
    }

    void say(const Bytes& message)
    {
        // Tried again until play() reports success, and not after that, so the message goes out
        // once.
        ASSERT_TRUE(waitUntil([&] { return play(message); }));
    }

    MessageLog heard;
    std::atomic<bool> plugged = true;
};

class RecordingOutput : public ComObject<IVDEventOutput> {
public:
    HRESULT PutEvents(const HOST_MIDI_EVENT* events, std::uint32_t count) override
    {
        records.insert(records.end(), events, events + count);
        return answer;
    }

    std::vector<HOST_MIDI_EVENT> records;
    // What PutEvents returns. Set to a failure, it lets a test see whether send() passes the
    // refusal on.
    HRESULT answer = S_OK;
};

/// Lists the real host's ports, and notes what it is asked to do with them.
class RecordingConnection : public ComObject<IVDPortList, IVDPortConnection> {
public:
    explicit RecordingConnection(IVDPortList& ports)
        : m_ports(ports)
    {
    }

    HRESULT GetPorts(bool output, HostPortList* list) override { return m_ports.GetPorts(output, list); }

    HRESULT ConnectPort(PortOperation operation, const GUID* port, const OLECHAR* suffix, const GUID*,
                        IUnknown*, int slot) override
    {
        // A missing suffix is noted as an empty one. The port is dereferenced, so it may not be
        // null.
        requests.emplace_back(operation, *port, suffix ? suffix : u"", slot);
        return S_OK;
    }

    using Requests = std::vector<std::tuple<PortOperation, QUuid, std::u16string, int>>;
    Requests requests;

private:
    IVDPortList& m_ports;
};

class PortPairs : public testing::Test {
protected:
    // Whatever the pair receives goes to the log with its index, so `index` must be below
    // PortPair::Count.
    std::unique_ptr<TInputOutput> makePair(int index, IVDEventOutput* output)
    {
        return std::make_unique<TInputOutput>(nullptr, host->unknown(), output, index,
                                              [this, index](ByteView message, bool, bool) {
                                                  delivered[index].add(message);
                                                  return S_OK;
                                              });
    }

    void plug(Device& device, bool plugged)
    {
        // Counted before the switch is thrown, and the wait ends when the number of outputs
        // differs. The device must therefore really change its state: plugging in one that is
        // already plugged would wait in vain.
        const std::size_t before = host->router().ports(true).size();
        device.plugged = plugged;
        ASSERT_TRUE(waitUntil([&] { return host->router().ports(true).size() != before; }));
    }

    const Bytes note{0x90, 60, 100};
    MessageLog delivered[PortPair::Count];
    std::shared_ptr<Device> synth = std::make_shared<Device>("Synth");
    std::shared_ptr<Device> other = std::make_shared<Device>("Other");
    ComPtr<HostObject> host = makeCom<HostObject>(PortDrivers{synth, other});
    // Declared last, because makePair() needs `host`, and so that the pair is destroyed first and
    // can still disconnect its ports there.
    std::unique_ptr<TInputOutput> pair = makePair(PortPair::Instrument, host.get());
};

TEST_F(PortPairs, MessagesBecomeNumberedRecords)
{
    const auto output = makeCom<RecordingOutput>();
    pair = makePair(PortPair::Instrument, output.get());
    EXPECT_FALSE(pair->send(note));
    pair->connectPorts(synth->ids(), PortPair::Instrument);

    const Bytes exclusive{0xF0, 0x43, 0x10, 0xF7};
    // Each of the five reports success, yet only the exclusive message and the program change
    // become records. The single 0xF8, the empty message and the one of six bytes are passed over.
    for (const Bytes& message :
         {exclusive, Bytes{0xF8}, Bytes{}, Bytes{0x90, 1, 2, 3, 4, 5}, Bytes{0xC5, 0x07}})
        EXPECT_TRUE(pair->send(message));

    ASSERT_EQ(output->records.size(), 2U);
    const HOST_MIDI_EVENT first = output->records[0];
    const HOST_MIDI_EVENT second = output->records[1];
    // The length is 3 for the four bytes F0 43 10 F7, as the leading F0 is not counted. Below, C5
    // 07 splits into channel 5, from the low half of the first byte, and the data byte 7.
    EXPECT_EQ(std::tie(first.type, first.length, first.count), std::tuple(0x10000U, 3U, 1U));
    EXPECT_EQ(std::tie(second.type, second.channel, second.data[0]), std::tuple(512U, 5U, 7));
    EXPECT_EQ(second.sequence, first.sequence + 1);
    output->answer = E_FAIL;
    EXPECT_FALSE(pair->send(note));
}

TEST_F(PortPairs, PortsAreKnownByNumberAndName)
{
    const QString text = pair->portTextById(other->ids().output);

    EXPECT_EQ(text, QString("%1;Other").arg(host->router().ports(true).at(1).number));
    EXPECT_EQ(pair->portIdByText(text, true), other->ids().output);
    // The direction is part of the search: the text of an output finds nothing among the inputs
    // and gives a null ID.
    EXPECT_EQ(pair->portIdByText(text, false), QUuid());
    EXPECT_EQ(pair->portTextById(QUuid::createUuid()), "<unknown port name>");
    EXPECT_EQ(pair->portCount(false), 2);
}

TEST_F(PortPairs, FollowsAChangeOfPortAndAPortThatComesBack)
{
    pair->connectPorts(synth->ids(), PortPair::Instrument);
    pair->connectPorts(other->ids(), PortPair::Instrument);
    plug(*other, false);
    // Reconnecting without the port leaves the pair unable to send, but it has to remember its
    // choice: the second reconnect() below succeeds with no new connectPorts().
    pair->reconnect();
    EXPECT_FALSE(pair->send(note));

    plug(*other, true);
    pair->reconnect();
    EXPECT_TRUE(pair->send(note));
    EXPECT_EQ(other->heard.take(1), Messages{note});

    const std::uint32_t port = host->router().ports(true).at(1).number;
    pair.reset();
    EXPECT_FALSE(host->router().send(port, note)) << "A pair that goes disconnects its ports";
}

TEST_F(PortPairs, HostIsToldOfEachChangeOnceAndWhichPairItIsFor)
{
    const auto recorder = makeCom<RecordingConnection>(*host);
    const PortIds first = synth->ids();
    const PortIds second = other->ids();
    {
        // The block ends before the comparison so that the requests made by the destructors are
        // recorded too.
        TInputOutput surface(nullptr, recorder->unknown(), nullptr, PortPair::Surface, {});
        surface.connectPorts(first, PortPair::Surface);
        surface.connectPorts(first, PortPair::Surface);
        surface.connectPorts({second.input, QUuid()}, PortPair::Surface);
        TInputOutput instrument(nullptr, recorder->unknown(), nullptr, PortPair::Instrument, {});
        instrument.connectPorts({QUuid(), second.output}, PortPair::Instrument);
    }

    // The repeated connectPorts() adds nothing. The third call drops the output and changes the
    // input, hence one Disconnect and one Change. The instrument pair has no input and asks for
    // its output with slot -1. At the end of the block the pairs go in reverse order, so the
    // instrument's output is disconnected before the surface's input, and this time the surface
    // gives no suffix.
    const RecordingConnection::Requests expected{{PortOperation::Connect, first.output, u"- Remote", 0},
                                                 {PortOperation::Connect, first.input, u"- Remote", 0},
                                                 {PortOperation::Disconnect, first.output, u"- Remote", 0},
                                                 {PortOperation::Change, second.input, u"- Remote", 0},
                                                 {PortOperation::Connect, second.output, u"", -1},
                                                 {PortOperation::Disconnect, second.output, u"", -1},
                                                 {PortOperation::Disconnect, second.input, u"", 0}};
    EXPECT_TRUE(recorder->requests == expected);
}

TEST_F(PortPairs, NothingIsLostWhileAnotherThreadReconnects)
{
    pair->connectPorts(synth->ids(), PortPair::Instrument);

    const auto rescan = std::async(std::launch::async, [this] { pair->reconnect(); });
    // The body runs before the first check, so at least one message is sent even if the other
    // thread has already finished.
    do {
        ASSERT_TRUE(pair->send(note));
    } while (rescan.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready);
}

class IncomingMidi : public PortPairs {
protected:
    IncomingMidi()
    {
        pair->connectPorts(synth->ids(), PortPair::Instrument);
        // Only the surface pair passes channel messages; the instrument pair is left as it was
        // made, which accounts for what each gets in the tests.
        surface->setPassesChannelMessages(true);
        filter->enable(*memory, {pair.get(), surface.get()});
        host->setEventFilter(filter.get());
    }

    // The host outlives the members of this class, since it belongs to the base. It has to let go
    // of the filter before the filter and the surface pair are destroyed.
    ~IncomingMidi() override { host->setEventFilter(nullptr); }

    // Declared before `memory`, so that the installation is in place when MemAPI_Factory() runs.
    TemporaryInstallation installation;
    ComPtr<IMemAPI> memory = queryInterface<IMemAPI>(ComPtr<IUnknown>::adopt(MemAPI_Factory()).get());
    std::unique_ptr<TInputOutput> surface = makePair(PortPair::Surface, host.get());
    ComPtr<CompIVDEventFilter> filter = makeCom<CompIVDEventFilter>(nullptr);
};

TEST_F(IncomingMidi, PairsOnOnePortEachGetWhatTheyPassOnce)
{
    surface->connectPorts(synth->ids(), PortPair::Surface);
    const Messages channelMessages{{0xC2, 5}, {0xD3, 99}, {0xE0, 0x00, 0x40}};

    synth->say({0xF0, 1, 0xF7});
    for (const Bytes& message : channelMessages)
        synth->say(message);
    // Closes the sequence as a marker: once the instrument pair has it, the channel messages sent
    // before would have arrived too, so their absence is certain. Exclusive messages are delivered
    // without their F0.
    synth->say({0xF0, 2, 0xF7});

    EXPECT_EQ(delivered[PortPair::Surface].take(5),
              (Messages{{1, 0xF7}, channelMessages[0], channelMessages[1], channelMessages[2], {2, 0xF7}}));
    EXPECT_EQ(delivered[PortPair::Instrument].take(2), (Messages{{1, 0xF7}, {2, 0xF7}}));
}

TEST_F(IncomingMidi, BurstLargerThanTheRingWaitsForTheMemoryLockAndArrivesInOrder)
{
    Messages expected;
    // While this is held nothing may reach the pair, so the 3000 messages have to be kept
    // somewhere without loss.
    MemoryLock lock(memory.get());
    for (int number = 0; number < 3000; ++number) {
        // Data bytes must stay below 128, so the number is split into two of seven bits: 300
        // becomes 2 and 44. Each message is then unique and shows its place in the order.
        const auto high = static_cast<std::uint8_t>(number / 128);
        const auto low = static_cast<std::uint8_t>(number % 128);
        synth->say({0xF0, high, low, 0xF7});
        expected.push_back({high, low, 0xF7});
    }
    // What the router's thread sends after the burst shows that pushing did not block it.
    pair->send(note);
    synth->heard.take(1);
    EXPECT_EQ(delivered[PortPair::Instrument].take(0), Messages());

    lock.release();

    EXPECT_EQ(delivered[PortPair::Instrument].take(expected.size()), expected);
}

TEST(EventBuffer, DropsWhatDoesNotFitAndWrapsAround)
{
    const auto exclusive = [](std::uint32_t port) {
        return IncomingEvent(HOST_MIDI_EVENT::systemExclusive(port, {allocateTaskArray<std::uint8_t>(3), 3}));
    };
    VDEventBuffer buffer(1);
    for (std::uint32_t port = 0; port < 16; ++port)
        EXPECT_TRUE(buffer.append(exclusive(port)));
    // The sixteen events above fill the buffer, so the next is refused. Port 99 must not turn up
    // in the loop that follows.
    EXPECT_FALSE(buffer.append(exclusive(99)));

    // Each round takes one event and adds one, so the buffer is full again after it. Forty rounds
    // pass the end of the sixteen places more than twice; ports 40 to 55 are then left for clear()
    // to remove.
    for (std::uint32_t port = 0; port < 40; ++port) {
        EXPECT_EQ(buffer.take().value().record.port, port);
        buffer.append(exclusive(port + 16));
    }
    buffer.clear();
    EXPECT_FALSE(buffer.take());
}

TEST(EventPusher, WakeDuringADeliveryIsNotLost)
{
    std::atomic<int> deliveries = 0;
    // The callback wakes the pusher from within its own delivery. The first wake comes from
    // outside and deliveries 1 to 99 each add one, which makes 100; a single lost wake would end
    // the chain early.
    EventPusher pusher([&] {
        if (++deliveries < 100)
            pusher.wake();
    });

    pusher.wake();

    EXPECT_TRUE(waitUntil([&] { return deliveries == 100; }));
}

} // namespace
