#pragma once

#include "model/midi/address.h"

#include <QString>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

/// Template text is Latin-1.
inline QString fromTemplateText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

/// The first `count` pairs of hex digits ("F07D10"). Nothing if there are fewer.
std::optional<Bytes> HexToBytes(std::string_view hex, int count);

/// Two upper-case digits for each byte: how templates write the keys of their tables.
std::string bytesToHex(ByteView bytes);

/// Splits a template value into its fields, from left to right. Empty fields do not count, and a number
/// ends at the first character that does not fit. Only a view: the text must outlive it.
class Tokens {
public:
    explicit Tokens(std::string_view text, std::string_view delimiters = "\t,");

    bool atEnd() const;

    // The first field, read like any other; the next is then the second.
    std::string_view GetToken() { return rewound().GetNextToken(); }
    QString GetTokenString() { return rewound().GetNextTokenString(); }
    std::optional<int> GetTokenInt() { return rewound().GetNextTokenInt(); }
    std::optional<int> GetTokenHex() { return rewound().GetNextTokenHex(); }

    /// Empty when none is left.
    std::string_view GetNextToken();
    /// Null when none is left.
    QString GetNextTokenString();
    /// Nothing when none is left or the field does not begin with a number.
    std::optional<int> GetNextTokenInt();
    std::optional<int> GetNextTokenHex();
    int GetNextTokenIntOrZero();
    void skip(int count);

    // Fields that must be there: these throw TemplateError. As arguments of one call they would be read in
    // any order; in a braced list they are read from left to right.
    std::string_view text();
    int integer(int lowest = std::numeric_limits<int>::min(), int highest = std::numeric_limits<int>::max());
    int hex();
    Bytes bytes(int count);
    /// bytes(1) without a vector to hold it.
    std::uint8_t byte();
    MidiAddress address(int length);

private:
    Tokens& rewound() { return *this = Tokens(m_text, m_delimiters); }
    [[noreturn]] void fail(const char* expected) const;

    std::string_view m_text;
    std::string_view m_rest;
    std::string_view m_delimiters;
};
