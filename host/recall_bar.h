#pragma once

#include "interfaces/host_plugin.h"

#include <QWidget>

#include <atomic>
#include <functional>

class MidiRouter;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

/// The host's controls for a recall: what, which way, how far it has come, and cancel.
class RecallBar : public QWidget, private IRecallProgressSink {
    Q_OBJECT

public:
    /// `services` and `router` must outlive the bar.
    RecallBar(IVDServices& services, MidiRouter& router, QWidget* parent = nullptr);
    ~RecallBar() override;

    /// Shows a text of the host's own where the recall's are shown.
    void say(const QString& text);

private:
    HRESULT RS_progress(int reserved, int value, int maximum, const OLECHAR* text) override;
    HRESULT RS_finished(int reserved, HRESULT result) override;

    void start(bool upload);
    void cancel();
    void finishOnceSent();
    void setRunning(bool running);
    void postForThisRun(std::function<void()> call);

    IVDServices& m_services;
    MidiRouter& m_router;
    QComboBox* m_features;
    QPushButton* m_upload;
    QPushButton* m_download;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QLabel* m_text;
    QTimer* m_sendingWatch;

    /// The port of a running upload, else 0, and how often it had been absent before.
    std::uint32_t m_output = 0;
    int m_earlierAbsences = 0;
    QString m_completionText;
    /// Tells a report that was under way when its run was cancelled from those of the next.
    std::atomic<int> m_run = 0;
};

/// A button for the host's bar. It takes neither the keyboard focus nor a shortcut from the editor.
QPushButton* makeHostButton(const QString& name, const QString& text, const QString& tip);
