/*
 * Builds the service, takes it down, and turns the host's calls on recall, ports, MIDI and
 * persistence into calls on the model, the port routing, the recall and the Qt-side object. The
 * constructor makes these parts in the order in which they need one another. finalRelease() stops
 * the traffic on the caller's thread, and the destructor then runs on the GUI thread. memory()
 * holds the interface mutex for as long as its result lives, so a temporary guards one expression
 * and a named one guards its block.
 */
#include "service/api/memory_service.h"

#include "interfaces/host_plugin.h"
#include "interfaces/preferences.h"
#include "model/map/memory_map.h"
#include "platform/appserver/gui_thread.h"
#include "platform/system/module_folder.h"
#include "platform/system/translation.h"
#include "platform/utilities/utilities.h"
#include "service/addresses/address_registry.h"
#include "service/api/host_record.h"
#include "service/qt_side/qt_side_object.h"
#include "service/qt_side/user_messages.h"
#include "service/transfers/recall_logic.h"

#include <QLocale>
#include <QTranslator>

namespace {

// Stands in only when there are no preferences at all. A chosen interval of 0 is a value of its
// own and stays 0 ms.
constexpr std::chrono::milliseconds RecallIntervalWithoutPreferences(5);

/// It removes itself from the application when it is destroyed.
std::unique_ptr<QTranslator> installTranslation()
{
    // Without a file for the system's language the result is null, and nothing is installed.
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(GetModuleFolder() + "/varuk_" + QLocale::system().name() + ".qm"))
        return nullptr;
    moveToGuiThread(*translator);
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

ByteView messageOf(const std::uint8_t* bytes, int length)
{
    // A null pointer or a length of zero or less becomes an empty view, so a negative length is
    // never turned into a huge size.
    return bytes && length > 0 ? ByteView(bytes, length) : ByteView();
}

} // namespace

VarukIMemAPI::VarukIMemAPI(IUnknown* outer)
    : ComObject(outer)
    , m_translator(installTranslation())
{
    // Balanced by the release at the end of the destructor, after the model has gone.
    AddRefNamedAddressRegistry();
    initialize();
    // The model shares the mutex that memory() locks, so both sides exclude each other.
    m_memory = std::make_unique<CSynthMemory>(&m_task, interfaceMutex());

    m_qtSide = new VarukIMemAPIQObject(*this);
    setQself(m_qtSide);
    m_memory->ConnectOpenGuiWindow(m_qtSide, &VarukIMemAPIQObject::internalOpenGuiWindow);
    m_recall = std::make_unique<RecallLogic>(*this);
    // Direct, so the slot runs at once on the emitting thread and does not wait for an event loop.
    QObject::connect(m_recall.get(), &RecallLogic::recallComplete, m_qtSide,
                     &VarukIMemAPIQObject::OnRecallComplete, Qt::DirectConnection);
    moveToGuiThread(*m_qtSide);
    moveToGuiThread(*m_recall);

    // The alert task starts once the model, the Qt-side object and the recall all exist.
    m_task.start();
    reportLoadFailure();
}

void VarukIMemAPI::finalRelease()
{
    // The ports, the preferences and the sink may be gone as soon as the last Release() returns.
    MAPI_closingDown(true);
    // With neither ports nor preferences, MAPI_setTransport() stops the transfers before it clears
    // the preferences. The first pass therefore still has them at hand.
    for (int pair = 0; pair < PortPair::Count; ++pair)
        MAPI_setTransport(nullptr, nullptr, pair, nullptr);
    setClientServices(nullptr);
    m_task.stop();
    // The Qt objects were moved to the GUI thread, so they have to be destroyed there too.
    runOnGuiThread(nullptr, [this] { delete this; });
}

VarukIMemAPI::~VarukIMemAPI()
{
    // The recall goes first: it refers to this service and is connected to the Qt-side object,
    // which terminate() deletes.
    m_recall.reset();
    terminate();
    {
        // The block gives the mutex back before the remaining members are destroyed.
        const InterfaceLock lock(interfaceMutex());
        m_memory.reset();
    }
    ReleaseNamedAddressRegistry();
}

