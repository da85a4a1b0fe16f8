/*
 * Exercises path matching, folder listings, file reading and file replacement on a real file
 * system, with a new temporary folder for each test. The tests of replacement run twice, once for
 * each way of making the temporary file. After a save they look not only at its result but also at
 * contents, permissions, links and stray entries, since a replacement puts a new file under an old
 * name and could lose any of these.
 */
#include "platform/system/files.h"
#include "platform/system/module_folder.h"
#include "tests/support/temporary_installation.h"

#include <QDir>
#include <gmock/gmock.h>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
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
    // The module folder has to be the fixture's folder here, or the result could not equal the
    // path that was written.
    EXPECT_EQ(matchPathCase(GetModuleFolder() + "/ZEVoviri/SUB/Parts.INI"), file);
    // Parts that exist take the spelling on the disk, so "zevoviri" becomes "ZEVOVIRI". "New/File"
    // does not exist and keeps the spelling it was given.
    EXPECT_EQ(matchPathCase(folder.filePath("zevoviri/New/File")), folder.filePath("ZEVOVIRI/New/File"));
}

TEST_F(Files, EntriesOfOneKindComeLargestFirstWhateverTheirCase)
{
    folder.write("ZEVOVIRI/PlugIn/small.tpm", "x");
    folder.write("ZEVOVIRI/PlugIn/LARGE.TPM", "xxxx");
    folder.write("ZEVOVIRI/PlugIn/middle.Tpm", "xx");
    folder.write("ZEVOVIRI/PlugIn/other.tpr", "xxxxxxxx");
    // This name has no dot, so it does not end in ".tpm". With eight bytes, it and other.tpr would
    // head the list if they were let in.
    folder.write("ZEVOVIRI/PlugIn/tpm", "xxxxxxxx");
    EXPECT_EQ(entriesEndingIn(folder.filePath("ZEVOVIRI/PlugIn"), u".tpm"),
              QStringList({"LARGE.TPM", "middle.Tpm", "small.tpm"}));
    EXPECT_TRUE(entriesEndingIn(folder.filePath("missing"), u".tpm").isEmpty());
}

TEST_F(Files, OnlyRegularFilesAreRead)
{
    // Opening a pipe for reading normally waits for a writer. There is none here, so the refusal
    // must come without such a wait or the test hangs.
    ASSERT_EQ(mkfifo(qPrintable(folder.filePath("pipe")), 0600), 0);
    EXPECT_FALSE(readFile(folder.filePath("pipe")));
    EXPECT_FALSE(readFile(folder.path()));
    EXPECT_FALSE(readFile(folder.filePath("missing")));
    // An empty file is a successful read of no bytes, which differs from the missing value that a
    // failure gives.
    EXPECT_EQ(readFile(folder.write("empty", "")), Bytes{});
}

TEST_F(Files, AMostlyEmptyFileReadsAsItIs)
{
    // Lone bytes at the edges of pages, a page of zeros between, and a short last page.
    QByteArray contents(3 * 4096 + 100, '\0');
    // The contents have 12388 bytes. Offsets 0 and 4095 are the ends of the first page, 8192
    // starts the third, and 12387 is the last byte of the 100-byte tail. Bytes 4096 to 8191 stay
    // zero.
    for (const qsizetype at : {qsizetype(0), qsizetype(4095), qsizetype(2 * 4096), contents.size() - 1})
        contents[at] = 'x';
    for (const QByteArray& file : {contents, QByteArray(5000, '\0'), QByteArray("short")}) {
        SCOPED_TRACE(file.size());
        const auto read = readSparseFile(folder.write("sparse", file));
        ASSERT_TRUE(read);
        // The lengths are compared too, so zeros at the end count: the file of 5000 zeros must not
        // come back shorter.
        EXPECT_TRUE(std::ranges::equal(read->view(), viewOf(file)));
    }
    EXPECT_TRUE(readSparseFile(folder.write("empty", "")));
    EXPECT_TRUE(readSparseFile(folder.write("empty", ""))->view().empty());
    EXPECT_FALSE(readSparseFile(folder.path()));
    EXPECT_FALSE(readSparseFile(folder.filePath("missing")));
}

/// Every replacement, by an unnamed temporary file and by one that has a name from the start, as file
/// systems without unnamed files make it.
class Saves : public Files, public WithParamInterface<bool> {
protected:
    // Engaged only for the parameter true. As a member it lasts for the whole test, so every save
    // in that test is made the same way.
    std::optional<NamedTemporaryFiles> named =
        GetParam() ? std::make_optional<NamedTemporaryFiles>() : std::nullopt;

