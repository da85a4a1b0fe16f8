#include "interfaces/editor_windows.h"
#include "platform/system/files.h"
#include "tests/support/child_process.h"
#include "tests/support/real_host.h"
#include "tests/support/waiting.h"
#include "tests/system/busy_editor.h"
#include "tests/system/soak.h"

#include <QApplication>
#include <QDir>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gmock/gmock.h>

#include <csignal>
#include <latch>
#include <malloc.h>
#include <memory>

/// Defined where a sanitizer has taken the allocator's place.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::weak, gnu::visibility("default")]] std::size_t __sanitizer_get_current_allocated_bytes();

namespace {

/// What the process holds. The heap counts as far as it is in use, not as far as the allocator keeps it.
struct Holdings {
    std::size_t heap = SIZE_MAX;
    qsizetype widgets = 0;
    qsizetype files = 0;
};

/// The C library keeps a few freed blocks of each small size for the thread, and counts them as in use. Once
/// that store is full, it is the same at every measurement.
void fillStoreOfFreedBlocks()
{
    std::vector<Bytes> blocks;
    for (std::size_t size = 16; size <= 1024; size += 16)
        blocks.insert(blocks.end(), 8, Bytes(size));
}

/// Qt shares the painting of large areas among the threads of its global pool. The pool starts a thread
/// when all are busy, up to one for each processor, and ends it after half a minute without work. Each start
/// leaves lasting state in the allocators: the C library makes an arena for every thread that runs beside the
/// others and keeps it, and glib's slices keep the blocks of the thread's event loop. Over many rounds the
/// pool ends and starts threads at random, and the heap seems to grow by tens of kilobytes at a time. So the
/// pool is filled once, before the first measurement, and keeps its threads, with their event files, until
/// the test ends.
void fillThreadPool(QThreadPool* pool)
{
    if (!pool)
        return;
    // A thread takes the timeout that holds when it starts.
    pool->waitForDone();
    pool->setExpiryTimeout(-1);
    const int threads = pool->maxThreadCount();
    // Each job holds its thread until all have one.
    const auto together = std::make_shared<std::latch>(threads + 1);
    for (int thread = 0; thread < threads; ++thread)
        pool->start([together] { together->arrive_and_wait(); });
    together->arrive_and_wait();
}

std::size_t heapInUse()
{
    // This cache has a limit of its own.
    QPixmapCache::clear();
    if (__sanitizer_get_current_allocated_bytes)
        return __sanitizer_get_current_allocated_bytes();
    fillStoreOfFreedBlocks();
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

class MemoryGrowth : public testing::Test, protected BusyEditor {
protected:
    MemoryGrowth()
        : BusyEditor([](ByteView) {})
    {
        fillThreadPool(pool);
    }

    ~MemoryGrowth() override
    {
        if (pool) {
            pool->waitForDone();
            pool->setExpiryTimeout(expiryTimeout);
        }
    }

    void playRound()
    {
        runFileCommand("New");
        edit(0, Qt::Key_Up);
        // Not by the menu: Qt 6.4's pixmap cache never forgets the keys of a file dialog's icons.
        ASSERT_TRUE(QMetaObject::invokeMethod(memory().MAPI_qself(), "fileOpen", Q_ARG(QString, document),
                                              Q_ARG(bool, false)));
        open(WindowGuid::CommonDetail, 1);
        // The later two take each other's place.
        for (const int part : {1, 18, 19})
            open(WindowGuid::PartDetail, part);
        for (const int dialog : {Command::About, Command::TransmitVoices, Command::VoiceList})
            glanceAt(dialog);
        closeWindows();
        drainOutput();
    }

    QThreadPool* const pool = QThreadPool::globalInstance();
    const int expiryTimeout = pool ? pool->expiryTimeout() : 0;

    /// The least over a few rounds, so that what another thread holds for a moment does not count.
    Holdings measure()
    {
        Holdings least;
        for (int round = 0; round < 3; ++round) {
            playRound();
            least.heap = std::min(least.heap, heapInUse());
        }
        least.widgets = QApplication::allWidgets().size();
        least.files = QDir("/proc/self/fd").count();
        return least;
    }
};

TEST_F(MemoryGrowth, RoundsOfNewOpenAndWindowsTakeNothing)
{
    // For caches that are still filling, and for gaps in the heap that are too small to be used.
    constexpr std::size_t Slack = 64 * 1024;

    const int rounds = soakAmount(3, 1000);
    const Holdings before = measure();
    ASSERT_GT(before.heap, 0U) << "This allocator does not count";
    for (int round = 0; round < rounds && !HasFailure(); ++round)
        playRound();
    const Holdings after = measure();

    std::cout << "Heap in use: " << before.heap << " bytes, and " << after.heap << " after " << rounds
              << " rounds\n";
    EXPECT_LE(after.heap, before.heap + Slack);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_EQ(after.files, before.files);
}

/// What the host holds after each round, as its probe reports it.
struct HostRound {
    std::size_t heap = 0;
    std::size_t residentKilobytes = 0;
    long objects = 0;
    long widgets = 0;
};

std::vector<HostRound> hostRounds(const QString& log)
{
    static const QRegularExpression line(
        R"(^round \d+ heap (\d+) resident (\d+) objects (-?\d+) widgets (\d+)$)",
        QRegularExpression::MultilineOption);
    std::vector<HostRound> rounds;
    for (auto match = line.globalMatch(log); match.hasNext();) {
        const auto found = match.next();
        rounds.push_back({found.captured(1).toULongLong(), found.captured(2).toULongLong(),
                          found.captured(3).toLong(), found.captured(4).toLong()});
    }
    return rounds;
}

/// The delivered host, in a process of its own with its own looks, which the dialogs are drawn in.
TEST(HostMemory, RoundsOfEveryDialogAndABankTakeNothing)
{
    // The first rounds fill the caches and let the allocator find its sizes.
    constexpr std::size_t Settled = 5;
    constexpr std::size_t Slack = 1536 * 1024;

    const int rounds = soakAmount(30, 300);
    const QTemporaryDir folder;
    const QString logPath = folder.filePath("host.log");
    const auto log = [&] { return QString(toByteArray(readFile(logPath).value_or(Bytes()))); };
    ChildProcess host(
        realHostCommand(folder.filePath("project.varuk"), "dialog_rounds_probe", QString::number(rounds)),
        logPath);
    ASSERT_TRUE(waitUntil([&] { return log().contains("done\n") || !host.isRunning(); },
                          std::chrono::minutes(rounds)));
    host.signal(SIGTERM);
    EXPECT_EQ(host.wait(), 0);

    const QString said = log();
    const std::vector<HostRound> held = hostRounds(said);
    ASSERT_EQ(held.size(), static_cast<std::size_t>(rounds)) << qPrintable(said);
    EXPECT_EQ(said.count("ReceiveDialog: Receive completed successfully"), rounds) << qPrintable(said);
    // Offered only while the editor lacks them, which an earlier test in this process may have changed.
    EXPECT_LE(said.count("PresetReceiveDialog: full"), 1) << qPrintable(said);
    EXPECT_FALSE(said.contains("PresetReceiveDialog: not full")) << qPrintable(said);
    // Each dialog is deleted once it is closed, and the editor table forgets an editor as it is destroyed.
    EXPECT_FALSE(said.contains("kept ")) << qPrintable(said);

    const HostRound& settled = held[Settled - 1];
    std::cout << "The host holds " << settled.heap << " bytes of heap and " << settled.residentKilobytes
              << " kB in memory after " << Settled << " rounds, and " << held.back().heap << " and "
              << held.back().residentKilobytes << " after " << rounds << "\n";
    EXPECT_LE(held.back().heap, settled.heap + Slack);
    EXPECT_EQ(held.back().widgets, settled.widgets);
    // Beside the threads of Qt's pool, which come and go, each a thread object.
    EXPECT_LE(held.back().objects, settled.objects + QThread::idealThreadCount());
    // A sanitizer holds freed memory back for a while, to catch its later use.
    if (!__sanitizer_get_current_allocated_bytes) {
        EXPECT_LE(held.back().residentKilobytes * 1024, settled.residentKilobytes * 1024 + Slack);
    }
}

} // namespace
