/*
 * Creates and ends the service under awkward conditions: through its factory, without one of its
 * template files, from a thread other than the GUI's, and in the middle of a transfer.
 * withoutFile() prepares an installation that lacks a file, and tryVoicesAndFiles() then makes the
 * calls that need a voice map. BusyService runs edits and host saves beside the user's transfers,
 * stops them, and releases the service while another transfer is sending.
 */
#include "interfaces/memory_service_factory.h"
#include "platform/com/stream.h"
#include "platform/memapi/simple_notifier.h"
#include "platform/system/files.h"
#include "service/api/memory_service.h"
#include "tests/service/service_fixture.h"
#include "tests/support/dialog_script.h"

#include <QDir>
#include <QThread>

#include <future>

namespace {

// The name is captured by value, because the reference may be gone by the time the rig calls the
// function.
auto withoutFile(const QString& name)
{
    return [name](TemporaryInstallation& installation) {
        ASSERT_TRUE(QFile::remove(matchPathCase(installation.filePath("ZEVOVIRI/RAZAVAV6/" + name))));
    };
}

/// None of these may crash or claim success without a voice map.
void tryVoicesAndFiles(ServiceRig& rig)
{
    auto& qt = dynamic_cast<VarukIMemAPIQObject&>(rig.voiceData());
    QString text;
    short number = 0;
    EXPECT_TRUE(qt.bankName(0).isNull());
    EXPECT_TRUE(qt.nthDisplayBank(0, number, number, number).isNull());
    EXPECT_TRUE(qt.voiceNameAndCategory(63, 8, 0, text).isNull());
    EXPECT_EQ(qt.bankType(0), -1);
    EXPECT_FALSE(qt.loadToEditBuffer(0, 0, false));
    EXPECT_FALSE(qt.copyToClipboard(0, 0, 0, nullptr));
    qt.setCompareMode(true);
    qt.resetVoiceParameterData();
    qt.requestPresetVoiceBulk();
    qt.monitorVoice(0, 0);
    qt.sendUserVoiceBulk(0);
    EXPECT_FALSE(qt.isTransmitting());
    MemoryStream stream;
    EXPECT_EQ(rig.api().MAPI_saveToHostStream(&stream), E_FAIL);
}

TEST(LifeCycle, TheFactoryMakesIndependentServices)
{
    const TemporaryInstallation installation;
    const auto factory = ComPtr<IUnknown>::adopt(MemAPI_Factory());
    EXPECT_EQ(MemAPI_Factory(), factory.get());
    // Gives back the reference of the second call; the 1 that is left belongs to the pointer
    // above.
    EXPECT_EQ(factory->Release(), 1U);
    EXPECT_FALSE(queryInterface<IUnknown>(factory.get()));

    auto first = queryInterface<IMemAPI>(factory.get());
    const auto second = queryInterface<IMemAPI>(factory.get());
    first->MAPI_setValue(0x37, 0x0D, 0, 1, 0, 1);
    EXPECT_NE(second->MAPI_value(0x37, 0x0D, 0, 0, nullptr), 1);

    // Turns null by itself when the object is destroyed, and so shows whether the last release
    // took the Qt side along.
    const QPointer qtSide = first->MAPI_qself();
    EXPECT_EQ(first.detach()->Release(), 0U);
    EXPECT_FALSE(qtSide);
    NAMED_ADRS_LIST resolved;
    second->MAPI_resolveNamedAddress(&resolved, PartVolume);
    EXPECT_EQ(resolved.at(0).high, 0x37);
}

TEST(LifeCycle, AMissingTemplateIsReportedOnceAndTheRestStillWorks)
{
    DialogScript dialogs;
    {
        dialogs.expectMessage("Failed creating voice memory map!");
        ServiceRig rig(withoutFile("RAZAVAV6(Voice)/QDRAZAVAV6.tpm"));
        rig.setValue(PartVolume, 5);
        EXPECT_EQ(rig.value(PartVolume), 5);
        tryVoicesAndFiles(rig);
    }
    // The first rig has ended by now, so this message belongs to the second. There edits are lost
    // as well: 5 goes in and 0 comes out.
    dialogs.expectMessage("Failed creating memory map!");
    ServiceRig rig(withoutFile("QFRAZAVAV6.tpm"));
    rig.setValue(PartVolume, 5);
    rig.setValue(PartMute, 1);
    EXPECT_EQ(rig.value(PartVolume), 0);
    tryVoicesAndFiles(rig);
}

TEST(LifeCycle, AServiceMadeAndReleasedOnAnotherThreadKeepsItsObjectsOnTheGuiThread)
{
    const TemporaryInstallation installation;
    ComPtr<IMemAPI> service;
    std::thread([&] {
        service = queryInterface<IMemAPI>(ComPtr<IUnknown>::adopt(MemAPI_Factory()).get());
    }).join();
    const QPointer qtSide = service->MAPI_qself();
    EXPECT_EQ(qtSide->thread(), QThread::currentThread());

    std::thread([&] { service.reset(); }).join();
    // The object belongs to the GUI thread, so its end may still be on the way when the other
    // thread is done.
    EXPECT_TRUE(waitUntil([&] { return !qtSide; }));
}

class BusyService : public ServiceFixture, public testing::WithParamInterface<int> {
protected:
    ~BusyService() override { QDir::setCurrent(QDir::rootPath()); }
};

TEST_P(BusyService, EditsDumpsSavesAndTheEndMayAllComeTogether)
{
    CSimpleNotifier volume;
    volume.setNamedAddress(PartVolume);
    api().MAPI_connectProxy(&volume, 0);

    std::atomic<bool> done = false;
    // No fatal assertion may leave the test before done is set: a future from std::async waits in
    // its destructor, and the loop would never stop.
    const auto repeat = [&](auto work) {
        return std::async(std::launch::async, [&done, work] {
            for (int n = 0; !done; ++n) {
                work(n);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    };
    auto edits = repeat([this](int n) { api().MAPI_setValue(0x37, 0x0D, n % 16, n % 128, 0, 1); });
    auto hostSaves = repeat([this](int) {
        MemoryStream stream;
        EXPECT_EQ(api().MAPI_saveToHostStream(&stream), S_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });

    qt().requestUserVoiceBulk(DrumUser);
    qt().fileSave(installation.filePath("busy.n4q"));
    finishTransfer();
    qt().sendUserVoiceBulk(DrumUser);
    qt().server().newMultiMemory();
    qt().sendMultiBulk();
    qt().fileSave(installation.filePath("busy.n4q"));
    finishTransfer();
    done = true;
    // Both threads must be through before the service is released, since they call it until then.
    edits.get();
    hostSaves.get();

    // The service ends in the middle of something.
    instrumentPorts.takeSent();
    // Half the parameter picks the transfer and its remainder the releasing thread: 5 is a recall
    // upload, released from another thread.
    switch (GetParam() / 2) {
    case 0: qt().requestPresetVoiceBulk(); break;
    case 1: qt().sendUserVoiceBulk(NormalUser1); break;
    case 2: api().MAPI_startRecall(0, true, 0, nullptr, 0); break;
    }
    std::size_t sent = 0;
    // takeSent() empties the list, so the counts are added up; more than ten messages show that
    // the transfer is really running.
    ASSERT_TRUE(waitUntil([&] { return (sent += instrumentPorts.takeSent().size()) > 10; }));
    if (GetParam() % 2)
        std::thread([this] { releaseService(); }).join();
    else
        releaseService();

    // Clears what went out before the release, so anything found after the events would come from
    // a service that has ended.
    instrumentPorts.takeSent();
    deliverEvents();
    EXPECT_THAT(instrumentPorts.takeSent(), testing::IsEmpty());
    EXPECT_FALSE(volume.memAPIReady());
}

INSTANTIATE_TEST_SUITE_P(LifeCycle, BusyService, testing::Range(0, 6));

} // namespace
