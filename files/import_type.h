#pragma once

#include <optional>

class QString;

/// The generations of files, each named after its voice file.
enum class ImportType { Unknown = -1, V2Q, V4Q, V6Q, V7Q, V9Q, U7Q };

/// Judges by the last three characters of the name alone.
ImportType ImportFileType(const QString& fileName);

constexpr bool isImportable(ImportType type)
{
    return type >= ImportType::V2Q && type <= ImportType::V7Q;
}

/// Files of the type lack this voice of the user bank and all after it. Nothing if they hold the whole bank.
std::optional<int> firstMissingVoice(ImportType type, int bank);
