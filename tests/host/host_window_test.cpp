/*
 * Runs the host's window in the test process against a virtual instrument, and starts the real
 * host as a child process where a second or a killed one is needed. A typical test chooses the
 * project path and the drivers before start(), sets one volume, quits, starts again and reads the
 * volume back, so that only the project file can have carried it across. Dialogs are scripted
 * ahead of the step that opens them, in the order in which they come. The recall tests compare the
 * editor's memory with the instrument's, through software ports, a cable that can jam, or JACK.
 */
#include "host/class_loader.h"
#include "platform/com/server.h"
#include "platform/memapi/mem_api.h"
#include "platform/system/files.h"
#include "platform/system/system_registry.h"
#include "tests/support/child_process.h"
#include "tests/support/expected_warnings.h"
#include "tests/support/hosted_editor.h"
#include "tests/support/jack_server.h"
#include "tests/support/real_host.h"
#include "tests/support/waiting.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLockFile>
#include <QMenuBar>
#include <QPushButton>
#include <QSysInfo>
#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;
using testing::UnorderedElementsAreArray;

// Names the same parameter in the editor's memory and in the instrument, so the recall tests can
// compare the two sides.
constexpr VirtualInstrument::Address PartVolume{0x37, 2, 0x0D};

/// An output that takes nothing while it is jammed, and can be unplugged.
class Cable : public SoftwarePorts {
public:
    // The lambda uses members that are initialised only after the base class, so it must not be
    // called before this constructor has finished.
    explicit Cable(VirtualInstrument& instrument)
        : SoftwarePorts(VirtualInstrumentPortName, [this, &instrument](ByteView message) {
            // The message that finds `jams` set still gets through, and `jammed` holds up the ones
            // after it. The exchange clears the request in the same step, so one request jams the
            // cable once.
            jammed = jams.exchange(false);
            ++carried;
            return instrument.receive(message);
        })
    {
    }

    std::vector<PortInfo> scan() override
    {
        // Only the listing changes. An end that is already open stays open, so the loss shows in a
        // new scan and not in a failing send.
        return plugged ? SoftwarePorts::scan() : std::vector<PortInfo>();
    }
    std::unique_ptr<OpenPort> open(const PortInfo& port, std::optional<int> slot, Receiver receiver) override
    {
        // The end keeps a reference to this cable's flag, so the cable must outlive the ports it
        // has opened.
        return std::make_unique<End>(SoftwarePorts::open(port, slot, std::move(receiver)), jammed);
    }

    std::atomic<bool> plugged = true;
    std::atomic<bool> jams = false; ///< after the next message
    std::atomic<bool> jammed = false;
    // Counts what reached the instrument, whether or not it accepted the message.
    std::atomic<int> carried = 0;

private:
    struct End : OpenPort {
        End(std::unique_ptr<OpenPort> port, std::atomic<bool>& jammed)
            : port(std::move(port))
            , jammed(jammed)
        {
        }
        // False means that the message was not taken, so it is still the sender's to offer again
        // or to drop.
        bool trySend(ByteView message) override { return !jammed && port->trySend(message); }

        std::unique_ptr<OpenPort> port;
        std::atomic<bool>& jammed;
    };
};

class Host : public testing::Test, protected HostedEditor {
protected:
    /// A symbolic link in the installation, whose target is written as given.
    QString makeLink(const QString& name, const QString& target)
    {
        const QString path = installation.filePath(name);
        // symlink does not look at the target, so a link may be made before the file or link it
        // names. A relative target counts from the link's own folder: "../test.varuk" in songs
        // leads to test.varuk in the installation.
        EXPECT_EQ(symlink(qPrintable(target), qPrintable(path)), 0) << qPrintable(name);
        return path;
    }

    int volume() { return memory().MAPI_value(PartVolume.high, PartVolume.low, PartVolume.mid, 0, nullptr); }
    void setVolume(int value)
    {
        memory().MAPI_setValue(PartVolume.high, PartVolume.low, PartVolume.mid, value, ~0U, 1);
    }
    void click(const char* button) { window().findChild<QPushButton*>(button)->click(); }
    QString barText() { return window().findChild<QLabel*>("RecallText")->text(); }

