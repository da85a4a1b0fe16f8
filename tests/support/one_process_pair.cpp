// Two tests that mean something only when run in this order in one process: the first leaves behind what a
// test may leave, the second needs a fresh start. clean_slate_test.cpp runs them.

#include <QCoreApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr char Key[] = "OneProcessPair/left";

TEST(OneProcessPair, FirstLeavesTheApplicationEndedAndASetting)
{
    QSettings().setValue(Key, 1);
    // As a polite kill of the host does.
    QCoreApplication::exit(0);
}

TEST(OneProcessPair, SecondStartsAfresh)
{
    EXPECT_FALSE(QSettings().contains(Key));
    QEventLoop loop;
    bool ran = false;
    QTimer::singleShot(0, &loop, [&] {
        ran = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(ran);
}

} // namespace
