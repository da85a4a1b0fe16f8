/*
 * Checks which MIDI ports the service uses for the instrument and for the control surface, and
 * what may pass through them. The choice comes from the preferences, from the editor's settings
 * where a preference is empty, and for the surface from the host's assignment. Recording ports
 * show what was sent, and hostAssigns() plays the host by writing an assignment and then notifying
 * the service. Requests made on another thread have to wait until the GUI thread delivers its
 * events.
 */
#include "interfaces/host_plugin.h"
#include "interfaces/settings.h"
#include "model/map/memory_map.h"
#include "service/api/memory_service.h"
#include "tests/service/service_fixture.h"

#include <QSignalSpy>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Ports : public ServiceFixture {
protected:
    // Looks the flags up in the multi map in use at the moment, so they are also read correctly
    // after a new document.
    SurfacePorts surfaceFlags() { return qt().server().memory()->multiMap()->surfacePorts(); }

    void hostAssigns(std::uint32_t mode, std::uint32_t input)
    {
        auto* ports = allocateTaskArray<HostSurfaceAssignment::Ports>(1);
        *ports = {input, {}, RecordingPorts::OutputNumber};
        // The notification carries no assignment itself, so what the service is to find has to be
        // written first.
        preferences.host.write(HostSurfaceAssignment{mode, 1, ports});
        EXPECT_EQ(api().MAPI_hostNotify(&HostNotification::SurfacePortsChanged), S_OK);
        deliverEvents();
    }
};

TEST_F(Ports, SettingsFillOnlyThePreferencesThatAreEmpty)
{
    {
        EditorSettings settings;
        settings.setValue("InGuid", QUuid::createUuid().toString());
        settings.setValue("OutGuid", instrumentPorts.available.output.toString());
        settings.setValue("ConsoleID", 6);
        settings.setValue("DumpTransmitInterval", 40);
    }
    // A null identifier is text too, but counts as empty, so OutGuid gets in. The input and the
    // interval of 7 are already filled and win over the settings.
    preferences.PQ_setValue(PrefKey::OutputId, QUuid().toString());
    preferences.PQ_setValue(PrefKey::BulkInterval, 7);
    instrumentPorts.connectPorts({}, PortPair::Instrument);
    api().MAPI_readSettings();

    EXPECT_EQ(instrumentPorts.portId(PortDirection::Input), instrumentPorts.available.input);
    EXPECT_TRUE(preferences.PQ_value(PrefKey::OutputName).toString().startsWith("Rig Out"));
    EXPECT_EQ(preferences.PQ_value(PrefKey::BulkInterval), 7);

    // The device number came from ConsoleID; the transfers work only if the requests carry the 6
    // that the instrument now has.
    instrument.setDeviceNumber(6);
    qt().requestMultiBulk();
    finishTransfer();
    qt().requestUserVoiceBulk(DrumUser);
    finishTransfer();
    EXPECT_TRUE(sameMulti() && sameBank(DrumUser));
}

TEST_F(Ports, EachPairOnlyTakesItsOwnKindOfMessage)
{
    // The request is recorded but does not arrive, so the test itself can feed the answers in by
    // any path.
    damageOutgoing(loseAll);
    qt().requestMultiBulk();
    const auto answers = instrument.receive(instrumentPorts.takeSent().at(0));
    const auto deliver = [&](int pair, bool remote) {
        for (const Bytes& answer : answers)
            api().MAPI_portMidiIn(pair, answer.data(), static_cast<int>(answer.size()), false, remote);
        return !instrumentPorts.takeSent().empty();
    };
    // The two wrong paths come first, while the request is still open; only the right one makes
    // the service send something in return.
    EXPECT_FALSE(deliver(PortPair::Surface, false));
    EXPECT_FALSE(deliver(PortPair::Instrument, true));
    EXPECT_TRUE(deliver(PortPair::Instrument, false));
    EXPECT_TRUE(surfacePorts.passesChannelMessages());
    EXPECT_FALSE(instrumentPorts.passesChannelMessages());
}

