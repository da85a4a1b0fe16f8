/*
 * Runs the dialogs that write a value as soon as its row is highlighted. A derived execute() sets
 * m_parameter first, because runWith() has updateList() read names and ranges from it. From then
 * on a highlighted row goes through selectVoice() and updateFromList() to writeValue(). accept()
 * writes the highlighted value once more, and reject() writes the one that runWith() has stored.
 */
#include "addons/dialogs/lists/value_lists.h"

#include "addons/common/value_rules.h"
#include "interfaces/voice_data.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

/// The rows of the bank box. The last is only there if the dialog opened with that value.
enum Bank { PresetBank, UserBank, NoTypeBank };

constexpr int ElementCount = 4;

} // namespace

ValueListForm::ValueListForm(const QString& name, const char* caption, QSize leastSize, const char* listName,
                             QWidget* parent)
    : DialogForm(name, caption, leastSize, parent)
    , m_bankLabel(withText<QLabel>("textLabel1", "Bank:"))
    , m_bankCombo(named<QComboBox>("BankCombo", this))
    , m_list(named<HListBox>(listName, this))
{
    addEntries(m_bankCombo, {"Preset", "User"});
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(m_bankLabel);
    bankRow->addWidget(m_bankCombo, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(bankRow);
    column->addWidget(m_list);
    m_monitor = addMonitorRow(*column, "MonitorCheck");
    // Connected before any row exists, so the highlight that updateList() sets also writes its
    // value.
    connect(m_list, &HListBox::highlighted, this, &ValueListForm::selectVoice);
    connect(m_monitor, &QCheckBox::toggled, this, &ValueListForm::selectVoice);
}

void ValueListForm::hideBankChoice()
{
    m_bankLabel->hide();
    m_bankCombo->hide();
}

void ValueListForm::runWith(int initialValue)
{
    const Execution execution(*this);
    m_initialValue = initialValue;
    // Without an address the list stays empty, and whatever OK or Cancel writes is ignored by the
    // parameter.
    if (m_parameter.exists())
        updateList(m_initialValue);
    m_monitor->hide();
    m_list->setFocus();
    runModally(Sizing::Resizable);
}

// Values without a name are skipped, so a row's position does not tell its value: if 3 has no
// name, the range 2 to 4 gives two rows that stand for 2 and 4.
void ValueListForm::listNames(int first, int last)
{
    for (int value = first; value <= last; ++value) {
        if (const QString name = m_parameter.text(value); !name.isEmpty())
            m_list->addRow(name, value);
    }
}

// Writes nothing if no row is highlighted, which leaves the parameter as it is.
void ValueListForm::updateFromList()
{
    if (const auto value = m_list->highlightedValue())
        writeValue(*value);
}

void ValueListForm::accept()
{
    updateFromList();
    DialogForm::accept();
}

void ValueListForm::reject()
{
    writeValue(m_initialValue);
    DialogForm::reject();
}

ArpSelectDialog::ArpSelectDialog(QWidget* parent)
    : ValueListForm("ArpSelectDialog", "Arp Select", {274, 328}, "ArpListBox", parent)
{
    // activated() comes only from the user's choice, so the setCurrentIndex() in updateList() does
    // not lead back here.
    connect(bankCombo(), &QComboBox::activated, this, &ArpSelectDialog::selectBank);
}

void ArpSelectDialog::execute()
{
    setWindowTitle(captionText());
    m_parameter = {memAPI(), parameterName()};
    runWith(getArpValue());
}

int ArpSelectDialog::presetMinimum() const
{
    return useParameterRange() ? m_parameter.minimum() : FirstPresetArpeggio;
}

int ArpSelectDialog::presetMaximum() const
{
    return useParameterRange() ? m_parameter.maximum() : LastPresetArpeggio;
}

int ArpSelectDialog::userMinimum() const
{
    return useParameterRange() ? m_parameter.minimum() : FirstUserArpeggio;
}

int ArpSelectDialog::userMaximum() const
{
    return useParameterRange() ? m_parameter.maximum() : LastUserArpeggio;
}

// Goes to the first value of the chosen bank. Highlighting its row writes it, so changing the bank
// already changes the parameter.
void ArpSelectDialog::selectBank(int bank)
{
    if (m_parameter.exists())
        updateList(bank == PresetBank ? presetMinimum() : bank == UserBank ? userMinimum() : NoArpeggio);
}

void ArpSelectDialog::updateList(int value)
{
    const bool isPreset = value >= presetMinimum() && value <= presetMaximum();
    const bool isUsers = value >= userMinimum() && value <= userMaximum();
    // The enumerators double as rows of the bank box. A value that fits no bank and is not
    // NoArpeggio falls back to the presets.
    const Bank bank = isPreset              ? PresetBank
                      : isUsers             ? UserBank
                      : value == NoArpeggio ? NoTypeBank
                                            : PresetBank;

    list()->clear();
    switch (bank) {
    case PresetBank: listNames(presetMinimum(), presetMaximum()); break;
    case UserBank:
        // User values are numbered from 1 whatever their range: userMinimum() + 4 is listed as
        // "User 5".
        for (int user = userMinimum(); user <= userMaximum(); ++user)
            list()->addRow(tr("User %1").arg(user - userMinimum() + 1), user);
        break;
    case NoTypeBank:
        list()->addRow(tr("No Type"), NoArpeggio);
        // The box starts with two rows and NoTypeBank is 2, so the row is added on the first
        // visit; after that the count is 3 and no second one follows. It must exist before
        // setCurrentIndex() below.
        if (bankCombo()->count() == NoTypeBank)
            bankCombo()->addItem(tr("No Type"));
        break;
    }
    bankCombo()->setCurrentIndex(bank);
    // For the fallback the value itself has no row here, so 0 is tried instead. If 0 has no row
    // either, nothing is highlighted or written.
    list()->highlight(bank == PresetBank && !isPreset ? 0 : value);
}

WaveSelectDialog::WaveSelectDialog(QWidget* parent)
    : ValueListForm("WaveSelectDialog", "Wave Select", {263, 344}, "WaveListBox", parent)
{
}

// Once an element is set, 0 is ignored like other values out of range, so the dialog cannot return
// to the drum key.
void WaveSelectDialog::setElement(int element)
{
    if (element >= 1 && element <= ElementCount)
        m_element = element;
}

void WaveSelectDialog::execute()
{
    // Elements count from 1 but the address from 0: element 3 gives 2. For element 0 the result is
    // replaced by the drum key's channel.
    int middle = m_element - 1;
    if (const auto* voices = serviceAs<IVarukVoiceData>(memAPI()); voices && m_element == 0)
        middle = voices->getCurrDrumKeyChannel();
    if (memAPI() && m_element != 0)
        memAPI()->MAPI_connectWidgetTree(this, middle);
    m_parameter = {memAPI(), parameterName(), middle};
    hideBankChoice();
    runWith(getWaveValue());
}

// A wave without a name has no row, so nothing is highlighted, and OK then leaves it in place.
void WaveSelectDialog::updateList(int value)
{
    list()->clear();
    listNames(m_parameter.minimum(), m_parameter.maximum());
    list()->highlight(value);
}
