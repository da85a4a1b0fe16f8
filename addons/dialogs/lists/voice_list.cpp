/*
 * Lets the user pick a part's voice by trying it. execute() reads the current voice, builds
 * m_banks and m_entries from the voice service and shows the matching entry. Rows carry indices
 * into m_entries in both search modes, so a voice keeps its number when the view changes. A
 * highlighted row goes through setupAudition() to setMemAPI(), which writes to the part at once;
 * accept() and reject() settle which voice stays. VoiceListCategory stands apart and only lays out
 * fixed rows.
 */
#include "addons/dialogs/lists/voice_list.h"

#include "interfaces/settings.h"
#include "interfaces/voice_data.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Voice numbers run from 0 to 127, the range of a MIDI program change.
constexpr short VoicesPerBank = 128;

struct Category {
    const char* name;
    const char* code;
};

// The order is that of the rows in the category box, so an index here is also a row there: "Ba" is
// at 5, and row 5 reads "Bass".
constexpr Category Categories[] = {
    {"-------", "--"},        {"A.Piano", "Ap"},   {"Keyboard", "Kb"},      {"Organ", "Or"},
    {"Guitar/Plucked", "Gt"}, {"Bass", "Ba"},      {"Strings", "St"},       {"Brass", "Br"},
    {"Reed/Pipe", "Rp"},      {"Syn.Lead", "Ld"},  {"Syn.Pad/Choir", "Pd"}, {"Syn.Comp", "Sc"},
    {"Chromatic Perc", "Cp"}, {"Drum/Perc", "Dr"}, {"Sound Effect", "Se"},  {"Musical FX", "Me"},
    {"Combination", "Co"},
};
/// Of a code that is none of the table's. It lists the voices with an empty code, and the box has no row for
/// it.
constexpr int NoCategory = std::size(Categories);

// A failed search ends one past the table, and that distance is NoCategory: "Kb" gives 2, while an
// unknown or empty code gives 17.
int categoryOf(const QString& code)
{
    const auto* found =
        std::ranges::find_if(Categories, [&](const Category& category) { return code == category.code; });
    return static_cast<int>(found - Categories);
}

// The inverse of categoryOf() for the table's rows; NoCategory gives an empty string, which
// differs from the "--" of row 0.
QString codeOf(int category)
{
    return category >= 0 && category < NoCategory ? QString(Categories[category].code) : QString();
}

} // namespace

VoiceList::VoiceList(QWidget* parent)
    : DialogForm("VoiceList", "Voice List", {273, 313}, parent)
    , m_modeBox(named<QComboBox>("SearchModeComboBox", this))
    , m_bankBox(named<QComboBox>("BankComboBox", this))
    , m_list(named<HListBox>("VoiceListBox", this))
{
    addEntries(m_modeBox, {"Bank", "Category"});
    // Makes room for all categories without scrolling.
    m_bankBox->setMaxVisibleItems(NoCategory);
    m_list->setMinimumHeight(200);
    setMaximumWidth(300);
    connect(m_modeBox, &QComboBox::activated, this, &VoiceList::selectSearchMode);
    connect(m_bankBox, &QComboBox::activated, this, &VoiceList::selectBank);
    connect(m_list, &HListBox::highlighted, this, &VoiceList::selectVoice);

    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_modeBox);
    boxes->addWidget(m_bankBox, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(boxes);
    column->addWidget(m_list);
    m_monitor = addMonitorRow(*column, "AuditionCheckBox");
    connect(m_monitor, &QCheckBox::toggled, this, &VoiceList::selectVoice);
}

void VoiceList::execute()
{
    const Execution execution(*this,
                              {
                                  {SIGNAL(getVoiceParameterData()), SLOT(getVoiceParameterData())},
                                  {SIGNAL(resetVoiceParameterData()), SLOT(resetVoiceParameterData())},
                                  {SIGNAL(deleteVoiceParameterData()), SLOT(deleteVoiceParameterData())},
                              });
    if (!memAPI())
        return;
    m_bankMsb = {memAPI(), "00kMixPart/kPartBankSelMSB", m_part};
    m_bankLsb = {memAPI(), "00kMixPart/kPartBankSelLSB", m_part};
    m_program = {memAPI(), "00kMixPart/kPartPrgNo", m_part};
    // The voice must be read, and the signal emitted, before showEntry(), because highlighting a
    // row already writes to the part.
    m_initialVoice = getMemAPI();
    emit getVoiceParameterData();

    const int storedMode = EditorSettings().value(SettingKey::VoiceSearchMode, ByCategory).toInt();
    // Any stored number other than ByBank counts as ByCategory, so an odd setting cannot give a
    // mode without a row in the box.
    m_searchMode = storedMode == ByBank ? ByBank : ByCategory;
    m_modeBox->setCurrentIndex(m_searchMode);
    buildVoiceTables();
    showEntry(findEntry(m_initialVoice));
    m_monitor->hide();
    m_list->setFocus();
    runModally(Sizing::Resizable);
}

