/*
 * Runs bulk transfers between the service and a virtual instrument, and checks what arrives, what
 * is reported and what a stop, a cancel or a damaged message leaves behind. A typical test starts
 * a transfer, waits for its end through finishTransfer and then compares both memories. Tests that
 * interrupt a transfer drain the traffic and deliver pending events before they look, so that a
 * late message or report would show. The last test drives the Pacer alone, without the service.
 */
#include "service/transfers/pacer.h"
#include "tests/service/service_fixture.h"
#include "tests/support/short_times.h"

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// Tells the two forms of a request apart: the one that carries an interval is longer than this.
constexpr std::size_t RequestSize = 8;

class Transfers : public ServiceFixture {
protected:
    // The 7 and 8 are marks in the reserved bytes, which switching the thru off and on must leave
    // alone.
    Transfers() { preferences.host.write(HostMidiThru{1, {7, 8}}); }

    bool thruIsOn() { return preferences.host.read<HostMidiThru>()->enabled; }
};

TEST_F(Transfers, TheMultiTravelsBothWays)
{
    // Both sides must differ at the start, or the equality after the transfer would prove nothing.
    ASSERT_FALSE(sameMulti());
    qt().requestMultiBulk();
    EXPECT_THAT(finishTransfer(), Contains(100).Times(1));
    EXPECT_TRUE(sameMulti());
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_TRUE(hostSeesChanges());

    // Spoils a part volume and the master volume in the instrument, so that the transmission has
    // something to put right in both places.
    ASSERT_TRUE(instrument.write({0x37, 9, 0x0D}, Bytes{1}));
    ASSERT_TRUE(instrument.write(VirtualInstrument::MasterVolume, Bytes{2}));
    qt().sendMultiBulk();
    EXPECT_TRUE(qt().isTransmitting());
    const auto reports = finishTransfer();
    // Looks for a neighbour that is not larger than the one before it, so the reports must rise
    // strictly: 10, 50, 50 would fail.
    EXPECT_TRUE(std::ranges::adjacent_find(reports, std::greater_equal()) == reports.end());
    EXPECT_FALSE(qt().isTransmitting());
    EXPECT_TRUE(sameMulti());
    // Sending the multi is also expected to fill the edit buffer, which is bank 15, voice 0.
    EXPECT_EQ(instrument.image(VirtualInstrument::voiceAddress(15, 0)), voiceImage(NormalUser2, 3));
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Transfers, EachUserBankTravelsBothWays)
{
    for (int bank = 0; bank < FirstPresetBank; ++bank) {
        SCOPED_TRACE(bank);
        ASSERT_FALSE(sameBank(bank));
        qt().requestUserVoiceBulk(bank);
        finishTransfer();
        EXPECT_TRUE(sameBank(bank));

        // Changes the editor's side alone, so that the bank differs again before it is sent.
        ASSERT_TRUE(qt().moveVoices(bank, 20, 25, 0));
        ASSERT_FALSE(sameBank(bank));
        qt().sendUserVoiceBulk(bank);
        finishTransfer();
        EXPECT_TRUE(sameBank(bank));
    }
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Transfers, PresetsAreKnownToBeThereWhenTheEndIsReported)
{
    ASSERT_EQ(preferences.PQ_value(PrefKey::PresetVoicesPresent), 0);
    qt().requestPresetVoiceBulk();
    finishTransfer();
    // Read without a drain in between: the preference must already be set when the 100 arrives.
    EXPECT_EQ(preferences.PQ_value(PrefKey::PresetVoicesPresent), 1);
    EXPECT_TRUE(sameBank(FirstPresetBank));
}

TEST_F(Transfers, HostThruIsOffForAsLongAsARequestRuns)
{
    // With no answer coming in, the request stays open until the test ends it. The three rounds
    // end it by a cancel, by completion and by releasing the service, and each must turn the thru
    // back on.
    damageIncoming(loseAll);
    qt().requestMultiBulk();
    EXPECT_FALSE(thruIsOn());
    qt().cancelBulkReceive();
    EXPECT_TRUE(thruIsOn());
    EXPECT_THAT(preferences.host.read<HostMidiThru>()->reserved, ElementsAre(7, 8));

    damageIncoming({});
    qt().requestUserVoiceBulk(DrumUser);
    finishTransfer();
    EXPECT_TRUE(thruIsOn());

    damageIncoming(loseAll);
    qt().requestMultiBulk();
    releaseService();
    EXPECT_TRUE(thruIsOn());
}

TEST_F(Transfers, AnUnansweredRequestIsSentOnceMoreWithoutItsInterval)
{
    // Once repeated, the request is no longer watched.
    const ShortTimes shortTimes;
    preferences.PQ_setValue(PrefKey::BulkInterval, 9);
    // Drops the long form of the request and lets a short one through, so the transfer can succeed
    // if the repetition leaves the interval out. takeSent still shows the dropped request as it
    // was sent.
    damageOutgoing([](Bytes& request) {
        if (request.size() > RequestSize)
            request.clear();
    });
    qt().requestUserVoiceBulk(DrumUser);
    const auto first = instrumentPorts.takeSent();
    ASSERT_THAT(first, SizeIs(1));
    EXPECT_EQ(first[0].end()[-2], 9);

    EXPECT_THAT(finishTransfer(), Contains(100).Times(1));
    EXPECT_TRUE(sameBank(DrumUser));
}

