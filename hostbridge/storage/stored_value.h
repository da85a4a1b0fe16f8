#pragma once

#include <QVariant>

#include <optional>

class QDataStream;

// Variants as projects store them. The toolkit's own reader believes every count and type that it meets, so
// only plain data is read: numbers, texts, bytes, geometry, colours, times, and lists and maps of these.

/// Switches the stream to the encoding of stored projects.
void useStoredEncoding(QDataStream& stream);

/// Nothing if the stream is damaged or ends.
std::optional<QVariant> readStoredValue(QDataStream& stream);

/// A value that could not be read again is written as an invalid one.
void writeStoredValue(QDataStream& stream, const QVariant& value);
