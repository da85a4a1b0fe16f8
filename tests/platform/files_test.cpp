#include "platform/system/files.h"
#include "platform/system/module_folder.h"
#include "tests/support/temporary_installation.h"

#include <QDir>
#include <gmock/gmock.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testing;

class Files : public testing::Test {
protected:
    TemporaryInstallation folder{TemporaryInstallation::Contents::Empty};
};

TEST_F(Files, InstallationPathsMatchWithoutRegardToCase)
{
    const QString file = folder.write("ZEVOVIRI/Sub/parts.ini", "x");
    EXPECT_EQ(matchPathCase(GetModuleFolder() + "/ZEVoviri/SUB/Parts.INI"), file);
    EXPECT_EQ(matchPathCase(folder.filePath("zevoviri/New/File")), folder.filePath("ZEVOVIRI/New/File"));
}

TEST_F(Files, EntriesOfOneKindComeLargestFirstWhateverTheirCase)
{
    folder.write("ZEVOVIRI/PlugIn/small.tpm", "x");
    folder.write("ZEVOVIRI/PlugIn/LARGE.TPM", "xxxx");
    folder.write("ZEVOVIRI/PlugIn/middle.Tpm", "xx");
    folder.write("ZEVOVIRI/PlugIn/other.tpr", "xxxxxxxx");
    folder.write("ZEVOVIRI/PlugIn/tpm", "xxxxxxxx");
    EXPECT_EQ(entriesEndingIn(folder.filePath("ZEVOVIRI/PlugIn"), u".tpm"),
              QStringList({"LARGE.TPM", "middle.Tpm", "small.tpm"}));
    EXPECT_TRUE(entriesEndingIn(folder.filePath("missing"), u".tpm").isEmpty());
}

TEST_F(Files, OnlyRegularFilesAreRead)
{
    ASSERT_EQ(mkfifo(qPrintable(folder.filePath("pipe")), 0600), 0);
    EXPECT_FALSE(readFile(folder.filePath("pipe")));
    EXPECT_FALSE(readFile(folder.path()));
    EXPECT_FALSE(readFile(folder.filePath("missing")));
    EXPECT_EQ(readFile(folder.write("empty", "")), Bytes{});
}

TEST_F(Files, AMostlyEmptyFileReadsAsItIs)
{
    // Lone bytes at the edges of pages, a page of zeros between, and a short last page.
    QByteArray contents(3 * 4096 + 100, '\0');
    for (const qsizetype at : {qsizetype(0), qsizetype(4095), qsizetype(2 * 4096), contents.size() - 1})
        contents[at] = 'x';
    for (const QByteArray& file : {contents, QByteArray(5000, '\0'), QByteArray("short")}) {
        SCOPED_TRACE(file.size());
        const auto read = readSparseFile(folder.write("sparse", file));
        ASSERT_TRUE(read);
        EXPECT_TRUE(std::ranges::equal(read->view(), viewOf(file)));
    }
    EXPECT_TRUE(readSparseFile(folder.write("empty", "")));
    EXPECT_TRUE(readSparseFile(folder.write("empty", ""))->view().empty());
    EXPECT_FALSE(readSparseFile(folder.path()));
    EXPECT_FALSE(readSparseFile(folder.filePath("missing")));
}

TEST_F(Files, RunningOutOfSpaceKeepsTheOldFile)
{
    const QString file = folder.write("song", "old");
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit full{100, before.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);

    // The smaller one fits the write buffer and fails only when that is flushed.
    for (const std::size_t size : {200, 200000}) {
        setrlimit(RLIMIT_FSIZE, &full);
        const bool saved = replaceFile(file, Bytes(size));
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_FALSE(saved);
        EXPECT_EQ(readFile(file), (Bytes{'o', 'l', 'd'}));
    }
}

TEST_F(Files, ASaveRemovesWhatACutSaveOfThatFileLeftAndNothingElse)
{
    const QString song = folder.write("song.varuk", "old");
    folder.write(".song.varuk.varuk-saving-Ab12Cd", "cut off");
    const QStringList kept{"song.varuk",
                           "song.varuk.backup",
                           "song.varuk.Ab12Cd",
                           ".song.varuk.varuk-saving-Ab12Cd7",
                           ".song.varuk.varuk-saving-Ab-2Cd",
                           ".other.varuk.varuk-saving-Ab12Cd",
                           ".song.varuk.varuk-saving-Runnin"};
    for (const QString& name : kept.sliced(1))
        folder.write(name, "a user's, or another save's");
    // A save of the same file that still runs holds its file locked.
    const int running = ::open(qPrintable(folder.filePath(kept.back())), O_RDONLY);
    ASSERT_EQ(flock(running, LOCK_EX), 0);

    ASSERT_TRUE(replaceFile(song, Bytes{'n', 'e', 'w'}));
    close(running);
    EXPECT_EQ(readFile(song), (Bytes{'n', 'e', 'w'}));
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), UnorderedElementsAreArray(kept));
}

TEST_F(Files, AReplacedFileKeepsItsPermissionsAndTheLinkToIt)
{
    const QString song = folder.write("song", "old");
    ASSERT_EQ(chmod(qPrintable(song), 0604), 0);
    const QString link = folder.filePath("link");
    ASSERT_TRUE(QFile::link(song, link));

    ASSERT_TRUE(replaceFile(link, Bytes{'n', 'e', 'w'}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(song), (Bytes{'n', 'e', 'w'}));
    struct stat replaced {};
    ASSERT_EQ(stat(qPrintable(song), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 07777, 0604U);
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                UnorderedElementsAre("song", "link"));
}

} // namespace
