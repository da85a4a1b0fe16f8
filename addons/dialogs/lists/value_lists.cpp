#include "addons/dialogs/lists/value_lists.h"

#include "addons/common/value_rules.h"
#include "interfaces/voice_data.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

namespace {

/// The rows of the bank box. The last is only there if the dialog opened with that value.
enum Bank { PresetBank, UserBank, NoTypeBank };

constexpr int ElementCount = 4;

} // namespace

ValueListForm::ValueListForm(const QString& name, const QString& caption, QSize leastSize,
                             const char* listName, QWidget* parent)
    : DialogForm(name, caption, leastSize, parent)
    , m_list(named<HListBox>(listName, this))
    , m_column(new QVBoxLayout(this))
{
    m_column->addWidget(m_list);
    m_column->addLayout(makeButtonRow());
    connect(m_list, &HListBox::highlighted, this, &ValueListForm::updateFromList);
}

void ValueListForm::runFor(const Parameter& parameter)
{
    const Execution execution(*this);
    m_parameter = parameter;
    m_initialValue = parameter.value();
    if (parameter.exists())
        updateList(m_initialValue);
    m_list->setFocus();
    runModally(Sizing::Resizable);
}

void ValueListForm::listNames(int first, int last)
{
    for (int value = first; value <= last; ++value) {
        if (const QString name = m_parameter.text(value); !name.isEmpty())
            m_list->addRow(name, value);
    }
}

void ValueListForm::updateFromList()
{
    if (const auto value = m_list->highlightedValue())
        m_parameter.set(*value);
}

void ValueListForm::accept()
{
    updateFromList();
    DialogForm::accept();
}

void ValueListForm::reject()
{
    m_parameter.set(m_initialValue);
    DialogForm::reject();
}

ArpSelectDialog::ArpSelectDialog(QWidget* parent)
    : ValueListForm("ArpSelectDialog", tr("Arp Select"), {274, 328}, "ArpListBox", parent)
    , m_bankCombo(named<QComboBox>("BankCombo", this))
{
    m_bankCombo->addItems({tr("Preset"), tr("User")});
    connect(m_bankCombo, &QComboBox::activated, this, &ArpSelectDialog::selectBank);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Bank:")));
    row->addWidget(m_bankCombo, 1);
    column()->insertLayout(0, row);
}

void ArpSelectDialog::execute()
{
    setWindowTitle(captionText());
    runFor({memAPI(), parameterName()});
}

int ArpSelectDialog::presetMinimum() const
{
    return useParameterRange() ? parameter().minimum() : FirstPresetArpeggio;
}

int ArpSelectDialog::presetMaximum() const
{
    return useParameterRange() ? parameter().maximum() : LastPresetArpeggio;
}

int ArpSelectDialog::userMinimum() const
{
    return useParameterRange() ? parameter().minimum() : FirstUserArpeggio;
}

int ArpSelectDialog::userMaximum() const
{
    return useParameterRange() ? parameter().maximum() : LastUserArpeggio;
}

void ArpSelectDialog::selectBank(int bank)
{
    if (parameter().exists())
        updateList(bank == PresetBank ? presetMinimum() : bank == UserBank ? userMinimum() : NoArpeggio);
}

void ArpSelectDialog::updateList(int value)
{
    const bool isPreset = value >= presetMinimum() && value <= presetMaximum();
    const bool isUsers = value >= userMinimum() && value <= userMaximum();
    const Bank bank = isPreset ? PresetBank : isUsers ? UserBank : value == NoArpeggio ? NoTypeBank : PresetBank;

    list()->clear();
    switch (bank) {
    case PresetBank: listNames(presetMinimum(), presetMaximum()); break;
    case UserBank:
        for (int user = userMinimum(); user <= userMaximum(); ++user)
            list()->addRow(tr("User %1").arg(user - userMinimum() + 1), user);
        break;
    case NoTypeBank:
        list()->addRow(tr("No Type"), NoArpeggio);
        if (m_bankCombo->count() == NoTypeBank)
            m_bankCombo->addItem(tr("No Type"));
        break;
    }
    m_bankCombo->setCurrentIndex(bank);
    list()->highlight(bank == PresetBank && !isPreset ? 0 : value);
}

WaveSelectDialog::WaveSelectDialog(QWidget* parent)
    : ValueListForm("WaveSelectDialog", tr("Wave Select"), {263, 344}, "WaveListBox", parent)
{
}

void WaveSelectDialog::setElement(int element)
{
    if (element >= 1 && element <= ElementCount)
        m_element = element;
}

void WaveSelectDialog::execute()
{
    int middle = m_element - 1;
    if (const auto* voices = serviceAs<IVarukVoiceData>(memAPI()); voices && m_element == 0)
        middle = voices->getCurrDrumKeyChannel();
    runFor({memAPI(), parameterName(), middle});
}

void WaveSelectDialog::updateList(int value)
{
    list()->clear();
    listNames(parameter().minimum(), parameter().maximum());
    list()->highlight(value);
}
