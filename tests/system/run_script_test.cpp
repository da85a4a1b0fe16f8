// The editor as ./run starts it, in a copy of the project's root whose build is done.

#include "tests/support/child_process.h"
#include "tests/support/temporary_installation.h"
#include "tests/support/waiting.h"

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

TEST(RunScript, StartsTheEditorInTheHomeFolderWithAProjectTakenFromWhereItWasTyped)
{
    const QTemporaryDir folder;
    const QDir root(folder.filePath("root"));
    ASSERT_TRUE(root.mkpath("scripts") && root.mkpath("build/default/app"));
    ASSERT_TRUE(QFile::copy(RUN_SCRIPT, root.filePath("run")));
    ASSERT_TRUE(write(root.filePath("scripts/common.sh"), "install_packages() { :; }\nbuild() { :; }\n"));
    ASSERT_TRUE(
        QFile::link(builtInstallation() + "/varuk-host", root.filePath("build/default/app/varuk-host")));
    const QString home = folder.filePath("home");
    const QString typed = folder.filePath("songs");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(typed));

    // The script hands its process on to the host, whose current folder is where file dialogs first open. The
    // thread sanitizer cannot follow Qt's own threads there, as in every host that a test starts.
    ChildProcess editor({"env", "-C", typed, "HOME=" + home, "TSAN_OPTIONS=report_bugs=0",
                         root.filePath("run"), "live set.varuk"});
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

} // namespace