    // Hidden entries are included because temporary files may start with a dot, and System because
    // QDir leaves out broken links without it. QDir sorts by name unless told otherwise, so two
    // listings can be compared directly.
    QStringList entries(const QString& path = {}) const
    {
        return QDir(path.isEmpty() ? folder.path() : path)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

INSTANTIATE_TEST_SUITE_P(Ways, Saves, Bool(),
                         [](const TestParamInfo<bool>& way) { return way.param ? "Named" : "Unnamed"; });

TEST_P(Saves, RunningOutOfSpaceKeepsTheOldFile)
{
    const QString file = folder.write("song", "old");
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit drops to 100 bytes. The hard limit stays, since a process without
    // privileges could not raise it again afterwards.
    const rlimit full{100, before.rlim_max};
    // Writing past the limit raises this signal, which ends the process by default. With the
    // signal ignored, the write fails with an error that the save can report.
    std::signal(SIGXFSZ, SIG_IGN);

    // The smaller one fits the write buffer and fails only when that is flushed.
    for (const std::size_t size : {200, 200000}) {
        setrlimit(RLIMIT_FSIZE, &full);
        // The limit holds for the whole process, so the result is kept and checked only after the
        // limit is lifted. A failure message written to a file could otherwise run into it as
        // well.
        const bool saved = replaceFile(file, Bytes(size));
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_FALSE(saved);
        EXPECT_EQ(readFile(file), (Bytes{'o', 'l', 'd'}));
    }
}

TEST_P(Saves, AFolderThatCannotBeBroughtToTheDiskFailsASaveThatIsAlreadyInPlace)
{
    const QString song = folder.write("song", "old");
    // An unusual mode, which a newly created file would hardly get by default, so finding it later
    // shows that it was carried over.
    ASSERT_EQ(chmod(qPrintable(song), 0604), 0);
    const QString link = folder.filePath("link");
    ASSERT_TRUE(QFile::link(song, link));
    {
        // Folder syncs fail only within this block, so the last save of the test can succeed
        // again.
        const FailingFolderSyncs failing;
        EXPECT_FALSE(replaceFile(link, Bytes{'n', 'e', 'w'}));
    }
    // The new contents took the name before the folder's sync, and only the disk could still take them back.
    EXPECT_EQ(readFile(song), (Bytes{'n', 'e', 'w'}));
    struct stat replaced {};
    ASSERT_EQ(stat(qPrintable(song), &replaced), 0);
    // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
    EXPECT_EQ(replaced.st_mode & 07777, 0604U);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Even a save that reports failure must leave no temporary file behind.
    EXPECT_THAT(entries(), UnorderedElementsAre("song", "link"));

    EXPECT_TRUE(replaceFile(link, Bytes{'n', 'e', 'x', 't'}));
}

TEST_P(Saves, ASaveRemovesWhatACutSaveOfThatFileLeftAndNothingElse)
{
    const QString song = folder.write("song.varuk", "old");
    // What a cut save leaves is a dot, the file's name, ".varuk-saving-" and six letters or
    // digits. This one fits and is locked by nobody, so the next save has to remove it.
    folder.write(".song.varuk.varuk-saving-Ab12Cd", "cut off");
    // Apart from the song itself, each name misses the pattern in one way: no leading dot and
    // marker, seven characters at the end, a hyphen among the six, or another file's name. The
    // last one fits in full and is spared only because it is locked.
    const QStringList kept{"song.varuk",
                           "song.varuk.backup",
                           "song.varuk.Ab12Cd",
                           ".song.varuk.varuk-saving-Ab12Cd7",
                           ".song.varuk.varuk-saving-Ab-2Cd",
                           ".other.varuk.varuk-saving-Ab12Cd",
                           ".song.varuk.varuk-saving-Runnin"};
    // The first name is the song itself, which is already written and must keep its contents.
    for (const QString& name : kept.sliced(1))
        folder.write(name, "a user's, or another save's");
    // A save of the same file that still runs holds its file locked.
    const int running = ::open(qPrintable(folder.filePath(kept.back())), O_RDONLY);
    // A flock lock belongs to the open file description. The save opens the file anew, so this
    // lock stands in its way even though both are in one process.
    ASSERT_EQ(flock(running, LOCK_EX), 0);

    ASSERT_TRUE(replaceFile(song, Bytes{'n', 'e', 'w'}));
    close(running);
    EXPECT_EQ(readFile(song), (Bytes{'n', 'e', 'w'}));
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), UnorderedElementsAreArray(kept));
}

