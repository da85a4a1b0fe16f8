/*
 * Installs a Qt message handler that turns unannounced warnings and critical messages into test
 * failures. Each ExpectedWarning registers itself with the one WarningWatch for as long as it
 * lives, and the handler counts a matching message on it. A mutex guards the list, as messages may
 * come from any thread.
 */
#include "tests/support/expected_warnings.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

/// The announcements that stand, and the handler that holds messages up against them.
class WarningWatch {
public:
    static WarningWatch& instance()
    {
        static WarningWatch watch;
        return watch;
    }

    void install() { m_forward = qInstallMessageHandler(&WarningWatch::handle); }

    void add(ExpectedWarning& warning)
    {
        const std::lock_guard lock(m_mutex);
        m_expected.push_back(&warning);
    }

    void remove(const ExpectedWarning& warning)
    {
        // Matching holds the same lock, so an announcement cannot be destroyed while a message is
        // being counted on it.
        const std::lock_guard lock(m_mutex);
        std::erase(m_expected, &warning);
    }

    int outsideTests() const { return m_outsideTests; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        WarningWatch& watch = instance();
        // The handler that was there before still gets every message, expected or not.
        if (watch.m_forward)
            watch.m_forward(type, context, text);
        if (type != QtWarningMsg && type != QtCriticalMsg)
            return;
        if (watch.isExpected(text))
            return;
        // Counted separately because no running test can take the failure.
        if (!testing::UnitTest::GetInstance()->current_test_info())
            ++watch.m_outsideTests;
        ADD_FAILURE() << "Unannounced " << (type == QtWarningMsg ? "warning" : "critical message") << ": "
                      << text.toStdString();
    }

    bool isExpected(const QString& text)
    {
        const std::lock_guard lock(m_mutex);
        // Goes by order of registration and stops at the first match, so a message counts only
        // once.
        for (ExpectedWarning* warning : m_expected) {
            if (warning->m_pattern.match(text).hasMatch()) {
                ++warning->m_count;
                return true;
            }
        }
        return false;
    }

    QtMessageHandler m_forward = nullptr;
    std::mutex m_mutex;
    std::vector<ExpectedWarning*> m_expected;
    std::atomic<int> m_outsideTests = 0;
};

ExpectedWarning::ExpectedWarning(const QString& pattern)
    : m_pattern(pattern)
{
    // An invalid pattern would match nothing.
    EXPECT_TRUE(m_pattern.isValid()) << pattern.toStdString();
    WarningWatch::instance().add(*this);
}

ExpectedWarning::~ExpectedWarning()
{
    WarningWatch::instance().remove(*this);
}

void failOnUnexpectedWarnings()
{
    WarningWatch::instance().install();
}

int unexpectedWarningsOutsideTests()
{
    return WarningWatch::instance().outsideTests();
}
