#pragma once

#include "addons/dialogs/transfers/transfer_form.h"

class QLabel;
class QStackedWidget;

/// Receives banks of user voices, or the presets.
class ReceiveDialog : public TransferChoiceForm {
    Q_OBJECT

public:
    explicit ReceiveDialog(QWidget* parent);

    void execute();

signals:
    void startBulkTransfer(int entry);
    void startPresetTransfer();
    void updateBulk();

private:
    void StartTransfer() override;
    void stopTransfer() override;
    bool isFinal(int percent) const override { return percent >= Complete; }
    void showCompleted() override;
};

/// Receives the multi at once. Only the end of the transfer closes it.
class ReceivingDialog : public TransferForm {
    Q_OBJECT

public:
    explicit ReceivingDialog(QWidget* parent);

    void execute();
    void reject() override {}

signals:
    void startBulkTransfer();

private:
    bool isFinal(int percent) const override { return percent >= Complete; }
    void showCompleted() override;
    void showFailure(const QString& text) override;
};

/// Asks the user to fetch the preset voices, unless the editor has them. If it is closed during the transfer,
/// that goes on without it.
class PresetReceiveDialog : public TransferForm {
    Q_OBJECT

public:
    explicit PresetReceiveDialog(QWidget* parent);

    void execute();
    virtual void setupDialog() {}

signals:
    void startBulkTransfer();

private:
    void launchSetup() { setupDialog(); }
    void StartTransfer() override;
    void stopTransfer() override;
    void showRunning(bool running) override;
    void showFailure(const QString& text) override;

    QPushButton* const m_closeButton;
    QPushButton* const m_setupButton;
    QLabel* const m_status;
    QStackedWidget* const m_barOrStatus;
};
