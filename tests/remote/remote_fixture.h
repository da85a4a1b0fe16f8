#pragma once

#include "model/map/memory_map.h"
#include "model/voices/voice_banks.h"
#include "remote/remote_manager.h"
#include "tests/remote/test_surface.h"
#include "tests/support/temporary_installation.h"

#include <gtest/gtest.h>

/// The manager on the shipped templates and the shipped description, with a test surface at its port.
class RemoteFixture : public testing::Test {
protected:
    using WindowRequest = std::array<int, 3>;
    /// The first occurrence of a text in the description, and what is to stand there. "|" ends a line.
    using Patch = std::pair<QByteArray, QByteArray>;

    struct InstrumentPort : MidiOutput {
        bool send(ByteView message) override;
        std::vector<Bytes> messages;
    };

    void SetUp() override;

    static PRM_ADDRESS at(int high, int mid, int low) { return {ParameterMidiType, {high, mid, low}}; }
    static PRM_ADDRESS part(int part, int low) { return at(0x37, part, low); }
    int value(const PRM_ADDRESS& parameter) { return multi.currentValue(parameter).value(); }

    QByteArray shipped(const QString& file = "X8K.tpr") const;
    /// Both start the manager again, on another description, and answer the captions of its boxes.
    QStringList startWith(const QByteArray& description);
    QStringList startPatched(const std::vector<Patch>& patches);
    /// The same on the description in a folder of the installation.
    QStringList start(const QString& folder);

    std::optional<MidiAddress> play(const Bytes& message);
    void hold(int key) { play(TestSurface::keyMessage(key, 127)); }
    void release(int key) { play(TestSurface::keyMessage(key, 0)); }
    void press(int key, int times = 1);
    void pressWith(int modifier, int key);
    std::optional<MidiAddress> turn(int encoder, int steps)
    {
        return play(TestSurface::encoderMessage(encoder, steps));
    }
    /// From the mixer to a tab of the window of a part in the first bank.
    void openPart(int part, int tab);

    TemporaryInstallation installation;
    TestSurface surface;
    InstrumentPort instrument;
    CPrmCtrl multi;
    CPrmCtrl voices;
    CVoiceBanks banks;
    std::vector<WindowRequest> requests;
    int modifications = 0;
    std::recursive_mutex guard;
    std::optional<CRemoteCtrlMng> remote{std::in_place, guard};

private:
    int m_folders = 0;
};
