/*
 * Drives a host-ordered transfer as a state machine fed by timers and by the memory's callbacks.
 * begin() replaces m_recall and fills its queue; nextStep() runs the front feature, onProgress()
 * ends it at 100 percent, and the step timer then leads through timeOut() to the next one. An
 * upload first waits for an identity reply or its timeout. complete(), fail() and cancel() all go
 * through reset(), which empties m_recall. Posted reports share ownership of SinkReports, whose
 * destruction releases a caller waiting in start().
 */
#include "service/transfers/recall_logic.h"

#include "interfaces/host_plugin.h"
#include "model/bulk/bulk_types.h"
#include "platform/appserver/gui_thread.h"
#include "platform/appserver/time_scale.h"
#include "platform/system/translation.h"
#include "platform/utilities/utilities.h"
#include "service/api/memory_service.h"
#include "service/qt_side/qt_side_object.h"
#include "service/transfers/transfer_times.h"

using std::chrono::milliseconds;

namespace {

constexpr int Complete = 100;
constexpr milliseconds SilenceLimit(8000);
constexpr milliseconds PauseAfterFeature(100);
constexpr milliseconds PauseBetweenDownloads(2000);

constexpr char AllName[] = "All";
constexpr const char* AllFeatures[] = {recall_multi::Name, "Normal User 1 + 2 + Drum User"};
/// In the order of their bits in the mask.
constexpr const char* Choices[] = {recall_multi::Name, "Normal User 1", "Normal User 2", "Drum User"};

QStringList namesChosenBy(std::uint32_t mask)
{
    if (mask == 0)
        return {std::begin(AllFeatures), std::end(AllFeatures)};
    QStringList names;
    for (std::size_t bit = 0; bit < std::size(Choices); ++bit) {
        // The shift binds tighter than the &. Mask 5 has bits 0 and 2 set and gives
        // recall_multi::Name and "Normal User 2"; bits above 3 are ignored, so mask 16 gives an
        // empty list.
        if (mask & 1U << bit)
            names << Choices[bit];
    }
    return names;
}

QString errorText(int code)
{
    switch (static_cast<BulkError>(code)) {
    case BulkError::Checksum: return translated("Bulk Data Checksum Error!");
    case BulkError::ByteCount: return translated("Bulk Data Byte Count Error!");
    case BulkError::BlockNumber: return translated("Bulk Data Number Error!");
    }
    return {};
}

} // namespace

struct RecallLogic::SinkReports {
    explicit SinkReports(IRecallProgressSink* sink)
        : sink(sink)
    {
    }

    IRecallProgressSink* const sink;
    /// Cleared by a cancel, after which the sink hears nothing more.
    std::atomic<bool> open = true;
    // Never given a value: its destruction makes the future ready, so waiters must use wait(), as
    // get() would throw.
    std::promise<void> ended;
};

RecallLogic::RecallLogic(VarukIMemAPI& service)
    : m_service(service)
    , m_stepTimer(*this, service.interfaceMutex(), [this] { timeOut(); })
    , m_requestTimer(*this, service.interfaceMutex(), [this] { specialBulkRequestTimeouted(); })
    , m_identityTimer(*this, service.interfaceMutex(), [this] { identityReplyTimeOut(); })
    , m_pacer(*this, service.interfaceMutex(), [this] { sendStep(); })
{
    connect(this, &RecallLogic::identityReplyChecked, this, &RecallLogic::timeOut, Qt::DirectConnection);
}

RecallLogic::~RecallLogic() = default;

QString RecallLogic::featureList()
{
    return (QStringList(AllName) << QStringList(std::begin(Choices), std::end(Choices))).join(';');
}

void RecallLogic::start(std::uint32_t mask, bool upload, IRecallProgressSink* sink, milliseconds interval)
{
    const std::future<void> ended = begin(mask, upload, sink, interval);
    // The reports run on the GUI thread, so waiting there would block the very thread that has to
    // release the wait.
    if (!NS_Utilities::mainThreadRunning())
        ended.wait();
}

void RecallLogic::refuse(IRecallProgressSink* sink, const QString& reason)
{
    if (!sink)
        return;
    // A host may let its sink go once it has the answer, so the sink hears now, while the host waits.
    if (NS_Utilities::mainThreadRunning()) {
        const std::u16string words = reason.toStdU16String();
        sink->RS_progress(0, 0, Complete, words.empty() ? nullptr : words.c_str());
        return;
    }
    Recall refused;
    refused.reports = std::make_shared<SinkReports>(sink);
    const std::future<void> heard = refused.reports->ended.get_future();
    tell(refused, 0, reason);
    // Drops this function's share and leaves the posted report as the last owner. Without this the
    // promise would outlive the wait, and heard would never become ready.
    refused.reports.reset();
    heard.wait();
}

