#pragma once

#include "addons/dialogs/dialog_form.h"

#include <QTimer>

class QComboBox;
class QGroupBox;
class QProgressBar;

/// Follows one bulk transfer at a time, which the service carries out: shows its progress, gives up on an
/// instrument that stays silent, and puts errors into words. Reports outside its own transfer are ignored.
class TransferForm : public DialogForm {
    Q_OBJECT

public slots:
    /// These two from any thread; they never wait.
    void setProgress(int percent);
    void getBulkRcvError(int code);

    void timeout();

signals:
    void stopBulkTransfer();
    /// In place of stopBulkTransfer(), if the instrument has not answered.
    void timeoutBulkReceive();

protected:
    using Links = std::vector<Execution::Link>;

    static constexpr int Complete = 100;
    static constexpr std::chrono::seconds LongSilence{8};
    static constexpr std::chrono::seconds ShortSilence{4};

    TransferForm(const QString& name, const char* caption, QSize leastSize, const QString& barName,
                 QWidget* parent);

    /// A form's own links, and those that all share.
    static Links withReports(Links links);

    /// The instrument has LongSilence for the first report and `silence` for each of the others.
    void beginReception(std::chrono::seconds silence);
    /// Calls `start` if there is a port to send to, and complains otherwise, after which the form may be
    /// gone. True if something is being sent.
    bool beginTransmission(const std::function<void()>& start);
    void endTransfer();
    bool isRunning() const { return m_running; }

    /// Runs the form, and stops a transfer that the host has torn it away from.
    void runToTheEnd();

    QPushButton* makeButton(const char* name, const char* text);
    /// "StartButton" and "StopButton", which take turns in one place.
    QLayout* makeStartStopRow();
    virtual void StartTransfer() {}
    virtual void stopTransfer() {}

    virtual bool isFinal(int percent) const { return percent == Complete; }
    virtual void showRunning(bool running);
    virtual void showCompleted() {}
    virtual void showFailure(const QString&) {}

    QProgressBar* progressBar() const { return m_progressBar; }

private:
    void setRunning(bool running);
    void takeProgress(int percent);
    void takeError(int code);

    QProgressBar* const m_progressBar;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QTimer m_watchdog{this};
    std::chrono::seconds m_silence{0};
    bool m_running = false;
};

/// Offers a choice of transfers and stays open for the next. It cannot be closed while one runs.
class TransferChoiceForm : public TransferForm {
public:
    void reject() override;

protected:
    /// `verb` begins the names of the form and its widgets; the caption is also the first status.
    TransferChoiceForm(const QString& verb, const char* caption, const char* label, QWidget* parent);

    /// Lists the service's texts of a TextKind.
    void listChoices(int textKind);
    QComboBox* choices() const { return m_choices; }
    void showStatus(const QString& text);
    /// Ready for the next transfer, with an empty bar. The status stays.
    void showIdle();
    /// The same, with the caption for status.
    void showStopped();

    void showRunning(bool running) override;
    void showFailure(const QString& text) override { showStatus(text); }

private:
    QComboBox* const m_choices;
    QGroupBox* const m_status;
    QPushButton* const m_closeButton;
};