    // Returns with the recall still running, so that a test can cancel it or disturb it. The
    // feature's name is also what the confirming question is recognised by.
    void startRecall(const char* button, const QString& feature)
    {
        window().findChild<QComboBox*>("RecallFeatures")->setCurrentText(feature);
        dialogs.expectMessage(feature, QMessageBox::Yes);
        click(button);
    }

    // Runs a recall to its end. "load of " is what "upload of" and "download of" have in common,
    // so one text serves both directions.
    void recall(const char* button, const QString& feature)
    {
        startRecall(button, feature);
        expectInBar("load of " + feature);
        EXPECT_TRUE(window().findChild<QPushButton*>(button)->isEnabled());
    }

    // Looks for a part of the text only, and on a timeout reports what the bar shows instead.
    void expectInBar(const QString& text)
    {
        EXPECT_TRUE(waitUntil([&] { return barText().contains(text); })) << qPrintable(barText());
    }

    // Reads the instrument directly and not through the host, so it shows what has really arrived
    // there.
    std::vector<Bytes> firstUserBank() const
    {
        std::vector<Bytes> voices;
        for (int voice = 0; voice < 128; ++voice)
            voices.push_back(instrument.image(VirtualInstrument::voiceAddress(0, voice)));
        return voices;
    }
};

TEST_F(Host, RegistersTheEditorAgainAfterAMove)
{
    const GUID editor = findEditorClass();
    Registry classes(RegistryRoot::Classes);
    const QVariant here = classes.value(serverKey(editor));
    // The entry now names a library that is not there. The next search must find the same class
    // and put the true path back.
    ASSERT_TRUE(classes.setValue(serverKey(editor), {}, "/moved/away/rq_kzq21_genericeditor.so"));
    EXPECT_EQ(findEditorClass(), editor);
    EXPECT_EQ(classes.value(serverKey(editor)), here);

    // With the library gone the entry alone must not be enough, although it was correct a moment
    // ago.
    QFile::remove(installation.filePath("rq_kzq21_genericeditor.so"));
    EXPECT_THROW(findEditorClass(), HostError);
}

TEST_F(Host, QuittingKeepsTheProjectAndThePageFollowsTheWindow)
{
    start();
    setVolume(33);
    window().resize(700, 500);
    // The page is laid out when events are handled, so the new width may not be there right after
    // the resize.
    EXPECT_TRUE(waitUntil([&] { return window().findChild<QMenuBar*>()->width() == 700; }));
    quit();
    start();
    EXPECT_EQ(volume(), 33);
}

TEST_F(Host, ADamagedProjectIsReportedAndNeverOverwritten)
{
    // Half a project keeps a good beginning and zeros keep the length, so checking only the start
    // or only the size would miss one of them.
    const std::pair<const char*, std::function<void(Bytes&)>> damages[] = {
        {"cut in half", [](Bytes& project) { project.resize(project.size() / 2); }},
        {"zeros", [](Bytes& project) { std::ranges::fill(project, 0); }},
    };
    // Counts up through all the cases, 41 and 42 for the first and 43 and 44 for the second, so a
    // value from an earlier step cannot pass for the present one.
    int wanted = 40;
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        projectPath = installation.filePath(QString(name) + ".varuk");
        start();
        setVolume(++wanted);
        quit();
        Bytes damaged = readFile(projectPath).value();
        damage(damaged);
        ASSERT_TRUE(replaceFile(projectPath, damaged));

        // Nothing is changed in this run, so quitting must not ask for a file. The warning that
        // comes again below shows that the damage is still in place.
        dialogs.expectMessage("is damaged");
        start();
        quit();

        dialogs.expectMessage("is damaged");
        start();
        // Nothing of the damaged project may be taken over, not even a value that could still be
        // read.
        EXPECT_NE(volume(), wanted);
        setVolume(++wanted);
        const QString rescue = installation.filePath(QString(name) + " rescue.varuk");
        // With a change to keep and a damaged project, quitting asks for another file. The damaged
        // file is selected first and then given up for the new name.
        dialogs.expect("QFileDialog", [&](QDialog& dialog) {
            // A file that exists is listed at once, even where the folder is not read on a thread.
            static_cast<QFileDialog&>(dialog).selectFile(projectPath);
            expectNothingElided(dialog);
            // A file that is still selected outranks a name typed without the focus, and would be replaced.
            dialog.findChild<QListView*>("listView")->clearSelection();
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(rescue);
            dialog.accept();
        });
        quit();
        EXPECT_EQ(readFile(projectPath), damaged);

        projectPath = rescue;
        start();
        EXPECT_EQ(volume(), wanted);
        quit();
    }
}

