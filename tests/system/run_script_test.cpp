// The editor as ./run starts it, in a copy of the project's root whose build is done.

#include "platform/system/files.h"
#include "tests/support/child_process.h"
#include "tests/support/real_host.h"
#include "tests/support/temporary_installation.h"
#include "tests/support/waiting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

/// A copy of the project's root with the script, whose install and build steps do nothing and whose build
/// is the delivered one. Returns the script.
QString scriptRoot(const QTemporaryDir& folder)
{
    const QDir root(folder.filePath("root"));
    EXPECT_TRUE(root.mkpath("scripts") && root.mkpath("build/default/app"));
    EXPECT_TRUE(QFile::copy(RUN_SCRIPT, root.filePath("run")));
    EXPECT_TRUE(write(root.filePath("scripts/common.sh"), "install_packages() { :; }\nbuild() { :; }\n"));
    EXPECT_TRUE(
        QFile::link(builtInstallation() + "/varuk-host", root.filePath("build/default/app/varuk-host")));
    return root.filePath("run");
}

TEST(RunScript, StartsTheEditorInTheHomeFolderWithAProjectTakenFromWhereItWasTyped)
{
    const QTemporaryDir folder;
    const QString run = scriptRoot(folder);
    const QString home = folder.filePath("home");
    const QString typed = folder.filePath("songs");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(typed));

    // The script hands its process on to the host, whose current folder is where file dialogs first open. The
    // thread sanitizer cannot follow Qt's own threads there, as in every host that a test starts.
    ChildProcess editor(
        {"env", "-C", typed, "HOME=" + home, "TSAN_OPTIONS=report_bugs=0", run, "live set.varuk"});
    const QString project = "live set.varuk";
    const auto held = [&](const QString& where) { return QDir(where).exists(project + ".lock"); };
    ASSERT_TRUE(waitUntil([&] { return held(typed) || held(home) || !editor.isRunning(); }));
    EXPECT_EQ(QFile::symLinkTarget(QString("/proc/%1/cwd").arg(editor.id())).toStdString(),
              home.toStdString());
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait(), 0);
    EXPECT_TRUE(QDir(typed).exists(project));
    EXPECT_FALSE(QDir(home).exists(project));
}

TEST(RunScript, AnEditorItStartsAndOneStartedAsItselfKeepOutOfEachOthersProject)
{
    const QTemporaryDir folder;
    const QString run = scriptRoot(folder);
    const QString home = folder.filePath("home");
    const QString songs = folder.filePath("songs");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(songs));
    ASSERT_TRUE(QFile::link("song.varuk", songs + "/link.varuk"));
    const QString lock = QFileInfo(songs).canonicalFilePath() + "/song.varuk.lock";
    // As typed in the songs folder. The editor that comes second answers its message and ends.
    const auto script = [&](const QString& project, const QStringList& probe) {
        return QStringList{"env", "-C", songs, "HOME=" + home, "TSAN_OPTIONS=report_bugs=0"} + probe
               + QStringList{run, project};
    };
    const auto host = [&](const QString& project, const QString& probe) {
        return QStringList{"env", "-C", songs} + realHostCommand(project, probe);
    };
    const QStringList answering{"QT_PLUGIN_PATH=" + QCoreApplication::applicationDirPath(),
                                "QT_QPA_GENERIC_PLUGINS=answering_probe:"};
    const struct {
        const char* name;
        QStringList first;
        QStringList second;
    } cases[] = {
        {"the script beside the host, both on the link", script("link.varuk", {}),
         host("link.varuk", "answering_probe")},
        {"the host on the link beside the script on the file", host("link.varuk", {}),
         script("song.varuk", answering)},
        {"the host on the file beside the script on the link", host("song.varuk", {}),
         script("link.varuk", answering)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess first(c.first);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(lock) || !first.isRunning(); }));
        const QString log = folder.filePath("second.log");
        ChildProcess second(c.second, log);
        ASSERT_TRUE(waitUntil([&] { return !second.isRunning(); }));
        EXPECT_EQ(second.wait(), 1);
        EXPECT_TRUE(QString::fromUtf8(toByteArray(readFile(log).value_or(Bytes())))
                        .contains("is open in another editor"))
            << qPrintable(log);
        first.signal(SIGTERM);
        EXPECT_EQ(first.wait(), 0);
        EXPECT_TRUE(QFileInfo(songs + "/link.varuk").isSymLink());
        EXPECT_FALSE(QFile::exists(lock));
    }
    EXPECT_TRUE(QFileInfo(songs + "/song.varuk").isFile());
}

} // namespace
