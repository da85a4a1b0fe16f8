// The part of CUserInterfaceServer that saves the open windows and brings them back.

#include "hostbridge/component/component.h"
#include "hostbridge/midi/port_pair.h"
#include "hostbridge/ui/user_interface_server.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/gui_thread.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/freed_memory.h"
#include "platform/utilities/utilities.h"

#include <QDataStream>

namespace {

/// For a window that was saved rolled up to its title.
constexpr int UnrolledHeight = 100;

/// Beyond any screen a stored geometry is damage, and the window is better off in a new place.
bool isPlausible(const QRect& geometry)
{
    constexpr QRect AnyScreen(QPoint(-16384, -16384), QPoint(16384, 16384));
    return geometry.isValid() && AnyScreen.contains(geometry.topLeft())
           && AnyScreen.contains(geometry.bottomRight());
}

} // namespace

HRESULT CUserInterfaceServer::CS_saveLayout(QDataStream& stream)
{
    Layout layout;
    if (!m_reopening) {
        layout = m_editors.shownLayout();
        // A project that is saved while the page is away keeps its windows.
        if (layout.empty())
            layout = m_waiting.latest();
    }
    writeLayout(stream, layout);
    return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_loadLayout(QDataStream& stream)
{
    if (m_reopening)
        return S_OK;
    m_waiting.load(readLayout(stream));
    connectInstrumentPorts();
    return stream.status() == QDataStream::Ok ? S_OK : E_FAIL;
}

HRESULT CUserInterfaceServer::CS_restoreLayout(bool fromStash)
{
    if (fromStash)
        unstashLayout();
    else
        requestReopen(true);
    return S_OK;
}

void CUserInterfaceServer::stashLayout()
{
    if (!m_reopening)
        m_waiting.stash(m_editors.shownLayout());
}

void CUserInterfaceServer::unstashLayout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (m_waiting.unstash())
        connectInstrumentPorts();
    requestReopen(false);
}

bool CUserInterfaceServer::requestReopen(bool force)
{
    const bool pending = !m_waiting.entries().empty();
    if ((pending || force || m_firstShowingPending) && !m_reopenRequested.exchange(true))
        postToGuiThread(this, [this] { reopenSavedEditors(); });
    return pending;
}

bool CUserInterfaceServer::reopenSavedEditors()
{
    if (!NS_Utilities::mainThreadRunning())
        return false;
    const BusyScope busy(*this);
    m_reopening = true;
    const bool opened = mayGoOnReopening() && reopenEntries(m_waiting.entries());
    m_reopening = false;
    m_reopenRequested = false;
    m_owner.notify(UiEvent::EditorsReopened);
    return opened;
}

bool CUserInterfaceServer::reopenEntries(const Layout& layout)
{
    CAppServer::PrepareForBusyAction();
    bool opened = false;
    for (const LayoutEntry& entry : layout) {
        processEventsExceptUserInput();
        // If the page went meanwhile, its next showing starts over.
        if (!mayGoOnReopening())
            return opened;
        opened |= reopen(entry);
    }
    if (layout.empty())
        m_opener.open(QUuid(), CommandOpener::StartUpCommands, {});
    m_waiting.load({});
    m_firstShowingPending = false;
    // Most of the windows' pictures were decoded on threads that have ended by now, whose heaps no other
    // thread uses until the next one starts.
    returnFreedMemory();
    return opened;
}

bool CUserInterfaceServer::reopen(const LayoutEntry& entry)
{
    const auto key = EditorKey::fromText(entry.key);
    if (!key)
        return false;
    OpenOptions options{.description = Description::Extended, .windowsOnly = true};
    if (isPlausible(entry.geometry)) {
        options.geometry = entry.geometry;
        if (entry.geometry.height() == 1)
            options.geometry->setHeight(UnrolledHeight);
    }
    QWidget* editor = m_opener.open(key->guid, key->index, options);
    if (IEditorExtensions* extensions = extensionsOf(editor))
        extensions->loadPrivateData(entry.privateData);
    return editor != nullptr;
}

bool CUserInterfaceServer::mayGoOnReopening() const
{
    IMemAPI* memory = m_owner.memory();
    return m_editors.workspace() && memory && memory->MAPI_closingDown(false) != S_OK;
}

void CUserInterfaceServer::connectInstrumentPorts()
{
    IPrefsQuery& preferences = m_owner.preferences();
    if (const auto pair = m_owner.portPair(PortPair::Instrument))
        pair->connectPorts({preferences.PQ_portGuid(false), preferences.PQ_portGuid(true)},
                           PortPair::Instrument);
}
