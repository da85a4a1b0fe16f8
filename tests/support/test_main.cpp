#include "platform/system/slips.h"
#include "tests/support/expected_warnings.h"
#include "tests/support/sandbox.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

/// Lets every test start afresh, also when many run in one process.
class CleanSlate : public testing::EmptyTestEventListener {
public:
    explicit CleanSlate(Sandbox& sandbox)
        : m_sandbox(sandbox)
    {
    }

    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        letEventLoopsRunAgain();
        m_sandbox.reset();
    }

private:
    /// A test that ends the application, as a polite kill of the host does, ends every event loop of the
    /// process, and each one started later returns at once, until the application's own loop has run.
    static void letEventLoopsRunAgain()
    {
        QEventLoop probe;
        bool runs = false;
        QTimer::singleShot(0, &probe, [&] {
            runs = true;
            probe.quit();
        });
        probe.exec();
        if (runs)
            return;
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    Sandbox& m_sandbox;
};

} // namespace

int main(int argc, char** argv)
{
    // The tests run among threads, so a death test starts the program anew rather than fork it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleMock(&argc, argv);
    abortOnSlips();
    failOnUnexpectedWarnings();
    Sandbox sandbox;
    // The offscreen platform cannot do all that a desktop does, and says so.
    const ExpectedWarning platformLimits("^This plugin does not support ");
    int result = 0;
    {
        const QApplication application(argc, argv);
        testing::UnitTest::GetInstance()->listeners().Append(new CleanSlate(sandbox));
        result = RUN_ALL_TESTS();
    }
    return unexpectedWarningsOutsideTests() == 0 ? result : EXIT_FAILURE;
}
