/*
 * Registers the commands for the menus, toolbar and dialogs, and carries them out. A constant
 * table gives each command, or run of commands, its flags, menu entry and creator function;
 * describe() reads it to fill in the host's record and createEditor() to call the creator. A
 * creator returns a new editor, or does or schedules its work and returns null. Small dialog
 * subclasses supply what differs between commands that share a form. Notify() opens the toolbar
 * once the menus are built, and offers the presets after editors are reopened.
 */
#include "addons/common/add_on_base.h"
#include "addons/common/dialog_extensions.h"
#include "addons/common/panel/part_voice.h"
#include "addons/dialogs/about_dialog.h"
#include "addons/dialogs/file_commands.h"
#include "addons/dialogs/lists/value_lists.h"
#include "addons/dialogs/lists/voice_list.h"
#include "addons/dialogs/setup_dialog.h"
#include "addons/dialogs/store_dialog.h"
#include "addons/dialogs/toolbar.h"
#include "addons/dialogs/transfers/receive_dialogs.h"
#include "addons/dialogs/transfers/transmit_dialogs.h"
#include "interfaces/editor_windows.h"
#include "interfaces/voice_data.h"
#include "platform/appserver/gui_thread.h"
#include "platform/system/module_folder.h"
#include "platform/system/slips.h"
#include "platform/utilities/utilities.h"

#include <QMainWindow>
#include <QMdiArea>

namespace {

// How long file() waits before the command runs from the event loop.
constexpr std::chrono::milliseconds FileCommandDelay(50);
/// Lets the reopened windows appear first.
constexpr std::chrono::milliseconds PresetOfferDelay(250);

/// Has the service send something; there may be nothing to send.
class ITransmitAction {
public:
    virtual ~ITransmitAction() = default;
    virtual void perform(IMemAPI* memory) = 0;
};

/// Sends the edit buffer's voice: as it is stored or, if `Edited`, as it is now.
template <bool Edited>
class MonitorAction final : public ITransmitAction {
public:
    void perform(IMemAPI* memory) override
    {
        // Without a service that offers voice data nothing is sent, and the caller isn't told.
        auto* voices = serviceAs<IVarukVoiceData>(memory);
        if (!voices)
            return;
        short bank = 0;
        short voice = 0;
        bool derived = false;
        voices->getEditBufferVoice(bank, voice, derived);
        // The stored voice goes out whatever `derived` says. The edited one goes out only if
        // `derived` is false; otherwise neither call is made.
        if (!Edited)
            voices->monitorVoice(bank, voice);
        else if (!derived)
            voices->monitorEditBuffVoice(bank, voice);
    }
};

using MonitorEditVoiceAction = MonitorAction<true>;
using MonitorVoiceAction = MonitorAction<false>;

class DialogsAddOnHelper;

/// The File, Setup and Help menus, the toolbar, and every dialog.
class DialogsAddOn final : public AddOn {
public:
    DialogsAddOn();
    ~DialogsAddOn() override;

    HRESULT Initialise(IMemAPI* memory, IClientServices* services) override;
    HRESULT Notify(int event) override;

    /// The parent of all that the add-on creates; null while there is no workspace.
    QWidget* mainWindow() const;
    /// Null while there is one.
    QWidget* createToolbar();

private:
    bool describe(int index, COMMAND_DESC& record) const override;
    QWidget* createEditor(int index) override;

    // Guards against a second toolbar; null again once the toolbar is destroyed or the user
    // interface is removed.
    QPointer<QWidget> m_toolbar;
    // The helper deletes itself after its offer, which makes this null and lets a later reopening
    // create another.
    QPointer<DialogsAddOnHelper> m_helper;
};

/// Offers to receive the presets a moment after it is made, and then deletes itself.
class DialogsAddOnHelper final : public QObject {
public:
    explicit DialogsAddOnHelper(DialogsAddOn& addOn)
        : m_addOn(addOn)
    {
        // The timer is bound to this object, so deleting the helper first cancels the offer.
        QTimer::singleShot(PresetOfferDelay, this, &DialogsAddOnHelper::performAction);
    }

private:
    void performAction()
    {
        // The command may run for long, and if the add-on is destroyed meanwhile its destructor
        // deletes this helper. The guard then keeps deleteLater() from being called on a dead
        // object.
        const QPointer alive = this;
        openEditor(m_addOn.services(), WindowGuid::Dialogs, Command::ReceivePresets);
        if (alive)
            deleteLater();
    }

