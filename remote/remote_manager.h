#pragma once

#include "model/map/change_listeners.h"
#include "platform/appserver/gui_timer.h"
#include "remote/description/description.h"

#include <QObject>

#include <future>
#include <memory>

class CPrmCtrl;
class CVoiceBanks;

enum class SurfaceModel : int { None = 0, X8K = 1 };

/// What CRemoteCtrlMng::Update() can do; any sum of them.
namespace Refresh {
inline constexpr int Window = 0x01;
inline constexpr int PartStates = 0x02;
inline constexpr int Faders = 0x04;
/// Sends the description's first messages and goes back to its first window.
inline constexpr int Start = 0x08;
/// Also sends the window's enter messages, which the sum of its parts would not.
inline constexpr int All = Window | PartStates | Faders | Start;
inline constexpr int RemoteLightOff = 0x10;
/// Takes over remote mode from the host, if that manages the front panel.
inline constexpr int HostMode = 0x20;
inline constexpr int RemoteModeOff = 0x40;
inline constexpr int Values = 0x80;
} // namespace Refresh

/// Lets the instrument's front panel drive the multi, and keeps its lights, faders and display in step.
///
/// It may be made and called on any thread, but only with `guard` held, which its timer takes too. It lives
/// on the GUI thread and is destroyed there, before the map. Until Init() it ignores every call.
class CRemoteCtrlMng final : public QObject, public SurfaceObserver {
    Q_OBJECT

public:
    explicit CRemoteCtrlMng(std::recursive_mutex& guard);
    ~CRemoteCtrlMng() override;

    /// Starts reading the folder's description on a thread of its own, for the next Init() with the same
    /// model and folder, so that it is read while the map loads.
    void Prepare(SurfaceModel model, const QString& folder);
    /// Starts afresh with the folder's description, as the map's surface. With a faulty description it serves
    /// what it can, and takeErrors() tells what is wrong.
    void Init(CPrmCtrl& owner, SurfaceModel model, const QString& folder);
    /// To be shown one after the other, with `guard` released.
    std::vector<RemoteError> takeErrors();
    /// After each Init(). Without the list, voices and banks are edited as plain numbers.
    void setVoiceBanks(const CVoiceBanks* banks);

    /// Does nothing outside remote mode.
    void Update(int flags);
    /// From any other port than the front panel's only faders count. Answers the parameter that was edited.
    std::optional<MidiAddress> OnMidiIn(std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                                        bool fromRemotePort);

    void OnParamChanged(const PRM_ADDRESS& parameter, int value) override;
    void SetMuteLed(int part, bool muted) override;
    void SetSoloLed(int part, bool soloed) override;
    void refreshAll() override { Update(Refresh::All); }

signals:
    /// On the caller's thread, with `guard` held. `previous` is the selector of the window to be replaced, or
    /// -1. Three times -1 asks for no window: it tells that the document has been modified.
    void openGuiWindow(int selector, int page, int previous);

private:
    struct Surface;
    struct Reading {
        SurfaceModel model;
        QString folder;
        std::vector<RemoteError> errors;
        SurfaceDescription description;
    };

    void scheduleRestore();
    void OnModeKey(int note);
    void OnKey(int note, int velocity);
    void DispatchKey(int key);
    void changeBank(int bank);
    void setRemoteMode(bool on);
    void ReactivateSurface();
    void refreshFaders();
    void refreshGroups(int flags);

    GuiTimer m_restoreTimer;
    std::unique_ptr<Surface> m_surface;
    std::vector<RemoteError> m_errors;
    std::future<Reading> m_prepared;
    bool m_remoteOn = false;
    /// The front panel has been taken over, so its remote light is ours to put out.
    bool m_surfaceLive = false;
};
