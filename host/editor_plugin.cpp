/*
 * Runs the editor component from creation to shutdown in a fixed order: host object, component,
 * page, Initialise(), and last the event filter that lets MIDI in. The destructor shuts the filter
 * off again before it uninitialises the component. In between, geometry goes to the property page
 * and project data through the component's stream interface.
 */
#include "host/editor_plugin.h"

#include "host/class_loader.h"
#include "interfaces/settings.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

template <class Interface>
ComPtr<Interface> require(const ComPtr<IVDInitialise>& component)
{
    auto found = queryInterface<Interface>(component.get());
    if (!found)
        throw HostError(QObject::tr("The registered plug-in is not an editor."));
    return found;
}

} // namespace

EditorPlugin::EditorPlugin(PortDrivers drivers)
    : m_host(makeCom<HostObject>(std::move(drivers)))
    , m_component(createInstance<IVDInitialise>(findEditorClass()))
    , m_services(require<IVDServices>(m_component))
    , m_persistence(require<IPersistStream>(m_component))
{
    // Asked for before Initialise(), so that a component without this interface is refused while
    // there is nothing to undo.
    auto filter = require<IVDEventFilter>(m_component);
    openPage();

    std::uint32_t flags = HostBatchInfo::LiveMidi;
    if (FAILED(m_component->Initialise(m_host->unknown(), m_host.get(), nullptr, nullptr, &flags))) {
        // The destructor does not run when the constructor throws, so the component is shut down
        // here.
        m_component->Uninitialise();
        throw HostError(QObject::tr("The editor could not be initialised."));
    }
    m_host->setEventFilter(std::move(filter));
}

EditorPlugin::~EditorPlugin()
{
    m_services->CancelRecall();
    m_page->Deactivate();
    m_page.reset();
    // This waits for a PushEvents() call still running on another thread, so no MIDI reaches the
    // component once it is uninitialised.
    m_host->setEventFilter(nullptr);
    m_component->Uninitialise();
    // These references go before the events are processed, while m_host still exists for the
    // component's last steps.
    m_persistence.reset();
    m_services.reset();
    m_component.reset();

    // The component finishes its disposal from the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // processEvents() alone does not reliably deliver deferred deletes, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void EditorPlugin::openPage()
{
    CAUUID pages;
    require<ISpecifyPropertyPages>(m_component)->GetPages(&pages);
    const TaskMemory<GUID> classIds(pages.ids);
    if (pages.count == 0)
        throw HostError(QObject::tr("The editor has no page to show."));

    m_page = createInstance<IPropertyPage>(*classIds);
    IUnknown* object = m_component.get();
    m_page->SetObjects(1, &object);

    PROPPAGEINFO info;
    m_page->GetPageInfo(&info);
    m_title = takeOLEString(info.title);
    m_pageSize = {info.width, info.height};
    // GetPageInfo() leaves its strings to the caller. The title was taken over above; these two
    // are unused.
    CoTaskMemFree(info.description);
    CoTaskMemFree(info.helpFile);
}

void EditorPlugin::showPage(QWidget* parent)
{
    const RECT place{0, 0, parent->width(), parent->height()};
    m_page->Activate(parent, &place, false);
    m_page->Show(SW_SHOW);
}

void EditorPlugin::resizePage(const QSize& size)
{
    const RECT place{0, 0, size.width(), size.height()};
    m_page->Move(&place);
}

bool EditorPlugin::load(Bytes stream)
{
    return SUCCEEDED(m_persistence->Load(makeCom<MemoryStream>(std::move(stream)).get()));
}

std::optional<Bytes> EditorPlugin::save()
{
    const auto stream = makeCom<MemoryStream>();
    // `true` asks the component to clear its modified state, so isModified() then counts from this
    // save.
    return SUCCEEDED(m_persistence->Save(stream.get(), true)) ? std::optional(stream->bytes()) : std::nullopt;
}

bool EditorPlugin::isModified()
{
    // An unchanged component answers S_FALSE, which SUCCEEDED() would accept as well.
    return m_persistence->IsDirty() == S_OK;
}

void offerFirstPorts(const PortIds& ports, const QString& name)
{
    const auto& [input, output] = PortKeyTable[PortPair::Instrument];
    EditorSettings settings;
    // One stored id is enough to leave both ports alone, so a choice already made is not
    // overwritten.
    if (settings.contains(input.idSetting) || settings.contains(output.idSetting))
        return;
    settings.setValue(input.idSetting, ports.input.toString());
    settings.setValue(input.nameSetting, name);
    settings.setValue(output.idSetting, ports.output.toString());
    settings.setValue(output.nameSetting, name);
}
