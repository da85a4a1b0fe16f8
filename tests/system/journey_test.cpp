// A new user's first two sessions, on a real X server with a window manager, by mouse and keyboard alone.

#include "host/host_window.h"
#include "host/midi/software_ports.h"
#include "instrument/virtual_instrument.h"
#include "platform/appserver/gui_thread.h"
#include "platform/system/files.h"
#include "platform/system/slips.h"
#include "platform/utilities/modal_dialogs.h"
#include "tests/support/expected_warnings.h"
#include "tests/support/sandbox.h"
#include "tests/support/temporary_installation.h"
#include "tests/system/musician.h"
#include "tests/system/x_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <gtest/gtest.h>

#include <thread>

using namespace Musician;

namespace {

using Address = VirtualInstrument::Address;

// The middle byte counts parts from zero, so the fifteenth part has 14 there and the first has 0.
constexpr Address Program1{0x37, 0, 0x02};
constexpr Address Volume15{0x37, 14, 0x0D};
constexpr Address Pan1{0x37, 0, 0x0E};
constexpr Address Pan2{0x37, 1, 0x0E};
constexpr Address Pan4{0x37, 3, 0x0E};
constexpr Address ReverbType{0x36, 0x01, 0x00};
constexpr Address ReverbReturn{0x36, 0x01, 0x22};

// Compared as a part of the title, so the window may show more text around it.
constexpr char MainWindow[] = "VARUK RQ6/7/8";

// A file that can't be read counts as empty. An empty part is never held, so a check can't pass on
// a song that was not captured.
bool fileHolds(const QString& path, const Bytes& part)
{
    const Bytes contents = readFile(path).value_or(Bytes());
    return !part.empty() && !std::ranges::search(contents, part).empty();
}

class Journey : public testing::Test {
protected:
    Journey()
    {
        QObject::connect(&viewer, &QFileDialog::urlSelected,
                         [this](const QUrl& url) { shownFile = url.toLocalFile(); });
        // Qt calls the handler by name through the meta-object system, where a signal can be
        // invoked like a slot. Emitting it runs the lambda above, which notes the path.
        QDesktopServices::setUrlHandler("file", &viewer, "urlSelected");
    }

    // The handler is registered for the whole process, so it has to go before the viewer is
    // destroyed with the other members.
    ~Journey() override { QDesktopServices::unsetUrlHandler("file"); }

    /// Starts the host on an instrument that was just switched on, lets the musician play, and quits.
    void session(const std::function<void()>& play)
    {
        // Each session gets a new instrument, so nothing carries over from the one before except
        // through files. The member keeps it alive after the host has closed, for the checks that
        // follow.
        instrument = std::make_shared<VirtualInstrument>();
        const auto ports =
            std::make_shared<SoftwarePorts>(VirtualInstrumentPortName, [peer = instrument](ByteView message) {
                return peer->receive(message);
            });
        offerFirstPorts(ports->ids(), VirtualInstrumentPortName);
        HostWindow window({ports}, {});
        // Copied now, because the window is gone when the test looks into the project file.
        project = window.project().path();
        window.open();

        // The musician needs a thread of its own: exec() occupies this one, and each wait depends
        // on the event loop to answer it.
        std::thread musician([&play] {
            try {
                play();
                // The keys go to whatever window is active, so closing waits until no dialog or
                // popup is in front.
                awaitWindow(MainWindow);
                press("alt+F4");
            } catch (const std::runtime_error& error) {
                ADD_FAILURE() << error.what();
                // Without this exit a failed musician would leave exec() running, and the join
                // below would never be reached.
                postToGuiThread(nullptr, [] {
                    TModalDialogObserver().cancelAllDialogs();
                    QApplication::exit();
                });
            }
        });
        QApplication::exec();
        musician.join();
        EXPECT_EQ(instrument->rejectedCount(), 0);
    }

    Bytes multi() const { return instrument->image(VirtualInstrument::Multi); }

    // Reads as many bytes as the expected value has, so one call can compare a single parameter or
    // a run of them.
    void awaitInInstrument(const QString& what, Address address, const Bytes& value) const
    {
        await(what + " in the instrument", [&] { return instrument->read(address, value.size()) == value; });
    }

    // The path goes to whatever has the focus once the dialog is in front. Waiting for the main
    // window afterwards keeps the next shortcut out of a dialog that is still closing.
    static void nameTheFile(const QString& dialog, const QString& path)
    {
        awaitWindow(dialog);
        type(path);
        press("Return");
        awaitWindow(MainWindow);
    }

    // The two directions end in different reports, so the text left by one can't pass for the end
    // of the other.
    static void recall(const QString& button, const QString& report)
    {
        click({button});
        click({"Yes"});
        awaitProperty({"RecallText"}, "text", report);
    }

    void receivePresetsAndMulti() const
    {
        awaitWindow("Receive Preset Voices");
        click({"Start"});
        awaitProperty({"QProgressBar"}, "value", "100");
        click({"Close"});
        awaitProperty({"ChVoiceName"}, "text", "Full Grand");

        press("ctrl+r");
        awaitProperty({"ReverbType"}, "text", "Plate");
    }

    void chooseAVoice() const
    {
        click({"ChVoiceName"});
        awaitWindow("Voice List");
        press("Down");
        // Checked before OK is clicked: moving the highlight alone must already reach the
        // instrument.
        awaitInInstrument("the highlighted voice", Program1, {36});
        click({"OK"});
        awaitProperty({"ChVoiceName"}, "text", "Neon Tines");
    }