std::future<void> RecallLogic::begin(std::uint32_t mask, bool upload, IRecallProgressSink* sink,
                                     milliseconds interval)
{
    const auto memory = m_service.memory();
    cancel();
    m_service.qtSide().stopBulkRequest();
    buildFeatures();

    Recall& recall = m_recall.emplace(Recall{});
    recall.upload = upload;
    recall.reports = std::make_shared<SinkReports>(sink);
    recall.interval = recall.wantedInterval = interval;
    selectFeatures(mask);
    // Has to be taken before the first step: nextStep() can already finish the recall, after which
    // the reference recall dangles.
    auto ended = recall.reports->ended.get_future();

    if (upload) {
        recall.awaitingIdentity = true;
        m_identityTimer.start(TimeScale::of(AnswerTime));
        memory->RequestIdentity(*this);
    } else {
        nextStep();
    }
    return ended;
}

void RecallLogic::buildFeatures()
{
    if (!m_features.empty())
        return;
    const auto memory = m_service.memory();
    m_features.push_back(std::make_unique<recall_multi>());
    m_features.push_back(std::make_unique<recall_current_voice>());
    for (int entry = 0; const auto name = memory->GetBulkOutName(entry); ++entry)
        m_features.push_back(std::make_unique<recall_voice_bank>(*name, entry));
}

recall_feature* RecallLogic::findFeature(const QString& name) const
{
    const auto found = std::ranges::find(m_features, name, &recall_feature::name);
    return found == m_features.end() ? nullptr : found->get();
}

void RecallLogic::selectFeatures(std::uint32_t mask)
{
    Recall& recall = *m_recall;
    std::vector<recall_feature*> included;
    QStringList names;
    for (const QString& name : namesChosenBy(mask)) {
        recall_feature* feature = findFeature(name);
        if (!feature)
            continue;
        names << name;
        // In an upload the includable features travel together as m_multipleBulk, queued after the
        // others. stepCount still counts names: four names of which three are includable make two
        // queue entries but four steps, the additional ones being counted by onProgress().
        if (recall.upload && feature->isIncludable())
            included.push_back(feature);
        else
            recall.queue.push_back(feature);
    }
    if (!included.empty())
        recall.queue.push_back(&m_multipleBulk);
    m_multipleBulk.setIncluded(std::move(included));

    recall.stepCount = static_cast<int>(names.size());
    recall.completionText = (recall.upload ? tr("Completed upload of ") : tr("Completed download of "))
                            + (mask == 0 ? QString(AllName) : names.join(", "));
}

void RecallLogic::onRcvIdentityReply()
{
    if (!m_recall)
        return;
    // Also a reply that comes late ends the need for caution.
    m_recall->interval = m_recall->wantedInterval;
    m_identityTimer.stop();
    // The flag lets only a reply that is still awaited start the queue. Emitting for a late one
    // could find a feature running and make timeOut() fail it.
    if (std::exchange(m_recall->awaitingIdentity, false))
        emit identityReplyChecked();
}

void RecallLogic::identityReplyTimeOut()
{
    m_recall->awaitingIdentity = false;
    // Raises only shorter intervals: 5 ms becomes 15 ms, 40 ms stays. wantedInterval keeps the
    // host's value for a late reply.
    m_recall->interval = std::max(m_recall->interval, CautiousInterval);
    emit identityReplyChecked();
}

void RecallLogic::timeOut()
{
    // Reached from the step timer and from identityReplyChecked(). A current feature means that
    // the download went silent; none means that a pause or the wait for the identity is over.
    if (m_recall->current)
        fail(tr("Receiving timed out!"), TimedOut);
    else
        nextStep();
}

void RecallLogic::nextStep()
{
    Recall& recall = *m_recall;
    if (recall.queue.empty()) {
        complete();
        return;
    }
    recall.current = recall.queue.front();
    recall.queue.pop_front();
    countStep(recall.current->name());

    // Marked dirty before data arrives, so a download that breaks off midway is still announced as
    // a change.
    if (!recall.upload) {
        const bool editBuffer = recall.current->name() == recall_current_voice::Name;
        (editBuffer ? recall.currentBufferDirty : recall.documentDirty) = true;
        m_stepTimer.start(TimeScale::of(SilenceLimit));
        if (recall.requestsCarryInterval)
            m_requestTimer.start(TimeScale::of(AnswerTime));
    }

    // The feature reports at once, which may end it.
    const bool started = runCurrentFeature();
    // The reference recall may dangle by now, so m_recall is looked at afresh: the recall may be
    // over, or the feature already done and the pause running.
    if (!m_recall || !m_recall->current)
        return;
    if (!started)
        fail({}, E_FAIL);
    else if (m_recall->upload)
        m_pacer.scheduleStep(m_recall->interval);
}

bool RecallLogic::runCurrentFeature()
{
    const Recall& recall = *m_recall;
    const int interval =
        recall.requestsCarryInterval ? static_cast<int>(recall.interval.count()) : NoTransmitInterval;
    return recall.current->run(*m_service.memory(), recall.upload, *this, interval);
}