TEST_F(Transfers, EachErrorIsReportedOnceAndTheNextRequestWorks)
{
    for (const DumpDamage& c : dumpDamages()) {
        SCOPED_TRACE(c.text);
        const Bytes before = multiImage();
        // The first request is lost on its way out and is still open when the second one starts.
        // The pair must lead to one error, not two.
        damageOutgoing(loseAll);
        qt().requestMultiBulk();
        damageOutgoing({});
        damageIncoming(c.damage);
        qt().requestMultiBulk();
        ASSERT_TRUE(waitUntil([this] { return !errors.empty(); }));
        // Gives a second report the time to arrive before the errors are counted.
        drain();
        deliverEvents();
        EXPECT_THAT(std::exchange(errors, {}), ElementsAre(c.code));
        qt().stopBulkRequest();
        // A spoiled dump must leave neither data nor a dirty mark, so the next round starts from
        // the same state.
        EXPECT_EQ(multiImage(), before);
        EXPECT_FALSE(qt().isDocDirty());
    }
    damageIncoming({});
    qt().requestMultiBulk();
    finishTransfer();
    EXPECT_TRUE(sameMulti());
}

TEST_F(Transfers, VoicesThatCameBeforeACancelCountAsChanges)
{
    // The counter lives in the lambda: the 100th message brings it to 0 and passes, the 101st
    // brings it to -1 and is emptied. The transfer thus breaks off with part of the bank stored.
    damageIncoming([left = 100](Bytes& message) mutable {
        if (--left < 0)
            message.clear();
    });
    const Bytes before = voiceImage(NormalUser1, 0);
    qt().requestUserVoiceBulk(NormalUser1);
    drain();
    qt().cancelBulkReceive();
    ASSERT_NE(voiceImage(NormalUser1, 0), before);
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_TRUE(hostSeesChanges());
}

TEST_F(Transfers, AfterAStopNothingIsSentOrReportedAndTheNextTransmissionWorks)
{
    for (const int interval : {5, 25}) {
        SCOPED_TRACE(interval);
        preferences.PQ_setValue(PrefKey::BulkInterval, interval);
        qt().sendUserVoiceBulk(NormalUser1);
        std::size_t sent = 0;
        // takeSent hands over what was sent since the last call, so the polls have to be added up.
        ASSERT_TRUE(waitUntil([&] { return (sent += instrumentPorts.takeSent().size()) > 5; }));
        qt().stopBulkRequest();
        EXPECT_FALSE(qt().isTransmitting());
        // Drops what was reported and sent before the stop; whatever shows up below came after it.
        progress.clear();
        instrumentPorts.takeSent();

        // Calls the timer by hand, in case a step of the stopped transmission is still waiting for
        // it.
        qt().bulkTimer();
        deliverEvents();
        EXPECT_THAT(progress, IsEmpty());
        EXPECT_THAT(instrumentPorts.takeSent(), IsEmpty());

        qt().sendMultiBulk();
        finishTransfer();
        EXPECT_TRUE(sameMulti());
        instrumentPorts.takeSent();
    }
}

TEST_F(Transfers, AStopDuringTheIdentityCheckSendsNoVoice)
{
    {
        // While this lock is held, the identity reply cannot be handled, so the stop surely comes
        // before it. The one message that goes out is the identity request.
        const MemoryLock holdsTheReplyBack(&api());
        qt().sendUserVoiceBulk(DrumUser);
        qt().stopBulkRequest();
    }
    drain();
    deliverEvents();
    EXPECT_THAT(instrumentPorts.takeSent(), ElementsAre(testing::Truly(isIdentityMessage)));
}

// At the true answer time.
TEST_F(Transfers, WithoutAnIdentityReplyVoicesGoOutSlowly)
{
    damageIncoming(loseAll);
    const auto start = std::chrono::steady_clock::now();
    qt().sendUserVoiceBulk(DrumUser);
    std::size_t sent = 0;
    ASSERT_TRUE(waitUntil([&] { return (sent += instrumentPorts.takeSent().size()) > 21; }));
    // More than 21 messages means at least 22: the identity request, then 21 with 20 gaps between
    // them. At 4 s for the missing answer and 15 ms a gap, that takes at least 4.3 s.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 4s + 20 * 15ms);
}

TEST_F(Transfers, EveryShortTransmissionArrivesAndReportsItsEnd)
{
    qt().requestUserVoiceBulk(NormalUser1);
    finishTransfer();
    const auto editBuffer = VirtualInstrument::voiceAddress(15, 0);
    for (short voice = 0; voice < 40; ++voice) {
        // Some start while another is under way, even on the other map.
        if (voice % 3 == 1)
            qt().monitorVoice(NormalUser1, 100);
        if (voice % 3 == 2)
            qt().sendMultiBulk();
        qt().monitorVoice(NormalUser1, voice);
        // The interrupted transmission must not add a 100 of its own, and the voice started last
        // must be the one in the edit buffer.
        ASSERT_THAT(finishTransfer(), Contains(100).Times(1));
        drain();
        ASSERT_EQ(instrument.image(editBuffer), voiceImage(NormalUser1, voice));
    }
}

