/*
 * Checks that a broken VARUK_ENSURE ends the program or, where aborting is off, logs one warning
 * and returns false.
 */
#include "platform/system/slips.h"
#include "tests/support/expected_warnings.h"

#include <gtest/gtest.h>

TEST(Slips, AbortTheTests)
{
    const bool connected = false;
    EXPECT_DEATH(VARUK_ENSURE(connected),
                 R"(Programming error at .*slips_test\.cpp:[0-9]+: connected does not hold)");
}

TEST(Slips, AreLoggedAndGotOverWhereTheyDoNotAbort)
{
#ifdef VARUK_ABORT_ON_SLIP
    GTEST_SKIP() << "this build aborts on every slip";
#endif
    qunsetenv(AbortOnSlipVariable);
    const ExpectedWarning logged("connected does not hold");
    int checks = 0;
    bool connected = true;
    // The counter shows that the condition is evaluated once per check, even when it fails and is
    // logged.
    EXPECT_TRUE(VARUK_ENSURE(++checks && connected));
    EXPECT_EQ(logged.count(), 0);
    connected = false;
    EXPECT_FALSE(VARUK_ENSURE(++checks && connected));
    EXPECT_EQ(logged.count(), 1);
    EXPECT_EQ(checks, 2);
    // Turns aborting on again for the tests that follow in this process.
    abortOnSlips();
}
