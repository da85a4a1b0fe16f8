/*
 * Drives the editor from several sides at once and then checks that it still does its work. Two
 * threads play random messages into the ports of the instrument and the surface, while a timer
 * edits on the GUI thread between and within shuffled errands. Once the time is up the threads are
 * joined, and a known set of volumes is saved, opened and transmitted to show that nothing was
 * left broken. An alarm, set anew for each errand, ends the process if one hangs.
 */
#include "interfaces/editor_windows.h"
#include "tests/remote/test_surface.h"
#include "tests/support/waiting.h"
#include "tests/system/busy_editor.h"
#include "tests/system/soak.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int PartCount = 16;
constexpr std::uint8_t PartBlock = 0x37;
constexpr std::uint8_t Volume = 0x0D;
/// A step that takes longer hangs, and SIGALRM ends the test wherever it is stuck.
constexpr unsigned HangSeconds = 120;

// Gives 0 to limit - 1, so the limit must be positive. A generator may not be shared between
// threads without a lock, and three threads draw here, so each has its own.
int below(int limit)
{
    thread_local QRandomGenerator random = QRandomGenerator::securelySeeded();
    return random.bounded(limit);
}

std::uint8_t byteBelow(int limit)
{
    return static_cast<std::uint8_t>(below(limit));
}

/// Does something again and again on a thread of its own, for as long as it lives.
std::jthread keepDoing(std::chrono::milliseconds pause, std::function<void()> action)
{
    // Destroying the returned jthread requests a stop and joins, which takes at most one action
    // and one pause. What the action captures must live until then.
    return std::jthread([pause, action = std::move(action)](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::sleep_for(pause))
            action();
    });
}

/// The surface and the instrument play from threads of their own and a timer edits, while the test runs one
/// errand after the other. A recall goes on beside the errands that follow it.
class Load : public testing::Test, protected BusyEditor {
protected:
    Load()
        : BusyEditor([](ByteView) {})
    {
        // These end by themselves.
        dialogs.always("ReceivingDialog", [](QDialog&) {});
        dialogs.always("TransmittingDialog", [](QDialog&) {});
    }

    // The alarm of the last errand also covers the checks at the end of the test, and must not go
    // off in whatever runs next.
    ~Load() override { alarm(0); }

    void runFor(Clock::duration span)
    {
        const std::jthread surface = keepDoing(5ms, [this] { touchSurface(); });
        const std::jthread panel = keepDoing(10ms, [this] { turnVolumeOnInstrument(); });
        QTimer editing;
        // The timer shares the thread of the errands, so it fires only while one of them lets the
        // event loop run.
        editing.callOnTimeout([this] { edit(below(1000), below(2) ? Qt::Key_Up : Qt::Key_Down); });
        editing.start(10ms);

        std::vector<std::function<void()>> errands = {
            [this] { open(WindowGuid::CommonDetail, 1); },
            [this] { open(WindowGuid::PartDetail, 1 + below(2 * PartCount)); },
            [this] { closeWindows(); },
            [this] { glanceAt(Command::VoiceList + below(PartCount)); },
            [this] { choose("Transmit Multi Bulk"); },
            [this] { choose("Receive Multi Bulk"); },
            [this] { transferVoices(Command::TransmitVoices); },
            [this] { transferVoices(Command::ReceiveVoices); },
            [this] { recall("RecallUpload"); },
            [this] { recall("RecallDownload"); },
            [this] { runFileCommand("New"); },
            [this] { runFileCommand("Open"); },
            [this] { runFileCommand("Save As"); },
            [this] { hostButton("SaveProject").click(); },
        };
        int count = 0;
        // Time and failures are looked at between passes, so a pass that has begun runs each
        // errand once and may go beyond the span.
        for (const auto end = Clock::now() + span; Clock::now() < end && !HasFailure();) {
            std::ranges::shuffle(errands, QRandomGenerator::securelySeeded());
            for (const auto& errand : errands) {
                // A new alarm replaces the pending one, so each errand has the full time to
                // itself.
                alarm(HangSeconds);
                errand();
                ++count;
            }
        }
        std::cout << count << " errands, " << m_touches << " touches of the surface, " << messagesSent()
                  << " messages to the instrument\n";
    }

