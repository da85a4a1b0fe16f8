/*
 * Fills a form from the project's preferences and the editor's settings, and writes accepted
 * choices back to both. The constructor builds the boxes and their fixed entries; execute() then
 * rescans the host's ports, connects the pairs again, has showChoices() select the current values
 * and calls applyChoices() only if the modal run is accepted. Port ids and names travel in the
 * item data of the port boxes, so applying does not read the port list a second time. The checks
 * at the top of execute() must come first, as showChoices() uses the transports unchecked.
 */
#include "addons/dialogs/setup_dialog.h"

#include "interfaces/client_services.h"
#include "interfaces/settings.h"
#include "platform/utilities/host_document.h"
#include "widgets/dial.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

constexpr int DeviceCount = 16;
constexpr int BulkIntervals[] = {0, 5, 10, 15, 20, 30, 50, 100};
/// As stored in the settings, and the row of the dial box.
constexpr int VerticalDials = 1;

// An entry carries its port with it, since the host's list may change while the dialog is open.
constexpr int PortIdRole = Qt::UserRole;
// addItem() and currentData() use Qt::UserRole by default, so the id sits there and the name needs
// a role of its own.
constexpr int PortNameRole = Qt::UserRole + 1;

/// A value that the box does not offer leaves it at its first entry.
void selectValue(QComboBox& box, int value)
{
    // findData() gives -1 for a value it does not find, so a stored interval of 25 shows row 0, "0
    // ms".
    box.setCurrentIndex(std::max(box.findData(value), 0));
}

} // namespace

SetupDialog::SetupDialog(QWidget* parent)
    : DialogForm("SetupDialog", "Setup", {397, 255}, parent)
{
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Label and box share a row, and row goes up after the second, so the order of the calls is
    // the order on screen.
    const auto addRow = [&](const char* labelName, const char* text, const char* boxName) {
        auto* box = named<QComboBox>(boxName);
        auto* label = withText<QLabel>(labelName, text);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
        return box;
    };

    auto& surface = m_portBoxes[PortPair::Surface];
    auto& instrument = m_portBoxes[PortPair::Instrument];
    surface[PortDirection::Input] =
        addRow("MIDIInRemotePortLabel", "MIDI In Remote Port :", "MIDIInRemoteComboBox");
    surface[PortDirection::Output] =
        addRow("MIDIOutRemoteLabel", "MIDI Out Remote Port :", "MIDIOutRemoteComboBox");
    instrument[PortDirection::Input] = addRow("MIDIInLabel", "MIDI In Port :", "MIDIInComboBox");
    instrument[PortDirection::Output] = addRow("MIDIOutLabel", "MIDI Out Port :", "MIDIOutComboBox");
    m_deviceBox = addRow("DeviceNoLabel", "Device No. :", "DeviceNoComboBox");
    m_intervalBox = addRow("DumpIntervalLabel", "Bulk Interval :", "DumpIntervalComboBox");
    m_dialBox = addRow("DialMovementLabel", "Dial Mouse Control:", "DialMovementComboBox");

    // Shown from 1 but stored from 0: "16" stands for 15.
    for (int device = 0; device < DeviceCount; ++device)
        m_deviceBox->addItem(QString::number(device + 1), device);
    addEntries(m_dialBox, {"Rotate", "Up/Down or Left/Right"});
    init();

    auto* column = new QVBoxLayout(this);
    column->addWidget(group, 1);
    column->addLayout(makeButtonRow());
}

void SetupDialog::init()
{
    for (const int interval : BulkIntervals)
        m_intervalBox->addItem(QString("%1 ms").arg(interval), interval);
}

void SetupDialog::applyStoredDialMode()
{
    CDial::setVerticalMode(EditorSettings().value(SettingKey::VerticalDials).toInt() == VerticalDials);
}

void SetupDialog::execute()
{
    const Execution execution(*this);
    IMemAPI* memory = memAPI();
    IPrefsQuery* prefs = memory ? memory->MAPI_prefs() : nullptr;
    if (!prefs || !memory->MAPI_transport(PortPair::Instrument) || !memory->MAPI_transport(PortPair::Surface))
        return;

    // A rescan leaves the pairs without their ports.
    if (IClientServices* services = memory->MAPI_cs())
        services->CS_rescanMidiPorts();
    // Connected before the boxes are filled, since SetupMidiComboBox() asks the pair for its
    // current port first. A cancelled dialog leaves these connections in place.
    for (int pair = 0; pair < PortPair::Count; ++pair) {
        TMIDIProxyInOut* ports = memory->MAPI_transport(pair);
        ports->connectPorts(ports->portIds(), pair);
    }

    showChoices(*prefs);
    if (runModally(Sizing::Resizable))
        applyChoices(*prefs);
}

