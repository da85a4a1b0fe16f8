#pragma once

#include "addons/dialogs/dialog_form.h"
#include "addons/dialogs/lists/list_parts.h"

class QLabel;

/// Picks a parameter's value by its name. The highlighted row is written at once, so that it can be heard; OK
/// keeps it and Cancel brings back the value from before.
class ValueListForm : public DialogForm {
public:
    void accept() override;
    void reject() override;

protected:
    ValueListForm(const QString& name, const char* caption, QSize leastSize, const char* listName,
                  QWidget* parent);

    /// The parameter's named address.
    virtual QString parameterName() const { return {}; }
    /// Fills the list and highlights the value.
    virtual void updateList(int value) = 0;
    virtual void writeValue(int value) = 0;

    /// `initialValue` is what Cancel brings back.
    void runWith(int initialValue);
    /// Lists those of the values that have a name.
    void listNames(int first, int last);

    HListBox* list() const { return m_list; }
    QComboBox* bankCombo() const { return m_bankCombo; }
    void hideBankChoice();

    Parameter m_parameter;

private:
    void selectVoice() { updateFromList(); }
    void updateFromList();

    QLabel* const m_bankLabel;
    QComboBox* const m_bankCombo;
    HListBox* const m_list;
    QCheckBox* m_monitor = nullptr;
    int m_initialValue = 0;
};

/// For an arpeggio type or an audition phrase, whose values are presets or the user's own.
class ArpSelectDialog : public ValueListForm {
    Q_OBJECT

public:
    explicit ArpSelectDialog(QWidget* parent);

    void execute();

protected:
    /// True if both banks span the parameter's own range rather than those of the arpeggio types.
    virtual bool useParameterRange() const { return false; }
    virtual QString captionText() const { return {}; }

private:
    int presetMinimum() const;
    int presetMaximum() const;
    int userMinimum() const;
    int userMaximum() const;

    void selectBank(int bank);
    void updateList(int value) override;
    void writeValue(int value) override { setArpValue(value); }
    void setArpValue(int value) { m_parameter.set(value); }
    int getArpValue() const { return m_parameter.value(); }
};

/// For the wave of an element or, unless one is set, of the drum key that is being edited.
class WaveSelectDialog : public ValueListForm {
    Q_OBJECT

public:
    explicit WaveSelectDialog(QWidget* parent);

    /// 1 to 4; anything else is ignored.
    void setElement(int element);
    void execute();

private:
    void updateList(int value) override;
    void writeValue(int value) override { setWaveValue(value); }
    void setWaveValue(int value) { m_parameter.set(value); }
    int getWaveValue() const { return m_parameter.value(); }

    int m_element = 0;
};
