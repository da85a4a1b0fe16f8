/*
 * Gets and sets the calling thread's nice value, passing its Linux thread id as the process.
 */
#include "platform/system/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

int GetThreadPriority()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

void SetThreadPriority(int priority)
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), priority);
}
