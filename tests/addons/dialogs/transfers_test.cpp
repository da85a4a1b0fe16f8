/*
 * Moves presets, multis, voice banks and single voices between the editor and a virtual
 * instrument, and checks how a transfer ends when it succeeds, fails, is stopped or loses its
 * host. Faults come from functions given to `damageIncoming` and `damageOutgoing`, which alter
 * messages on their way or empty them to stand for lost ones, until another function or {} takes
 * their place. The scripts read the outcome from the dialog, then compare the editor's data with
 * the instrument's memory. After a broken transfer the output is drained before the fault is
 * lifted, so that the remains of the old dump cannot reach the next attempt.
 */
#include "platform/system/files.h"
#include "platform/system/user_folders.h"
#include "tests/addons/dialogs/dialog_test.h"
#include "tests/support/short_times.h"

#include <QDateTime>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

constexpr short DrumBank = 2;
constexpr short FirstPresetBank = 6;
// The parameter that `volume()` names, as the instrument addresses it; the 2 in the middle is the
// part.
constexpr VirtualInstrument::Address PartVolume{0x37, 2, 0x0D};

void lose(Bytes& message)
{
    message.clear();
}

void spoilChecksum(Bytes& message)
{
    // The checksum stands before the closing byte of the message. Flipping its lowest bit, say
    // from 0x41 to 0x40, makes it wrong but keeps it a valid data byte below 0x80.
    message[message.size() - 2] ^= 1;
}

void spoilByteCount(Bytes& message)
{
    // A zero more does not alter the sum, so the checksum still holds and the byte count alone is
    // wrong.
    message.insert(message.end() - 2, 0);
}

/// The dump ends with its spoilt first message, so that none of it is under way at the next attempt.
HostedEditor::Damage breakOff(void (*spoil)(Bytes&))
{
    // The exchange hands out `spoil` once and leaves `lose` in its place: the first message is
    // spoilt, and the second and later ones are emptied.
    return [spoil](Bytes& message) mutable { std::exchange(spoil, lose)(message); };
}

/// Leaves only the first voice's header and its footer, which is the next message of that size.
HostedEditor::Damage loseBlocks()
{
    // The first message sets the size and is kept. Blocks of another size are lost without being
    // counted, the footer has the header's size and is kept as the second, and from the third
    // message of that size on everything is lost. The receiver thus sees a voice that ends without
    // its blocks.
    return [frameSize = std::size_t(0), kept = 0](Bytes& message) mutable {
        if (kept == 0)
            frameSize = message.size();
        if (message.size() != frameSize || ++kept > 2)
            lose(message);
    };
}

std::string status(const QDialog& dialog)
{
    // The dialogs show their state as the title of a group box.
    return child<QGroupBox>(dialog, "GroupBox").title().toStdString();
}

void waitForEnd(const QDialog& dialog)
{
    // The Start button is hidden during a transfer and comes back however it ends, so the caller
    // still has to check the status.
    ASSERT_TRUE(waitUntil([&] { return child<QWidget>(dialog, "StartButton").isVisible(); }));
}

/// Spares the test the eight seconds of a watchdog that started before the script saw its dialog, too early
/// for a shortened clock.
void letWatchdogExpire(const QDialog& dialog)
{
    deliverEvents();
    auto& watchdog = child<QTimer>(dialog, "watchdog");
    EXPECT_TRUE(watchdog.isActive());
    // Restarting the timer replaces the time it had left, and it fires as soon as events are
    // handled again.
    watchdog.start(0);
}

// While a transfer runs, neither the window's close nor Escape may end the dialog.
void expectThatItStaysOpen(QDialog& dialog)
{
    EXPECT_FALSE(dialog.close());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
}

