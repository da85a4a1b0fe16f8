#include "tests/support/sandbox.h"

#include <QDir>

#ifdef __SANITIZE_THREAD__
#include <QThreadPool>

#include <dlfcn.h>

extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);

// Qt shares the painting of large areas among a pool of threads, whose locks the sanitizer does not see. This
// definition takes the place of Qt's own, and without a pool Qt paints on the calling thread.
QThreadPool* QThreadPool::globalInstance()
{
    return nullptr;
}

// The same goes for the thread on which a file dialog lists its folder. Tests type the name, so it can stay
// unstarted. Those that Qt needs on an X server run unwatched. The editor's own threads are all std::thread.
void QThread::start(Priority priority)
{
    if (inherits("QFileInfoGatherer"))
        return;
    connect(this, &QThread::started, [] { AnnotateIgnoreWritesBegin(__FILE__, __LINE__); });
    connect(this, &QThread::finished, [] { AnnotateIgnoreWritesEnd(__FILE__, __LINE__); });
    using Start = void (*)(QThread*, Priority);
    reinterpret_cast<Start>(dlsym(RTLD_NEXT, "_ZN7QThread5startENS_8PriorityE"))(this, priority);
}
#endif

Sandbox::Sandbox()
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("VARUK_TEST_PLATFORM", "offscreen").toLocal8Bit());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.path()));
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(folder);
}

void Sandbox::reset()
{
    for (const char* folder : {".config", ".local"})
        QDir(m_home.filePath(folder)).removeRecursively();
}
