#pragma once

#include "addons/dialogs/dialog_form.h"
#include "addons/dialogs/lists/list_parts.h"

class QComboBox;
class QVBoxLayout;

/// Picks a parameter's value by its name. The highlighted row is written at once, so that it can be heard; OK
/// keeps it and Cancel brings back the value from before.
class ValueListForm : public DialogForm {
public:
    void accept() override;
    void reject() override;

protected:
    ValueListForm(const QString& name, const QString& caption, QSize leastSize, const char* listName,
                  QWidget* parent);

    /// The parameter's named address.
    virtual QString parameterName() const { return {}; }
    /// Fills the list and highlights the value.
    virtual void updateList(int value) = 0;

    void runFor(const Parameter& parameter);
    /// Lists those of the values that have a name.
    void listNames(int first, int last);

    const Parameter& parameter() const { return m_parameter; }
    HListBox* list() const { return m_list; }
    QVBoxLayout* column() const { return m_column; }

private:
    void updateFromList();

    HListBox* const m_list;
    QVBoxLayout* const m_column;
    Parameter m_parameter;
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

    QComboBox* const m_bankCombo;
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

    int m_element = 0;
};