void VarukIMemAPI::reportLoadFailure()
{
    // The lock ends with this initialisation. The message boxes work on a copy of the errors and
    // do not hold up the model.
    if (const auto errors = memory()->takeSurfaceErrors(); !errors.empty()) {
        runOnGuiThread(m_qtSide, [errors] {
            for (const RemoteError& error : errors)
                ShowRemoteError(error.caption, error.text);
        });
    }

    const MemoryMaps::Failure failure = memory()->loadFailure();
    if (failure == MemoryMaps::Failure::None)
        return;
    const char* text =
        failure == MemoryMaps::Failure::MultiMap
            ? "Failed creating memory map!\n - Check your ZEVoviri folder is installed correctly"
            : "Failed creating voice memory map!\n - Check your ZEVoviri folder is installed correctly";
    // The captured pointer leads to a string literal, so it is still valid when the GUI thread
    // gets to it.
    runOnGuiThread(m_qtSide, [text] { showInstallationError(translated(text)); });
}

void VarukIMemAPI::newMultiMemory()
{
    {
        // One lock spans all three steps, so no other thread meets new maps that have no outputs
        // yet. attach() locks again, which the recursive mutex allows.
        const auto locked = memory();
        stopTransfers();
        locked->CreateMemoryMaps();
        // Attaching a pair to itself changes no pointer, but hands the MIDI outputs and the device
        // number to the memory again.
        for (int pair = 0; pair < PortPair::Count; ++pair)
            m_ports.attach(pair, m_ports.pair(pair));
    }
    // Stands outside the block because it brings up message boxes.
    reportLoadFailure();
}

void VarukIMemAPI::stopTransfers()
{
    m_recall->interrupt();
    m_qtSide->stopBulkRequest();
}

void VarukIMemAPI::stopTransfersAfterLoad()
{
    m_recall->interrupt();
    if (!m_qtSide->isTransmitting())
        m_qtSide->stopBulkRequest();
}

ComPtr<IVDPreferences> VarukIMemAPI::hostPreferences()
{
    const InterfaceLock lock(interfaceMutex());
    ComPtr<IVDPreferences> host;
    if (IPrefsQuery* prefs = MAPI_prefs())
        prefs->PQ_hostPreferences(host.out());
    return host;
}

std::optional<std::chrono::milliseconds> VarukIMemAPI::bulkInterval()
{
    const InterfaceLock lock(interfaceMutex());
    IPrefsQuery* prefs = MAPI_prefs();
    if (!prefs)
        return std::nullopt;
    // A negative number counts as no pause: -20 gives 0 ms. Text that is no number gives 0 as
    // well.
    return std::chrono::milliseconds(std::max(prefs->PQ_value(PrefKey::BulkInterval).toInt(), 0));
}

void VarukIMemAPI::publishPresetState()
{
    // Without a voice map the preference becomes 0, as it does when the map has no preset data.
    const auto locked = memory();
    if (IPrefsQuery* prefs = MAPI_prefs())
        prefs->PQ_setValue(PrefKey::PresetVoicesPresent,
                           int{locked->voiceMap() && locked->voiceMap()->hasPresetData()});
}

MemAPITask* VarukIMemAPI::MAPI_task(HRESULT* error)
{
    // The task is a member of the service, so the pointer is good for no longer than the service
    // itself.
    return answer(&m_task, error);
}

void VarukIMemAPI::alertAddress(short high, short low, short middle)
{
    // A negative high byte means that no single address is meant: the task is woken without one.
    // Note the order, which changes from high, low, middle to high, middle, low.
    if (high >= 0)
        m_task.alertObservers({high, middle, low});
    m_task.alert();
}

void VarukIMemAPI::refreshAllObservers()
{
    if (NS_Utilities::mainThreadRunning())
        observers().alertAll();
}