TEST_F(Host, AFailedSaveLetsTheUserStay)
{
    // Folder syncs fail for as long as this holds a value: emplace begins the failure and reset
    // ends it.
    std::optional<FailingFolderSyncs> failing;
    // The project, what makes its save fail and what mends that.
    const struct {
        const char* name;
        QString project;
        std::function<void()> fail;
        std::function<void()> mend;
    } cases[] = {
        {"a folder that is missing", installation.filePath("missing/song.varuk"), [] {},
         [&] { EXPECT_TRUE(QDir(installation.path()).mkdir("missing")); }},
        // Although the file already holds the project then.
        {"a folder that cannot be brought to the disk", installation.filePath("song.varuk"),
         [&] { failing.emplace(); }, [&] { failing.reset(); }},
    };
    int wanted = 44;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        projectPath = c.project;
        start();
        setVolume(++wanted);
        // Comes after the start and the change, so that only the save meets the failure. The
        // missing folder needs nothing here, as it is missing from the beginning.
        c.fail();
        // The two messages come in this order while the window closes. Cancel in the second is
        // what makes close() return false and keeps the window with its change.
        dialogs.expectMessage("The project could not be saved to " + c.project + '.');
        dialogs.expectMessage("Quit without saving", QMessageBox::Cancel);
        EXPECT_FALSE(window().close());

        c.mend();
        // The same window saves again, so the change must have survived the failed attempt.
        click("SaveProject");
        EXPECT_TRUE(QFile::exists(projectPath));
        quit();
        start();
        EXPECT_EQ(volume(), wanted);
        quit();
    }
}

TEST_F(Host, ASecondHostOnAProjectThatIsOpenEndsAndLeavesItAlone)
{
    const QString song = projectPath;
    // The lock lies beside the real file, so the folder's path is resolved too, in case the
    // temporary folder is itself reached through a link.
    const QString lock = QDir(installation.path()).canonicalPath() + "/test.varuk.lock";
    ASSERT_TRUE(QDir(installation.path()).mkdir("songs"));
    const QString link = makeLink("songs/link.varuk", "../test.varuk");
    // The project as each host is started on it. Whatever the way, the file is one and so is its lock.
    const struct {
        // `first` is opened by the host in this process, `second` by the child while the first
        // still runs.
        const char* name;
        QString first;
        QString second;
    } cases[] = {
        {"the same file", song, song},
        {"the second through a link", song, link},
        {"the first through a link", link, song},
        {"the second through two links", song, makeLink("songs/chain.varuk", "link.varuk")},
        {"the second through ..", song, installation.filePath("songs/../test.varuk")},
    };
    int wanted = 44;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        projectPath = c.first;
        start();
        setVolume(++wanted);
        click("SaveProject");
        // Taken after a save, so that a write by the second host would show as a difference.
        const Bytes saved = readFile(song).value();

        const QString log = installation.filePath("second.log");
        // The plug-in prints each message box and presses its default button, so the child ends
        // without a user and the log holds what it said.
        ChildProcess second(realHostCommand(c.second, "answering_probe"), log);
        ASSERT_TRUE(waitUntil([&] { return !second.isRunning(); }));
        EXPECT_EQ(second.wait(), 1);
        const std::string told = toByteArray(readFile(log).value_or(Bytes())).toStdString();
        // The message names the project by the path that the host was given, with links
        // unresolved, while the lock is named by the real file.
        EXPECT_THAT(told, HasSubstr("message VARUK RQ Editor: The project "
                                    + QFileInfo(c.second).absoluteFilePath().toStdString()
                                    + " is open in another editor."));
        // Who holds it: this test's own process.
        EXPECT_THAT(told, HasSubstr("Its lock " + lock.toStdString() + " was made by "));
        EXPECT_THAT(told, HasSubstr(QString(", process %1, on the computer %2.")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(QSysInfo::machineHostName())
                                        .toStdString()));
        EXPECT_EQ(readFile(song), saved);

        // The refused start must not have cost the first host its hold on the project: it can
        // still change and save it.
        setVolume(++wanted);
        quit();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        // Opened by its direct path, to show that a save made through a link went into the file
        // itself.
        projectPath = song;
        start();
        EXPECT_EQ(volume(), wanted);
        quit();
    }
}

