/*
 * Runs recalls, which carry the multi and the user banks between editor and instrument, and
 * follows them through the progress sink that a host supplies. Started on the GUI thread, a recall
 * goes on after the call has returned and is awaited through the sink; started on another thread,
 * the call comes back when the recall is over, while the reports arrive on the GUI thread. Sink
 * records those reports for the Recall fixture, and LeavingSink checks that a refusal is explained
 * before the call returns. Lost or damaged messages bring out the errors and time-outs.
 */
#include "interfaces/host_plugin.h"
#include "platform/utilities/utilities.h"
#include "service/api/memory_service.h"
#include "service/transfers/recall_logic.h"
#include "tests/service/service_fixture.h"
#include "tests/support/short_times.h"
#include "tests/support/waiting.h"

#include <future>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr bool Upload = true;
constexpr bool Download = false;

// A mask of 0 stands for every feature. The bits follow the order of the feature list, so Normal
// User 1 has the 2 between these.
constexpr std::uint32_t All = 0;
constexpr std::uint32_t MultiBit = 1;
constexpr std::uint32_t NormalUser2Bit = 4;
constexpr std::uint32_t DrumUserBit = 8;

class Sink final : public IRecallProgressSink {
public:
    struct Heard {
        std::vector<int> percents;
        std::vector<QString> texts; ///< without repeats
        std::optional<HRESULT> failure;
        bool offTheGuiThread = false;

        // Success is seen from the last text, since the tests hear RS_finished only with a
        // failure; a cancelled recall gives neither and so does not count as ended.
        bool ended() const { return failure || (!texts.empty() && texts.back().startsWith("Completed")); }
    };

    HRESULT RS_progress(int, int value, int, const OLECHAR* text) override
    {
        {
            const std::lock_guard lock(m_mutex);
            m_heard.offTheGuiThread |= !NS_Utilities::mainThreadRunning();
            m_heard.percents.push_back(value);
            if (m_heard.texts.empty() || m_heard.texts.back() != QStringView(text))
                m_heard.texts.push_back(QString::fromUtf16(text));
        }
        // Called after the lock is released, so the hook may cancel, wait for another thread or
        // read heard() without blocking itself.
        if (onProgress)
            onProgress(value);
        return S_OK;
    }

    HRESULT RS_finished(int, HRESULT result) override
    {
        const std::lock_guard lock(m_mutex);
        m_heard.offTheGuiThread |= !NS_Utilities::mainThreadRunning();
        m_heard.failure = result;
        return S_OK;
    }

    Heard heard()
    {
        const std::lock_guard lock(m_mutex);
        return m_heard;
    }

    Heard waitForEnd()
    {
        EXPECT_TRUE(waitUntil([this] { return heard().ended(); }));
        const std::lock_guard lock(m_mutex);
        EXPECT_FALSE(m_heard.offTheGuiThread);
        // Hands over what was heard and starts afresh, so the same sink can follow the next recall
        // without seeing the old ending.
        return std::exchange(m_heard, {});
    }

    // Read without the lock, so it has to be set before the recall starts.
    std::function<void(int)> onProgress;

private:
    std::mutex m_mutex;
    Heard m_heard;
};

class Recall : public ServiceFixture {
protected:
    // The sink is a member here and is destroyed before the base fixture; the service must be
    // released by then, or it could report to a sink that is gone.
    ~Recall() override { releaseService(); }

    Sink::Heard recall(bool upload, std::uint32_t features)
    {
        EXPECT_EQ(api().MAPI_startRecall(0, upload, features, &sink, 0), S_OK);
        return sink.waitForEnd();
    }

    std::future<HRESULT> recallFromAnotherThread(bool upload, std::uint32_t features, IRecallProgressSink* to)
    {
        return std::async(std::launch::async,
                          [=, this] { return api().MAPI_startRecall(0, upload, features, to, 0); });
    }