HRESULT VarukIMemAPI::MAPI_postUiEvent(std::uint32_t code)
{
    postToGuiThread(m_qtSide, [this, code] { m_qtSide->uiEvent(code); });
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_startRecall(int, bool upload, std::uint32_t features, IRecallProgressSink* sink,
                                       int)
{
    const auto connected = [this] {
        return m_ports.isInstrumentConnected(PortDirection::Input)
               && m_ports.isInstrumentConnected(PortDirection::Output);
    };
    // The settings are read only if a direction is lacking, so working connections are left alone.
    // The second check decides whether that has helped.
    if (!connected())
        m_ports.readSettings();
    if (!connected()) {
        const QString text =
            editorCaption() + QCoreApplication::translate("VarukIMemAPI", " ports are not setup!");
        m_recall->refuse(sink, text);
        return E_FAIL;
    }
    m_recall->start(features, upload, sink, bulkInterval().value_or(RecallIntervalWithoutPreferences));
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_recallFeatureList(int* preselected, OLECHAR** names, int* reserved, int* offline,
                                             int* options)
{
    // Tested by hand, so that no string is made that nobody takes.
    if (names)
        *names = CreateOLEString(RecallLogic::featureList());
    storeIfWanted(preselected, -1);
    storeIfWanted(reserved, 0);
    storeIfWanted(offline, 0);
    storeIfWanted(options, RecallLogic::recallOptions());
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_cancelRecall()
{
    m_recall->cancel();
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_setTransport(TMIDIProxyInOut* ports, IPrefsQuery* prefs, int pair,
                                        IClientServices* services)
{
    const InterfaceLock lock(interfaceMutex());
    // Comes before the range check, so the services are taken over even if the pair is refused.
    if (services)
        setClientServices(services);
    // attach() uses the number as an array index without checking it.
    if (pair < 0 || pair >= PortPair::Count)
        return E_INVALIDARG;
    // While the preferences are still at hand, through which the host gets its MIDI thru back.
    if (!ports && (pair == PortPair::Instrument || !prefs))
        stopTransfers();
    // Must precede attach(), which reads the device number from the preferences and writes the
    // preset state to them.
    setPrefs(prefs);
    m_ports.attach(pair, ports);
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_sendMidi(const std::uint8_t* bytes, int length)
{
    m_ports.send(messageOf(bytes, length));
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_midiIn(const std::uint8_t* bytes, int length, bool prependF0, bool remote)
{
    if (remote)
        m_ports.receiveFromSurface(messageOf(bytes, length));
    else
        memory()->ReceiveMidi(messageOf(bytes, length), prependF0);
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_portMidiIn(int pair, const std::uint8_t* bytes, int length, bool prependF0,
                                      bool remote)
{
    // The flag has to agree with the pair: the instrument's pair takes messages with remote false,
    // the surface's pair those with remote true. Anything else is dropped with S_OK.
    return remote == (pair != PortPair::Instrument) ? MAPI_midiIn(bytes, length, prependF0, remote) : S_OK;
}

HRESULT VarukIMemAPI::MAPI_hostNotify(const GUID* id)
{
    if (!id || *id != HostNotification::SurfacePortsChanged)
        return S_FALSE;
    // The rerouting is posted, so S_OK says only that the notice was accepted.
    postToGuiThread(m_qtSide, [this] {
        const MemoryLock lock(this);
        m_ports.rerouteRemotePorts();
    });
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_readSettings()
{
    m_ports.readSettings();
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_saveToStream(QDataStream* stream)
{
    // No lock is taken here or in the three calls below, as the functions behind them must be
    // entered without the interface mutex.
    return stream ? saveServiceState(*this, *stream) : E_POINTER;
}

HRESULT VarukIMemAPI::MAPI_loadFromStream(QDataStream* stream)
{
    return stream ? loadServiceState(*this, *stream) : E_POINTER;
}

HRESULT VarukIMemAPI::MAPI_saveToHostStream(IStream* stream)
{
    return stream ? saveHostRecord(*this, *stream) : E_POINTER;
}

HRESULT VarukIMemAPI::MAPI_loadFromHostStream(IStream* stream)
{
    return stream ? loadHostRecord(*this, *stream) : E_POINTER;
}
