#include "platform/com/task_memory.h"

#include <algorithm>
#include <cstdlib>

void* CoTaskMemAlloc(std::size_t size)
{
    return std::calloc(std::max<std::size_t>(size, 1), 1);
}

void CoTaskMemFree(void* memory)
{
    std::free(memory);
}

OLECHAR* CreateOLEString(const QString& text)
{
    auto* copy = allocateTaskArray<OLECHAR>(text.size() + 1);
    if (copy)
        std::copy_n(text.utf16(), text.size(), copy);
    return copy;
}

QString takeOLEString(OLECHAR* text)
{
    const TaskMemory<OLECHAR> owner(text);
    return QString::fromUtf16(text);
}
