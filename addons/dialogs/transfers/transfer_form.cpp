/*
 * Follows a bulk transfer from start to end: a subclass begins it, the service reports progress
 * and errors, and the form moves its bar and calls virtual methods to show the outcome. Reports
 * are passed to the GUI thread before they touch the running flag, the bar or the watchdog. The
 * watchdog runs only while receiving, so it also tells the two directions apart. An ending goes
 * through endTransfer() before its result is shown, so that late reports find nothing running. The
 * choice form adds a list that is locked during a transfer.
 */
#include "addons/dialogs/transfers/transfer_form.h"

#include "interfaces/voice_data.h"
#include "platform/appserver/gui_thread.h"
#include "platform/appserver/time_scale.h"
#include "platform/system/translation.h"
#include "platform/utilities/message_box.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr QSize LeastButtonSize(101, 27);
constexpr int LeastBarHeight = 24;

/// By the service's error code, from 1.
constexpr const char* ErrorTexts[] = {"Bulk Data Checksum Error!", "Bulk Data Byte Count Error!",
                                      "Bulk Data Number Error!"};

} // namespace

TransferForm::TransferForm(const QString& name, const char* caption, QSize leastSize, const QString& barName,
                           QWidget* parent)
    : DialogForm(name, caption, leastSize, parent)
    , m_progressBar(named<QProgressBar>(barName, this))
{
    m_progressBar->setValue(0);
    m_progressBar->setMinimumHeight(LeastBarHeight);
    m_watchdog.setObjectName("watchdog");
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &TransferForm::timeout);
}

// In each pair the form's member comes first and the service's second, whichever of them sends.
// The links are made from text, so a signature changed on one side must be changed on the other
// too.
TransferForm::Links TransferForm::withReports(Links links)
{
    links.push_back({SLOT(setProgress(int)), SIGNAL(bulkProgressChanged(int))});
    links.push_back({SLOT(getBulkRcvError(int)), SIGNAL(bulkRcvErrorOccurred(int))});
    links.push_back({SIGNAL(timeoutBulkReceive()), SLOT(stopBulkRequest())});
    return links;
}

void TransferForm::beginReception(std::chrono::seconds silence)
{
    m_silence = silence;
    // The first wait is the long one whatever `silence` is; takeProgress() changes over to
    // `silence`.
    m_watchdog.start(TimeScale::of(LongSilence));
    setRunning(true);
}

bool TransferForm::beginTransmission(const std::function<void()>& start)
{
    auto* state = serviceAs<IVarukCommandState>(memAPI());
    if (!state)
        return false;
    if (!state->canTransmit()) {
        // A form that starts its transfer before it is shown, as TransmittingDialog does, leaves
        // the box to its own parent.
        runMessageBox(QMessageBox::Information, messageCaption(),
                      messageCaption() + translated(" ports are not setup!"),
                      isVisible() ? this : parentWidget());
        return false;
    }
    m_progressBar->setValue(0);
    start();
    // Asked only after `start` has returned, because by then the service may have sent nothing or
    // have finished already. The form then stays idle and the caller gets false.
    setRunning(state->isTransmitting());
    return m_running;
}

void TransferForm::endTransfer()
{
    m_watchdog.stop();
    setRunning(false);
}

void TransferForm::runToTheEnd()
{
    // The form may be destroyed while the modal loop runs, so the service is fetched beforehand
    // and m_running is read only if `alive` still holds. A destroyed form cannot tell whether it
    // was running, so the stop request is then sent regardless.
    const QPointer alive = this;
    auto* service = serviceAs<IVarukVoiceData>(memAPI());
    runModally(Sizing::Fixed);
    if (service && (!alive || m_running))
        service->stopBulkRequest();
}

void TransferForm::setProgress(int percent)
{
    runOnGuiThread(this, [this, percent] { takeProgress(percent); });
}

void TransferForm::getBulkRcvError(int code)
{
    runOnGuiThread(this, [this, code] { takeError(code); });
}

void TransferForm::takeProgress(int percent)
{
    if (!m_running)
        return;
    m_progressBar->setValue(percent);
    // The transfer is ended first, so showCompleted() finds the form idle and may close it.
    // Nothing touches the form after that call.
    if (isFinal(percent)) {
        endTransfer();
        showCompleted();
        return;
    }
    // The request itself is reported as 0 %. That must not cut short the time in which the service repeats
    // it.
    const auto silence = TimeScale::of(m_silence);
    // With a silence of 4 s, unscaled: 0 % with 7 s left changes nothing, 0 % with 3 s left
    // restarts the timer at 4 s, and 1 % restarts it at 4 s in both cases. An inactive timer means
    // a transmission, which has no time limit.
    if (m_watchdog.isActive() && (percent > 0 || m_watchdog.remainingTimeAsDuration() < silence))
        m_watchdog.start(silence);
}

