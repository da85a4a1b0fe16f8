/*
 * Reads and writes variants so that a type is checked before the toolkit decodes it. readValue()
 * peeks at the type code, leaves plain types to the toolkit and walks lists and maps itself, which
 * puts their elements through the same check. writeStoredValue() tries a value on this reader
 * before writing it. The caller must have set the stored encoding on the stream, since the codes
 * belong to it.
 */
#include "hostbridge/storage/stored_value.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace {

// The codes of the old stream format, not today's QMetaType ids: an int is 16 here and 2 there.
enum class TypeCode : quint32 {
    Invalid = 0,
    Map = 1,
    List = 2,
    String = 3,
    StringList = 4,
    Rect = 8,
    Size = 9,
    Color = 10,
    Point = 14,
    Int = 16,
    UInt = 17,
    Bool = 18,
    Double = 19,
    CString = 20,
    Date = 26,
    Time = 27,
    DateTime = 28,
    ByteArray = 29,
    LongLong = 33,
    ULongLong = 34,
};

constexpr TypeCode PlainTypes[] = {
    TypeCode::Invalid,  TypeCode::String,   TypeCode::Rect, TypeCode::Size,     TypeCode::Color,
    TypeCode::Point,    TypeCode::Int,      TypeCode::UInt, TypeCode::Bool,     TypeCode::Double,
    TypeCode::CString,  TypeCode::Date,     TypeCode::Time, TypeCode::DateTime, TypeCode::ByteArray,
    TypeCode::LongLong, TypeCode::ULongLong};

// Bounds the recursion. The outermost value has nesting 0, so 16 containers may lie within each
// other, and the innermost can still hold plain values.
constexpr int MaxNesting = 16;

bool isGood(const QDataStream& stream)
{
    return stream.status() == QDataStream::Ok;
}

template <class T>
T read(QDataStream& stream)
{
    T value{};
    stream >> value;
    return value;
}

TypeCode peekType(QDataStream& stream)
{
    // Peeking leaves the position alone, so the toolkit can read the code again. With fewer than
    // four bytes left this gives Invalid, and the real read that follows then marks the stream as
    // ended.
    QDataStream ahead(stream.device()->peek(sizeof(TypeCode)));
    ahead.setByteOrder(stream.byteOrder());
    return read<TypeCode>(ahead);
}

/// The elements are collected as they come: the count is not to be trusted.
template <class Container, class ReadElement>
QVariant readContainer(QDataStream& stream, const ReadElement& readElement)
{
    // Takes the code that was so far just peeked at; the count comes next.
    read<TypeCode>(stream);
    Container container;
    for (auto left = read<quint32>(stream); left > 0 && isGood(stream); --left)
        readElement(container);
    return container;
}

QVariant readValue(QDataStream& stream, int nesting)
{
    const TypeCode type = peekType(stream);
    if (std::ranges::find(PlainTypes, type) != std::end(PlainTypes))
        return read<QVariant>(stream);
    if (type == TypeCode::StringList)
        return readContainer<QStringList>(stream, [&](auto& list) { list.append(read<QString>(stream)); });
    if (type == TypeCode::List && nesting < MaxNesting)
        return readContainer<QVariantList>(stream,
                                           [&](auto& list) { list.append(readValue(stream, nesting + 1)); });
    if (type == TypeCode::Map && nesting < MaxNesting) {
        return readContainer<QVariantMap>(stream, [&](auto& map) {
            // Read in a statement of its own, because the order in which call arguments are
            // evaluated is not fixed and the key comes first in the stream.
            const auto key = read<QString>(stream);
            map.insert(key, readValue(stream, nesting + 1));
        });
    }
    // The status stops the loops of the enclosing containers too, so one bad element rejects the
    // whole value.
    stream.setStatus(QDataStream::ReadCorruptData);
    return {};
}

bool canBeReadAgain(const QVariant& value)
{
    if (value.isValid() && !value.metaType().hasRegisteredDataStreamOperators())
        return false;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    useStoredEncoding(out);
    out << value;

    QDataStream in(bytes);
    useStoredEncoding(in);
    // The reader must also use up every byte, or whatever is stored next would be read from the
    // wrong place.
    return readStoredValue(in) && in.atEnd();
}

} // namespace

void useStoredEncoding(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_3_3);
}

std::optional<QVariant> readStoredValue(QDataStream& stream)
{
    if (!stream.device() || !isGood(stream))
        return std::nullopt;
    const QVariant value = readValue(stream, 0);
    return isGood(stream) ? std::optional(value) : std::nullopt;
}

void writeStoredValue(QDataStream& stream, const QVariant& value)
{
    // The invalid value keeps the place of the one it replaces, so counts and groups still fit.
    stream << (canBeReadAgain(value) ? value : QVariant());
}
