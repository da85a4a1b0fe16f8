/*
 * Connects the instrument's front panel with the multi: panel messages enter through OnMidiIn()
 * and go on to the parts for keys, knobs and faders, and changes in the map return through the
 * observer methods to lights and display. Init() builds these parts as one Surface around a shared
 * context. m_remoteOn decides whether refreshes and the panel's own input count. It becomes true
 * only once a Surface exists, which is why Update() and OnParamChanged() test this flag alone
 * before they use m_surface.
 */
#include "remote/remote_manager.h"

#include "platform/appserver/gui_thread.h"
#include "remote/display.h"
#include "remote/faders.h"
#include "remote/keys.h"
#include "remote/knobs.h"
#include "remote/navigation.h"
#include "remote/strips.h"
#include "remote/surface_context.h"

namespace {

/// The display time counts in whole ticks, and is at least one.
constexpr std::chrono::milliseconds Tick(100);

QString nameOf(SurfaceModel model)
{
    return model == SurfaceModel::X8K ? "X8K" : "NONE";
}

constexpr bool isInRow(int key, int first)
{
    return key >= first && key < first + StripCount;
}

} // namespace

/// All that Init() starts afresh. Each part knows only those above it.
struct CRemoteCtrlMng::Surface {
    explicit Surface(SurfaceContext shared)
        : context(std::move(shared))
    {
    }

    // Must stay first, as the parts below are built with references to it. The structured bindings
    // in refreshGroups() and DispatchKey() name the members in this order, so a change here has to
    // be made there too.
    SurfaceContext context;
    SurfaceKeys keys{context};
    SurfaceStrips strips{context, keys};
    ParameterValues values{context};
    SurfaceDisplay display{context, values};
    SurfaceNavigation navigation{context, keys, display};
    SurfaceFaders faders{context, values, display};
    SurfaceKnobs knobs{context, keys, values, display};
};

CRemoteCtrlMng::CRemoteCtrlMng(std::recursive_mutex& guard)
    : m_restoreTimer(*this, guard, [this] { Update(Refresh::Window); })
{
    moveToGuiThread(*this);
}

CRemoteCtrlMng::~CRemoteCtrlMng()
{
    if (!m_surface)
        return;
    if (m_surfaceLive)
        m_surface->keys.SetKeyLight(KeyFunction::Remote, false);
    // The map outlives this object and would go on calling it.
    m_surface->context.map.setSurface(nullptr);
}

void CRemoteCtrlMng::Prepare(SurfaceModel model, const QString& folder)
{
    // The task works on copies and touches no member; its errors travel with the result until
    // Init() takes them. Giving m_prepared a new future waits for a task that still runs for the
    // old one.
    m_prepared = std::async(std::launch::async, [model, folder] {
        Reading reading{.model = model, .folder = folder, .errors = {}, .description = {}};
        reading.description = MakeList(folder, nameOf(model), reading.errors);
        return reading;
    });
}

void CRemoteCtrlMng::Init(CPrmCtrl& owner, SurfaceModel model, const QString& folder)
{
    m_restoreTimer.stop();
    // The earlier surface may belong to another map than owner, so it is detached from its own
    // one.
    if (m_surface)
        m_surface->context.map.setSurface(nullptr);
    std::optional<Reading> prepared;
    // get() waits for the thread and leaves the future invalid, so a reading serves one Init() at
    // most. One for another model or folder is dropped together with its errors.
    if (m_prepared.valid())
        prepared = m_prepared.get();
    SurfaceDescription description;
    if (prepared && prepared->model == model && prepared->folder == folder) {
        m_errors.insert(m_errors.end(), prepared->errors.begin(), prepared->errors.end());
        description = std::move(prepared->description);
    } else {
        description = MakeList(folder, nameOf(model), m_errors);
    }
    m_surface = std::make_unique<Surface>(SurfaceContext{
        .map = owner,
        .description = std::move(description),
        .openGuiWindow = [this](int selector, int page,
                                int previous) { emit openGuiWindow(selector, page, previous); },
        .scheduleRestore = [this] { scheduleRestore(); },
    });
    owner.setSurface(this);

    m_remoteOn = m_surfaceLive = true;
    if (!m_surface->context.description.complete) {
        m_errors.push_back({"RemoteCtrl-MakeList"});
        return;
    }
    if (owner.surfacePorts().routed)
        m_remoteOn = m_surfaceLive = owner.surfacePorts().remoteMode;

    SurfaceNavigation& navigation = m_surface->navigation;
    // Also needed outside remote mode: ReactivateSurface() redraws the current window without
    // going back to the first.
    navigation.ResetRoute();
    if (m_surfaceLive) {
        m_surface->keys.SendInitItems(m_surface->context.description.initItems);
        refreshFaders();
        navigation.RedrawWindow();
        navigation.SendEnterMsgs(navigation.window());
    }
}

