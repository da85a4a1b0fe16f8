#pragma once

#include "platform/system/bytes.h"

#include <QString>

#include <optional>

/// The path as it is spelled on disk: names in the installation match without regard to case. An exact
/// match wins, and names that match nothing stay as given, so the result also suits a file to be created.
QString matchPathCase(const QString& path);

/// The whole of a regular file. Nothing if it cannot be read or is larger than any file of ours could be.
std::optional<Bytes> readFile(const QString& path);

/// Replaces or creates the file in one step. On failure the old file is left as it was.
[[nodiscard]] bool replaceFile(const QString& path, ByteView contents);