// Without a highlighted row the dialog stays open and nothing is written. The search mode is
// stored here only, so Cancel does not keep a changed one.
void VoiceList::accept()
{
    const auto entry = selectedEntry();
    if (!entry)
        return;
    setMemAPI(m_entries[*entry].voice, true);
    EditorSettings().setValue(SettingKey::VoiceSearchMode, static_cast<int>(currentSearchMode()));
    emit deleteVoiceParameterData();
    DialogForm::accept();
}

// The voice goes back first and the reset signal follows, so that the reset comes after whatever
// writing the voice does to the part's data.
void VoiceList::reject()
{
    setMemAPI(m_initialVoice, true);
    emit resetVoiceParameterData();
    DialogForm::reject();
}

// Walks the banks until one has no name. Without a voice service the loop does not start, both
// tables stay empty, and the code that shows entries has to cope with that.
void VoiceList::buildVoiceTables()
{
    auto* voices = serviceAs<IVarukVoiceData>(memAPI());
    for (short bankIndex = 0; voices; ++bankIndex) {
        short table = 0;
        short msb = 0;
        short lsb = 0;
        const QString name = voices->nthDisplayBank(bankIndex, table, msb, lsb);
        if (name.isEmpty())
            break;
        // One bank is added per round, so bankIndex is also its position in m_banks.
        m_banks.push_back({name, voices->shortBankName(msb, lsb), {msb, lsb}});

        for (short number = 0; number < VoicesPerBank; ++number) {
            Entry entry{{{msb, lsb}, number}, bankIndex, {}, {}};
            memAPI()->MAPI_valueText(static_cast<short>(m_part), TextKind::BankVoiceText, &entry.text,
                                     nullptr, number, 0, lsb, msb);
            // Numbers without a text get no entry, so an index into m_entries is not a voice
            // number. If bank 0 has all 128 texts and bank 1 starts without gaps, entry 130 is
            // number 2 of bank 1.
            if (entry.text.isEmpty())
                continue;
            voices->voiceNameCategory(table, number, entry.category);
            m_entries.push_back(entry);
        }
    }
}

// Bank and number must both match. The result is 0 for an empty table too, so callers check for
// that before they use it as an index.
int VoiceList::findEntry(const Voice& voice) const
{
    const auto found = std::ranges::find(m_entries, voice, &Entry::voice);
    return found == m_entries.end() ? 0 : static_cast<int>(found - m_entries.begin());
}

// Choosing the current mode again does nothing. Otherwise the highlighted entry is read before the
// list is refilled, so the same voice is looked for in the new view.
void VoiceList::selectSearchMode(int mode)
{
    if (std::exchange(m_searchMode, static_cast<SearchMode>(mode)) != mode)
        showEntry(selectedEntry().value_or(0));
}

// Entry 0 has the lowest index, so if it is among the rows it is the first one. Either way the
// first row gets highlighted and its voice is written.
void VoiceList::selectBank(int row)
{
    if (currentSearchMode() == ByBank)
        showBankVoices(0, row);
    else
        showCategoryVoices(0, row);
}

// The box is filled before the voices are shown, as these then choose a row in it.
void VoiceList::showEntry(int entry)
{
    if (currentSearchMode() == ByBank) {
        fillBankCombo();
        showBankVoices(entry, m_entries.empty() ? 0 : m_entries[entry].bankIndex);
    } else {
        fillCategoryCombo();
        showVoiceByCategory(entry);
    }
}

void VoiceList::showVoiceByCategory(int entry)
{
    showCategoryVoices(entry, m_entries.empty() ? NoCategory : categoryOf(m_entries[entry].category));
}

void VoiceList::fillBankCombo()
{
    m_bankBox->clear();
    for (const Bank& bank : m_banks)
        m_bankBox->addItem(bank.name);
}

