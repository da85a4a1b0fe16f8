/*
 * Reads numbers, bytes and text out of template values, one delimited field after another. Tokens
 * keeps the unread rest, which begins at a field or is empty; GetNextToken() moves it on, and the
 * other readers go through that, with scanNumber() to parse the digits. The GetNext readers answer
 * a missing field with an empty, null or zero result, while text(), integer() and their like throw
 * through fail().
 */
#include "model/templates/tokens.h"

#include "model/templates/template_error.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int Decimal = 10;
constexpr int Hexadecimal = 16;

/// The few characters of a set are compared in place: a library call for each character of a value would cost
/// more than the reading itself, and a template has many thousand values.
bool isOneOf(char c, std::string_view characters)
{
    for (const char candidate : characters) {
        if (c == candidate)
            return true;
    }
    return false;
}

std::string_view withoutLeading(std::string_view text, std::string_view characters)
{
    const auto kept =
        std::find_if_not(text.begin(), text.end(), [&](char c) { return isOneOf(c, characters); });
    return text.substr(static_cast<std::size_t>(kept - text.begin()));
}

std::string_view upToFirstOf(std::string_view text, std::string_view characters)
{
    const auto end = std::find_if(text.begin(), text.end(), [&](char c) { return isOneOf(c, characters); });
    return text.substr(0, static_cast<std::size_t>(end - text.begin()));
}

/// Reads like scanf's "%d" and "%x", from at most `width` characters after the blanks.
std::optional<int> scanNumber(std::string_view text, int base, std::size_t width = std::string_view::npos)
{
    // The sign and a 0x count towards the width, the blanks before them do not.
    text = withoutLeading(text, " \t\n\v\f\r").substr(0, width);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    // A bare "0x" keeps its prefix and reads as 0.
    if (base == Hexadecimal && text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X")))
        text.remove_prefix(2);

    // Unsigned, so that eight hex digits fit: FFFFFFFF becomes -1. For "-5" the 5 is subtracted
    // from zero, wraps to 4294967291 and is cast to -5. 4294967296 does not fit and gives nothing.
    std::uint32_t number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number, base).ec != std::errc())
        return std::nullopt;
    return static_cast<int>(negative ? 0U - number : number);
}

} // namespace

// "F07D1" has enough for three bytes, F0, 7D and 01; digits beyond the count are ignored.
std::optional<Bytes> HexToBytes(std::string_view hex, int count)
{
    // The last pair may be a single digit.
    if (!fitsInside(0, count, (hex.size() + 1) / 2))
        return std::nullopt;

    Bytes bytes(count);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = scanNumber(hex.substr(2 * i), Hexadecimal, 2);
        if (!byte)
            return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(*byte);
    }
    return bytes;
}

std::string bytesToHex(ByteView bytes)
{
    return toByteArray(bytes).toHex().toUpper().toStdString();
}

// The delimiters are kept as a view too, so they must live as long as the text.
Tokens::Tokens(std::string_view text, std::string_view delimiters)
    : m_text(text)
    , m_rest(withoutLeading(text, delimiters))
    , m_delimiters(delimiters)
{
}

bool Tokens::atEnd() const
{
    return m_rest.empty();
}

std::string_view Tokens::GetNextToken()
{
    const std::string_view token = upToFirstOf(m_rest, m_delimiters);
    // Skipping the delimiters here keeps m_rest at the start of a field: after the 12 of "12,,7"
    // it is "7".
    m_rest = withoutLeading(m_rest.substr(token.size()), m_delimiters);
    return token;
}

QString Tokens::GetNextTokenString()
{
    return atEnd() ? QString() : fromTemplateText(GetNextToken());
}

std::optional<int> Tokens::GetNextTokenInt()
{
    // The field is used up even when it holds no number, so the next call reads the one after it.
    return scanNumber(GetNextToken(), Decimal);
}

std::optional<int> Tokens::GetNextTokenHex()
{
    return scanNumber(GetNextToken(), Hexadecimal);
}

int Tokens::GetNextTokenIntOrZero()
{
    return GetNextTokenInt().value_or(0);
}

void Tokens::skip(int count)
{
    for (int i = 0; i < count; ++i)
        GetNextToken();
}

std::string_view Tokens::text()
{
    if (atEnd())
        fail("another field");
    return GetNextToken();
}

int Tokens::integer(int lowest, int highest)
{
    const auto number = GetNextTokenInt();
    if (!number || *number < lowest || *number > highest)
        fail("a number within its limits");
    return *number;
}

int Tokens::hex()
{
    const auto number = GetNextTokenHex();
    if (!number)
        fail("a hexadecimal number");
    return *number;
}

Bytes Tokens::bytes(int count)
{
    // A field is taken even for a count of 0, so a zero-length address still uses up its column.
    auto bytes = HexToBytes(GetNextToken(), count);
    if (!bytes)
        fail("more hexadecimal bytes");
    return std::move(*bytes);
}

std::uint8_t Tokens::byte()
{
    const std::string_view hex = GetNextToken();
    const auto value = hex.empty() ? std::nullopt : scanNumber(hex, Hexadecimal, 2);
    if (!value)
        fail("more hexadecimal bytes");
    return static_cast<std::uint8_t>(*value);
}

MidiAddress Tokens::address(int length)
{
    if (!fitsInside(0, length, MidiAddress::MaxSize))
        fail("a shorter address");
    return MidiAddress(ByteView(bytes(length)));
}

void Tokens::fail(const char* expected) const
{
    throw TemplateError(std::string("expected ") + expected + " in \"" + std::string(m_text) + '"');
}
