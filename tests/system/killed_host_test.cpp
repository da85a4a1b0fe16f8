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
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace testing;

/// Where a file can be written before it has a name, only a kill between naming and renaming leaves it
/// behind.
bool hasUnnamedFiles(const QString& folder)
{
    const int file = ::open(qPrintable(folder), O_TMPFILE | O_WRONLY, 0600);
    return file >= 0 && close(file) == 0;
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

    QTemporaryDir songs;
    const QString document = songs.filePath("song.n4q");
    const QString project = songs.filePath("song.varuk");
    const QString logPath = installation.filePath("host.log");
};

TEST_F(KilledHost, LeavesTheOldOrTheNewDocumentAndProject)
{
    const int kills = soakAmount(3, 200);
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        ASSERT_NO_FATAL_FAILURE(killWhileSaving());

        invoke("dirty", Q_ARG(bool, false));
        invoke("fileOpen", Q_ARG(QString, document), Q_ARG(bool, false));
        expectOldOrNew("document");

        invoke("fileNew");
        ASSERT_TRUE(window().editor().load(readFile(project).value_or(Bytes())));
        expectOldOrNew("project");
    }

    const qsizetype litter = QDir(songs.path()).entryList(QDir::Files | QDir::Hidden).size() - 2;
    std::cout << kills << " kills left " << litter << " temporary files\n";
    EXPECT_LE(litter, hasUnnamedFiles(songs.path()) ? 3 + kills / 10 : kills);
}

} // namespace