TEST_P(Saves, AReplacedFileKeepsItsPermissionsAndTheLinkToIt)
{
    const QString song = folder.write("song", "old");
    ASSERT_EQ(chmod(qPrintable(song), 0604), 0);
    const QString link = folder.filePath("link");
    ASSERT_TRUE(QFile::link(song, link));
    const QString chain = folder.filePath("chain");
    // The target is relative, so the system looks for "link" in the folder that holds the chain.
    ASSERT_EQ(symlink("link", qPrintable(chain)), 0);

    Bytes contents{'n', 'e', 'w', '0'};
    for (const QString& path : {link, chain}) {
        SCOPED_TRACE(qPrintable(path));
        // The rounds write "new1" and "new2", so the second cannot pass on what the first left
        // behind.
        ++contents.back();
        ASSERT_TRUE(replaceFile(path, contents));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(chain).isSymLink());
        EXPECT_EQ(readFile(song), contents);
        struct stat replaced {};
        ASSERT_EQ(stat(qPrintable(song), &replaced), 0);
        EXPECT_EQ(replaced.st_mode & 07777, 0604U);
        EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                    UnorderedElementsAre("song", "link", "chain"));
    }
}

TEST_P(Saves, ASaveLandsInTheFileAtTheEndOfItsLinksAndKeepsThemAll)
{
    const QString songs = folder.filePath("songs");
    ASSERT_TRUE(QDir().mkpath(songs + "/deep/inner") && QDir().mkpath(folder.filePath("other")));
    const QString song = folder.write("songs/song.varuk", "old");
    // symlink stores the target as it is spelled, so a link can be relative or lead to something
    // that is not there yet. The check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    const auto link = [&](const QString& name, const QString& target) {
        EXPECT_EQ(symlink(qPrintable(target), qPrintable(folder.filePath(name))), 0) << qPrintable(name);
        return folder.filePath(name);
    };
    // The path saved to, the file that must hold the new contents, and the links that must stay as they are.
    const struct {
        const char* name;
        QString path;
        QString file;
        QStringList links;
    } cases[] = {
        {"plain file", song, song, {}},
        {"absolute link", link("songs/link.varuk", song), song, {"songs/link.varuk"}},
        {"relative link", link("songs/relative.varuk", "song.varuk"), song, {"songs/relative.varuk"}},
        {"link from another folder",
         link("other/away.varuk", "../songs/song.varuk"),
         song,
         {"other/away.varuk"}},
        {"chain of two",
         link("songs/chain.varuk", "link.varuk"),
         song,
         {"songs/chain.varuk", "songs/link.varuk"}},
        {"chain across folders",
         link("other/chain.varuk", "../songs/chain.varuk"),
         song,
         {"other/chain.varuk", "songs/chain.varuk", "songs/link.varuk"}},
        {"chain to a file not there yet",
         link("other/new.varuk", "../songs/to-be.varuk"),
         folder.filePath("songs/new one.varuk"),
         {"other/new.varuk", "songs/to-be.varuk"}},
        {"path with ..", folder.filePath("songs/deep/../song.varuk"), song, {}},
        // The folder that a relative link and ".." lead from is the one that the link to it leads to.
        {"folder link and ..",
         link("songs/inner", "deep/inner") + "/../song.varuk",
         folder.write("songs/deep/song.varuk", "old"),
         {"songs/inner"}},
        {"named like a backup",
         folder.write("songs/song.varuk.backup", "a user's"),
         folder.filePath("songs/song.varuk.backup"),
         {}},
    };
    // Completes the chain that starts at other/new.varuk: it leads to songs/to-be.varuk and from
    // there to "new one.varuk", which no one has written yet.
    link("songs/to-be.varuk", "new one.varuk");
    // Recorded before the first save, so a link that a save redirects or turns into a file shows
    // up against its old target.
    std::map<QString, QString> targets;
    for (const auto& c : cases) {
        for (const QString& name : c.links)
            targets[name] = QFile::symLinkTarget(folder.filePath(name));
    }

    Bytes contents{'n', 'e', 'w', '0'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last byte counts the cases from '1' to '9' and is ':' for the tenth, so no case can
        // pass on bytes that an earlier one wrote.
        ++contents.back();
        const QStringList before = entries(songs) + entries(folder.filePath("other"));
        ASSERT_TRUE(replaceFile(c.path, contents));
        EXPECT_EQ(readFile(c.file), contents);
        // Here the system follows the links itself, so the save must have picked the same file as
        // an ordinary open of that path.
        EXPECT_EQ(readFile(c.path), contents);
        for (const QString& name : c.links) {
            EXPECT_TRUE(QFileInfo(folder.filePath(name)).isSymLink()) << qPrintable(name);
            EXPECT_EQ(QFile::symLinkTarget(folder.filePath(name)), targets[name]) << qPrintable(name);
        }
        QStringList after = entries(songs) + entries(folder.filePath("other"));
        // Only the chain to a file not there yet adds an entry, the file itself. It is taken out
        // of the second listing in that round alone; everything else must match name by name.
        if (!before.contains("new one.varuk"))
            after.removeOne("new one.varuk");
        EXPECT_THAT(after, UnorderedElementsAreArray(before));
    }
    // The last to be written through "..", not through the folder link.
    EXPECT_EQ(toByteArray(readFile(song).value()), "new8");
}

