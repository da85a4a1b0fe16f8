/*
 * Checks how MIDI bytes are cut into whole messages, how ports get ids that last, and how the
 * router and the host carry messages to ports and back. The framing and id tests are tables or
 * plain calls without a router. The router tests run against the drivers SlowCable and Cable,
 * whose open ends refuse a message until its time has come, so that queueing, pacing and stopping
 * can be measured. The host tests share a fixture in which a message goes from the host to Echo,
 * comes back as input and reaches SlowPlugIn. Much of this happens after the call that caused it,
 * so the tests wait for a count to be reached before they compare contents.
 */
#include "host/host_object.h"
#include "host/midi/software_ports.h"
#include "host/midi/system_ports.h"
#include "host/midi/wire_pace.h"
#include "tests/support/short_times.h"
#include "tests/support/waiting.h"

#include <gmock/gmock.h>

namespace {

// Each piece is one call of feed, so the cases also cover messages split between calls. Real-time
// bytes such as 0xF8 vanish without ending the message around them, while another status byte
// drops the unfinished one. Running status is written out: 0xB0 16 1 17, then 65, gives 0xB0 16 1
// and 0xB0 17 65.
TEST(MidiFramer, YieldsOnlyWholeMessages)
{
    /// The start of system exclusive, that many bytes long.
    const auto begun = [](std::size_t size) {
        // The filler 0x55 is below 0x80 and so a data byte, which cannot end the message early.
        Bytes message(size, 0x55);
        message.front() = 0xF0;
        return message;
    };
    /// Whole system exclusive of that many bytes.
    const auto exclusive = [&](std::size_t size) {
        Bytes message = begun(size);
        // The end byte replaces the last filler byte, so the size counts both 0xF0 and 0xF7.
        message.back() = 0xF7;
        return message;
    };
    // The limit itself still passes and one byte more is dropped. A clock does not count towards
    // it: longest - 1 bytes, 0xF8 and 0xF7 still make a message of exactly the longest size.
    const std::size_t longest = MidiFramer::LongestMessage;
    const struct {
        const char* name;
        std::vector<Bytes> pieces;
        std::vector<Bytes> messages;
    } cases[] = {
        {"fragments", {{0xF0, 1}, {2}, {3, 0xF7}}, {{0xF0, 1, 2, 3, 0xF7}}},
        {"clock inside", {{0xF0, 1, 0xF8, 2, 0xF7}}, {{0xF0, 1, 2, 0xF7}}},
        {"cut message", {{0xF0, 1, 0xF0, 2, 0xF7}}, {{0xF0, 2, 0xF7}}},
        {"cut by a note", {{0xF0, 1, 0x90, 60, 1, 0xF7}}, {{0x90, 60, 1}}},
        {"strays", {{5, 0xF7, 0xF2, 1, 2, 0xC1, 9}}, {{0xC1, 9}}},
        {"running status", {{0xB0, 16, 1, 17}, {65}}, {{0xB0, 16, 1}, {0xB0, 17, 65}}},
        {"the longest", {exclusive(longest), {0xC1, 9}}, {exclusive(longest), {0xC1, 9}}},
        {"too long, then a note", {exclusive(longest + 10), {0x90, 60, 1}}, {{0x90, 60, 1}}},
        {"too long at the next note", {begun(longest), {0x90, 60, 1}}, {{0x90, 60, 1}}},
        {"too long at the next system exclusive", {begun(longest), {0xF0, 1, 0xF7}}, {{0xF0, 1, 0xF7}}},
        {"one byte too long", {exclusive(longest + 1), {0xC1, 9}}, {{0xC1, 9}}},
        {"the longest with a clock inside", {begun(longest - 1), {0xF8, 0xF7}}, {exclusive(longest)}},
        {"too long, a clock, then a note", {begun(longest + 5), {0xF8}, {0x90, 60, 1}}, {{0x90, 60, 1}}},
        {"too long ends the running status", {{0x90, 60, 1}, begun(longest + 5), {61, 2}}, {{0x90, 60, 1}}},
        {"running status after the drop",
         {begun(longest), {0x90, 60, 1, 61, 2}},
         {{0x90, 60, 1}, {0x90, 61, 2}}},
    };
    for (const auto& c : cases) {
        // A new framer for each case, since running status and an unfinished message live on
        // between calls of feed.
        MidiFramer framer;
        std::vector<Bytes> messages;
        for (const Bytes& piece : c.pieces)
            std::ranges::copy(framer.feed(piece), std::back_inserter(messages));
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

// Strings the parts together, keeping their order and the order within each. The order matters to
// the callers, since it decides which sender has been quiet the longest.
template <class Item>
std::vector<Item> joined(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> items;
    for (const auto& part : parts)
        items.insert(items.end(), part.begin(), part.end());
    return items;
}

// Every sender has its own unfinished message and running status, and room is limited to
// KeptSenders of them. When one more comes, the sender that has been quiet the longest loses its
// unfinished message, unless it is the served one. What it sends afterwards is then a stray and
// yields nothing.
TEST(SenderFramers, JoinASendersPiecesOnlyWithItsOwnAndForgetWhomTheyMust)
{
    using Piece = std::pair<std::uint32_t, Bytes>;
    // The first leaves its sender with an unfinished message, which takes up a place; the second
    // is complete at once and leaves nothing to remember.
    const Bytes begun{0xF0, 0x11};
    const Bytes whole{0xF0, 0x11, 0xF7};
    /// Each of `count` senders from `first` on sends a piece.
    const auto many = [](std::uint32_t first, std::uint32_t count, const Bytes& piece) {
        // many(2, kept, begun) covers the senders 2 to kept + 1. Together with sender 1 that is
        // one more than there is room for, so the last of them pushes one out.
        std::vector<Piece> pieces;
        for (std::uint32_t sender = first; sender < first + count; ++sender)
            pieces.emplace_back(sender, piece);
        return pieces;
    };
    const std::uint32_t kept = SenderFramers::KeptSenders;

    const struct {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<Bytes> messages;
        // Without a value no sender is served, and the quietest one makes way whoever it is.
        std::optional<std::uint32_t> served = std::nullopt;
    } cases[] = {
        {"interleaved pieces",
         {{1, {0xF0, 1}}, {2, {0xF0, 9}}, {1, {2, 0xF7}}, {2, {8, 0xF7}}},
         {{0xF0, 1, 2, 0xF7}, {0xF0, 9, 8, 0xF7}}},
        {"a note amid another's message",
         {{1, {0xF0, 1}}, {2, {0x90, 60, 1}}, {1, {2, 0xF7}}},
         {{0x90, 60, 1}, {0xF0, 1, 2, 0xF7}}},
        {"running status of its own",
         {{1, {0xB0, 16, 1}}, {2, {0xC0, 5}}, {1, {17, 65}}},
         {{0xB0, 16, 1}, {0xC0, 5}, {0xB0, 17, 65}}},
        // So many that finished ones, had they been kept, would have pushed the first out.
        {"finished senders are forgotten",
         joined<Piece>(
             {{{1, {0xF0, 1}}}, many(2, 3 * kept, whole), many(100, kept - 1, begun), {{1, {2, 0xF7}}}}),
         joined<Bytes>({std::vector<Bytes>(3 * kept, whole), {{0xF0, 1, 2, 0xF7}}})},
        {"the quietest makes way, and the others go on",
         joined<Piece>({{{1, {0xF0, 1}}}, many(2, kept, begun), {{1, {2, 0xF7}}, {kept + 1, {3, 0xF7}}}}),
         {{0xF0, 0x11, 3, 0xF7}}},
        {"the served sender never makes way, the quietest other does",
         joined<Piece>(
             {{{1, {0xF0, 1}}}, many(2, kept, begun), {{1, {2, 0xF7}}, {2, {3, 0xF7}}, {3, {4, 0xF7}}}}),
         {{0xF0, 1, 2, 0xF7}, {0xF0, 0x11, 4, 0xF7}},
         1},
        {"another sender than the served one makes way",
         joined<Piece>({{{1, {0xF0, 1}}}, many(2, kept, begun), {{1, {2, 0xF7}}, {kept + 1, {3, 0xF7}}}}),
         {{0xF0, 0x11, 3, 0xF7}},
         2},
        {"a served sender that sends nothing keeps no place",
         joined<Piece>({{{1, {0xF0, 1}}}, many(2, kept, begun), {{1, {2, 0xF7}}, {kept + 1, {3, 0xF7}}}}),
         {{0xF0, 0x11, 3, 0xF7}},
         99},
        // It takes the place of another when it comes, and is the quietest when the next one comes.
        {"the served sender that comes last keeps its place",
         joined<Piece>({many(2, kept, begun),
                        {{1, {0xF0, 1}}},
                        many(3, kept - 1, {5}),
                        {{100, begun}, {1, {2, 0xF7}}, {3, {4, 0xF7}}, {4, {0xF7}}}}),
         {{0xF0, 1, 2, 0xF7}, {0xF0, 0x11, 5, 0xF7}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SenderFramers framers;
        // Set before the first piece, so that the choice already holds when places run out.
        framers.serve(c.served);
        std::vector<Bytes> messages;
        // The messages of all senders go to one list, in the order in which they were completed,
        // not begun.
        for (const auto& [sender, bytes] : c.pieces)
            framers.feed(sender, bytes, messages);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST(PortIds, OutlastRenumberingAndTellTwinsApart)
{
    // Of the three names two remain, because a port of the client "Us" is the program's own and is
    // left out.
    const auto today =
        describePorts("ALSA", true, {"Synth:MIDI 1 24:0", "Us:in 128:0", "Synth:MIDI 1 28:0"}, "Us");
    const auto tomorrow = describePorts("ALSA", true, {"Other:MIDI 20:0", "Synth:MIDI 1 32:0"}, "Us");
    ASSERT_EQ(today.size(), 2U);
    // The client number has changed from 24 to 32 and another port now comes first, yet the id is
    // the same. It is also the first of the twins that shares its id with the port that stands
    // alone tomorrow.
    EXPECT_EQ(today[0].id, tomorrow[1].id);
    EXPECT_NE(today[0].id, today[1].id);
    EXPECT_NE(today[0].name, today[1].name);
    // The direction is part of the id: the same name as an input is another port.
    EXPECT_NE(today[0].id, describePorts("ALSA", false, {"Synth:MIDI 1 24:0"}, "Us")[0].id);
    // The a2j bridge puts the ALSA client number in brackets inside the name, so it must be
    // ignored there as well.
    EXPECT_EQ(describePorts("JACK", true, {"a2j:Synth [24] (playback): MIDI 1"}, "Us")[0].id,
              describePorts("JACK", true, {"a2j:Synth [32] (playback): MIDI 1"}, "Us")[0].id);
}

/// An output that takes a message every 10 ms, as a slow cable would.
class SlowCable : public PortDriver, public MidiListener {
public:
    std::vector<PortInfo> scan() override { return {PortInfo::make("cable", true, "Cable")}; }
    std::unique_ptr<OpenPort> open(const PortInfo&, std::optional<int>, Receiver) override
    {
        return std::make_unique<End>(taken);
    }
    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override
    {
        return messages.size();
    }
    void portsChanged() override {}

    // Lives in the driver and not in the open end, so the test can still read it after the router
    // has stopped.
    std::atomic<int> taken = 0;

private:
    class End : public OpenPort {
    public:
        explicit End(std::atomic<int>& taken)
            : m_taken(taken)
        {
        }
        bool trySend(ByteView) override
        {
            const auto now = std::chrono::steady_clock::now();
            // A refusal leaves the message with the router, which has to offer it again later.
            if (now < m_next)
                return false;
            m_next = now + std::chrono::milliseconds(10);
            ++m_taken;
            return true;
        }

    private:
        std::atomic<int>& m_taken;
        // Starts at the clock's epoch, so the first message is taken at once.
        std::chrono::steady_clock::time_point m_next;
    };
};

TEST(MidiRouterEnd, SendsWhatIsQueuedForAFewSecondsAtMost)
{
    // Declared before the router, which refers to it as its listener and so must end first.
    const auto cable = std::make_shared<SlowCable>();
    MidiRouter router({cable}, *cable);
    const MidiPort output = router.ports(true).at(0);
    ASSERT_TRUE(router.connect(0, output.id));
    // Ten seconds' worth.
    for (int n = 0; n < 1000; ++n)
        ASSERT_TRUE(router.send(output.number, {0xC0, 1}));
    // Stopping begins only after the queue has started to move.
    ASSERT_TRUE(waitUntil([&] { return cable->taken > 0; }));

    const auto start = std::chrono::steady_clock::now();
    router.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // At 10 ms each, more than 100 messages mean that sending went on for over a second, and fewer
    // than 1000 that the rest was given up.
    EXPECT_GT(cable->taken, 100);
    EXPECT_LT(cable->taken, 1000);
}

/// An output with a MIDI cable behind it, paced as the system's drivers pace one. Records what leaves, and
/// when.
class Cable : public PortDriver, public MidiListener {
public:
    using Clock = std::chrono::steady_clock;

    struct Departure {
        Bytes message;
        Clock::time_point at;
    };

    std::vector<PortInfo> scan() override { return {PortInfo::make("cable", true, "Cable")}; }
    std::unique_ptr<OpenPort> open(const PortInfo&, std::optional<int>, Receiver) override
    {
        return std::make_unique<End>(*this);
    }
    std::size_t messagesArrived(std::span<const IncomingMessage> messages) override
    {
        return messages.size();
    }
    void portsChanged() override {}

    std::vector<Departure> departures()
    {
        // Hands out a copy made under the lock, so the caller can go through it while more
        // messages leave.
        const std::lock_guard lock(m_mutex);
        return m_departures;
    }

private:
    class End : public OpenPort {
    public:
        explicit End(Cable& cable)
            : m_cable(cable)
        {
        }
        bool trySend(ByteView message) override
        {
            // A refused message is not recorded, so one that is offered several times still
            // appears once.
            if (!m_wire.admit(message))
                return false;
            const std::lock_guard lock(m_cable.m_mutex);
            m_cable.m_departures.push_back({toBytes(message), Clock::now()});
            return true;
        }

    private:
        Cable& m_cable;
        // Belongs to the open end, so each opening starts with a pace of its own.
        WirePace m_wire;
    };

    std::mutex m_mutex;
    std::vector<Departure> m_departures;
};

TEST(MidiRouterPace, ACableIsSentNoMoreThanItCarriesAndLosesNothing)
{
    const ShortTimes shortTimes;
    const auto cable = std::make_shared<Cable>();
    MidiRouter router({cable}, *cable);
    const MidiPort output = router.ports(true).at(0);
    ASSERT_TRUE(router.connect(0, output.id));

    // Some thirty times what the cable's buffer holds.
    std::vector<Bytes> sent;
    for (int n = 0; n < 300; ++n) {
        // The body is the message's number modulo 128, which keeps it a data byte and makes
        // neighbours differ, so that a swap or a loss shows.
        Bytes message(100, static_cast<std::uint8_t>(n & 0x7F));
        message.front() = 0xF0;
        message.back() = 0xF7;
        sent.push_back(message);
    }
    // Taken before the first send, so the time on the wire is if anything reckoned too long and
    // the bound below never too tight.
    const auto start = Cable::Clock::now();
    for (const Bytes& message : sent)
        ASSERT_TRUE(router.send(output.number, message));
    ASSERT_TRUE(waitUntil([&] { return cable->departures().size() == sent.size(); }));

    const auto byteTime = TimeScale::of(WirePace::ByteTime);
    std::size_t bytes = 0;
    // The index moves on within the comparison, so the failure text below counts from one: the
    // message at index 2 is reported as "message 3".
    for (std::size_t n = 0; const auto& [message, at] : cable->departures()) {
        EXPECT_EQ(message, sent[n++]);
        bytes += message.size();
        // What is on the wire has left it since the start, or waits in the buffer, or is this message.
        const auto wired = static_cast<std::size_t>((at - start) / byteTime);
        // If 250 byte times have passed when a message of 100 bytes leaves, at most 350 bytes plus
        // the buffer's may have left, this message included.
        ASSERT_LE(bytes, wired + WirePace::BufferedBytes + message.size()) << "message " << n;
    }
}

/// Ports that echo what they are sent, and can be unplugged.
class Echo : public SoftwarePorts {
public:
    Echo()
        : SoftwarePorts("Echo", [](ByteView message) { return std::vector<Bytes>{toBytes(message)}; })
    {
    }
    std::vector<PortInfo> scan() override
    {
        // Unplugging hides the ports from the scan but does not destroy them, so they come back
        // with the same ids.
        return plugged ? SoftwarePorts::scan() : std::vector<PortInfo>();
    }

    std::atomic<bool> plugged = true;
};

/// A plug-in that has room for only a few events at a time, and often for none.
class SlowPlugIn final : public ComObject<IVDEventFilter, IVDNotificationSink> {
public:
    // Reads as many events as the limit allows and reports success even when it took none. What it
    // leaves has to be offered again by the host, in the same order.
    HRESULT PushEvents(IVDEventList* events, const HostBatchInfo* info) override
    {
        const std::lock_guard lock(m_mutex);
        // Alternates between 0 and 50: the first call takes nothing, the second up to 50 events,
        // the third nothing again.
        events->LimitTo(m_batches++ % 2 * 50);
        HOST_MIDI_EVENT event;
        std::uint32_t cookie = 0;
        // A cookie of 0 after an event means that it was the last, and the loop ends without
        // asking for another.
        for (HRESULT result = events->FirstEvent(&info, &event, &cookie, HostEventType::Any); result == S_OK;
             result = cookie ? events->NextEvent(&info, &event, &cookie, HostEventType::Any) : S_FALSE) {
            const TaskMemory<std::uint8_t> data(event.attachedData());
            // An event with attached data is a long message of the given length; without it, the
            // short message lies in the event itself.
            m_messages.push_back(data ? toBytes({data.get(), event.length}) : event.channelMessage());
        }
        return S_OK;
    }
    HRESULT GetFilterCaps(std::uint32_t*, std::uint32_t*, std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT CheckKind(std::uint32_t) override { return S_OK; }
    HRESULT Notify(const GUID* id) override
    {
        notifications.push_back(*id);
        return S_OK;
    }

    std::vector<Bytes> messages()
    {
        const std::lock_guard lock(m_mutex);
        return m_messages;
    }

    std::vector<GUID> notifications;

private:
    std::mutex m_mutex;
    std::uint32_t m_batches = 0;
    std::vector<Bytes> m_messages;
};

class HostPorts : public testing::Test {
protected:
    // Registers the plug-in for notifications and for input, then connects both directions: the
    // output to send, the input to hear the echo. Uses EXPECT, since gtest's ASSERT returns from
    // the function and cannot be used in a constructor.
    HostPorts()
    {
        std::uint32_t cookie = 0;
        host->Advise(plugIn->unknown(), &cookie);
        host->setEventFilter(plugIn.get());
        for (const QUuid& id : {echo->ids().output, echo->ids().input})
            EXPECT_EQ(host->ConnectPort(PortOperation::Connect, &id, nullptr, nullptr, nullptr, -1), S_OK);
    }

    bool send(const Bytes& message)
    {
        // Whatever does not fit a channel message, such as 0x7D 0 1 0xF7, goes out as system
        // exclusive.
        const HOST_MIDI_EVENT event = HOST_MIDI_EVENT::fromChannelMessage(output, message)
                                          .value_or(HOST_MIDI_EVENT::systemExclusive(output, message));
        return host->PutEvents(&event, 1) == S_OK;
    }

    // The order of these members matters: the host is built from the echo, and the output's number
    // is read from the host's router.
    const std::shared_ptr<Echo> echo = std::make_shared<Echo>();
    const ComPtr<SlowPlugIn> plugIn = makeCom<SlowPlugIn>();
    const ComPtr<HostObject> host = makeCom<HostObject>(PortDrivers{echo});
    const std::uint32_t output = host->router().ports(true).at(0).number;
};

TEST_F(HostPorts, ABurstReachesASlowReaderWholeAndInOrder)
{
    std::vector<Bytes> sent{{0xC5, 7}, {0xE3, 0, 0x40}};
    // The two data bytes number the messages and stay below 0x80: 2999 becomes 23 and 55.
    for (int n = 0; n < 3000; ++n)
        sent.push_back({0x7D, static_cast<std::uint8_t>(n >> 7), static_cast<std::uint8_t>(n & 0x7F), 0xF7});
    for (const Bytes& message : sent)
        ASSERT_TRUE(send(message));
    // Waits for at least that many, so that a surplus message fails in the comparison instead of
    // running out the wait.
    ASSERT_TRUE(waitUntil([&] { return plugIn->messages().size() >= sent.size(); }));
    EXPECT_EQ(plugIn->messages(), sent);
}

TEST_F(HostPorts, APortThatGoesAndComesBackIsAnnouncedAndWorksAgain)
{
    echo->plugged = false;
    ASSERT_TRUE(waitUntil([&] { return plugIn->notifications.size() == 1; }));
    EXPECT_THAT(host->router().ports(true), testing::IsEmpty());
    EXPECT_FALSE(send({0xC0, 1}));

    echo->plugged = true;
    ASSERT_TRUE(waitUntil([&] { return plugIn->notifications.size() == 2; }));
    EXPECT_THAT(plugIn->notifications, testing::Each(HostNotification::PortsChanged));
    // Nothing connects the port again here: the host has restored the connection, and the old
    // number still holds.
    EXPECT_TRUE(send({0xC0, 2}));
    ASSERT_TRUE(waitUntil([&] { return !plugIn->messages().empty(); }));
    // The message refused while the port was away must not turn up later.
    EXPECT_EQ(plugIn->messages(), (std::vector<Bytes>{{0xC0, 2}}));
}

TEST_F(HostPorts, ThruPassesChannelMessagesOnWhileItIsOn)
{
    ASSERT_TRUE(host->write(HostMidiThru{.enabled = 1}));
    EXPECT_EQ(host->read<HostMidiThru>()->enabled, 1U);
    ASSERT_TRUE(send({0x90, 60, 100}));
    // With the echo this is a loop.
    ASSERT_TRUE(waitUntil([&] { return plugIn->messages().size() > 3; }));
    // Switching thru off breaks the loop, so the queue can run empty.
    ASSERT_TRUE(host->write(HostMidiThru{}));
    EXPECT_TRUE(waitUntil([&] { return host->router().isDrained(); }));
}

TEST_F(HostPorts, AThruLoopDoesNotKeepTheHostFromEnding)
{
    ASSERT_TRUE(host->write(HostMidiThru{.enabled = 1}));
    ASSERT_TRUE(send({0x90, 60, 100}));
    // The note is still going round, so waiting for an empty queue might take forever; stop has to
    // end the loop itself, and the router must be drained as soon as it returns.
    host->router().stop();
    EXPECT_TRUE(host->router().isDrained());
}

TEST_F(HostPorts, SurfacePreferencesAreAnnouncedAndKept)
{
    EXPECT_NE(host->read<HostSurfaceAssignment>()->mode, HostSurfaceAssignment::Assigned);
    HostSurfaceAssignment::Ports ports{host->router().ports(false).at(0).number, {}, output};
    ASSERT_TRUE(host->write(HostSurfaceAssignment{HostSurfaceAssignment::Assigned, 0, &ports}));
    ASSERT_TRUE(host->write(HostSurfaceMode{0}));
    // The announcement is not made within the write but arrives once events are delivered.
    deliverEvents();
    EXPECT_THAT(plugIn->notifications, testing::Contains(HostNotification::SurfacePortsChanged));

    // In the next run the ports have other numbers.
    const auto next =
        makeCom<HostObject>(PortDrivers{std::make_shared<SoftwarePorts>("First", nullptr), echo});
    // The first host still exists, so this one reads what was stored at the write and not at its
    // end.
    const HostSurfaceAssignment kept = next->read<HostSurfaceAssignment>().value();
    // Takes charge of the record before the next check, which may leave the test early.
    const TaskMemory<HostSurfaceAssignment::Ports> record(kept.ports);
    ASSERT_EQ(kept.mode, HostSurfaceAssignment::Assigned);
    // The driver "First" comes before the echo, so the echo's output is now at index 1. The
    // assignment must have been kept by the port's id and turned back into its present number.
    EXPECT_EQ(record->output, next->router().ports(true).at(1).number);
    EXPECT_EQ(next->read<HostSurfaceMode>()->mode, 0U);
}

} // namespace
