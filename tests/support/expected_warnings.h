#pragma once

#include <QRegularExpression>

#include <atomic>

/// Announces a warning that a test provokes on purpose. While this object lives, Qt warnings and critical
/// messages that match the pattern (anywhere in the text) are expected; any other fails the running test.
/// Debug and info messages never do. Safe from any thread.
class ExpectedWarning {
public:
    explicit ExpectedWarning(const QString& pattern);
    ExpectedWarning(const ExpectedWarning&) = delete;
    ExpectedWarning& operator=(const ExpectedWarning&) = delete;
    ~ExpectedWarning();

    /// How many warnings matched so far.
    int count() const { return m_count; }

private:
    friend class WarningWatch;

    const QRegularExpression m_pattern;
    std::atomic<int> m_count = 0;
};

/// Has every warning that no ExpectedWarning announced fail the test that runs. Once, in main().
void failOnUnexpectedWarnings();
/// How many warnings came unannounced while no test ran, as while the application ends.
int unexpectedWarningsOutsideTests();
