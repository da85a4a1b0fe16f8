#pragma once

#include <iterator>

/// The element at an index that came from a template or a caller; null outside the list.
template <class List>
auto* elementAt(List& list, int index)
{
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}