/// Takes from everyone the right to write into the folder and all that is in it, until it ends. A user who
/// may write anywhere is not stopped by it.
class WriteProtection {
public:
    explicit WriteProtection(const QString& folder)
    {
        constexpr auto Write = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
        // The permissions are noted before any is changed, so that the destructor can give each
        // entry back exactly what it had.
        m_entries.emplace_back(folder, QFile::permissions(folder));
        // Links lead to the built libraries, which are not the test's.
        for (QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                  QDirIterator::Subdirectories);
             entries.hasNext();) {
            const QString path = entries.next();
            m_entries.emplace_back(path, QFile::permissions(path));
        }
        // Takes away the write bits alone, so files stay readable and folders can still be
        // entered.
        for (const auto& [path, permissions] : m_entries)
            QFile::setPermissions(path, permissions & ~Write);
    }

    ~WriteProtection()
    {
        for (const auto& [path, permissions] : m_entries)
            QFile::setPermissions(path, permissions);
    }

private:
    std::vector<std::pair<QString, QFile::Permissions>> m_entries;
};

/// Every name, size and time of change.
QStringList contentsOf(const QString& folder)
{
    QStringList contents;
    for (QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                              QDirIterator::Subdirectories);
         entries.hasNext();) {
        const QFileInfo entry = entries.nextFileInfo();
        contents << QDir(folder).relativeFilePath(entry.filePath()) + ' ' + QString::number(entry.size())
                        + ' ' + entry.lastModified().toString(Qt::ISODateWithMs);
    }
    // The iterator promises no order, and two lists are compared as a whole.
    contents.sort();
    return contents;
}

class Transfers : public DialogTest {
protected:
    bool isTransmitting()
    {
        return dynamic_cast<IVarukCommandState&>(*memory().MAPI_qself()).isTransmitting();
    }

    std::string instrumentsVoiceName(int bank, int voice) const
    {
        // The voice's data begins with its name, ten characters filled up with blanks.
        return toByteArray(instrument.image(VirtualInstrument::voiceAddress(bank, voice)))
            .left(10)
            .trimmed()
            .toStdString();
    }
};

TEST_F(Transfers, TheFirstStartLeadsToThePresets)
{
    quit();
    // Without its project the editor starts as if for the first time and offers to receive the
    // presets.
    QFile::remove(projectPath);
    expect("PresetReceiveDialog", [&](QDialog& dialog) {
        // Expected from within the script, because the button opens the setup on top of the dialog
        // that is being played.
        expect("SetupDialog", [](QDialog& setup) { press(setup, "OKButton"); });
        press(dialog, "SetupButton");
        const auto& message = child<QLabel>(dialog, "Status");

        damageIncoming(breakOff(spoilChecksum));
        press(dialog, "StartButton");
        waitForEnd(dialog);
        EXPECT_TRUE(message.isVisible());
        EXPECT_EQ(message.text(), "Bulk Data Checksum Error!");

        // The rest of the broken dump has to pass while the fault still swallows it; lifted
        // earlier, it would let old messages into the second attempt.
        drainOutput();
        damageIncoming({});
        press(dialog, "StartButton");
        EXPECT_FALSE(message.isVisible());
        waitForEnd(dialog);
        // Compares the text instead of the visibility, so that a failure prints what the dialog
        // complained about.
        EXPECT_EQ(message.isVisible() ? message.text().toStdString() : "", "");
        EXPECT_EQ(child<QProgressBar>(dialog).value(), 100);
        press(dialog, "CloseButton");
    });
    start();
    finish();

    quit();
    // With the presets kept, neither the start nor the command that asks for them may show the
    // dialog again.
    dialogs.always("PresetReceiveDialog", [](QDialog& dialog) {
        ADD_FAILURE() << "Offered again";
        dialog.close();
    });
    start();
    openEditor(&services(), WindowGuid::Dialogs, Command::ReceivePresets);
    EXPECT_EQ(voiceName(FirstPresetBank, 3), instrumentsVoiceName(FirstPresetBank, 3));
}

