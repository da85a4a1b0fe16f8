#pragma once

#include "instrument/virtual_instrument.h"
#include "interfaces/voice_data.h"
#include "platform/com/com_ptr.h"
#include "platform/memapi/mem_api.h"
#include "tests/support/rig_surroundings.h"
#include "tests/support/temporary_installation.h"

#include <condition_variable>
#include <deque>
#include <thread>

/// The real memory service, without host and bridge, on an installation of its own. Both port pairs are
/// attached. A virtual instrument answers on the first from a MIDI thread, as it would through a host; the
/// test can play the control surface on the second.
class ServiceRig {
public:
    /// Sits in the cable: may change a message, or empty it to lose it. Called on the MIDI thread.
    using Damage = std::function<void(Bytes&)>;

    /// `prepare` may change the installation before the service reads it.
    explicit ServiceRig(const std::function<void(TemporaryInstallation&)>& prepare = {});
    ~ServiceRig();

    IMemAPI& api() const { return *m_service; }
    IVarukVoiceData& voiceData() const;

    /// By the name of a parameter, such as "FEkMixPart/kPartVolume", as a control bound to `index` would.
    int value(const QString& name, int index = 0) const;
    void setValue(const QString& name, int value, int index = 0);

    /// Waits until the MIDI thread has nothing left to do. It runs no events.
    void drain();
    void damageOutgoing(Damage damage);
    void damageIncoming(Damage damage);
    /// Delivers a message of the control surface on the MIDI thread, and waits for that.
    void playSurface(const Bytes& message);

    /// Drops the rig's reference, after which the MIDI thread delivers nothing. Any thread.
    void releaseService();

    TemporaryInstallation installation;
    VirtualInstrument instrument;
    StoredPreferences preferences;
    RecordingClientServices clientServices;
    RecordingPorts instrumentPorts;
    RecordingPorts surfacePorts;

private:
    void post(std::function<void()> job);
    void runJobs();
    void passToInstrument(Bytes message);
    void deliver(int pair, ByteView message);

    ComPtr<IMemAPI> m_service;
    std::mutex m_serviceMutex;

    // The MIDI thread's own.
    Damage m_outgoingDamage;
    Damage m_incomingDamage;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs; ///< the one that is running stays in front
    bool m_ending = false;
    std::thread m_midiThread;
};
