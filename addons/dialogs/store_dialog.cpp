/*
 * Lets the user name the edited voice and pick the place it is written to. execute() fetches the
 * voice service and the edited voice's bank and number; offerBanks() must then run before
 * fillVoiceList(), which reads the chosen bank. Choosing another bank fills the list again.
 * StoreButton_clicked() hands name, bank and row to the service and closes the form only on
 * success. Without the service the list stays empty, so the button handler returns before it would
 * use m_voices.
 */
#include "addons/dialogs/store_dialog.h"

#include "addons/common/value_rules.h"
#include "addons/dialogs/lists/list_parts.h"
#include "interfaces/voice_data.h"
#include "platform/system/translation.h"
#include "platform/utilities/message_box.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int NameLength = 10;
constexpr int MostBanks = 20;
/// So much of a bank's name tells the kind of its voices.
constexpr int KindPrefixLength = 4;
constexpr int NumberColumn = 0;
constexpr int NameColumn = 1;

} // namespace

StoreDialog::StoreDialog(QWidget* parent)
    : DialogForm("StoreDialog", "Store Voice", {294, 373}, parent)
    , m_nameEdit(named<QLineEdit>("cVoiceNameEdit"))
    , m_bankBox(named<QComboBox>("MemBankComboBox"))
    , m_voiceList(named<QTreeWidget>("cVoiceList"))
{
    m_nameEdit->setMaxLength(NameLength);
    m_bankBox->setMaxCount(MostBanks);
    m_bankBox->setMaxVisibleItems(MostBanks);
    QTreeWidgetItem* head = m_voiceList->headerItem();
    keepTranslated("No.", [head](const QString& shown) { head->setText(NumberColumn, shown); });
    keepTranslated("Voice Name", [head](const QString& shown) { head->setText(NameColumn, shown); });
    m_voiceList->setRootIsDecorated(false);
    m_voiceList->setAllColumnsShowFocus(true);
    m_voiceList->header()->setSectionsMovable(false);
    m_voiceList->header()->setSectionResizeMode(NumberColumn, QHeaderView::ResizeToContents);

    auto* store = withText<QPushButton>("StoreButton", "Store");
    auto* cancel = withText<QPushButton>("CancelButton", "Cancel");
    cancel->setAutoDefault(false); // Return always stores
    connect(store, &QPushButton::clicked, this, &StoreDialog::StoreButton_clicked);
    connect(cancel, &QPushButton::clicked, this, &StoreDialog::CancelButton_clicked);
    // activated() comes only from the user's choice, so filling the box does not trigger it and
    // execute() has to fill the list itself.
    connect(m_bankBox, &QComboBox::activated, this, &StoreDialog::MemBankComboBox_activated);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &StoreDialog::checkInputVoiceName);

    auto* group = named<QGroupBox>("groupBox1");
    auto* grid = new QGridLayout(group);
    grid->addWidget(withText<QLabel>("VoiceNameLabel", "Voice Name:"), 0, 0);
    grid->addWidget(m_nameEdit, 0, 1);
    grid->addWidget(withText<QLabel>("MemoryBankLabel", "Memory Bank:"), 1, 0);
    grid->addWidget(m_bankBox, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(store);
    buttons->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->addWidget(group);
    column->addWidget(m_voiceList);
    column->addLayout(buttons);
    store->setDefault(true);
}

void StoreDialog::execute()
{
    const Execution execution(
        *this, {{SLOT(OnEditVoiceNameChanged(QString, int)), SIGNAL(editVoiceNameChanged(QString, int))}});
    m_voices = serviceAs<IVarukVoiceData>(memAPI());
    if (m_voices) {
        short editBank = -1;
        bool derived = false;
        m_voices->getEditBufferVoice(editBank, m_editVoice, derived);
        m_voices->ObserveEditVoiceName();
        m_nameEdit->setText(m_voices->getEditVoiceName());
        m_nameEdit->selectAll();
        // Read back from the field, so it is already cut to 10 characters and has backslashes for
        // yen signs.
        m_openedName = m_nameEdit->text();
        offerBanks(editBank);
        fillVoiceList();
    }
    runModally(Sizing::Resizable);
}

// A bank is offered if it is editable, its name holds the first four characters of the edited
// bank's name, and it does not contain "Current". The first empty name ends the search.
void StoreDialog::offerBanks(short editBank)
{
    const QString kind = m_voices->bankName(editBank).left(KindPrefixLength);
    for (short bank = 0;; ++bank) {
        const QString name = m_voices->bankName(bank);
        if (name.isEmpty())
            break;
        if (m_voices->isBankEditable(bank) && name.contains(kind) && !name.contains("Current"))
            m_bankBox->addItem(name, bank);
    }
    m_bankBox->setCurrentIndex(std::max(m_bankBox->findData(editBank), 0));
}

// The number comes from the item data, as the rows skip the banks left out: if only banks 3 and 5
// are offered, row 1 means 5.
short StoreDialog::chosenBank() const
{
    return static_cast<short>(m_bankBox->currentData().toInt());
}

// Rows must keep the order in which they are added, without gaps, since StoreButton_clicked()
// takes the row index as the voice number. The number shown is one higher.
void StoreDialog::fillVoiceList()
{
    m_voiceList->clear();
    if (m_bankBox->currentIndex() < 0)
        return;
    for (short voice = 0;; ++voice) {
        QString category;
        const QString name = m_voices->voiceNameCategory(chosenBank(), voice, category);
        if (name.isEmpty())
            break;
        auto* row = new QTreeWidgetItem(m_voiceList, {QString::asprintf("%3d", voice + 1), name});
        row->setSizeHint(NameColumn, {0, listRowHeight(*m_voiceList)});
        row->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    // A number outside the list, such as -1, selects nothing, and Store then does nothing until a
    // voice is picked.
    m_voiceList->setCurrentItem(m_voiceList->topLevelItem(m_editVoice));
}

void StoreDialog::OnEditVoiceNameChanged(const QString& name, int)
{
    m_nameEdit->setText(name);
}

void StoreDialog::checkInputVoiceName(const QString& text)
{
    if (!text.contains(YenSign))
        return;
    // setText() moves the cursor to the end and calls this function again through textChanged();
    // that second run finds no yen sign and returns. One character replaces one, so the old
    // position still fits.
    const int cursor = m_nameEdit->cursorPosition();
    m_nameEdit->setText(QString(text).replace(YenSign, '\\'));
    m_nameEdit->setCursorPosition(cursor);
}

void StoreDialog::StoreButton_clicked()
{
    const int voice = m_voiceList->indexOfTopLevelItem(m_voiceList->selectedItems().value(0));
    if (voice < 0)
        return;

    const QString name = m_nameEdit->text();
    if (!isAsciiVoiceName(name)) {
        // The message box runs an event loop, in which the dialog may be deleted.
        const QPointer alive = this;
        runMessageBox(QMessageBox::Warning, messageCaption(), translated("Use the ASCII characters only"),
                      this);
        if (alive)
            m_nameEdit->setText(m_openedName);
        return;
    }

    int kind = 0;
    QString kindText;
    m_voices->getEditVoiceType(kind, kindText);
    // A name of nothing but spaces, or an empty one, where 0 equals 0, becomes "Untitled". The
    // name goes into the edit buffer first, because storeEditBuffer() takes no name.
    m_voices->setEditVoiceName(name.count(' ') == name.size() ? "Untitled" : name, kind);
    if (m_voices->storeEditBuffer(chosenBank(), static_cast<short>(voice)))
        accept();
    else
        runMessageBox(QMessageBox::Warning, messageCaption(), tr("The voice could not be stored."), this);
}
