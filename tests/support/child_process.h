#pragma once

#include <QStringList>

#include <optional>
#include <sys/types.h>

/// A program that a test runs; it ends with this object, or with the test. QProcess will not do: the thread
/// sanitizer cannot follow the way it forks.
class ChildProcess {
public:
    /// Everything that the program prints goes to the file.
    explicit ChildProcess(const QStringList& command, const QString& outputFile = "/dev/null");
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t id() const { return m_id; }
    void signal(int number);
    bool isRunning();
    /// The exit code, or minus the signal that ended the program.
    int wait();

private:
    void collect(int options);

    pid_t m_id = 0;
    std::optional<int> m_result;
};