void SetupDialog::showChoices(IPrefsQuery& prefs)
{
    const EditorSettings settings;
    // The project's preference wins over the setting, but 0 counts as unset: preference 0 with
    // setting 20 gives 20, preference 5 with setting 20 gives 5.
    const auto storedNumber = [&](int preference, const char* setting) {
        const int preferred = prefs.PQ_value(preference).toInt();
        return preferred != 0 ? preferred : settings.value(setting).toInt();
    };
    selectValue(*m_dialBox, settings.value(SettingKey::VerticalDials).toInt());
    selectValue(*m_deviceBox, storedNumber(PrefKey::DeviceNumber, SettingKey::DeviceNumber));
    selectValue(*m_intervalBox, storedNumber(PrefKey::BulkInterval, SettingKey::BulkInterval));
    for (int pair = 0; pair < PortPair::Count; ++pair) {
        SetupMidiComboBox(prefs, settings, pair, PortDirection::Input);
        SetupMidiComboBox(prefs, settings, pair, PortDirection::Output);
    }
}

// The box must be empty at the call, as entries are only added. The port to select is the first id
// that is not null: the pair's own, then the project's, then the one in the settings.
void SetupDialog::SetupMidiComboBox(IPrefsQuery& prefs, const QSettings& settings, int pair, int direction)
{
    const TMIDIProxyInOut* ports = memAPI()->MAPI_transport(pair);
    const PortKeys& keys = PortKeyTable[pair][direction];
    QUuid current = ports->portId(direction);
    if (current.isNull())
        current = QUuid(prefs.PQ_value(keys.idPreference).toString());
    if (current.isNull())
        current = QUuid(settings.value(keys.idSetting).toString());

    QComboBox& box = *m_portBoxes[pair][direction];
    box.addItem(tr("Not Assigned"));
    const auto* accessor = dynamic_cast<const IMIDIPortAccessor*>(ports);
    for (const MidiPort& port : TMIDITransport::MIDIPorts(accessor, direction == PortDirection::Output)) {
        const QString shown = TMIDITransport::withoutDirectionTag(port.name);
        if (shown.isEmpty())
            break;
        box.addItem(shown, port.id);
        box.setItemData(box.count() - 1, port.name, PortNameRole);
    }
    // Row 0, "Not Assigned", is already current, since an empty box selects the first item it
    // gets.
    if (current.isNull())
        return;

    int row = box.findData(current, PortIdRole);
    // A port that is known but not in the host's list still gets a row, so the user sees what was
    // chosen. With "Not Assigned" and two ports, count() is 3, which becomes the index of the
    // added row.
    if (row < 0) {
        QString name = prefs.PQ_value(keys.namePreference).toString();
        if (name.isEmpty())
            name = settings.value(keys.nameSetting).toString();
        row = box.count();
        box.addItem(tr("N/A - ")
                    + (name.isEmpty() ? current.toString() : TMIDITransport::withoutDirectionTag(name)));
    }
    box.setCurrentIndex(row);
}

void SetupDialog::applyChoices(IPrefsQuery& prefs)
{
    IMemAPI* memory = memAPI();
    if (auto* document = serviceAs<NS_Utilities::TDocuSaveLoad>(memory))
        document->setModified(true);

    EditorSettings settings;
    const auto store = [&](int preference, const char* setting, const QComboBox& box) {
        prefs.PQ_setValue(preference, box.currentData());
        settings.setValue(setting, box.currentData());
    };
    settings.setValue(SettingKey::VerticalDials, m_dialBox->currentData());
    CDial::setVerticalMode(m_dialBox->currentData() == VerticalDials);
    store(PrefKey::BulkInterval, SettingKey::BulkInterval, *m_intervalBox);
    store(PrefKey::DeviceNumber, SettingKey::DeviceNumber, *m_deviceBox);

    for (int pair = 0; pair < PortPair::Count; ++pair) {
        const PortIds chosen{applyMidiComboBox(prefs, settings, pair, PortDirection::Input),
                             applyMidiComboBox(prefs, settings, pair, PortDirection::Output)};
        if (TMIDIProxyInOut* ports = memory->MAPI_transport(pair))
            ports->connectPorts(chosen, pair);
    }
    // Runs after the first loop is through, so a transport is handed over only when the pairs have
    // been connected to the chosen ports.
    for (int pair = 0; pair < PortPair::Count; ++pair) {
        if (TMIDIProxyInOut* ports = memory->MAPI_transport(pair))
            memory->MAPI_setTransport(ports, &prefs, pair, nullptr);
    }
}

// Entries without data, such as "Not Assigned", give a null id and an empty name, which replace
// what was stored before.
QUuid SetupDialog::applyMidiComboBox(IPrefsQuery& prefs, QSettings& settings, int pair, int direction)
{
    const QComboBox& box = *m_portBoxes[pair][direction];
    const PortKeys& keys = PortKeyTable[pair][direction];
    const QUuid id = box.currentData(PortIdRole).toUuid();
    // The name is kept as the host gave it; SetupMidiComboBox() takes the direction tag off when
    // it shows the name of an absent port.
    const QVariant name = box.currentData(PortNameRole);
    prefs.PQ_setValue(keys.idPreference, id.toString());
    prefs.PQ_setValue(keys.namePreference, name);
    settings.setValue(keys.idSetting, id.toString());
    settings.setValue(keys.nameSetting, name.toString());
    return id;
}