    // Looks again and again without waiting on the future: a plain get() would hold the GUI
    // thread, on which the sink's reports have to arrive.
    static bool returns(const std::future<HRESULT>& call)
    {
        return waitUntil([&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    }

    bool sameEverything()
    {
        return sameMulti() && sameBank(NormalUser1) && sameBank(NormalUser2) && sameBank(DrumUser);
    }

    Sink sink;
};

TEST_F(Recall, EverythingTravelsBothWays)
{
    const auto down = recall(Download, All);
    EXPECT_THAT(down.texts, ElementsAre("Downloading Multi", "Downloading Normal User 1 + 2 + Drum User",
                                        "Completed download of All"));
    EXPECT_TRUE(sameEverything());
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_TRUE(hostSeesChanges());

    // The download has made both sides equal, so they are set apart again; otherwise an upload
    // that did nothing would still pass.
    ASSERT_TRUE(instrument.write({0x37, 0, 0x0D}, Bytes{1}));
    for (const short bank : {NormalUser1, NormalUser2, DrumUser})
        qt().setVoiceName(bank, 9, "Renamed");
    const auto up = recall(Upload, All);
    EXPECT_EQ(up.texts.back(), "Completed upload of All");
    EXPECT_TRUE(sameEverything());
    EXPECT_TRUE(hostSeesChanges());
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Recall, TheMaskChoosesFeaturesAndTheProgressNamesEach)
{
    OLECHAR* names = nullptr;
    api().MAPI_recallFeatureList(nullptr, &names, nullptr, nullptr, nullptr);
    EXPECT_EQ(takeOLEString(names), "All;Multi;Normal User 1;Normal User 2;Drum User");

    // The mask is 1 + 4 + 8 = 13 and leaves out Normal User 1. With 100 / 3 = 33 for each feature
    // they end at 33, 66 and 99, and 100 is a report of its own.
    const auto heard = recall(Upload, MultiBit | NormalUser2Bit | DrumUserBit);
    EXPECT_THAT(heard.texts, ElementsAre("Uploading Multi", "Uploading Normal User 2", "Uploading Drum User",
                                         "Completed upload of Multi, Normal User 2, Drum User"));
    EXPECT_TRUE(std::ranges::is_sorted(heard.percents));
    EXPECT_THAT(heard.percents, testing::IsSupersetOf({33, 50, 66, 99, 100}));
    EXPECT_TRUE(sameMulti() && sameBank(NormalUser2) && sameBank(DrumUser));
    // The bank that was left out still differs, and an upload alone gives the host nothing new to
    // save.
    EXPECT_FALSE(sameBank(NormalUser1));
    EXPECT_FALSE(hostSeesChanges());
}

TEST_F(Recall, TheEditBufferVoiceTravelsBothWays)
{
    struct : BulkObserver {
        void onRcvProgressChanged(int percent) override { done = percent == 100; }
        void onSendProgressChanged(int percent, int) override { done = percent == 100; }
        void OnRcvErrorOccured(int) override {}
        void onRcvBulk() override {}
        void onRcvIdentityReply() override {}
        std::atomic<bool> done = false;
    } observer;
    const auto run = [&](bool upload) {
        observer.done = false;
        // The step runs without the recall around it, so the lambda drives the rest itself: an
        // upload goes on by timer ticks until one returns false, while a download only needs
        // drain() to bring the answer.
        ASSERT_TRUE(recall_current_voice().run(*qt().server().memory(), upload, observer, 0));
        while (upload && qt().server().memory()->BulkTimerTick()) {}
        drain();
        EXPECT_TRUE(observer.done);
        qt().stopBulkRequest();
    };
    qt().setVoiceName(DrumUser, 3, "Sent kit");
    ASSERT_TRUE(qt().loadToEditBuffer(DrumUser, 3, false));
    run(Upload);
    // Puts voice 0 over the edit buffer, so the name can only come back from the instrument.
    ASSERT_TRUE(qt().loadToEditBuffer(DrumUser, 0, false));
    run(Download);
    qt().ObserveEditVoiceName();
    EXPECT_EQ(qt().getEditVoiceName().trimmed(), "Sent kit");
}

TEST_F(Recall, EachErrorEndsADownloadAndTheNextOneWorks)
{
    for (const DumpDamage& c : dumpDamages()) {
        damageIncoming(c.damage);
        const auto heard = recall(Download, MultiBit | DrumUserBit);
        EXPECT_EQ(heard.texts.back(), c.text);
        EXPECT_EQ(heard.failure, E_FAIL);
        // Lets the rest of the damaged answers run out, so they cannot reach the next download.
        drain();
    }
    damageIncoming({});
    EXPECT_EQ(recall(Download, MultiBit).failure, std::nullopt);
    EXPECT_TRUE(sameMulti());
}

// At the true times of the recall: its pause, its answer time and its limit of silence.
TEST_F(Recall, SilenceInALaterFeatureTimesOutAfterOneMoreRequest)
{
    // With two features, 50 means that the multi is in. From then on nothing arrives, and the list
    // is emptied so that it holds only the requests for the drum bank.
    sink.onProgress = [this](int percent) {
        if (percent == 50) {
            damageIncoming(loseAll);
            instrumentPorts.takeSent();
        }
    };
    const auto heard = recall(Download, MultiBit | DrumUserBit);
    EXPECT_EQ(heard.texts.back(), "Receiving timed out!");
    EXPECT_EQ(heard.failure, RecallLogic::TimedOut);

    const auto requests = instrumentPorts.takeSent();
    ASSERT_EQ(requests.size(), 2U);
    // The second request is not a copy of the first but one byte shorter.
    EXPECT_EQ(requests[1].size(), requests[0].size() - 1);
    EXPECT_TRUE(hostSeesChanges());
}

TEST_F(Recall, ACallerWithoutASinkIsLetGoAtTheTimeOut)
{
    const ShortTimes shortTimes;
    // No answer comes and there is no sink to tell, so it takes the time-out to let the waiting
    // thread go.
    damageIncoming(loseAll);
    EXPECT_TRUE(returns(recallFromAnotherThread(Download, MultiBit, nullptr)));
    api().MAPI_cancelRecall();
}

TEST_F(Recall, AnUploadGoesOnWithoutAnIdentityReply)
{
    const ShortTimes shortTimes;
    // Only the way back is cut; what the editor sends still reaches the instrument, so the multi
    // can be compared afterwards.
    damageIncoming(loseAll);
    const auto call = recallFromAnotherThread(Upload, MultiBit, &sink);
    ASSERT_TRUE(returns(call));
    EXPECT_EQ(sink.heard().texts.back(), "Completed upload of Multi");
    EXPECT_TRUE(sameMulti());
}

TEST_F(Recall, ACancelFromInsideAReportEndsItInSilence)
{
    for (const int at : {1, 10, 50}) {
        Sink cancelling;
        cancelling.onProgress = [&](int percent) {
            if (percent >= at)
                api().MAPI_cancelRecall();
        };
        ASSERT_TRUE(returns(recallFromAnotherThread(Upload, MultiBit | DrumUserBit, &cancelling)));
        EXPECT_FALSE(cancelling.heard().ended());
    }
    // Each cancel came before the drum bank was through, and the recall that follows shows that
    // nothing was left blocked.
    EXPECT_FALSE(sameBank(DrumUser));
    recall(Upload, DrumUserBit);
    EXPECT_TRUE(sameBank(DrumUser));
}

TEST_F(Recall, TheSinkMayCallBackFromAnotherThreadBeforeItReturns)
{
    const struct {
        const char* name;
        std::function<void()> callBack;
        bool ends;
    } cases[] = {
        {"reading a value", [this] { api().MAPI_value(0x37, 0x0D, 0, 0, nullptr); }, true},
        {"cancelling", [this] { api().MAPI_cancelRecall(); }, false},
    };
    for (const auto& [name, callBack, ends] : cases) {
        SCOPED_TRACE(name);
        Sink callingBack;
        std::vector<std::future<void>> calls;
        int unanswered = 0;
        // The report waits for the other thread's call, so a lock that the service held while
        // reporting would keep both from going on.
        callingBack.onProgress = [&](int) {
            // After one call that does not come back in time, the test has failed and need not wait again.
            if (unanswered > 0)
                return;
            // The future is kept in calls, because a future from std::async waits in its
            // destructor; dropped here, it would hold the report beyond the 30 seconds.
            auto& call = calls.emplace_back(std::async(std::launch::async, callBack));
            if (call.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
                ++unanswered;
        };
        ASSERT_TRUE(returns(recallFromAnotherThread(Upload, MultiBit, &callingBack)));
        EXPECT_EQ(unanswered, 0);
        EXPECT_FALSE(calls.empty());
        EXPECT_EQ(callingBack.heard().ended(), ends);
    }
}

TEST_F(Recall, ItSurvivesAStrayStopAndGivesWayToTheUsersTransfer)
{
    api().MAPI_startRecall(0, Upload, DrumUserBit, &sink, 0);
    // Waits for a first report, so that the stop hits a recall in progress.
    ASSERT_TRUE(waitUntil([this] { return !sink.heard().percents.empty(); }));
    qt().stopBulkRequest();
    EXPECT_EQ(sink.waitForEnd().failure, std::nullopt);
    EXPECT_TRUE(sameBank(DrumUser));

    api().MAPI_startRecall(0, Upload, All, &sink, 0);
    // The user's own request takes the recall's place: the recall ends with E_ABORT, and the multi
    // then comes from the instrument.
    qt().requestMultiBulk();
    EXPECT_EQ(sink.waitForEnd().failure, E_ABORT);
    finishTransfer();
    EXPECT_TRUE(sameMulti());
}

/// A host's sink that the host lets go as soon as the recall is refused: it must have heard why by then, and
/// hears nothing after. While it hears, the host may call into the editor from another thread.
class LeavingSink final : public IRecallProgressSink {
public:
    struct Heard {
        std::vector<int> percents;
        std::vector<QString> texts;
        bool finished = false;
        bool onTheGuiThread = true;
        bool editorLocked = false;
    };

    explicit LeavingSink(VarukIMemAPI& service)
        : m_service(service)
    {
    }

    HRESULT RS_progress(int, int value, int, const OLECHAR* text) override
    {
        // Not under the lock: a lock that the editor held would keep the other thread out, as long as it
        // asks.
        const bool editorLocked = std::async(std::launch::async, [this] { return isEditorLocked(); }).get();
        const std::lock_guard lock(m_mutex);
        EXPECT_FALSE(m_gone) << "The sink heard after the host had let it go";
        m_heard.percents.push_back(value);
        m_heard.texts.push_back(QString::fromUtf16(text));
        m_heard.onTheGuiThread &= NS_Utilities::mainThreadRunning();
        m_heard.editorLocked |= editorLocked;
        return S_OK;
    }

    HRESULT RS_finished(int, HRESULT) override
    {
        const std::lock_guard lock(m_mutex);
        EXPECT_FALSE(m_gone) << "The sink heard after the host had let it go";
        m_heard.finished = true;
        return S_OK;
    }

    /// What it had heard by now.
    Heard leave()
    {
        const std::lock_guard lock(m_mutex);
        m_gone = true;
        return m_heard;
    }

private:
    bool isEditorLocked()
    {
        // Tries both locks without waiting. If the first is taken, the second is not touched; if
        // both are free, MAPI_lock(false) gives back the second and the guard the first, so asking
        // leaves no lock behind.
        const std::unique_lock interfaceLock(m_service.interfaceMutex(), std::try_to_lock);
        if (!interfaceLock.owns_lock() || m_service.MAPI_tryLock() != S_OK)
            return true;
        m_service.MAPI_lock(false);
        return false;
    }

    VarukIMemAPI& m_service;
    std::mutex m_mutex;
    Heard m_heard;
    bool m_gone = false;
};

TEST_F(Recall, WithoutPortsItTriesThePreferencesAndThenSaysSoBeforeItReturns)
{
    instrumentPorts.connectPorts({}, PortPair::Instrument);
    // The preferences still name the ports, so the recall connects them itself and succeeds.
    EXPECT_EQ(recall(Upload, MultiBit).failure, std::nullopt);

    preferences.PQ_setValue(PrefKey::InputId, "");
    const struct {
        const char* name;
        bool fromAnotherThread;
        bool withSink;
    } cases[] = {
        {"called on the GUI thread", false, true},
        {"called from another thread", true, true},
        // Nothing to tell, and nobody to wait for.
        {"without a sink on the GUI thread", false, false},
        {"without a sink from another thread", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Disconnected in each round, as an earlier try may have connected what the preferences
        // still name.
        instrumentPorts.connectPorts({}, PortPair::Instrument);
        instrumentPorts.takeSent();
        LeavingSink refused(static_cast<VarukIMemAPI&>(api()));
        IRecallProgressSink* const sink = c.withSink ? &refused : nullptr;
        HRESULT result = S_OK;
        if (c.fromAnotherThread) {
            // The sink hears on the GUI thread, while the caller waits.
            auto call = recallFromAnotherThread(Upload, All, sink);
            ASSERT_TRUE(returns(call));
            result = call.get();
        } else {
            result = api().MAPI_startRecall(0, Upload, All, sink, 0);
        }
        const LeavingSink::Heard heard = refused.leave();
        EXPECT_EQ(result, E_FAIL);
        if (c.withSink) {
            EXPECT_THAT(heard.texts, ElementsAre("VARUK RQ Editor ports are not setup!"));
            EXPECT_THAT(heard.percents, ElementsAre(0));
        }
        // A refusal is told by a text at 0 percent and by the result of the call, not by
        // RS_finished.
        EXPECT_FALSE(heard.finished);
        EXPECT_TRUE(heard.onTheGuiThread);
        EXPECT_FALSE(heard.editorLocked);
        // Anything still on its way would reach the sink now.
        deliverEvents();
        EXPECT_THAT(instrumentPorts.takeSent(), IsEmpty());
    }
}

} // namespace