TEST_F(Ports, NothingIsSentThroughADetachedPair)
{
    const Bytes noteOn{0x90, 60, 100};
    api().MAPI_sendMidi(noteOn.data(), 3);
    EXPECT_THAT(instrumentPorts.takeSent(), ElementsAre(noteOn));
    EXPECT_EQ(api().MAPI_setTransport(nullptr, nullptr, 2, nullptr), E_INVALIDARG);

    qt().sendUserVoiceBulk(NormalUser1);
    // The upload loses its ports halfway. What it sent until then is taken out of the list, so the
    // check below sees only later messages.
    api().MAPI_setTransport(nullptr, nullptr, PortPair::Instrument, nullptr);
    instrumentPorts.takeSent();
    setValue(PartVolume, 1);
    api().MAPI_sendMidi(noteOn.data(), 3);
    drain();
    EXPECT_THAT(instrumentPorts.takeSent(), IsEmpty());
    EXPECT_FALSE(qt().isTransmitting());
}

TEST_F(Ports, TheSurfaceFollowsTheHostsAssignmentAndMode)
{
    surfacePorts.connectPorts({}, PortPair::Surface);
    EXPECT_EQ(api().MAPI_hostNotify(&HostNotification::PortsChanged), S_FALSE);

    hostAssigns(HostSurfaceAssignment::Assigned, 999);
    EXPECT_TRUE(surfaceFlags().routed);
    hostAssigns(0, RecordingPorts::InputNumber);
    EXPECT_FALSE(surfaceFlags().routed);
    EXPECT_TRUE(surfacePorts.portId(PortDirection::Output).isNull());

    preferences.host.write(HostSurfaceMode{HostSurfaceMode::On});
    surfacePorts.takeSent();
    hostAssigns(HostSurfaceAssignment::Assigned, RecordingPorts::InputNumber);
    EXPECT_EQ(surfacePorts.portId(PortDirection::Output), surfacePorts.available.output);
    EXPECT_TRUE(surfaceFlags().remoteMode);
    EXPECT_FALSE(surfacePorts.takeSent().empty()) << "the new port is brought up to date";

    preferences.host.write(HostSurfaceMode{0});
    // No notification follows the new mode; a message from the surface is enough for the service
    // to take it in.
    playSurface({0xD0, 0});
    EXPECT_FALSE(surfaceFlags().remoteMode);

    markAllSaved();
    surfacePorts.takeSent();
    qt().fileNew();
    EXPECT_TRUE(surfaceFlags().routed && !surfaceFlags().remoteMode);
    for (const Bytes& message : surfacePorts.takeSent())
        EXPECT_EQ(message.at(0), 0x90)
            << "a new multi only sets the part lights, and leaves the rest to the host";
}

TEST_F(Ports, TheSurfacesRequestsReachTheGuiThreadAndOnlyFocusIsMerged)
{
    const QSignalSpy windows(&qt(), &VarukIMemAPIQObject::openGuiWindow);
    const QSignalSpy focus(&qt(), &VarukIMemAPIQObject::remoteControlFocus);
    const QSignalSpy dirty(&qt(), &VarukIMemAPIQObject::onDirty);
    std::thread([this] {
        for (int n = 1; n <= 5; ++n) {
            qt().internalOpenGuiWindow(n, 0, -1);
            qt().internalRemoteControlFocus(0x37, n, 0x0D);
        }
        // With -1 throughout no window is asked for, but a change is reported: five windows and
        // one onDirty arrive below.
        qt().internalOpenGuiWindow(-1, -1, -1);
    }).join();
    // Nothing has been emitted from the other thread, although the host can already see the
    // change.
    EXPECT_EQ(windows.count() + focus.count() + dirty.count(), 0);
    EXPECT_TRUE(hostSeesChanges());

    deliverEvents();
    EXPECT_EQ(windows.count(), 5);
    ASSERT_EQ(focus.count(), 1);
    EXPECT_EQ(focus[0], (QVariantList{0x37, 5, 0x0D}));
    EXPECT_EQ(dirty.count(), 1);
}

} // namespace
