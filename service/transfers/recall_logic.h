#pragma once

#include "platform/com/unknown.h"
#include "service/memory/bulk_observer.h"
#include "service/transfers/pacer.h"
#include "service/transfers/recall_features.h"

#include <deque>
#include <future>
#include <optional>

class IRecallProgressSink;
class VarukIMemAPI;

/// Runs a recall, the transfer of the editor's whole state that the host orders: one feature after the other,
/// each watched by timers, with the overall progress going to the host's sink.
///
/// Owned by the service and at home on the GUI thread. Safe from any thread: all state is under the interface
/// mutex, which is also held while the signals are emitted. The sink hears from the GUI thread, with no lock
/// of ours held, since the host may call into the editor from another thread before it returns.
class RecallLogic final : public QObject, public BulkObserver {
    Q_OBJECT

public:
    /// What RS_finished() is given when the instrument falls silent.
    static constexpr HRESULT TimedOut = 1460;

    explicit RecallLogic(VarukIMemAPI& service);
    ~RecallLogic() override;

    /// The host's choices, joined by ";". After "All" each has a bit in the mask.
    static QString featureList();
    static int recallOptions() { return 1; }

    /// Cancels the recall that is running. Off the GUI thread it waits for the end, so hold no lock there.
    void start(std::uint32_t mask, bool upload, IRecallProgressSink* sink,
               std::chrono::milliseconds interval);
    /// Tells the sink why no recall could start, before it returns: on the GUI thread at once, elsewhere by a
    /// report to the GUI thread, as every other, for which it waits. Hold no lock of ours.
    void refuse(IRecallProgressSink* sink, const QString& reason);
    /// At the host's wish: the sink hears nothing more.
    void cancel();
    /// For the editor's own reasons: the sink hears that the recall was aborted.
    void interrupt();
    bool isRunning() const;

    void onRcvProgressChanged(int percent) override { onProgress(percent, 0); }
    void onSendProgressChanged(int percent, int step) override { onProgress(percent, step); }
    void onRcvIdentityReply() override;
    void onRcvBulk() override;
    void OnRcvErrorOccured(int code) override;

signals:
    /// At the end of every recall that got as far as its first feature.
    void recallComplete(bool bUploading, bool bDocDirty, bool bCurrentBufferDirty);
    void identityReplyChecked();

private:
    struct SinkReports;

    struct Recall {
        bool upload = false;
        /// Lives on in the reports on their way, and wakes the caller of start() by being destroyed.
        std::shared_ptr<SinkReports> reports;
        std::chrono::milliseconds wantedInterval{0};
        std::chrono::milliseconds interval{0};
        bool requestsCarryInterval = true;
        bool awaitingIdentity = false;

        std::deque<recall_feature*> queue;
        recall_feature* current = nullptr; ///< null between two features
        int stepCount = 0;
        int stepsStarted = 0;
        QString stepText;
        QString completionText;

        bool documentDirty = false;
        bool currentBufferDirty = false;
    };

    void buildFeatures();
    recall_feature* findFeature(const QString& name) const;
    void selectFeatures(std::uint32_t mask);
    std::future<void> begin(std::uint32_t mask, bool upload, IRecallProgressSink* sink,
                            std::chrono::milliseconds interval);

    void identityReplyTimeOut();
    void timeOut();
    void nextStep();
    bool runCurrentFeature();
    void specialBulkRequestTimeouted();
    void sendStep();
    void onProgress(int percent, int step);
    void countStep(const QString& name);
    void endFeature();

    /// Posts a report to the sink, and a failure after it.
    void tell(const Recall& recall, int percent, const QString& text, std::optional<HRESULT> failure = {});
    void complete();
    void fail(const QString& reason, HRESULT result);
    Recall reset();

    VarukIMemAPI& m_service;
    std::vector<std::unique_ptr<recall_feature>> m_features;
    recall_includefeature m_multipleBulk;
    std::optional<Recall> m_recall;
    int m_lastPercent = 0;

    /// Between two features the pause; during a download the watchdog.
    GuiTimer m_stepTimer;
    GuiTimer m_requestTimer;
    GuiTimer m_identityTimer;
    Pacer m_pacer;
};