TEST_P(Saves, WhatCannotBeReplacedIsLeftAlone)
{
    // songs/missing exists as a trap. If "songs/inner/../missing" were shortened as text, the save
    // would find this folder and succeed, though the path really leads to deep/missing.
    ASSERT_TRUE(QDir().mkpath(folder.filePath("songs/missing"))
                && QDir().mkpath(folder.filePath("deep/inner")));
    const auto link = [&](const QString& name, const QString& target) {
        EXPECT_EQ(symlink(qPrintable(target), qPrintable(folder.filePath(name))), 0) << qPrintable(name);
        return folder.filePath(name);
    };
    const QString song = folder.write("song.varuk", "old");
    // What is "songs/missing" in the spelling is "deep/missing" on the disk.
    const QString missingBehindALink = link("songs/inner", "../deep/inner") + "/../missing/song.varuk";
    // The last of a chain of as many links as the system follows, and one more.
    QString longest = link("link1", "song.varuk");
    // link1 leads to the song and each further link to the one before it, so the link numbered n
    // takes n steps. The last takes exactly LinksFollowed steps, and tooLong one more.
    for (int number = 2; number <= LinksFollowed; ++number)
        longest = link(QString("link%1").arg(number), QString("link%1").arg(number - 1));
    const QString tooLong = link("tooLong", longest);
    link("round1", "round2");
    const struct {
        const char* name;
        QString path;
    } refused[] = {
        {"folder", folder.filePath("songs")},
        {"link to a folder", link("folder link", "songs")},
        {"links in a circle", folder.filePath("round1")},
        {"one link more than the system follows", tooLong},
        {"in a folder that is missing", folder.filePath("missing/song.varuk")},
        {"a link into a folder that is missing", link("dangling", "gone/song.varuk")},
        {"in a folder through links in a circle", folder.filePath("round1/song.varuk")},
        {"in a folder that is missing behind a folder link and ..", missingBehindALink},
    };
    // Closes the circle, since round1 already leads to round2. This has to come before the listing
    // below, which every refused save is compared with.
    link("round2", "round1");
    const QStringList before = entries();
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A refusal must also leave no trace: no temporary file, no missing folder made on the way
        // and no link replaced.
        EXPECT_FALSE(replaceFile(c.path, Bytes{'n', 'e', 'w'}));
        EXPECT_EQ(entries(), before);
        EXPECT_THAT(entries(folder.filePath("songs")), UnorderedElementsAre("inner", "missing"));
        EXPECT_TRUE(entries(folder.filePath("songs/missing")).isEmpty());
        EXPECT_THAT(entries(folder.filePath("deep")), ElementsAre("inner"));
    }
    EXPECT_FALSE(linkedFile(tooLong));
    EXPECT_FALSE(linkedFile(folder.filePath("round2")));

    // The limit itself is still allowed. Without this, a save that refused long chains too early
    // would pass the test.
    ASSERT_TRUE(replaceFile(longest, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(readFile(song), (Bytes{'n', 'e', 'w'}));
    EXPECT_TRUE(QFileInfo(longest).isSymLink());
    EXPECT_EQ(entries(), before);
}

TEST_P(Saves, SavesOfOneFileAtTheSameTimeAllSucceed)
{
    // Each save clears away what it takes for a cut save's leftover, while the others make theirs.
    const QString song = folder.write("song.varuk", "old");
    constexpr int Savers = 8;
    constexpr int Rounds = 800;
    // The threads only count their failures, and the count is checked once all of them have ended.
    std::atomic<int> failed = 0;
    std::vector<std::thread> savers;
    for (int saver = 0; saver < Savers; ++saver) {
        // The number is captured by value because the loop goes on changing it while the thread
        // runs. What is captured by reference outlives the threads, which are joined below.
        savers.emplace_back([&, saver] {
            for (int round = 0; round < Rounds; ++round)
                failed += replaceFile(song, Bytes(100, static_cast<std::uint8_t>(saver))) ? 0 : 1;
        });
    }
    for (std::thread& saver : savers)
        saver.join();
    EXPECT_EQ(failed, 0);
    // Which save comes last is open, but each writes 100 equal bytes. Two different values in the
    // file would mean that two saves had mixed.
    const Bytes last = readFile(song).value();
    EXPECT_THAT(last, SizeIs(100));
    EXPECT_THAT(last, Each(last.front()));
    EXPECT_THAT(entries(), ElementsAre("song.varuk"));
}

} // namespace