    // Stays valid because the add-on's destructor deletes the helper.
    DialogsAddOn& m_addOn;
};

// Supplies the add-on, its services and the main window to the extension class, so that creators
// need to pass only the add-on. The parent is looked up at construction and can be null while
// there is no workspace.
template <class Form>
class Dialog : public DialogsIEditorExtensions<Form> {
public:
    explicit Dialog(DialogsAddOn& addOn, const QString& name = {})
        : DialogsIEditorExtensions<Form>(&addOn, addOn.services(), addOn.mainWindow(), name)
    {
    }
};

// A transmitting dialog whose sending step is handed in as an action. It owns the action, which
// therefore lives as long as the dialog and can be used whenever startTransmit() is called.
class TransmitProgressIEditorExtensions final : public Dialog<TransmittingDialog> {
public:
    TransmitProgressIEditorExtensions(DialogsAddOn& addOn, std::unique_ptr<ITransmitAction> action)
        : Dialog(addOn)
        , m_action(std::move(action))
    {
    }

    // Reports S_OK however the transmission went.
    HRESULT EX_execute() override
    {
        transmit();
        return S_OK;
    }

private:
    void startTransmit() override { m_action->perform(memAPI()); }

    const std::unique_ptr<ITransmitAction> m_action;
};

// Lets one list dialog serve several parameters: the overrides return what the creator passed in.
// The base constructor can't reach these overrides, so the answers count only once the object is
// complete.
class ListSelectIEditorExtensions final : public Dialog<ArpSelectDialog> {
public:
    ListSelectIEditorExtensions(DialogsAddOn& addOn, const QString& namedAddress, bool parameterRange,
                                const QString& caption)
        : Dialog(addOn)
        , m_namedAddress(namedAddress)
        , m_parameterRange(parameterRange)
        , m_caption(caption)
    {
    }

private:
    QString parameterName() const override { return m_namedAddress; }
    bool useParameterRange() const override { return m_parameterRange; }
    QString captionText() const override { return m_caption; }

    const QString m_namedAddress;
    const bool m_parameterRange;
    const QString m_caption;
};

// The same idea for waves, where only the parameter's address differs between the drum and element
// commands.
class WaveListIEditorExtensions final : public Dialog<WaveSelectDialog> {
public:
    WaveListIEditorExtensions(DialogsAddOn& addOn, const QString& namedAddress)
        : Dialog(addOn)
        , m_namedAddress(namedAddress)
    {
    }

private:
    QString parameterName() const override { return m_namedAddress; }