TEST_F(Transfers, ReceivedPresetsAreKeptForTheUserOrTheUserIsTold)
{
    // Where the installation is protected, so is the project beside it.
    const QTemporaryDir elsewhere;
    // The project moves to a folder of its own, so that it can still be written while the
    // installation is protected.
    quit();
    projectPath = elsewhere.filePath("test.varuk");
    const auto protectInstallation = [this] {
        // Ownership goes to the caller: the protection ends when the last pointer to it does.
        return std::make_shared<WriteProtection>(installation.path());
    };
    const auto blockUsersFolder = [] {
        // A file where the folder should be stops even a user who may write anywhere.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(userDataFolder()).path()));
        EXPECT_TRUE(replaceFile(userDataFolder(), Bytes{1}));
        // There is nothing to undo here; the next round removes the file before it starts.
        return std::shared_ptr<void>();
    };
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>()> standInTheWay;
        bool kept;
    } cases[] = {
        {"an installation that its user may not change", protectInstallation, true},
        {"no room in the user's data", blockUsersFolder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last round may have left a folder or a file under this name, and each needs its own
        // way of removal.
        QDir(userDataFolder()).removeRecursively();
        QFile::remove(userDataFolder());
        QFile::remove(projectPath);
        const QStringList installed = contentsOf(installation.path());
        // Lives until the end of the round, so the obstacle is there for both starts.
        const std::shared_ptr<void> obstacle = c.standInTheWay();

        expect("PresetReceiveDialog", [&](QDialog& dialog) {
            if (!c.kept) {
                // Where the presets cannot be kept, a message must say so before the dialog comes
                // to its end.
                expect("VARUK RQ Editor", [](QDialog& box) {
                    EXPECT_THAT(static_cast<QMessageBox&>(box).text().toStdString(),
                                testing::HasSubstr("could not be kept"));
                    box.accept();
                });
            }
            press(dialog, "StartButton");
            waitForEnd(dialog);
            press(dialog, "CloseButton");
        });
        start();
        finish();
        // Kept or not, the presets are there for the running session.
        EXPECT_EQ(voiceName(FirstPresetBank, 3), instrumentsVoiceName(FirstPresetBank, 3));
        quit();

        if (c.kept) {
            dialogs.always("PresetReceiveDialog", [](QDialog& dialog) {
                ADD_FAILURE() << "Offered again";
                dialog.close();
            });
        } else {
            // Presets that were not kept are offered again at the next start.
            expect("PresetReceiveDialog", [](QDialog& dialog) { dialog.close(); });
        }
        start();
        finish();
        if (c.kept) {
            EXPECT_EQ(voiceName(FirstPresetBank, 3), instrumentsVoiceName(FirstPresetBank, 3));
        }
        quit();
        dialogs.always("PresetReceiveDialog", [](QDialog& dialog) { dialog.close(); });
        // In neither case may the reception leave a trace in the installation: names, sizes and
        // times are those from before.
        EXPECT_EQ(contentsOf(installation.path()), installed);
    }
}

TEST_F(Transfers, TheMultiGoesBothWays)
{
    ASSERT_TRUE(instrument.write(PartVolume, Bytes{17}));
    const Bytes multi = instrument.image(VirtualInstrument::Multi);
    choose("Receive Multi Bulk");
    EXPECT_EQ(value(volume()), 17);

    // Changed behind the editor's back, so that the transmission has something to put right.
    ASSERT_TRUE(instrument.write(PartVolume, Bytes{99}));
    choose("Transmit Multi Bulk");
    drainOutput();
    EXPECT_EQ(instrument.image(VirtualInstrument::Multi), multi);
}

// At the true times: the request is repeated after four seconds, and the watchdog's eight must outlast that.
TEST_F(Transfers, TheWatchdogWaitsForTheAnswerToARepeatedRequest)
{
    ASSERT_TRUE(instrument.write(PartVolume, Bytes{18}));
    // Loses the first request and lets the repeated one through.
    damageOutgoing([count = 0](Bytes& request) mutable {
        if (++count == 1)
            lose(request);
    });
    choose("Receive Multi Bulk");
    EXPECT_EQ(value(volume()), 18);
}