std::vector<RemoteError> CRemoteCtrlMng::takeErrors()
{
    return std::exchange(m_errors, {});
}

void CRemoteCtrlMng::setVoiceBanks(const CVoiceBanks* banks)
{
    // The list is kept in the Surface, so each Init() loses it, and a call before the first has no
    // effect.
    if (m_surface)
        m_surface->values.setVoiceBanks(banks);
}

void CRemoteCtrlMng::scheduleRestore()
{
    const SurfaceDescription& description = m_surface->context.description;
    // The division drops the rest: a display time of 250 gives 2 ticks or 200 ms, and one of 40
    // gives 0, which is raised to one tick or 100 ms.
    if (description.complete)
        m_restoreTimer.start(std::max<std::int64_t>(description.displayTime / Tick.count(), 1) * Tick);
}

void CRemoteCtrlMng::Update(int flags)
{
    if (!m_remoteOn)
        return;
    // Compared as a whole, not bit by bit: All is 0x0F, so 0x1F, with RemoteLightOff added, takes
    // the other branch and sends no enter messages.
    if (flags == Refresh::All) {
        refreshGroups(Refresh::Start | Refresh::PartStates | Refresh::Window);
        m_surface->navigation.SendEnterMsgs(m_surface->navigation.window());
        refreshFaders();
    } else {
        refreshGroups(flags);
    }
    m_surface->display.forgetTemporaryTexts();
    m_surfaceLive = true;
}

void CRemoteCtrlMng::refreshGroups(int flags)
{
    auto& [context, keys, strips, values, display, navigation, faders, knobs] = *m_surface;
    if (const SurfacePorts& ports = context.map.surfacePorts(); flags & Refresh::HostMode && ports.routed)
        setRemoteMode(ports.remoteMode);
    if (flags & Refresh::RemoteModeOff)
        setRemoteMode(false);
    if (flags & Refresh::Start) {
        keys.SendInitItems(context.description.initItems);
        navigation.ResetRoute();
    }
    // Comes before the window is drawn, because ResetPartStates() goes back to bank 0 in the
    // context that the display shares.
    if (flags & Refresh::PartStates) {
        strips.ResetPartStates();
        faders.clearParts();
    }
    if (flags & Refresh::Window)
        navigation.RedrawWindow();
    if (flags & Refresh::Faders)
        refreshFaders();
    if (flags & Refresh::RemoteLightOff)
        keys.SetKeyLight(KeyFunction::Remote, false);
    if (const WINDOW_INFO* window = navigation.window(); flags & Refresh::Values && window)
        display.showsFaderValues() ? display.DrawWindow(window) : display.RefreshValueLine(*window);
}

void CRemoteCtrlMng::refreshFaders()
{
    m_surface->faders.ReadFadersFromParams();
    m_surface->faders.SendAllFaders();
}

std::optional<MidiAddress> CRemoteCtrlMng::OnMidiIn(std::uint8_t status, std::uint8_t data1,
                                                    std::uint8_t data2, bool fromRemotePort)
{
    if (!m_surface)
        return std::nullopt;
    // Comes before listens is worked out, so a press on the panel that enters remote mode is also
    // handled as a key, while one that leaves it is not.
    if (status == SurfaceStatus::Key && data2 == SurfaceKeys::On)
        OnModeKey(data1);

    const bool listens = fromRemotePort && m_remoteOn;
    // Faders from other ports count even outside remote mode, those of the panel only within it. A
    // status that ends in hexadecimal 3 passes 3 to OnFaderMove().
    if ((status & 0xF0) == SurfaceStatus::Fader && (listens || !fromRemotePort))
        m_surface->faders.OnFaderMove(status & 0x0F, data1, data2);
    else if (listens && status == SurfaceStatus::Key)
        OnKey(data1, data2);
    else if (listens && status == SurfaceStatus::Encoder)
        m_surface->knobs.OnEncoderMidi(m_surface->navigation.window(), data1, data2);

    if (m_remoteOn)
        m_surface->faders.ProcessPending();
    return m_surface->values.takeLastEdited();
}