    void mix() const
    {
        // This thumb is in the middle of its track, where the mouse takes hold.
        drag({"ChannelFader", 14}, {0, 100});
        awaitInInstrument("the volume", Volume15, {0});

        const int pan = instrument->read(Pan4).at(0);
        turnWheelUp({"ChPan", 3});
        await("the pan to move", [&] { return instrument->read(Pan4).at(0) > pan; });

        // The keys leave a pan that was clicked once the wheel turns another: the Right goes nowhere, and the
        // Left after a second click steps the first pan below where it was. Once that has arrived, so has all
        // that was sent before it: the second pan has moved by its one notch, and no further for the Right.
        const int first = instrument->read(Pan1).at(0);
        const int second = instrument->read(Pan2).at(0);
        click({"ChPan", 0});
        turnWheelUp({"ChPan", 1});
        press("Right");
        await("the second pan to move", [&] { return instrument->read(Pan2).at(0) > second; });
        click({"ChPan", 0});
        press("Left");
        await("the first pan to step down", [&] { return instrument->read(Pan1).at(0) == first - 1; });
        EXPECT_EQ(instrument->read(Pan2).at(0), second + 1);
    }

    void editTheReverb() const
    {
        const Bytes plate = instrument->read(ReverbType, 2);
        click({"ReverbType"});
        click({"Cathedral"});
        await("another reverb", [&] { return instrument->read(ReverbType, 2) != plate; });

        // While the list of reverbs is open it counts as the front window, so this waits until it
        // has closed and the shortcut can reach the main window.
        awaitWindow(MainWindow);
        press("ctrl+2");
        click({"Tab1"});
        const int level = instrument->read(ReverbReturn).at(0);
        turnWheelUp({"CDial", 0, "ReverbPage"});
        await("more reverb", [&] { return instrument->read(ReverbReturn).at(0) > level; });
    }

    void save()
    {
        // Taken before saving, as the reference for the document, the transmission and the next
        // session's checks.
        song = multi();
        press("ctrl+s");
        nameTheFile("Choose a filename", QDir::home().filePath("song"));
        // The name was typed without its ending, which saving adds. The widget is looked up by its
        // own text, so it is found once the full path is displayed.
        awaitProperty({document}, "text", document);
        EXPECT_TRUE(fileHolds(document, song));
    }

    void openAndTransmit() const
    {
        // The empty song brings back the first voice, so the later name can only come from the
        // opened document.
        press("ctrl+n");
        awaitProperty({"ChVoiceName"}, "text", "Full Grand");
        press("ctrl+o");
        nameTheFile("Choose a File", document);
        awaitProperty({"ChVoiceName"}, "text", "Neon Tines");

        // Whatever opening may send, only a transmission undoes this.
        instrument->write(Volume15, Bytes{77});
        press("ctrl+t");
        await("the song in the instrument", [this] { return multi() == song; });
        awaitWindow(MainWindow);
    }

    void recallBothWays() const
    {
        // The editor still has the song's 0 here, so 99 on the fader must have come from the
        // instrument. The 11 written next differs from both, so 99 can only return by the upload.
        instrument->write(Volume15, Bytes{99});
        recall("From Instrument", "Completed download of All");
        awaitProperty({"ChannelFader", 14}, "value", "99");

        instrument->write(Volume15, Bytes{11});
        recall("To Instrument", "Completed upload of All");
        awaitInInstrument("the editor's volume", Volume15, {99});
    }

    void askForHelp()
    {
        press("F1");
        // The path is set and compared on the GUI thread, so it needs no lock.
        await("the manual", [this] { return shownFile == installation.filePath("Manual.pdf"); });
    }

    TemporaryInstallation installation;
    std::shared_ptr<VirtualInstrument> instrument;
    const QString document = QDir::home().filePath("song.n4q");
    QString project;
    /// Anything with a signal that takes a URL can stand for the desktop's viewer.
    QFileDialog viewer;
    QString shownFile;
    Bytes song;
};

TEST_F(Journey, FromAnEmptyHomeFolderToARecalledSong)
{
    session([this] {
        receivePresetsAndMulti();
        chooseAVoice();
        mix();
        editTheReverb();
        save();
    });
    // The second session builds on what the first has left, and would only wait in vain without
    // it.
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(fileHolds(project, song));

    session([this] {
        // Presets, sounds and windows are as they were left.
        awaitProperty({"ChVoiceName"}, "text", "Neon Tines");
        awaitProperty({"Tab1"}, "visible", "true");
        openAndTransmit();
        recallBothWays();
        askForHelp();
    });
    // The project follows the recalled volume of 99, while the document below must still hold the
    // song with 0.
    EXPECT_TRUE(fileHolds(project, multi()));
    EXPECT_TRUE(fileHolds(project, instrument->image(VirtualInstrument::voiceAddress(0, 127))));
    EXPECT_TRUE(fileHolds(document, song)) << "Only saving changes a document";
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests returns before the sandbox and the desktop are set up.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const Sandbox sandbox;
    // The application connects to its display when constructed, so the desktop must come first.
    // Destruction runs in reverse and ends the application before the desktop and the sandbox.
    const XDesktop desktop;
    abortOnSlips();
    failOnUnexpectedWarnings();
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
