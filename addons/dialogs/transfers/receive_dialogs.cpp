/*
 * Runs three modal forms that ask for bulk data and show how it arrives: one with a choice, one
 * that starts by itself and one for the preset voices alone. In execute() an Execution object ties
 * the form's start and stop signals to the slots that request the data or end the request. The
 * forms call beginReception() before the start signal goes out, so that a quick answer finds them
 * ready. They differ at the end: a failure closes ReceivingDialog after a message, while
 * PresetReceiveDialog shows it in place of the bar.
 */
#include "addons/dialogs/transfers/receive_dialogs.h"

#include "interfaces/preferences.h"
#include "platform/utilities/message_box.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

namespace {

/// How long the full bar stays in sight.
constexpr std::chrono::milliseconds FinalGlance(100);

} // namespace

ReceiveDialog::ReceiveDialog(QWidget* parent)
    : TransferChoiceForm("Receive", "Receive", "ReceiveType", parent)
{
    // finished() comes on accept and reject alike, so updateBulk() goes out however the form ends.
    connect(this, &QDialog::finished, this, &ReceiveDialog::updateBulk);
}

void ReceiveDialog::execute()
{
    const Execution execution(*this, withReports({
                                         {SIGNAL(startBulkTransfer(int)), SLOT(requestUserVoiceBulk(int))},
                                         {SIGNAL(startPresetTransfer()), SLOT(requestPresetVoiceBulk())},
                                         {SIGNAL(stopBulkTransfer()), SLOT(cancelBulkReceive())},
                                         {SIGNAL(updateBulk()), SLOT(updateRemote())},
                                     }));
    if (!memAPI())
        return;
    listChoices(TextKind::BulkRequestName);
    // Must stay the last entry, as StartTransfer() knows it by its place. With four bulk names,
    // rows 0 to 3 are sent as request numbers and row 4 asks for the presets.
    choices()->addItem(tr("Preset Voices"));
    runToTheEnd();
}

void ReceiveDialog::StartTransfer()
{
    beginReception(ShortSilence);
    showStatus(tr("Receiving..."));
    if (choices()->currentIndex() == choices()->count() - 1)
        emit startPresetTransfer();
    else
        emit startBulkTransfer(choices()->currentIndex());
}

void ReceiveDialog::stopTransfer()
{
    // Below 1 the bar has not advanced yet, which includes a bar that was reset;
    // timeoutBulkReceive() then goes out instead of the signal tied to cancelBulkReceive(). The
    // value is read before showIdle() can change the bar.
    if (progressBar()->value() < 1)
        emit timeoutBulkReceive();
    else
        emit stopBulkTransfer();
    showIdle();
}

void ReceiveDialog::showCompleted()
{
    showStatus(tr("Receive completed successfully"));
}

ReceivingDialog::ReceivingDialog(QWidget* parent)
    : TransferForm("ReceivingDialog", "Receiving Bulk Data", {332, 108}, "ReceiveProgressBar", parent)
{
    auto* group = named<QGroupBox>("groupBox6");
    keepTranslated("Receive", [group](const QString& shown) { group->setTitle(shown); });
    group->setAlignment(Qt::AlignHCenter);
    (new QVBoxLayout(group))->addWidget(progressBar());
    (new QVBoxLayout(this))->addWidget(group);
}

void ReceivingDialog::execute()
{
    const Execution execution(*this, withReports({
                                         {SIGNAL(startBulkTransfer()), SLOT(requestMultiBulk())},
                                         {SIGNAL(stopBulkTransfer()), SLOT(stopBulkRequest())},
                                     }));
    if (!memAPI())
        return;
    beginReception(ShortSilence);
    emit startBulkTransfer();
    runToTheEnd();
}

void ReceivingDialog::showCompleted()
{
    // Deferred to the event loop rather than closing the form from within the report. The timer is
    // dropped if the form is deleted first.
    QTimer::singleShot(FinalGlance, this, &QDialog::accept);
}

void ReceivingDialog::showFailure(const QString& text)
{
    // The form may be deleted while the message box runs its event loop.
    const QPointer alive = this;
    runMessageBox(QMessageBox::Information, messageCaption(), text, this);
    if (alive)
        done(Rejected);
}

PresetReceiveDialog::PresetReceiveDialog(QWidget* parent)
    : TransferForm("PresetReceiveDialog", "Receive Preset Voices", {303, 237}, "ReceiveProgressBar", parent)
    , m_closeButton(withText<QPushButton>("CloseButton", "&Close"))
    , m_setupButton(withText<QPushButton>("SetupButton", "&Setup"))
    , m_status(named<QLabel>("Status"))
    , m_barOrStatus(new QStackedWidget)
{
    setCursor(Qt::ArrowCursor);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_setupButton, &QPushButton::clicked, this, &PresetReceiveDialog::launchSetup);

    auto* explanation = withText<QLabel>(
        "textLabel1", "Preset Voice data must be loaded.\n"
                      "In order to load Preset Voice data appropriate ports must be selected. \n"
                      "Press the \"Setup\" button and select the ports, then press the \"Start\" button.");
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignTop);

    QPalette red = m_status->palette();
    // Lightness runs from 0 to 255, so below 128 counts as a dark ground. Pure red is at full
    // brightness already, so lighter() takes saturation away and gives a paler red.
    const bool onDarkGround = red.color(QPalette::Window).lightness() < 128;
    red.setColor(QPalette::WindowText, onDarkGround ? QColor(Qt::red).lighter() : QColor(Qt::red));
    m_status->setPalette(red);
    m_status->setAlignment(Qt::AlignCenter);
    m_barOrStatus->addWidget(progressBar());
    m_barOrStatus->addWidget(m_status);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_setupButton);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(explanation, 1);
    top->addLayout(buttons);

    auto* column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addWidget(m_barOrStatus);
    column->addLayout(makeStartStopRow());
    TransferForm::showRunning(false);
}

void PresetReceiveDialog::execute()
{
    const Execution execution(*this, withReports({
                                         {SIGNAL(startBulkTransfer()), SLOT(requestPresetVoiceBulk())},
                                         {SIGNAL(stopBulkTransfer()), SLOT(stopBulkRequest())},
                                     }));
    IPrefsQuery* prefs = memAPI() ? memAPI()->MAPI_prefs() : nullptr;
    // Opens only while the preference reads 0, which an invalid value also converts to; without
    // preferences the form stays away.
    if (prefs && prefs->PQ_value(PrefKey::PresetVoicesPresent).toInt() == 0)
        runModally(Sizing::Fixed);
}

void PresetReceiveDialog::StartTransfer()
{
    // An earlier failure may have left the status text in place of the bar.
    m_barOrStatus->setCurrentWidget(progressBar());
    beginReception(LongSilence);
    emit startBulkTransfer();
}

void PresetReceiveDialog::stopTransfer()
{
    endTransfer();
    emit stopBulkTransfer();
}

void PresetReceiveDialog::showRunning(bool running)
{
    // During a transfer the ports cannot be changed through this form, nor can its button close
    // it.
    m_closeButton->setEnabled(!running);
    m_setupButton->setEnabled(!running);
    TransferForm::showRunning(running);
}

// The form stays open with the text where the bar was, so the transfer can be started again.
void PresetReceiveDialog::showFailure(const QString& text)
{
    m_status->setText(text);
    m_barOrStatus->setCurrentWidget(m_status);
}