TEST_F(Transfers, ATransmissionThatStartsDuringAnotherReportsOnlyItsOwnProgress)
{
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"the multi", [this] { qt().sendMultiBulk(); }},
        {"a voice", [this] { qt().monitorVoice(NormalUser2, 3); }},
    };
    constexpr short LastVoice = 127;
    preferences.PQ_setValue(PrefKey::BulkInterval, 25);
    for (const auto& [name, start] : cases) {
        SCOPED_TRACE(name);
        // The last voice gets a new name in each round, so finding it in the instrument proves
        // that this round's bank went out to its end.
        qt().setVoiceName(NormalUser1, LastVoice, name);
        qt().sendUserVoiceBulk(NormalUser1);
        std::size_t sent = 0;
        ASSERT_TRUE(waitUntil([&] { return (sent += instrumentPorts.takeSent().size()) > 5; }));
        deliverEvents();
        progress.clear();

        start();
        const std::vector<int> seen = finishTransfer();
        // Reports of the bank mixed in would break the order, as in 10, 60, 20.
        EXPECT_TRUE(std::ranges::is_sorted(seen)) << testing::PrintToString(seen);
        EXPECT_THAT(seen, Contains(100).Times(1));
        EXPECT_FALSE(qt().isTransmitting());

        // The bank went on unseen, and the end is told once it is out too.
        drain();
        EXPECT_EQ(instrument.image(VirtualInstrument::voiceAddress(NormalUser1, LastVoice)),
                  voiceImage(NormalUser1, LastVoice));
        qt().bulkTimer();
        deliverEvents();
        EXPECT_THAT(progress, IsEmpty());
        instrumentPorts.takeSent();
    }
}

TEST_F(Transfers, WhatCannotBeSentDoesNotStartAndReportsNoSuccess)
{
    const auto expectNoStart = [this](const char* what) {
        EXPECT_FALSE(qt().isTransmitting()) << what;
        deliverEvents();
        EXPECT_THAT(progress, IsEmpty()) << what;
        EXPECT_THAT(instrumentPorts.takeSent(), IsEmpty()) << what;
    };
    qt().monitorEditBuffVoice(0, 0);
    expectNoStart("no voice in the edit buffer");
    qt().monitorVoice(DrumUser, 99);
    expectNoStart("no such voice");
    qt().sendUserVoiceBulk(99);
    expectNoStart("no such entry");

    ASSERT_TRUE(qt().canTransmit());
    // A null id and a random one: no port chosen, and a chosen port that is not there. The input
    // stays valid, so the output alone decides.
    for (const QUuid& output : {QUuid(), QUuid::createUuid()}) {
        instrumentPorts.connectPorts({instrumentPorts.available.input, output}, PortPair::Instrument);
        EXPECT_FALSE(qt().canTransmit());
        qt().sendMultiBulk();
        qt().sendUserVoiceBulk(0);
        expectNoStart("no output port");
    }
}

TEST_F(Transfers, SuppressingTheVoiceMapsOutputNests)
{
    // Each call sets a new number, 101 and then 102, because an unchanged value might not be sent
    // at all.
    auto sends = [this, phrase = 0]() mutable {
        setValue("00kNormalAudition/kNrmAudPhraseNumber", 100 + ++phrase);
        return !instrumentPorts.takeSent().empty();
    };
    qt().suppressMIDI(true);
    qt().suppressMIDI(true);
    qt().suppressMIDI(false);
    EXPECT_FALSE(sends());
    qt().suppressMIDI(false);
    EXPECT_TRUE(sends());
}

TEST(Pacing, StepsAreNeverCloserThanTheIntervalAndOnlyTheLastScheduleCounts)
{
    using Clock = std::chrono::steady_clock;
    for (const auto interval : {3ms, 20ms}) {
        QObject owner;
        std::recursive_mutex guard;
        std::vector<Clock::time_point> times;
        // The callback touches times without locking, so it relies on the Pacer to hold the guard
        // around it.
        Pacer pacer(owner, guard, [&] {
            times.push_back(Clock::now());
            if (times.size() < 6)
                pacer.scheduleStep(interval);
        });
        {
            const std::lock_guard lock(guard);
            pacer.scheduleStep(0ms);
            // Lets that step fall due and wait for the guard.
            std::this_thread::sleep_for(2ms);
            // This is the first of the six times. If the overdue step still ran once the guard is
            // free, the second time would follow sooner than the interval.
            times.push_back(Clock::now());
            pacer.scheduleStep(interval);
        }
        ASSERT_TRUE(waitUntil([&] {
            const std::lock_guard lock(guard);
            return times.size() == 6;
        }));
        for (std::size_t n = 1; n < times.size(); ++n)
            EXPECT_GE(times[n] - times[n - 1], interval);
    }
}

} // namespace
