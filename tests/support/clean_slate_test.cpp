/*
 * Runs the First* and Second* tests of one_process_pair in one child process, which must exit with
 * 0.
 */
#include "tests/support/child_process.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(CleanSlate, EachTestStartsAfreshAlsoWhenManyShareAProcess)
{
    const QString pair = QCoreApplication::applicationDirPath() + "/one_process_pair";
    ChildProcess tests({pair, "--gtest_filter=OneProcessPair.First*:OneProcessPair.Second*"});
    EXPECT_EQ(tests.wait(), 0);
}
