#pragma once

#include "addons/dialogs/transfers/transfer_form.h"

/// Sends banks of user voices.
class TransmitDialog : public TransferChoiceForm {
    Q_OBJECT

public:
    explicit TransmitDialog(QWidget* parent);

    void execute();

signals:
    void startBulkTransfer(int entry);

private:
    void StartTransfer() override;
    void stopTransfer() override;
    void showCompleted() override;
};

/// Shows a transmission that starts at once, and closes at its end. Escape leaves it to go on unseen.
class TransmittingDialog : public TransferForm {
    Q_OBJECT

public:
    explicit TransmittingDialog(QWidget* parent);

    /// Sends the multi.
    void execute();
    /// Sends what startTransmit() sends.
    void transmit();

signals:
    void startBulkTransfer();

protected:
    virtual void startTransmit() {}

private:
    void showCompleted() override { accept(); }
    void closeEvent(QCloseEvent* event) override;
};
