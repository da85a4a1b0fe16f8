/*
 * Builds the main window's toolbar and turns its clicks into requests to open editor windows. The
 * constructor of ToolbarIEditorExtensions first creates the buttons and then connects them to its
 * own launch slots, which call openEditor() with a window and a number that says what to show
 * there. The document label follows the voice service: EX_setMemAPI() and OnDirty() call
 * SetDisplayString(), which asks the service for name and state. Until addDocumentLabel() has run,
 * a text for the label is dropped.
 */
#include "addons/dialogs/toolbar.h"

#include "addons/common/images.h"
#include "addons/dialogs/dialog_form.h"
#include "interfaces/editor_windows.h"
#include "interfaces/voice_data.h"
#include "platform/system/translation.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QStylePainter>
#include <QToolButton>

namespace {

constexpr QSize LeastSize(300, 34);
constexpr QSize IconSize(24, 24);
constexpr int MixerWindow = 1;

/// The windows of WindowGuid::VoiceLibrary.
constexpr int LibraryWindow = 1;
constexpr int ImportWindow = 2;
constexpr int EditWindow = 8;

/// Takes the room that is left. A path that needs more loses its beginning, so that name and "*" stay.
class PathLabel final : public QLabel {
public:
    PathLabel()
    {
        // A path is shown as it stands, even if it looks like markup.
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setContentsMargins(12, 0, 6, 0);
    }

    // No width is asked for, so a long path does not widen the toolbar; the expanding policy
    // brings the space.
    QSize sizeHint() const override { return {0, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    void paintEvent(QPaintEvent*) override
    {
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideLeft, contentsRect().width());
        QStylePainter(this).drawItemText(contentsRect(), Qt::AlignVCenter, palette(), true, shown,
                                         foregroundRole());
    }
};

} // namespace

CVarukToolbar::CVarukToolbar(QMainWindow* window)
    : QToolBar(window)
{
    setObjectName("CVarukToolbar");
    setMovable(false);
    setIconSize(IconSize);
    // No command would bring it back.
    toggleViewAction()->setVisible(false);
    if (window)
        window->addToolBar(this);
}

void CVarukToolbar::SetDisplayString(const QString& text)
{
    if (m_documentLabel)
        m_documentLabel->setText(text);
}

void CVarukToolbar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QToolBar::changeEvent(event);
}

QToolButton* CVarukToolbar::addButton(const char* name, const char* image)
{
    QAction* action = addAction(embeddedIcon(image), {});
    // QToolBar makes a QToolButton for a plain action, which is what the cast relies on.
    auto* button = static_cast<QToolButton*>(widgetForAction(action));
    button->setObjectName(name);
    return button;
}

void CVarukToolbar::addDocumentLabel()
{
    m_documentLabel = named<PathLabel>("DocumentNameLabel");
    addWidget(m_documentLabel);
}

void CKZQToolbar::createButtons()
{
    m_openButton = addButton("OpenButton", "varuk_ToolbarOpen.png");
    m_saveButton = addButton("SaveButton", "varuk_ToolbarSave.png");
    addSeparator();
    m_setupButton = addButton("SetupButton", "varuk_ToolbarSetup.png");
    addSeparator();
    m_transmitButton = addButton("TransmitButton", "varuk_ToolbarTransmitMulti.png");
    m_receiveButton = addButton("ReceiveButton", "varuk_ToolbarReceiveMulti.png");
    addSeparator();
    m_mixerButton = addButton("MixerButton", "varuk_ToolbarMixerIcon.png");
    addDocumentLabel();
    // Needs the buttons to be there, and the size below needs the complete bar: a hint of 280 x 40
    // becomes 300 x 40.
    languageChange();
    setMinimumSize(minimumSizeHint().expandedTo(LeastSize));
}

// Also runs on a language change event, through changeEvent(). It uses the buttons unchecked, so
// createButtons() must have set them.
void CKZQToolbar::languageChange()
{
    const std::pair<QToolButton*, const char*> tips[] = {
        {m_openButton, "Open..."},
        {m_saveButton, "Save..."},
        {m_setupButton, "Setup..."},
        {m_transmitButton, "Transmit Multi Bulk"},
        {m_receiveButton, "Receive Multi Bulk"},
        {m_mixerButton, "Show Part Mixer"},
    };
    for (const auto& [button, tip] : tips) {
        // Set on the action, from which the button takes its own tooltip. The next line reads it
        // back as the accessible name, since the buttons are created without a text.
        button->defaultAction()->setToolTip(QCoreApplication::translate("@tooltips", tip));
        button->setAccessibleName(button->toolTip());
    }
}

