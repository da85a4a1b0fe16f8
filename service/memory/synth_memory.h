#pragma once

#include "remote/remote_manager.h"
#include "service/memory/bulk_access.h"
#include "service/memory/file_access.h"
#include "service/memory/memory_maps.h"
#include "service/memory/parameter_access.h"
#include "service/memory/thru_switch.h"
#include "service/memory/voice_access.h"

#include <mutex>

/// The synthesizer model as the service sees it: the two memory maps and, in one base class for each duty,
/// all that is done with them.
///
/// Owned by VarukIMemAPI, and without a lock of its own: it is only reached through a LockedMemory.
class CSynthMemory final : public MemoryMaps,
                           public ParameterAccess,
                           public VoiceAccess,
                           public BulkAccess,
                           public FileAccess,
                           public ThruSwitch {
public:
    /// The front panel's timer takes `interfaceMutex`.
    CSynthMemory(ChangeAlert* alert, std::recursive_mutex& interfaceMutex);

    /// The front panel starts afresh with each load of the multi map.
    void CreateMemoryMaps();
    /// What is wrong with the front-panel description, once after each start.
    std::vector<RemoteError> takeSurfaceErrors() { return m_remote.takeErrors(); }

    /// The slot is called directly, with the interface mutex held.
    template <class Receiver>
    void ConnectOpenGuiWindow(Receiver* receiver, void (Receiver::*slot)(int, int, int))
    {
        QObject::connect(&m_remote, &CRemoteCtrlMng::openGuiWindow, receiver, slot, Qt::DirectConnection);
    }

    /// A message from the front panel. Answers the address that it changed, if any.
    std::optional<MidiAddress> ReceiveRemoteMidi(ByteView message);
    void putOutRemoteLight() { m_remote.Update(Refresh::RemoteLightOff); }

    /// True while the edit buffer shows the stored voice in place of the edited one.
    bool compareMode() const { return m_compareMode; }
    void setCompareMode(bool on) { m_compareMode = on; }

private:
    void startRemoteControl(CPrmCtrl& multiMap, const QString& folder) override;

    CRemoteCtrlMng m_remote;
    bool m_compareMode = false;
};

/// The memory, with the interface mutex held for as long as this lives.
class [[nodiscard]] LockedMemory {
public:
    LockedMemory(std::recursive_mutex& interfaceMutex, CSynthMemory& memory)
        : m_lock(interfaceMutex)
        , m_memory(memory)
    {
    }

    CSynthMemory* operator->() const { return &m_memory; }
    CSynthMemory& operator*() const { return m_memory; }

private:
    const std::lock_guard<std::recursive_mutex> m_lock;
    CSynthMemory& m_memory;
};