    const QString m_namedAddress;
};

/// Makes a command's editor, or does its work and returns null. `nth` counts within a row of the table.
using Creator = QWidget* (*)(DialogsAddOn& addOn, int nth);

// Creator for forms that need nothing beyond the add-on; the position within the row is ignored.
template <class Form>
QWidget* dialog(DialogsAddOn& addOn, int)
{
    return new Dialog<Form>(addOn);
}

QWidget* about(DialogsAddOn& addOn, int)
{
    return new Dialog<AboutDialog>(addOn, "About box");
}

/// Editors are created under the memory lock, which must not wait for the user to read a complaint.
QWidget* manual(DialogsAddOn& addOn, int)
{
    // The main window is both the target of the posted call and the parent for the help display.
    // The function itself returns at once with no editor.
    postToGuiThread(addOn.mainWindow(), [window = addOn.mainWindow()] {
        NS_Utilities::ShowHelpDocumentation(translated("VARUK RQ Zentrova"), window, translated("Manual.pdf"),
                                            GetModuleFolder());
    });
    return nullptr;
}

QWidget* toolbar(DialogsAddOn& addOn, int)
{
    return addOn.createToolbar();
}

QWidget* closeWindow(DialogsAddOn& addOn, int)
{
    // The work is done by this call, so there is no editor to return.
    addOn.services()->CS_closeTopLevel();
    return nullptr;
}

/// The command runs from the event loop, because the service also asks for a save in the middle of an open.
template <FileCommand Kind>
QWidget* file(DialogsAddOn& addOn, int)
{
    // The command gets its memory service before the timer is set, since EX_execute() runs later
    // without arguments. The timer is bound to the command, so nothing runs if that is deleted
    // within the delay.
    auto* command = new FileIEditorExtensions(Kind, &addOn, addOn.mainWindow());
    command->EX_setMemAPI(addOn.memory());
    QTimer::singleShot(FileCommandDelay, command, &FileIEditorExtensions::EX_execute);
    return nullptr;
}

QWidget* voiceList(DialogsAddOn& addOn, int part)
{
    auto* list = new Dialog<VoiceList>(addOn);
    // The position within the row is the part, counted from 0: the row's first command gives
    // channel 0.
    list->setChannel(part);
    return list;
}

// Picks the action by type; the progress dialog made here owns the instance.
template <class Action>
QWidget* monitor(DialogsAddOn& addOn, int)
{
    return new TransmitProgressIEditorExtensions(addOn, std::make_unique<Action>());
}

QWidget* arpeggioList(DialogsAddOn& addOn, int)
{
    return new ListSelectIEditorExtensions(addOn, "00kCommon/kCommARPType", false, "Arp Select Dialog");
}

QWidget* keyArpeggioList(DialogsAddOn& addOn, int key)
{
    // Keys count from 0 and addresses from 1: key 0 gives "00kCommon/kCommARPSF1Type" and key 4
    // gives "00kCommon/kCommARPSF5Type".
    return new ListSelectIEditorExtensions(addOn, QString("00kCommon/kCommARPSF%1Type").arg(key + 1), false,
                                           "Arp Select Dialog");
}

QWidget* phraseList(DialogsAddOn& addOn, int voiceKind)
{
    // Indexed without a check. The table row has a count of 3, so `voiceKind` is 0, 1 or 2; a
    // larger count would need more entries here.
    constexpr const char* Phrases[] = {"00kNormalAudition/kNrmAudPhraseNumber",
                                       "00kDrumAudition/kDrmAudPhraseNumber",
                                       "00kPluginAudition/kPlgAudPhraseNumber"};
    return new ListSelectIEditorExtensions(addOn, Phrases[voiceKind], true, "Audition Phrase List");
}

QWidget* drumWaveList(DialogsAddOn& addOn, int)
{
    return new WaveListIEditorExtensions(addOn, "FEkDrumKey/kDrmKeyWaveNumber");
}

QWidget* elementWaveList(DialogsAddOn& addOn, int element)
{
    auto* list = new WaveListIEditorExtensions(addOn, "FEkNormalElement/kNrmElmWaveNumber");
    // The row covers four elements, so positions 0 to 3 become elements 1 to 4.
    list->setElement(element + 1);
    return list;
}

// A top-level menu, shared by the entries that point to it, so its text, key and id are written
// once.
struct Menu {
    const char* text;
    int sortKey;
    int id;
};

// Entries in the table keep the addresses of these menus, which works because they have static
// storage. The keys leave a gap between 2 and 100, where the Common Detail add-on puts its Windows
// menu with 4.
constexpr Menu FileMenu{"&File", 1, 1040};
constexpr Menu SetupMenu{"&Setup", 2, 1020};
constexpr Menu HelpMenu{"&Help", 100, 1050};

struct MenuEntry {
    // Null means that the command is in no menu; describe() then leaves out the text, id and
    // accelerator.
    const Menu* menu = nullptr;
    int sortKey = COMMAND_DESC::DefaultSortKey;
    int id = COMMAND_DESC::NoId;
    // Holds the untranslated literal, so the table can be constant; describe() translates it each
    // time it is asked.
    const char* text = "";
    const char* accelerator = "";
};

// The flag sets build on each other: Run is Window plus Execute, and RunUnlocked is Run plus
// NoLock. A change to Window thus reaches all three.
constexpr CommandFlags Window = CommandFlag::SingleInstance;
constexpr CommandFlags Run = Window | CommandFlag::Execute;
constexpr CommandFlags RunUnlocked = Run | CommandFlag::NoLock;
constexpr CommandFlags Separated = CommandFlag::SeparatorBefore;

/// `count` commands from `first` on.
struct CommandRow {
    int first = 0;
    // A row covers the numbers from `first` up to, but not including, `first + count`. The default
    // of 0 covers none.
    int count = 0;
    Creator create = nullptr;
    const char* caption = "";
    // Rows that name no flags are run as commands; the toolbar row overrides this with Window.
    CommandFlags flags = Run;
    MenuEntry entry = {};
};

// clang-format off
constexpr CommandRow Commands[] = {
    {Command::New,         1, file<FileCommand::New>,         "New",    RunUnlocked, {&FileMenu, 1, 1113, "&New", "Ctrl+N"}},
    {Command::Open,        1, file<FileCommand::Open>,        "Open",   RunUnlocked, {&FileMenu, 2, 1114, "&Open...", "Ctrl+O"}},
    {Command::ImportVoice, 1, file<FileCommand::ImportVoice>, "Import", RunUnlocked, {&FileMenu, 3, 1115, "&Import Voice...", "Ctrl+I"}},
    {Command::Save,        1, file<FileCommand::Save>,        "Save",   RunUnlocked, {&FileMenu, 4, 1116, "&Save", "Ctrl+S"}},
    {Command::SaveAs,      1, file<FileCommand::SaveAs>,      "SaveAs", RunUnlocked, {&FileMenu, 5, 1117, "Save &As..."}},

    {Command::Setup,          1, dialog<SetupDialog>,        "Setup",          Run, {&SetupMenu, 0, 1107, "Set&up..."}},
    {Command::TransmitMulti,  1, dialog<TransmittingDialog>, "Transmit Multi", Run, {&SetupMenu, 1, 1108, "Transmit Multi Bulk", "Ctrl+T"}},
    {Command::ReceiveMulti,   1, dialog<ReceivingDialog>,    "Receive Multi",  Run, {&SetupMenu, 2, 1109, "Receive Multi Bulk", "Ctrl+R"}},
    {Command::TransmitVoices, 1, dialog<TransmitDialog>,     "TransmitVoice",  Run, {&SetupMenu, 3, 1110, "Transmit Voice Bulk..."}},
    {Command::ReceiveVoices,  1, dialog<ReceiveDialog>,      "ReceiveVoice",   Run, {&SetupMenu, 4, 1111, "Receive Voice Bulk"}},

    {Command::Manual, 1, manual, "Manual", Run,             {&HelpMenu, 0, 1150, "&Manual...", "F1"}},
    {Command::About,  1, about,  "About",  Run | Separated, {&HelpMenu, 1, 1151, "&About..."}},

    {Command::Toolbar,             1, toolbar,                     "Toolbar", Window},
    {Command::Close,               1, closeWindow,                 "Close", RunUnlocked | Separated, {nullptr, 100}},
    {Command::ReceivePresets,      1, dialog<PresetReceiveDialog>, "Receive Preset Voices"},
    {Command::VoiceList,   PartCount, voiceList,                   "Part Voice"},
    {Command::SampleVoiceList,     1, dialog<VoiceListCategory>,   "Voice List"},
    {Command::ArpeggioSelect,      1, arpeggioList,                "Arp Select"},
    {Command::KeyArpeggioSelect,   5, keyArpeggioList},
    {Command::PhraseSelect,        3, phraseList,                  "Phrase Select"},
    {Command::DrumWaveSelect,      1, drumWaveList,                "Wave Select"},
    {Command::ElementWaveSelect,   4, elementWaveList,             "Wave Select"},
    {Command::Store,               1, dialog<StoreDialog>},
    {Command::TransmitEditVoice,   1, monitor<MonitorEditVoiceAction>},
    {Command::TransmitMemoryVoice, 1, monitor<MonitorVoiceAction>},
};
// clang-format on

/// A number without a row is a command that does nothing.
CommandRow rowOf(int index)
{
    // The first matching row wins, so ranges must not overlap. The key arpeggio row has a count of
    // 5 and matches its first number and the four after it.
    const auto* row = std::ranges::find_if(Commands, [index](const CommandRow& candidate) {
        return index >= candidate.first && index < candidate.first + candidate.count;
    });
    // Returned by value, so that an unmatched number can get a default row, whose null creator
    // makes createEditor() return null.
    return row == std::end(Commands) ? CommandRow() : *row;
}

DialogsAddOn::DialogsAddOn()
    : AddOn(WindowGuid::Dialogs, Command::Count)
{
}

DialogsAddOn::~DialogsAddOn()
{
    // The helper refers to this object and may still have a timer pending, so it must not outlive
    // it. Deleting null is harmless if there is none.
    delete m_helper;
}

HRESULT DialogsAddOn::Initialise(IMemAPI* memory, IClientServices* services)
{
    AddOn::Initialise(memory, services);
    // Applied even when no memory or services were passed.
    SetupDialog::applyStoredDialMode();
    // The ports are rescanned before the settings are read, and both steps are left out unless
    // both pointers are given.
    if (memory && services) {
        services->CS_rescanMidiPorts();
        memory->MAPI_readSettings();
    }
    return S_OK;
}

HRESULT DialogsAddOn::Notify(int event)
{
    switch (event) {
    // The toolbar is opened as an ordinary command, so it comes back through createEditor() and
    // the table to createToolbar().
    case UiEvent::MenusBuilt: openEditor(services(), WindowGuid::Dialogs, Command::Toolbar); break;
    case UiEvent::UiRemoved:
        if (QWidget* window = mainWindow())
            window->removeEventFilter(m_toolbar);
        // The old window may linger while its dialogs end, and the next one needs a toolbar of its own.
        m_toolbar.clear();
        break;
    case UiEvent::EditorsReopened:
        // While an offer is still pending, another reopening adds no second one.
        if (!m_helper)
            m_helper = new DialogsAddOnHelper(*this);
        break;
    }
    // Other events are ignored and also give S_OK.
    return S_OK;
}

QWidget* DialogsAddOn::mainWindow() const
{
    // Looked up on every call, so callers must expect null or a different window after the user
    // interface has been removed and rebuilt.
    const QWidget* workspace = memory() ? memory()->MAPI_workspace(nullptr) : nullptr;
    return workspace ? workspace->parentWidget() : nullptr;
}

bool DialogsAddOn::describe(int index, COMMAND_DESC& record) const
{
    const CommandRow row = rowOf(index);
    const MenuEntry& entry = row.entry;
    // These three fields are set for every command, with or without a menu. Close, for one, is in
    // no menu but still passes on its sort key of 100.
    record.flags = row.flags;
    record.caption = row.caption;
    // Narrowed to 16 bits, so sort keys in the table must stay between 0 and 65535.
    record.itemSortKey = static_cast<std::uint16_t>(entry.sortKey);
    if (entry.menu) {
        fillMenuCommand(record, {{translated(entry.menu->text), entry.menu->sortKey, entry.menu->id},
                                 entry.sortKey,
                                 entry.id,
                                 row.caption,
                                 translated(entry.text),
                                 translated(entry.accelerator)});
    }
    // True for any index; a number without a row gets an empty caption and the default flags.
    return true;
}

QWidget* DialogsAddOn::createEditor(int index)
{
    const CommandRow row = rowOf(index);
    // The creator receives the offset from the row's first number: the third command of the
    // element wave row gets 2.
    return row.create ? row.create(*this, index - row.first) : nullptr;
}

QWidget* DialogsAddOn::createToolbar()
{
    // One toolbar at a time: a repeated command makes nothing while the first still exists.
    if (m_toolbar)
        return nullptr;
    // The cast gives null if there is no main window or it isn't a QMainWindow.
    m_toolbar = new ToolbarIEditorExtensions(this, services(), qobject_cast<QMainWindow*>(mainWindow()));
    // Without a service the toolbar is still made and returned, only not connected.
    if (IMemAPI* service = memory()) {
        // Pairs a signal of the service with a slot of the toolbar. These are text signatures
        // matched at run time, so a renamed slot or changed argument isn't noticed when compiling,
        // only by the check below.
        const std::pair<const char*, const char*> links[] = {
            {SIGNAL(currentFileNameChanged(QString)), SLOT(SetDisplayString(QString))},
            {SIGNAL(onDirty(bool)), SLOT(OnDirty(bool))},
            {SIGNAL(enterCompareMode(bool)), SLOT(OnEnterCompareMode(bool))},
        };
        for (const auto& [signal, slot] : links)
            VARUK_ENSURE(service->MAPI_signalSlot(signal, m_toolbar, slot, true) == S_OK);
    }
    return m_toolbar;
}

} // namespace

IGenericEditorPluginInterface* varuk_kzq_factory()
{
    // If memory for the object runs out this gives null instead of throwing; the caller receives
    // the new add-on otherwise.
    return new (std::nothrow) DialogsAddOn;
}