void CRemoteCtrlMng::OnModeKey(int note)
{
    const auto key = m_surface->keys.keyOfNote(note);
    if (key == KeyFunction::Remote) {
        if (!m_remoteOn)
            ReactivateSurface();
        setRemoteMode(true);
    } else if (key && KeyFunction::isInstrumentMode(*key) && m_remoteOn
               && m_surface->context.map.surfacePorts().routed) {
        setRemoteMode(false);
    }
}

void CRemoteCtrlMng::setRemoteMode(bool on)
{
    m_surface->keys.SetKeyLight(KeyFunction::Remote, on);
    m_remoteOn = on;
}

// Sends the panel's state again, but neither the first messages nor a reset of the route, so the
// user comes back to the bank and window left before.
void CRemoteCtrlMng::ReactivateSurface()
{
    // A modifier that was let go outside remote mode would count as held for ever.
    m_surface->keys.releaseAll();
    // The release of the All key, which disarms in OnKey(), may have been missed in the same way.
    m_surface->strips.disarm();

    m_surface->keys.RefreshAllKeyLights();
    m_surface->strips.RefreshSelectLight();
    m_surface->strips.RefreshStripLights();
    refreshFaders();
    m_surface->navigation.RedrawWindow();
    m_surface->navigation.SendEnterMsgs(m_surface->navigation.window());
    m_surface->display.forgetTemporaryTexts();
    m_surfaceLive = true;
}

void CRemoteCtrlMng::OnKey(int note, int velocity)
{
    const auto key = m_surface->keys.SetKeyHeld(note, velocity);
    if (!key)
        return;
    if (velocity != SurfaceKeys::On) {
        if (key == KeyFunction::All)
            m_surface->strips.disarm();
        return;
    }

    DispatchKey(*key);
    m_surface->navigation.KeyOnJump(*key);
    // After the jump, so that a knob key edits the window to which it leads.
    if (isInRow(*key, KeyFunction::FirstKnob))
        m_surface->knobs.OnKnobKey(m_surface->navigation.window(), *key);
}

void CRemoteCtrlMng::DispatchKey(int key)
{
    auto& [context, keys, strips, values, display, navigation, faders, knobs] = *m_surface;
    if (key <= KeyFunction::SelectMaster) {
        strips.select(key);
        navigation.ChangeLcdPage(strips.selectedChannel());
    } else if (isInRow(key, KeyFunction::FirstStrip)) {
        strips.OnStripKey(key - KeyFunction::FirstStrip);
    }

    switch (key) {
    case KeyFunction::AllIndicator: strips.OnAllKey(); break;
    case KeyFunction::Mode:
        keys.SetKeyLight(key, keys.IsModeKeyUnlit());
        navigation.ChangeLcdPage(strips.selectedChannel());
        break;
    case KeyFunction::DisplayMode:
        display.toggleMode();
        navigation.RedrawWindow();
        break;
    case KeyFunction::SoloMode: strips.ToggleSoloMode(); break;
    case KeyFunction::BankDown: changeBank(context.bank - 1); break;
    case KeyFunction::BankUp: changeBank(context.bank + 1); break;
    case KeyFunction::PageLeft: navigation.StepPage(-1); break;
    case KeyFunction::PageRight: navigation.StepPage(+1); break;
    default: break;
    }
}

void CRemoteCtrlMng::changeBank(int bank)
{
    // BankDown in bank 0 asks for -1, and BankUp in the last bank for bankCount; both end here.
    if (bank < 0 || bank >= m_surface->context.description.bankCount)
        return;
    // Set first, as the strips find their parts through the shared context.
    m_surface->context.bank = bank;
    m_surface->strips.RefreshStripLights();
    m_surface->strips.RefreshSelectLight();
    m_surface->navigation.RedrawWindow();
    m_surface->faders.noteBankChange();
}

void CRemoteCtrlMng::OnParamChanged(const PRM_ADDRESS& parameter, int value)
{
    if (!m_remoteOn || m_surface->faders.FollowFaderParam(parameter.address, value))
        return;
    if (const WINDOW_INFO* window = m_surface->navigation.window())
        m_surface->display.FollowDisplayParam(*window, parameter);
}

void CRemoteCtrlMng::SetMuteLed(int part, bool muted)
{
    // Not tied to remote mode, so that the strips' states are right when the panel is taken over
    // again.
    if (m_surface)
        m_surface->strips.SetMuteLed(part, muted);
}

void CRemoteCtrlMng::SetSoloLed(int part, bool soloed)
{
    if (m_surface)
        m_surface->strips.SetSoloLed(part, soloed);
}