void VoiceList::fillCategoryCombo()
{
    m_bankBox->clear();
    for (const Category& category : Categories)
        m_bankBox->addItem(category.name);
}

void VoiceList::showBankVoices(int entry, int bankIndex)
{
    m_bankBox->setCurrentIndex(bankIndex);
    m_list->clear();
    for (int index = 0; index < std::ssize(m_entries); ++index) {
        if (m_entries[index].bankIndex == bankIndex)
            m_list->addRow(m_entries[index].text, index);
    }
    // An empty bank passes on to bank 0, and the box moves along. The test for bankIndex > 0 ends
    // the recursion if bank 0 is empty as well.
    if (m_list->count() == 0 && bankIndex > 0)
        showBankVoices(0, 0);
    else
        highlightOrFirst(entry);
}

void VoiceList::showCategoryVoices(int entry, int category)
{
    // NoCategory has no row in the box, whose current row therefore stays as it was.
    if (category != NoCategory)
        m_bankBox->setCurrentIndex(category);
    m_list->clear();
    const QString code = codeOf(category);
    for (int index = 0; index < std::ssize(m_entries); ++index) {
        const Entry& listed = m_entries[index];
        if (listed.category == code)
            m_list->addRow(m_banks[listed.bankIndex].shortName + "-" + listed.text, index);
    }
    highlightOrFirst(entry);
}

// The highlight, found or first, also writes its voice through selectVoice() unless that row was
// selected already. An empty list has no row to select, and OK is disabled so that accept() has an
// entry to work with.
void VoiceList::highlightOrFirst(int entry)
{
    if (!m_list->highlight(entry))
        m_list->setCurrentRow(0);
    okButton()->setEnabled(m_list->count() > 0);
}

void VoiceList::setupAudition()
{
    if (const auto entry = selectedEntry())
        setMemAPI(m_entries[*entry].voice, false);
}

VoiceList::Voice VoiceList::getMemAPI() const
{
    return {{m_bankMsb.value(), m_bankLsb.value()}, m_program.value()};
}

// The bank comes before the program because a MIDI bank select takes effect with the next program
// change. Going from number 5 to 6 within a bank writes just the program; with `force` all three
// are written even if the part already reads as that voice.
void VoiceList::setMemAPI(const Voice& voice, bool force)
{
    if (force || voice.bank != getMemAPI().bank) {
        m_bankMsb.set(voice.bank.msb);
        m_bankLsb.set(voice.bank.lsb);
    }
    m_program.set(voice.number);
}

VoiceListCategory::VoiceListCategory(QWidget* parent)
    : DialogForm("VoiceListCategory", "Voice List", {492, 352}, parent)
{
    const std::pair<const char*, QStringList> lists[] = {
        {"Bank",
         {"NORMAL PRESET1", "NORMAL PRESET2", "NORMAL PRESET3", "NORMAL PRESET4", "NORMAL PRESET5",
          "NORMAL PRESET6", "NORMAL USER1", "NORMAL USER2", "DRUM PRESET1", "DRUM PRESET2", "DRUM USER"}},
        {"Sub Bank", {"BANK A", "BANK B", "BANK C", "BANK D", "BANK E", "BANK F", "BANK G", "BANK H"}},
        {"Program Change", {"PRE1 A01 FullGrand", "PRE1 A02 Felt Keys", "PRE1 A03 Glass Tine"}},
    };

    auto* whole = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The grid joins the dialog's layout before it is filled, so the widgets added to it become
    // children of the dialog.
    whole->addLayout(grid);
    auto* mode = named<QComboBox>("CategoryComboBox");
    addEntries(mode, {"Category", "Bank"});
    grid->addWidget(mode, 0, 0);
    int column = 0;
    for (const auto& [caption, rows] : lists) {
        auto* list = new HListBox;
        // These rows are added without a value, and nothing is connected to the lists, so
        // highlighting one has no effect outside its list.
        list->addItems(rows);
        grid->addWidget(withText<QLabel>({}, caption), 1, column, Qt::AlignHCenter);
        grid->addWidget(list, 2, column++);
    }
    addMonitorRow(*whole, "MonitorCheckBox");
}

// Needs no memory service, since it neither reads nor writes a voice.
void VoiceListCategory::execute()
{
    const Execution execution(*this);
    runModally(Sizing::Resizable);
}
