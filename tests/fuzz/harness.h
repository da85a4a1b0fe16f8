#pragma once

#include "platform/system/bytes.h"

#include <iterator>

class TemporaryInstallation;

/// An input, read as a series of decisions. What the editor reads is far too large to be guessed, so a
/// harness starts from valid data and lets the input choose how to damage it. Past the end every decision
/// is 0.
class Choices {
public:
    explicit Choices(ByteView input)
        : m_rest(input)
    {
    }

    bool atEnd() const { return m_rest.empty(); }

    std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }
    /// From 0 to `count` - 1; 0 if there is nothing to choose from.
    int below(std::size_t count);
    /// False past the end.
    bool oneIn(int count) { return below(count) == count - 1; }
    /// At most `limit` of the input's own bytes.
    Bytes bytes(std::size_t limit);

    auto& oneOf(auto&& list) { return list[below(std::size(list))]; }

private:
    ByteView take(std::size_t count);

    ByteView m_rest;
};

/// Each harness defines it. It runs on the GUI thread, and its result must not depend on earlier inputs.
void fuzz(Choices& choices);

/// The process's own copy of the shipped data.
const TemporaryInstallation& installation();

/// A broken promise is a finding, as a crash is.
void require(bool condition, const char* promise);
