/*
 * Starts a program with its output sent to a file and keeps its result once it has ended. Every
 * query goes through collect(), which reaps the child at most once and stores the outcome.
 */
#include "tests/support/child_process.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::ChildProcess(const QStringList& command, const QString& outputFile)
{
    std::vector<std::string> words{"setpriv", "--pdeathsig", "TERM"};
    for (const QString& word : command)
        words.push_back(word.toStdString());
    // The extra element stays null and ends the argument list. The pointers lead into `words`,
    // which must not change from here on.
    std::vector<char*> arguments(words.size() + 1);
    std::ranges::transform(words, arguments.begin(), [](std::string& word) { return word.data(); });

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, qPrintable(outputFile),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the opening, so that errors go to the same file.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawnp(&m_id, arguments[0], &files, nullptr, arguments.data(), environ) != 0)
        qFatal("Cannot start %s", qPrintable(command.join(' ')));
    posix_spawn_file_actions_destroy(&files);
}

ChildProcess::~ChildProcess()
{
    // A stopped child could not act on SIGTERM, so it is resumed first.
    signal(SIGCONT);
    signal(SIGTERM);
    wait();
}

void ChildProcess::signal(int number)
{
    // Once reaped, the id may belong to another process.
    if (isRunning())
        kill(m_id, number);
}

bool ChildProcess::isRunning()
{
    collect(WNOHANG);
    return !m_result;
}

int ChildProcess::wait()
{
    while (!m_result)
        collect(0);
    return *m_result;
}

void ChildProcess::collect(int options)
{
    int status = 0;
    // An exit with 3 gives 3; an end by signal 15 gives -15.
    if (!m_result && waitpid(m_id, &status, options) == m_id)
        m_result = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
