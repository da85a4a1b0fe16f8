/*
 * Checks the warning handler against itself: the failures it raises are caught by gtest's macros
 * for expected failures, so they do not fail these tests. The handler must already be installed
 * when they run.
 */
#include "tests/support/expected_warnings.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

TEST(ExpectedWarnings, AnUnannouncedWarningFailsTheTestFromAnyThread)
{
    EXPECT_NONFATAL_FAILURE(qWarning("nobody said so"), "Unannounced warning: nobody said so");
    EXPECT_NONFATAL_FAILURE(qCritical("nor this"), "Unannounced critical message: nor this");
    // The plain macro catches only failures of its own thread, hence this variant.
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(std::thread([] { qWarning("from afar"); }).join(),
                                           "Unannounced warning: from afar");
    qDebug("traces are no warnings");
    qInfo("nor is information");
}

TEST(ExpectedWarnings, AnAnnouncedWarningIsCountedWhileTheAnnouncementStands)
{
    {
        const ExpectedWarning wrongState(R"(CSlider: \(\w+\) in wrong state)");
        qWarning("CSlider: (%s) in wrong state", "Volume");
        std::thread([] { qCritical("CSlider: (Pan) in wrong state"); }).join();
        EXPECT_EQ(wrongState.count(), 2);
        // The pattern wants at least one word character between the parentheses, so this text does
        // not match and the count stays at 2.
        EXPECT_NONFATAL_FAILURE(qWarning("CSlider: () in wrong state"), "Unannounced");
        EXPECT_EQ(wrongState.count(), 2);
    }
    EXPECT_NONFATAL_FAILURE(qWarning("CSlider: (Volume) in wrong state"), "Unannounced");
}

TEST(ExpectedWarnings, EachWarningCountsForTheFirstAnnouncementThatMatches)
{
    const ExpectedWarning port("port");
    const ExpectedWarning closed("closed");
    // Both patterns match, but only the earlier announcement counts it. The second message matches
    // just "closed", which leaves one for each.
    qWarning("the port is closed");
    qWarning("closed");
    EXPECT_EQ(port.count(), 1);
    EXPECT_EQ(closed.count(), 1);
}