void TransferForm::takeError(int code)
{
    // Errors during a transmission are dropped, as are codes outside 1 to 3. Code 2 picks
    // ErrorTexts[1], the byte count text.
    const bool receiving = m_watchdog.isActive();
    if (!receiving || code < 1 || code > std::ssize(ErrorTexts))
        return;
    endTransfer();
    emit stopBulkTransfer();
    showFailure(translated(ErrorTexts[code - 1]));
}

void TransferForm::timeout()
{
    endTransfer();
    emit timeoutBulkReceive();
    showFailure(translated("Bulk Data Timeout Error!"));
}

QPushButton* TransferForm::makeButton(const char* name, const char* text)
{
    auto* button = withText<QPushButton>(name, text);
    // Width and height are raised separately: a hint of 80 by 30 becomes 101 by 30.
    button->setMinimumSize(button->sizeHint().expandedTo(LeastButtonSize));
    return button;
}

QLayout* TransferForm::makeStartStopRow()
{
    m_startButton = makeButton("StartButton", "Start");
    m_stopButton = makeButton("StopButton", "Stop");
    m_stopButton->hide();
    connect(m_startButton, &QPushButton::clicked, this, &TransferForm::StartTransfer);
    connect(m_stopButton, &QPushButton::clicked, this, &TransferForm::stopTransfer);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_startButton);
    row->addWidget(m_stopButton);
    row->addStretch();
    return row;
}

void TransferForm::setRunning(bool running)
{
    m_running = running;
    showRunning(running);
}

void TransferForm::showRunning(bool running)
{
    // A form that never called makeStartStopRow() has neither button.
    if (!m_startButton)
        return;
    m_startButton->setVisible(!running);
    m_stopButton->setVisible(running);
    (running ? m_stopButton : m_startButton)->setFocus();
}

TransferChoiceForm::TransferChoiceForm(const QString& verb, const char* caption, const char* label,
                                       QWidget* parent)
    : TransferForm(verb + "Dialog", caption, {313, 214}, verb + "ProgressBar", parent)
    , m_choices(named<QComboBox>(verb + "TypeComboBox", this))
    , m_status(named<QGroupBox>("GroupBox", this))
    , m_closeButton(makeButton("CloseButton", "Close"))
{
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* choiceRow = new QHBoxLayout;
    choiceRow->addWidget(withText<QLabel>(verb + "TypeLabel", label));
    choiceRow->addWidget(m_choices, 1);

    keepTranslated(caption, [this](const QString& shown) { showStatus(shown); });
    m_status->setAlignment(Qt::AlignHCenter);
    auto* transfer = new QVBoxLayout(m_status);
    transfer->addWidget(progressBar());
    transfer->addLayout(makeStartStopRow());

    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addLayout(choiceRow);
    column->addWidget(m_status, 1);
    column->addWidget(m_closeButton, 0, Qt::AlignRight);
}

void TransferChoiceForm::reject()
{
    if (!isRunning())
        TransferForm::reject();
}

void TransferChoiceForm::listChoices(int textKind)
{
    // Listing ends at the first empty name instead of skipping it, so in a box that was empty
    // before, an entry's position equals the service's index and can be sent as the entry.
    // maxCount() bounds the loop and must be set beforehand.
    for (int index = 0; index < m_choices->maxCount(); ++index) {
        QString name;
        memAPI()->MAPI_valueText(0, textKind, &name, nullptr, index, 0, 0, 0);
        if (name.isEmpty())
            break;
        m_choices->addItem(name);
    }
}

void TransferChoiceForm::showStatus(const QString& text)
{
    m_status->setTitle(text);
}

void TransferChoiceForm::showIdle()
{
    endTransfer();
    progressBar()->setValue(0);
}

void TransferChoiceForm::showStopped()
{
    showIdle();
    showStatus(windowTitle());
}

void TransferChoiceForm::showRunning(bool running)
{
    m_choices->setEnabled(!running);
    m_closeButton->setEnabled(!running);
    TransferForm::showRunning(running);
}
