#pragma once

#include <QString>

#include <memory>

/// Memory that one library allocates and another frees. It starts out zeroed.
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* memory);

struct TaskMemoryDeleter {
    void operator()(void* memory) const { CoTaskMemFree(memory); }
};

template <class T>
using TaskMemory = std::unique_ptr<T, TaskMemoryDeleter>;

template <class T>
T* allocateTaskArray(std::size_t count)
{
    return static_cast<T*>(CoTaskMemAlloc(count * sizeof(T)));
}

/// Text between libraries is zero-terminated UTF-16.
using OLECHAR = char16_t;

/// A copy in task memory, which the receiver frees.
OLECHAR* CreateOLEString(const QString& text);

/// The text of a string in task memory, which is freed. Null gives an empty text.
QString takeOLEString(OLECHAR* text);