TEST_F(Host, ALockThatNoHostTakesOverSaysWhoMadeIt)
{
    constexpr char Gone[] = " If that editor no longer runs, remove that file.";
    // What the lock holds, whether its maker still holds the file, and what the message says of it.
    const struct {
        // The first three lines of a lock are the process, the program and the computer, as `told`
        // shows: "77", "varuk-host" and "faraway" become "varuk-host, process 77, on the computer
        // faraway". An empty second line leaves the program out.
        const char* name;
        QByteArray lock;
        bool held;
        std::string told;
    } cases[] = {
        {"another computer's", "4242\nvaruk-host\nfaraway\n0f0f0f0f\n1234abcd\n", false,
         std::string("was made by varuk-host, process 4242, on the computer faraway.") + Gone},
        {"an older form, from another computer", "77\nvaruk-host\nfaraway\n", false,
         std::string("was made by varuk-host, process 77, on the computer faraway.") + Gone},
        {"a form without the program", "4242\n\nfaraway\n", false,
         std::string("was made by process 4242 on the computer faraway.") + Gone},
        // As while its maker has not written its name yet.
        {"one that names nobody, held by its maker", "", true,
         "does not say which editor made it. If no editor has the project open, remove that file."},
    };
    projectPath = installation.filePath("song.varuk");
    start();
    setVolume(45);
    quit();
    const Bytes saved = readFile(projectPath).value();
    // canonicalFilePath gives an empty string for a file that does not exist, so this has to
    // follow the first save.
    const QString lock = QFileInfo(projectPath).canonicalFilePath() + ".lock";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installation.write("song.varuk.lock", c.lock);
        // A flock belongs to the open file and not to the process. Without O_CLOEXEC the child
        // would inherit the descriptor, and the lock would last until the child had closed it too.
        const int maker = c.held ? ::open(qPrintable(lock), O_RDONLY | O_CLOEXEC) : -1;
        ASSERT_EQ(c.held ? flock(maker, LOCK_EX) : 0, 0);
        const QString log = installation.filePath("second.log");
        ChildProcess second(realHostCommand(projectPath, "answering_probe"), log);
        ASSERT_TRUE(waitUntil([&] { return !second.isRunning(); }));
        EXPECT_EQ(second.wait(), 1);
        if (c.held)
            ::close(maker);
        EXPECT_THAT(toByteArray(readFile(log).value_or(Bytes())).toStdString(),
                    HasSubstr("Its lock " + lock.toStdString() + ' ' + c.told));
        EXPECT_EQ(readFile(projectPath), saved);
        // The refused host must leave the lock exactly as it found it, since it may belong to a
        // running editor.
        EXPECT_EQ(toByteArray(readFile(lock).value_or(Bytes())), c.lock);
    }

    // As the message says.
    ASSERT_TRUE(QFile::remove(lock));
    start();
    EXPECT_EQ(volume(), 45);
}

