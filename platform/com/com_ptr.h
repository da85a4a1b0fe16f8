#pragma once

#include "platform/com/unknown.h"

#include <utility>

/// Holds one reference to an object.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}

    /// Adds a reference.
    ComPtr(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }

    /// Takes over a reference that the caller owns.
    static ComPtr adopt(T* object)
    {
        ComPtr holder;
        holder.m_object = object;
        return holder;
    }

    ComPtr(const ComPtr& other)
        : ComPtr(other.m_object)
    {
    }

    ComPtr(ComPtr&& other) noexcept
        : m_object(other.detach())
    {
    }

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~ComPtr() { reset(); }

    void reset()
    {
        if (T* object = detach())
            object->Release();
    }

    /// Hands the reference to the caller.
    [[nodiscard]] T* detach() { return std::exchange(m_object, nullptr); }

    /// Lets go of the object and gives the place for a call to store another.
    T** out()
    {
        reset();
        return &m_object;
    }

    void** outUntyped() { return reinterpret_cast<void**>(out()); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

template <class T, class... Arguments>
ComPtr<T> makeCom(Arguments&&... arguments)
{
    return ComPtr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

/// Null if there is no object or it lacks the interface.
template <class Interface, class T>
ComPtr<Interface> queryInterface(T* object)
{
    ComPtr<Interface> result;
    if (object)
        object->QueryInterface(Interface::Iid, result.outUntyped());
    return result;
}
