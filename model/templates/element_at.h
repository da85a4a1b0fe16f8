#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

/// Templates, and so most callers, name the entries of a list by numbers that cannot be trusted.
template <class List>
constexpr bool hasElement(const List& list, int index)
{
    return index >= 0 && index < std::ssize(list);
}

/// Null outside the list.
template <class List>
constexpr auto* elementAt(List& list, int index)
{
    return hasElement(list, index) ? &list[index] : nullptr;
}

template <class List>
constexpr std::optional<typename List::value_type> copyOfElement(const List& list, int index)
{
    return hasElement(list, index) ? std::optional(list[index]) : std::nullopt;
}

/// The number of the first entry that is `wanted`, or whose `member` is.
template <class List, class Wanted, class Member = std::identity>
constexpr std::optional<int> indexOfElement(const List& list, const Wanted& wanted, Member member = {})
{
    const auto entry = std::ranges::find(list, wanted, member);
    return entry != list.end() ? std::optional(static_cast<int>(entry - list.begin())) : std::nullopt;
}
