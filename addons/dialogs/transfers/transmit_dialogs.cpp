/*
 * Sends bulk data in two ways: from a dialog that lets the user pick and repeat, and from a bare
 * progress window for a transmission that starts at once. Both link themselves to the service
 * first and then start through beginTransmission(), which decides whether anything is under way.
 */
#include "addons/dialogs/transfers/transmit_dialogs.h"

#include "platform/utilities/wait_cursor.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QProgressBar>

namespace {

constexpr int MostChoices = 20;

} // namespace

TransmitDialog::TransmitDialog(QWidget* parent)
    : TransferChoiceForm("Transmit", "Transmit", "TransmitType", parent)
{
    choices()->setMaxCount(MostChoices);
    choices()->setMaxVisibleItems(MostChoices);
}

void TransmitDialog::execute()
{
    const Execution execution(*this, withReports({
                                         {SIGNAL(startBulkTransfer(int)), SLOT(sendUserVoiceBulk(int))},
                                         {SIGNAL(stopBulkTransfer()), SLOT(stopBulkRequest())},
                                     }));
    if (!memAPI())
        return;
    listChoices(TextKind::BulkOutName);
    runToTheEnd();
}

void TransmitDialog::StartTransfer()
{
    // Clears the bar and status of the previous run. After beginTransmission() returns false the
    // form may be gone, so only success touches it again.
    showStopped();
    const auto start = [this] {
        const WaitCursor waiting;
        emit startBulkTransfer(choices()->currentIndex());
    };
    if (beginTransmission(start))
        showStatus(tr("Transmitting..."));
}

void TransmitDialog::stopTransfer()
{
    // The form goes idle before the service is told, so progress reported during the stop is
    // ignored.
    showStopped();
    emit stopBulkTransfer();
}

void TransmitDialog::showCompleted()
{
    showStatus(tr("Transmit completed successfully"));
}

TransmittingDialog::TransmittingDialog(QWidget* parent)
    : TransferForm("TransmittingDialog", "Transmitting bulk data.....", {340, 77}, "TransmitProgressBar",
                   parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(progressBar());
}

void TransmittingDialog::execute()
{
    const Execution execution(*this, withReports({{SIGNAL(startBulkTransfer()), SLOT(sendMultiBulk())}}));
    // The window is opened only if data is still being sent. A transmission that ended within the
    // start would leave it waiting for a final report that has already passed.
    if (beginTransmission([this] { emit startBulkTransfer(); }))
        runModally(Sizing::Fixed);
}

void TransmittingDialog::transmit()
{
    // No start signal is linked here, as startTransmit() does the sending itself.
    const Execution execution(*this, withReports({}));
    if (beginTransmission([this] { startTransmit(); }))
        runModally(Sizing::Fixed);
}

void TransmittingDialog::closeEvent(QCloseEvent* event)
{
    event->setAccepted(!isRunning());
}