// Not every instrument understands a request that names an interval.
void RecallLogic::specialBulkRequestTimeouted()
{
    // Holds for the rest of the recall, so later features don't go through this wait again. The
    // step timer isn't restarted here: with no progress so far, 4000 of its 8000 ms have passed,
    // which leaves the repeated request about 4000 ms, both subject to TimeScale.
    m_recall->requestsCarryInterval = false;
    runCurrentFeature();
}

void RecallLogic::onRcvBulk()
{
    m_requestTimer.stop();
}

void RecallLogic::sendStep()
{
    // The interval is read anew for each step, so a late identity reply speeds up an upload
    // already in progress.
    if (m_service.memory()->BulkTimerTick() && m_recall)
        m_pacer.scheduleStep(m_recall->interval);
}

void RecallLogic::onProgress(int percent, int step)
{
    if (!m_recall || !m_recall->current)
        return;
    Recall& recall = *m_recall;
    recall_feature& feature = *recall.current;
    if (feature.setStep(step) && feature.hasMoreSteps())
        countStep(feature.name());

    if (percent >= Complete && !(feature.isMultiStep() && feature.hasMoreSteps()))
        endFeature();
    else if (!recall.upload)
        m_stepTimer.start(TimeScale::of(SilenceLimit));

    // Each step has an equal share: in the second of 4 steps at 50 percent, (1 * 100 + 50) / 4
    // gives 37. The cap covers more steps started than counted.
    const int overall =
        std::min(((recall.stepsStarted - 1) * Complete + percent) / recall.stepCount, Complete);
    if (recall.reports->sink && std::exchange(m_lastPercent, overall) != overall)
        tell(recall, overall, recall.stepText);
}

void RecallLogic::countStep(const QString& name)
{
    ++m_recall->stepsStarted;
    m_recall->stepText = (m_recall->upload ? tr("Uploading ") : tr("Downloading ")) + name;
}

void RecallLogic::endFeature()
{
    m_service.memory()->StopBulk();
    m_requestTimer.stop();
    // Makes the coming timeOut() go on to the next feature instead of failing.
    m_recall->current = nullptr;
    const bool last = m_recall->upload || m_recall->queue.empty();
    m_stepTimer.start(TimeScale::of(last ? PauseAfterFeature : PauseBetweenDownloads));
}

void RecallLogic::OnRcvErrorOccured(int code)
{
    if (code != 0 && m_recall && !m_recall->upload)
        fail(errorText(code), E_FAIL);
}

// A recall is over before the sink hears so, which makes a cancel from there harmless. A caller that waits in
// start() goes on only once the sink has heard, for it may own the sink.

void RecallLogic::tell(const Recall& recall, int percent, const QString& text, std::optional<HRESULT> failure)
{
    if (!recall.reports->sink)
        return;
    // A copy of its own: the text shares nothing with the recall's, which changes on other threads.
    postToGuiThread(this, [reports = recall.reports, percent, words = text.toStdU16String(), failure] {
        if (reports->open)
            reports->sink->RS_progress(0, percent, Complete, words.empty() ? nullptr : words.c_str());
        // Asked again because the sink may cancel from inside RS_progress().
        if (reports->open && failure)
            reports->sink->RS_finished(0, *failure);
    });
}

void RecallLogic::complete()
{
    // The local copy keeps the reports and the text alive after m_recall is empty. Once it is
    // gone, the posted reports are the only owners and free the waiting caller when they are done.
    const Recall recall = reset();
    tell(recall, Complete, recall.completionText);
}

void RecallLogic::fail(const QString& reason, HRESULT result)
{
    const Recall recall = reset();
    tell(recall, 0, reason, result);
}

void RecallLogic::cancel()
{
    const std::lock_guard lock(m_service.interfaceMutex());
    if (!m_recall)
        return;
    // A report that is being handed over as this runs on another thread still arrives.
    m_recall->reports->open = false;
    reset();
}

void RecallLogic::interrupt()
{
    const std::lock_guard lock(m_service.interfaceMutex());
    if (m_recall)
        fail({}, E_ABORT);
}

bool RecallLogic::isRunning() const
{
    const std::lock_guard lock(m_service.interfaceMutex());
    return m_recall.has_value();
}

RecallLogic::Recall RecallLogic::reset()
{
    // Needs m_recall to be set. It is emptied first, so whatever the calls below trigger finds no
    // recall running.
    Recall recall = *std::exchange(m_recall, std::nullopt);
    m_service.memory()->StopBulk();
    // timeOut() and the other timeouts use m_recall untested, so their timers must not stay armed.
    m_stepTimer.stop();
    m_requestTimer.stop();
    m_identityTimer.stop();
    m_pacer.stop();

    if (recall.stepsStarted > 0)
        emit recallComplete(recall.upload, recall.documentDirty, recall.currentBufferDirty);
    postToGuiThread(this, [this] { m_service.refreshAllObservers(); });
    return recall;
}
