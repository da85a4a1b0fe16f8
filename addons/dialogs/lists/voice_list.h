#pragma once

#include "addons/dialogs/dialog_form.h"
#include "addons/dialogs/lists/list_parts.h"

class QComboBox;

/// Picks the voice of one part, bank by bank or by category. The part plays the highlighted voice at once; OK
/// keeps it, and Cancel brings back the voice from before and whatever the trials changed in the part.
class VoiceList : public DialogForm {
    Q_OBJECT

public:
    explicit VoiceList(QWidget* parent);

    /// The part, from 0.
    void setChannel(int channel) { m_part = channel; }
    void execute();

    void accept() override;
    void reject() override;

signals:
    void getVoiceParameterData();
    void resetVoiceParameterData();
    void deleteVoiceParameterData();

private:
    /// As stored in the settings, and the rows of the mode box.
    enum SearchMode { ByBank, ByCategory };

    struct BankSelect {
        int msb = 0;
        int lsb = 0;

        bool operator==(const BankSelect&) const = default;
    };

    struct Voice {
        BankSelect bank;
        int number = 0;

        bool operator==(const Voice&) const = default;
    };

    struct Bank {
        QString name;
        QString shortName;
        BankSelect select;
    };

    /// The rows of the list stand for indices into m_entries.
    struct Entry {
        Voice voice;
        int bankIndex = 0;
        QString category;
        QString text;
    };

    void buildVoiceTables();
    /// The first entry of all stands in for a voice that is not listed.
    int findEntry(const Voice& voice) const;
    std::optional<int> selectedEntry() const { return m_list->highlightedValue(); }

    void selectSearchMode(int mode);
    void selectBank(int row);
    SearchMode currentSearchMode() const { return m_searchMode; }
    void showEntry(int entry);
    void showVoiceByCategory(int entry);
    void fillBankCombo();
    void fillCategoryCombo();
    /// Both highlight `entry` if it is among the rows, else the first row. An empty bank gives way to the
    /// first.
    void showBankVoices(int entry, int bankIndex);
    void showCategoryVoices(int entry, int category);
    void highlightOrFirst(int entry);

    void selectVoice() { setupAudition(); }
    void setupAudition();
    /// These two read and write the part's voice.
    Voice getMemAPI() const;
    /// The bank is only sent if it changes, or with `force`.
    void setMemAPI(const Voice& voice, bool force);

    QComboBox* const m_modeBox;
    QComboBox* const m_bankBox;
    HListBox* const m_list;
    QCheckBox* m_monitor = nullptr;

    int m_part = 0;
    Parameter m_bankMsb;
    Parameter m_bankLsb;
    Parameter m_program;
    Voice m_initialVoice;
    SearchMode m_searchMode = ByCategory;
    std::vector<Bank> m_banks;
    std::vector<Entry> m_entries;
};

/// A voice list in three columns, with sample rows. It selects and writes nothing.
class VoiceListCategory : public DialogForm {
    Q_OBJECT

public:
    explicit VoiceListCategory(QWidget* parent);

    void execute();
};
