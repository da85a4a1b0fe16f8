#include "platform/system/files.h"
#include "tests/support/child_process.h"
#include "tests/support/hosted_panels.h"
#include "tests/support/real_host.h"
#include "tests/support/waiting.h"
#include "tests/system/soak.h"

#include <QDir>
#include <QRandomGenerator>
#include <gmock/gmock.h>

#include <csignal>
#include <thread>

namespace {

using namespace testing;

void plant(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
}

/// The editor in the test's own process reads what the killed one has left.
class KilledHost : public Test, protected HostedPanels {
protected:
    QString log() const { return toByteArray(readFile(logPath).value_or(Bytes())); }

    void killWhileSaving()
    {
        QFile::remove(logPath);
        ChildProcess host(realHostCommand(project, "saving_probe", document), logPath);
        ASSERT_TRUE(waitUntil([&] { return log().contains("project ") || !host.isRunning(); }));

        // Anywhere within the next rounds of saving, however long they take here.
        const auto start = std::chrono::steady_clock::now();
        const qsizetype rounds = log().count("project ");
        ASSERT_TRUE(waitUntil([&] { return log().count("project ") > rounds + 1 || !host.isRunning(); }));
        std::this_thread::sleep_for((std::chrono::steady_clock::now() - start)
                                    * QRandomGenerator::global()->generateDouble());
        host.signal(SIGKILL);
        ASSERT_EQ(host.wait(), -SIGKILL) << qPrintable(log());
    }

    /// The parts must all have the volume that was last reported as saved, or all the next one.
    void expectOldOrNew(const QString& kind)
    {
        const int saved = log().section(kind + ' ', -1).section('\n', 0, 0).toInt();
        std::vector<int> volumes;
        for (int part = 0; part < 16; ++part)
            volumes.push_back(value(address("FEkMixPart/kPartVolume", part)));
        EXPECT_THAT(volumes, AnyOf(Each(saved), Each((saved + 1) % 128))) << qPrintable(kind);
    }

    void invoke(const char* slot, QGenericArgument first = {}, QGenericArgument second = {})
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(memory().MAPI_qself(), slot, first, second));
    }

    /// What saves of both files that were cut off would have left, under the names that saves give them.
    QStringList leaveLeftovers(int kill)
    {
        QStringList names;
        for (const QString& file : {document, project}) {
            names << '.' + QFileInfo(file).fileName() + ".varuk-saving-"
                         + QString("Cut%1").arg(kill, 3, 10, QChar('0'));
            plant(songs.filePath(names.back()), "cut off");
        }
        return names;
    }

    QTemporaryDir songs;
    const QString document = songs.filePath("song.n4q");
    const QString project = songs.filePath("song.varuk");
    const QString logPath = installation.filePath("host.log");
};

TEST_F(KilledHost, LeavesTheOldOrTheNewDocumentAndProject)
{
    const int kills = soakAmount(3, 200);
    const QString backup = songs.filePath("song.varuk.backup");
    plant(backup, "the user's own");
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        const QStringList leftovers = leaveLeftovers(kill);
        // From the second kill on, the host takes over the lock that the one before has left.
        ASSERT_NO_FATAL_FAILURE(killWhileSaving());
        for (const QString& leftover : leftovers)
            EXPECT_FALSE(QFile::exists(songs.filePath(leftover))) << qPrintable(leftover);

        invoke("dirty", Q_ARG(bool, false));
        invoke("fileOpen", Q_ARG(QString, document), Q_ARG(bool, false));
        expectOldOrNew("document");

        invoke("fileNew");
        ASSERT_TRUE(window().editor().load(readFile(project).value_or(Bytes())));
        expectOldOrNew("project");
    }

    // Besides the lock, only the last kill can have left something: one cut save of each file.
    const QStringList files = QDir(songs.path()).entryList(QDir::Files | QDir::Hidden);
    std::cout << kills << " kills left " << files.size() - 4 << " temporary files\n";
    EXPECT_THAT(files, IsSupersetOf({"song.n4q", "song.varuk", "song.varuk.lock", "song.varuk.backup"}));
    EXPECT_LE(files.size(), 6) << qPrintable(files.join(' '));
    EXPECT_EQ(toByteArray(readFile(backup).value_or(Bytes())), "the user's own");
}

} // namespace