TEST_F(Host, ASaveThroughLinksChangesTheProjectFileAndKeepsTheLinks)
{
    ASSERT_TRUE(QDir(installation.path()).mkpath("songs") && QDir(installation.path()).mkpath("other"));
    const QString song = installation.filePath("songs/song.varuk");
    const QString chain = makeLink("other/chain.varuk", "../songs/link.varuk");
    const QString link = makeLink("songs/link.varuk", "song.varuk");
    // The path that the host is started on, the file that must hold the project, and the links that stay.
    const struct {
        // The order of the cases counts: the first one runs while the song does not exist yet, and
        // the second repeats it over the file that the first has made.
        const char* name;
        QString path;
        QString file;
        QStringList links;
    } cases[] = {
        {"a chain of two links to a project not there yet", chain, song, {chain, link}},
        {"a chain of two links", chain, song, {chain, link}},
        {"a link into another folder",
         makeLink("away.varuk", song),
         song,
         {installation.filePath("away.varuk")}},
        {"a plain file", song, song, {}},
        {"a project named like a backup",
         installation.filePath("songs/song.varuk.backup"),
         installation.filePath("songs/song.varuk.backup"),
         {}},
    };
    int wanted = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hidden entries are listed too, so a temporary file, a backup or a lock that stays behind
        // is noticed.
        const auto entries = [&] {
            return QDir(installation.filePath("songs"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        // Taken before the host starts. The project's own file is the only entry that a run may
        // add.
        QStringList expected = entries();
        if (!expected.contains(QFileInfo(c.file).fileName()))
            expected << QFileInfo(c.file).fileName();
        projectPath = c.path;
        start();
        setVolume(++wanted);
        click("SaveProject");
        // A second change makes quitting save once more, this time over a file that this same host
        // has written.
        setVolume(++wanted);
        quit();
        for (const QString& each : c.links)
            EXPECT_TRUE(QFileInfo(each).isSymLink()) << qPrintable(each);
        EXPECT_TRUE(QFileInfo(c.file).isFile() && !QFileInfo(c.file).isSymLink());
        EXPECT_THAT(entries(), UnorderedElementsAreArray(expected));

        // Opened without the links, so a project written anywhere else would not be found.
        projectPath = c.file;
        start();
        EXPECT_EQ(volume(), wanted);
        quit();
    }
}

TEST_F(Host, ASaveThroughLinksWithoutEndIsRefused)
{
    // The two links name each other, so following them never reaches a file.
    const QString first = makeLink("first.varuk", "second.varuk");
    makeLink("second.varuk", "first.varuk");
    projectPath = first;
    start();
    setVolume(45);
    dialogs.expectMessage("The project could not be saved to " + first
                          + ": its links lead round in a circle, or through more than 40 links.");
    click("SaveProject");
    // Quitting tries the save again and fails again. Only Discard lets the host end without a
    // saved project.
    dialogs.expectMessage("could not be saved");
    dialogs.expectMessage("Quit without saving", QMessageBox::Discard);
    quit();
    EXPECT_TRUE(QFileInfo(first).isSymLink());
    // symLinkTarget gives the absolute path, although the links were written with bare names.
    EXPECT_EQ(QFile::symLinkTarget(first), installation.filePath("second.varuk"));
    EXPECT_EQ(QFile::symLinkTarget(installation.filePath("second.varuk")), first);
}

TEST_F(Host, SaveAsLeavesAProjectThatIsOpenElsewhereAlone)
{
    // A damaged project is not saved in place, so each save below asks for a file name.
    projectPath = installation.write("damaged.varuk", "damaged");
    const QString held = installation.write("held.varuk", "another editor's");
    // Plays the other editor from within this process. A waiting time of 0 makes tryLock give up
    // at once if the lock is taken.
    QLockFile otherHost(held + ".lock");
    ASSERT_TRUE(otherHost.tryLock(0));
    // The path is captured by value, because the dialog is answered only after this lambda has
    // returned.
    const auto saveAs = [&](const QString& path) {
        dialogs.expect("QFileDialog", [path](QDialog& dialog) {
            dialog.findChild<QListView*>("listView")->clearSelection();
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            dialog.accept();
        });
        dialogs.expectMessage("already exists", QMessageBox::Yes);
    };

    dialogs.expectMessage("is damaged");
    start();
    setVolume(48);
    // The project itself, and a link to it.
    const QString link = makeLink("link.varuk", "held.varuk");
    for (const QString& path : {held, link}) {
        SCOPED_TRACE(qPrintable(path));
        saveAs(path);
        // Agreeing to replace the file is not enough: the lock is respected even after Yes. The
        // message names the path as chosen but the lock of the real file, which is the same for
        // both paths.
        dialogs.expectMessage("The project " + path
                              + " is open in another editor, and was not saved.\n\nIts lock "
                              + QFileInfo(held).canonicalFilePath() + ".lock was made by ");
        click("SaveProject");
        EXPECT_EQ(toByteArray(readFile(held).value_or(Bytes())), "another editor's");
        EXPECT_EQ(QFile::symLinkTarget(link), held);
    }

    otherHost.unlock();
    // The same choice succeeds once the lock is free, here in the dialog that quitting brings up.
    saveAs(held);
    quit();
    projectPath = held;
    start();
    EXPECT_EQ(volume(), 48);
}

TEST_F(Host, TheLockOfAKilledHostIsTakenOverWithoutAQuestion)
{
    ChildProcess killed(realHostCommand(projectPath));
    // Also ends when the child does, so a host that fails to start is not waited for until the
    // timeout.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(projectPath + ".lock") || !killed.isRunning(); }));
    // SIGKILL cannot be handled, so the host has no chance to remove its lock.
    killed.signal(SIGKILL);
    ASSERT_EQ(killed.wait(), -SIGKILL);
    ASSERT_TRUE(QFile::exists(projectPath + ".lock"));

    // No message is scripted here, for the maker of the lock is gone and there is nothing to ask.
    start();
    setVolume(47);
    click("SaveProject");
    quit();
    EXPECT_FALSE(QFile::exists(projectPath + ".lock"));
    start();
    EXPECT_EQ(volume(), 47);
    quit();

    // Killed between making the lock and writing its name there.
    ASSERT_TRUE(replaceFile(projectPath + ".lock", Bytes()));
    // An empty lock names nobody, but no process holds it either, so it is taken over. While its
    // maker still holds it, the same empty file turns a host away.
    start();
    setVolume(48);
    quit();
    start();
    EXPECT_EQ(volume(), 48);
}

// What a polite kill does. It ends every event loop of the test's process, so each test ends with it.

TEST_F(Host, KillDuringAQuestionKeepsTheChangesBesideADamagedProject)
{
    const Bytes damaged{1, 2, 3};
    ASSERT_TRUE(replaceFile(projectPath, damaged));
    dialogs.expectMessage("is damaged");
    start();
    setVolume(44);
    // The host is told to end while its file dialog is still open, so no name is ever chosen for
    // the change.
    dialogs.expect("QFileDialog", [&](QDialog&) { window().end(); });
    // Has to exist before the click, since the warning is given while the click is being handled.
    const ExpectedWarning toldWhere(R"(The project was saved to .*/new project\.varuk\.)");
    click("SaveProject");

    EXPECT_EQ(toldWhere.count(), 1);
    // The change went into a new file beside the damaged one, which keeps its three bytes.
    EXPECT_EQ(readFile(projectPath), damaged);
    // The host holds the file that it now saves to, and no longer the damaged one.
    EXPECT_FALSE(QFile::exists(projectPath + ".lock"));
    projectPath = installation.filePath("new project.varuk");
    EXPECT_TRUE(QFile::exists(projectPath + ".lock"));
    start();
    EXPECT_EQ(volume(), 44);
}

TEST_F(Host, KillDuringTheDamageWarningEndsTheHostBeforeItShows)
{
    const Bytes damaged{1, 2, 3};
    ASSERT_TRUE(replaceFile(projectPath, damaged));
    // Built here and not through start(), because the script needs the host while open() is still
    // running.
    HostWindow host(drivers, projectPath);
    dialogs.expect("QMessageBox", [&](QDialog&) { host.end(); });
    host.open();

    EXPECT_TRUE(host.isEnding());
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(readFile(projectPath), damaged);
    // No change was made, so no second project may appear beside the damaged one.
    EXPECT_EQ(QDir(installation.path()).entryList({"*.varuk"}), QStringList{"test.varuk"});
}

TEST_F(Host, RecallRunsBothWaysAndCanBeCancelled)
{
    start();
    // Empties each incoming message, so the download gets no usable answer and is still running
    // when it is cancelled.
    damageIncoming([](Bytes& message) { message.clear(); });
    startRecall("RecallDownload", "Multi");
    click("RecallCancel");
    drainOutput();
    // Compared as a whole after the output has drained, so a late message of the recall would
    // show.
    EXPECT_EQ(barText().toStdString(), "Recall cancelled.");
    damageIncoming(nullptr);

    // Written to the instrument only. The editor can have the 21 from nowhere but the download.
    ASSERT_TRUE(instrument.write(PartVolume, Bytes{21}));
    recall("RecallDownload", "Multi");
    EXPECT_EQ(volume(), 21);

    // Now the instrument differs from the editor, so reading 21 there again proves the upload.
    ASSERT_TRUE(instrument.write(PartVolume, Bytes{99}));
    recall("RecallUpload", "Multi");
    EXPECT_EQ(instrument.read(PartVolume), Bytes{21});
}

TEST_F(Host, ARecallWithoutTheInstrumentsPortsSaysWhyInTheBar)
{
    start();
    dialogs.expect("SetupDialog", [](QDialog& dialog) {
        dialog.findChild<QComboBox*>("MIDIOutComboBox")->setCurrentText("Not Assigned");
        dialog.accept();
    });
    choose("Setup");
    // Counted after the setup dialog, so that what the dialog itself may send does not matter.
    const int sent = messagesSent();

    startRecall("RecallUpload", "Multi");
    expectInBar("VARUK RQ Editor ports are not setup!");
    EXPECT_TRUE(window().findChild<QPushButton*>("RecallUpload")->isEnabled());
    EXPECT_FALSE(window().findChild<QPushButton*>("RecallCancel")->isVisible());
    drainOutput();
    EXPECT_EQ(messagesSent(), sent);
}

TEST_F(Host, AnUploadLastsUntilItsLastMessageHasLeft)
{
    const auto cable = std::make_shared<Cable>(instrument);
    // Must be set before start(), so that the host finds the cable among its ports.
    drivers = {cable};
    start();
    // Brings an upload to the point where its messages wait behind a jammed cable. The queue is
    // drained first, so that the jam meets the upload and not something older.
    const auto uploadIntoTheQueue = [&] {
        drainOutput();
        cable->jams = true; // the question who is there still gets its answer
        startRecall("RecallUpload", "Multi");
        expectInBar("Still sending");
    };

    uploadIntoTheQueue();
    const int carried = cable->carried;
    // Cancelled before the cable is freed. The other way round, the waiting messages could slip
    // out first.
    click("RecallCancel");
    cable->jammed = false;
    drainOutput();
    // One more message arrives once the cable is free, and the rest of the upload does not.
    EXPECT_EQ(cable->carried, carried + 1) << "cancelling drops what still waits";

    uploadIntoTheQueue();
    // The bar may report completion only now that the waiting messages can leave.
    cable->jammed = false;
    expectInBar("Completed upload of Multi");

    uploadIntoTheQueue();
    // Pulled while messages wait, so the upload can neither go on nor finish and has to give the
    // reason.
    cable->plugged = false;
    expectInBar("port went away");
}

TEST_F(Host, AUserBankTravelsBothWaysThroughJack)
{
    // Read before any recall, as the state that the last upload has to bring back.
    const std::vector<Bytes> factory = firstUserBank();
    const QString withFactoryVoices = projectPath;
    JackServer server;
    // The server must run and the instrument be connected to it before the host looks for its
    // ports.
    server.start();
    const JackInstrument synth(instrument);
    drivers = systemPortDrivers("Editor");
    choosePortsInSettings(PortPair::Instrument, JackInstrument::ids());

    start();
    recall("RecallDownload", "Normal User 1");
    quit();

    // A new project has other voices, so uploading its bank makes the instrument differ from the
    // factory state.
    projectPath = installation.filePath("empty.varuk");
    start();
    recall("RecallUpload", "Normal User 1");
    // Waits because messages may still be on their way through JACK when the bar reports the end.
    EXPECT_TRUE(waitUntil([&] { return firstUserBank() != factory; }));
    quit();

    projectPath = withFactoryVoices;
    start();
    recall("RecallUpload", "Normal User 1");
    // The voices went through a download, a saved project and an upload, and must come back byte
    // for byte.
    EXPECT_TRUE(waitUntil([&] { return firstUserBank() == factory; }));
    EXPECT_EQ(instrument.rejectedCount(), 0);
    quit();
}

} // namespace
