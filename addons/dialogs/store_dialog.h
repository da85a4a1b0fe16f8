/*
 * Declares the form whose execute() loads the voice service, the edited voice's number and the
 * opening name for its handlers to use.
 */
#pragma once

#include "addons/dialogs/dialog_form.h"

class IVarukVoiceData;
class QComboBox;
class QLineEdit;
class QTreeWidget;

/// Stores the edit buffer's voice, under a name, in a user bank of its kind.
class StoreDialog : public DialogForm {
    Q_OBJECT

public:
    explicit StoreDialog(QWidget* parent);

    void execute();

private slots:
    void OnEditVoiceNameChanged(const QString& name, int kind);

private:
    void offerBanks(short editBank);
    void fillVoiceList();
    void checkInputVoiceName(const QString& text);
    void StoreButton_clicked();
    void CancelButton_clicked() { reject(); }
    void MemBankComboBox_activated() { fillVoiceList(); }
    short chosenBank() const;

    QLineEdit* const m_nameEdit;
    QComboBox* const m_bankBox;
    QTreeWidget* const m_voiceList;
    // Null until execute(), and also after it if there is no service.
    IVarukVoiceData* m_voices = nullptr;
    QString m_openedName;
    // Counted from 0; -1 selects no row.
    short m_editVoice = -1;
};