void CKZQToolbar::connectButtons(ToolbarIEditorExtensions* receiver)
{
    connect(m_openButton, &QToolButton::clicked, receiver, &ToolbarIEditorExtensions::launchOpen);
    connect(m_saveButton, &QToolButton::clicked, receiver, &ToolbarIEditorExtensions::launchSave);
    connect(m_setupButton, &QToolButton::clicked, receiver, &ToolbarIEditorExtensions::launchSetup);
    connect(m_transmitButton, &QToolButton::clicked, receiver, &ToolbarIEditorExtensions::launchTransmit);
    connect(m_receiveButton, &QToolButton::clicked, receiver, &ToolbarIEditorExtensions::launchReceive);
    connect(m_mixerButton, &QToolButton::clicked, receiver, &ToolbarIEditorExtensions::launchMixer);
}

ToolbarIEditorExtensions::ToolbarIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                   IClientServices* services, QMainWindow* window)
    : CKZQToolbar(window)
    , EditorExtensions(addOn, services)
{
    // Both functions are pure virtual in CVarukToolbar, so its constructor could not call them.
    createButtons();
    connectButtons(this);
}

int ToolbarIEditorExtensions::EX_setMemAPI(IMemAPI* memory)
{
    // The base class goes first, as SetDisplayString() looks the service up through memAPI().
    const int result = EditorExtensions::EX_setMemAPI(memory);
    SetDisplayString({});
    return result;
}

void ToolbarIEditorExtensions::SetDisplayString(const QString&)
{
    const auto* document = serviceAs<IVarukVoiceData>(memAPI());
    if (!document)
        return;
    const QString& name = document->getCurrentFileName();
    // The base version is named, or this would call itself. In English, a changed document without
    // a file name shows as "Untitled*".
    CVarukToolbar::SetDisplayString((name.isEmpty() ? translated("Untitled") : name)
                                    + (document->isDocDirty() ? "*" : ""));
}

// Setup, save, open, transmit, receive and store share one window, and the command tells it which
// of them is wanted.
void ToolbarIEditorExtensions::launchSetup()
{
    openEditor(services(), WindowGuid::Dialogs, Command::Setup);
}

void ToolbarIEditorExtensions::launchSave()
{
    openEditor(services(), WindowGuid::Dialogs, Command::Save);
}

void ToolbarIEditorExtensions::launchOpen()
{
    openEditor(services(), WindowGuid::Dialogs, Command::Open);
}

void ToolbarIEditorExtensions::launchTransmit()
{
    openEditor(services(), WindowGuid::Dialogs, Command::TransmitMulti);
}

void ToolbarIEditorExtensions::launchReceive()
{
    openEditor(services(), WindowGuid::Dialogs, Command::ReceiveMulti);
}

void ToolbarIEditorExtensions::launchMixer()
{
    openEditor(services(), WindowGuid::Mixer, MixerWindow);
}

void ToolbarIEditorExtensions::launchStore()
{
    openEditor(services(), WindowGuid::Dialogs, Command::Store);
}

// The edit, import and library windows share one GUID and differ only in the number.
void ToolbarIEditorExtensions::OnShowEditWindow()
{
    openEditor(services(), WindowGuid::VoiceLibrary, EditWindow);
}

void ToolbarIEditorExtensions::OnImport()
{
    openEditor(services(), WindowGuid::VoiceLibrary, ImportWindow);
}

void ToolbarIEditorExtensions::OnShowLibraryWindow()
{
    openEditor(services(), WindowGuid::VoiceLibrary, LibraryWindow);
}

// The service holds the mode, so each call flips what it reports; without the service nothing
// happens.
void ToolbarIEditorExtensions::OnMonitor()
{
    if (auto* voices = serviceAs<IVarukVoiceData>(memAPI()))
        voices->setMonitorMode(!voices->monitorMode());
}

void ToolbarIEditorExtensions::OnCompare()
{
    if (auto* voices = serviceAs<IVarukVoiceData>(memAPI()))
        voices->setCompareMode(!voices->compareMode());
}

// The buttons are looked up by object name and skipped if absent. setChecked() emits no clicked(),
// so slots on that signal do not run again.
void ToolbarIEditorExtensions::OnEnterCompareMode(bool on)
{
    if (auto* compare = findChild<QToolButton*>("CompareButton"))
        compare->setChecked(on);
    if (auto* store = findChild<QToolButton*>("StoreButton"))
        store->setEnabled(!on);
}