TEST_F(Transfers, AFailedReceptionOfTheMultiSaysWhyAndChangesNothing)
{
    set(volume(), 12);
    // The 12 must have arrived before 99 is written, or it would overwrite it later and a wrongly
    // accepted dump could not be told apart.
    drainOutput();
    ASSERT_TRUE(instrument.write(PartVolume, Bytes{99}));

    damageIncoming(breakOff(spoilChecksum));
    dialogs.expectMessage("Bulk Data Checksum Error!");
    choose("Receive Multi Bulk");

    damageOutgoing(lose);
    // Queued directly and not through `expect`, which would report the dialog as still open: this
    // script returns before the watchdog has ended it.
    dialogs.expect("ReceivingDialog", [](QDialog& dialog) {
        expectThatItStaysOpen(dialog);
        letWatchdogExpire(dialog);
    });
    dialogs.expectMessage("Bulk Data Timeout Error!");
    choose("Receive Multi Bulk");
    // 99 would mean that data of a failed reception had been taken over.
    EXPECT_EQ(value(volume()), 12);
}

TEST_F(Transfers, ABankGoesBothWays)
{
    run("Receive Voice Bulk", "ReceiveDialog", [](QDialog& dialog) {
        pick(dialog, "ReceiveTypeComboBox", "Drum User");
        press(dialog, "StartButton");
        EXPECT_EQ(status(dialog), "Receiving...");
        waitForEnd(dialog);
        EXPECT_EQ(status(dialog), "Receive completed successfully");
        press(dialog, "CloseButton");
    });
    EXPECT_EQ(voiceName(DrumBank, 1), instrumentsVoiceName(DrumBank, 1));

    // Ten characters fill the whole name, so a cut at its end would show.
    voices().setVoiceName(DrumBank, 1, "Biscuitbox");
    run("Transmit Voice Bulk", "TransmitDialog", [](QDialog& dialog) {
        pick(dialog, "TransmitTypeComboBox", "Drum User");
        press(dialog, "StartButton");
        waitForEnd(dialog);
        EXPECT_EQ(status(dialog), "Transmit completed successfully");
        press(dialog, "CloseButton");
    });
    EXPECT_EQ(instrumentsVoiceName(DrumBank, 1), "Biscuitbox");
    // The names alone would not reveal a message that the instrument had refused.
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

TEST_F(Transfers, AReceptionOfVoicesEndsByTimeOutStopOrError)
{
    run("Receive Voice Bulk", "ReceiveDialog", [&](QDialog& dialog) {
        // The requests are lost, so no answer comes and the watchdog has to end the reception.
        damageOutgoing(lose);
        {
            // Shortens the waiting times for as long as it lives, which has to include the press
            // that starts the watchdog.
            const ShortTimes shortTimes;
            press(dialog, "StartButton");
            expectThatItStaysOpen(dialog);
            waitForEnd(dialog);
        }
        EXPECT_EQ(status(dialog), "Bulk Data Timeout Error!");

        press(dialog, "StartButton");
        press(dialog, "StopButton");
        EXPECT_EQ(status(dialog), "Receiving...") << "Stop leaves the status as it was";
        EXPECT_EQ(child<QProgressBar>(dialog, "ReceiveProgressBar").value(), 0);
        // A watchdog that still ran after Stop would report a timeout for a reception that is
        // over.
        EXPECT_FALSE(child<QTimer>(dialog, "watchdog").isActive());

        drainOutput();
        damageOutgoing({});
        // One fault for each check the receiver makes: the checksum, the length of a message and
        // the number of blocks.
        const std::pair<Damage, const char*> cases[] = {
            {breakOff(spoilChecksum), "Bulk Data Checksum Error!"},
            {breakOff(spoilByteCount), "Bulk Data Byte Count Error!"},
            {loseBlocks(), "Bulk Data Number Error!"},
        };
        pick(dialog, "ReceiveTypeComboBox", "Drum User");
        for (const auto& [damage, text] : cases) {
            damageIncoming(damage);
            press(dialog, "StartButton");
            waitForEnd(dialog);
            EXPECT_EQ(status(dialog), text);
            // The remains of this dump have to be swallowed by its own fault before the next round
            // replaces it.
            drainOutput();
        }

        damageIncoming({});
        // The same dialog, after all its failures, must still be able to complete a reception.
        pick(dialog, "ReceiveTypeComboBox", "Preset Voices");
        press(dialog, "StartButton");
        waitForEnd(dialog);
        EXPECT_EQ(status(dialog), "Receive completed successfully");
        EXPECT_EQ(voiceName(FirstPresetBank, 3), instrumentsVoiceName(FirstPresetBank, 3));
        press(dialog, "CloseButton");
    });
}

TEST_F(Transfers, ATransmissionOfVoicesEndsByStopOrWithItsWindow)
{
    damageOutgoing(lose);
    run("Transmit Voice Bulk", "TransmitDialog", [&](QDialog& dialog) {
        press(dialog, "StartButton");
        EXPECT_EQ(status(dialog), "Transmitting...");
        expectThatItStaysOpen(dialog);
        press(dialog, "StopButton");
        // Unlike a stopped reception, a stopped transmission puts its status back.
        EXPECT_EQ(status(dialog), "Transmit");
        EXPECT_FALSE(isTransmitting());

        press(dialog, "StartButton");
        // The window goes in the middle of a transmission, which has to end with it. `expect`
        // holds the dialog by a guarded pointer and so does not touch it afterwards.
        delete &dialog;
    });
    EXPECT_FALSE(isTransmitting());
}

TEST_F(Transfers, TheHostMayQuitInTheMiddle)
{
    // Turns null when the service is destroyed, even though a reception was under way when the
    // host quit.
    const QPointer service = memory().MAPI_qself();
    expect("ReceiveDialog", [&](QDialog& dialog) {
        press(dialog, "StartButton");
        quit();
    });
    choose("Receive Voice Bulk");
    EXPECT_TRUE(waitUntil([&] { return service.isNull(); }));
    deliverEvents();
}

TEST_F(Transfers, NothingIsTransmittedWithoutAnOutputPort)
{
    constexpr char Complaint[] = "VARUK RQ Editor ports are not setup!";
    setUp("MIDIOutComboBox", "Not Assigned");

    dialogs.expectMessage(Complaint);
    choose("Transmit Multi Bulk");
    run("Transmit Voice Bulk", "TransmitDialog", [&](QDialog& dialog) {
        dialogs.expectMessage(Complaint);
        press(dialog, "StartButton");
        // The attempt ends with the message; the status never changes to "Transmitting...".
        EXPECT_EQ(status(dialog), "Transmit");
        press(dialog, "CloseButton");
    });
}

TEST_F(Transfers, MonitoringSendsTheVoiceOrShowsNoDialog)
{
    constexpr int NormalEditBuffer = 15;
    // No voice has been loaded for editing yet, so the command must send nothing.
    const int sent = messagesSent();
    openEditor(&services(), WindowGuid::Dialogs, Command::TransmitEditVoice);
    drainOutput();
    EXPECT_EQ(messagesSent(), sent);

    voices().setVoiceName(1, 4, "AsItIsKept");
    ASSERT_TRUE(voices().loadToEditBuffer(1, 4, false));
    voices().ObserveEditVoiceName();
    // Renames the copy in the edit buffer alone. The stored voice keeps its old name, and the two
    // commands can be told apart by what arrives.
    voices().setEditVoiceName("AsItIsNow!", 0);
    const std::pair<int, const char*> cases[] = {{Command::TransmitMemoryVoice, "AsItIsKept"},
                                                 {Command::TransmitEditVoice, "AsItIsNow!"}};
    for (const auto& [command, name] : cases) {
        openEditor(&services(), WindowGuid::Dialogs, command);
        drainOutput();
        // Both commands write to the instrument's edit buffer, so the stored voice is heard first
        // and the edited one then replaces it.
        EXPECT_EQ(instrumentsVoiceName(NormalEditBuffer, 0), name);
    }
}

} // namespace