    QPushButton& hostButton(const char* name) { return *window().findChild<QPushButton*>(name); }
    // The cancel button stands for the state of the recall: it is visible while one runs.
    bool isRecalling() { return hostButton("RecallCancel").isVisible(); }

private:
    SoftwarePorts& ports(int index) { return static_cast<SoftwarePorts&>(*drivers.at(index)); }

    void touchSurface()
    {
        SoftwarePorts& surface = ports(1);
        // One draw in eight is a key, and the rest divide by parity. With 10 keys the draw is 0 to
        // 79: 0 to 9 press a key, 10 moves a fader and 11 turns an encoder.
        if (const int key = below(8 * KeyCount); key < KeyCount) {
            surface.play(TestSurface::keyMessage(key, 127));
            surface.play(TestSurface::keyMessage(key, 0));
        } else if (key % 2 == 0) {
            surface.play(TestSurface::faderMessage(below(StripCount), below(128)));
        } else {
            // Turns by -4 to 4 steps; a turn by 0 is among them.
            surface.play(TestSurface::encoderMessage(below(StripCount), below(9) - 4));
        }
        ++m_touches;
    }

    void turnVolumeOnInstrument()
    {
        // Part and value stay below 128, as data bytes inside a system exclusive message must.
        ports(0).play(
            Bytes{0xF0, 0x7D, 0x10, 0x5B, PartBlock, byteBelow(PartCount), Volume, byteBelow(128), 0xF7});
    }

    /// Lets a transfer run to its end or stops it on the way.
    void transferVoices(int command)
    {
        // The handler has to be registered before the dialog opens further down.
        dialogs.expect("TransferForm", [](QDialog& dialog) {
            auto* choices = dialog.findChild<QComboBox*>();
            choices->setCurrentIndex(below(choices->count()));
            dialog.findChild<QPushButton*>("StartButton")->click();
            auto* stop = dialog.findChild<QPushButton*>("StopButton");
            // The stop button hides when the transfer is over. With a patience of 0 to 999 ms,
            // some transfers finish and others are cut off.
            if (!waitUntil([&] { return stop->isHidden(); }, below(1000) * 1ms))
                stop->click();
            dialog.close();
        });
        openEditor(&services(), WindowGuid::Dialogs, command);
    }

    void recall(const char* direction)
    {
        if (isRecalling())
            hostButton("RecallCancel").click();
        auto* features = window().findChild<QComboBox*>("RecallFeatures");
        features->setCurrentIndex(below(features->count()));
        hostButton(direction).click();
    }

    // Counted on the surface's thread and read by the test while that thread still runs.
    std::atomic<int> m_touches = 0;
};

TEST_F(Load, EverythingAtOnceLeavesAWorkingEditor)
{
    runFor(soakAmount<Clock::duration>(3s, 10min));
    // A recall outlives its errand and could overwrite the volumes that are checked below.
    if (isRecalling())
        hostButton("RecallCancel").click();

    // The instrument's answer queues behind all that was played.
    receiveMulti();
    runFileCommand("New");
    for (int part = 0; part < PartCount; ++part)
        set(address("FEkMixPart/kPartVolume", part), part);
    runFileCommand("Save As");
    // Clears the volumes, so that those transmitted later must come from the saved document.
    runFileCommand("New");
    runFileCommand("Open");
    // What opening has queued must be out before the instrument is overwritten, or it could
    // restore the volumes without the transmission. The 127 differs from each expected value, 0 to
    // 15.
    drainOutput();
    for (std::uint8_t part = 0; part < PartCount; ++part)
        instrument.write({PartBlock, part, Volume}, Bytes{127});
    choose("Transmit Multi Bulk");
    drainOutput();
    for (std::uint8_t part = 0; part < PartCount; ++part)
        EXPECT_EQ(instrument.read({PartBlock, part, Volume}), Bytes{part});
    quit();
}

} // namespace
