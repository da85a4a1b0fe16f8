/*
 * Searches two small tables: one turns the end of a file name into a generation, the other gives
 * the voice from which a generation's files leave a bank unfilled. Several extensions share a
 * generation, so "n1q" and "v6q" both give V6Q.
 */
#include "files/import_type.h"

#include <QString>

namespace {

constexpr struct {
    const char* extension;
    ImportType type;
} Extensions[] = {
    {"v2q", ImportType::V2Q}, {"v4q", ImportType::V4Q}, {"v6q", ImportType::V6Q}, {"n1q", ImportType::V6Q},
    {"n5q", ImportType::V6Q}, {"v7q", ImportType::V7Q}, {"n2q", ImportType::V7Q}, {"n4q", ImportType::V7Q},
    {"v9q", ImportType::V9Q}, {"n3q", ImportType::V9Q}, {"u7q", ImportType::U7Q}, {"n6q", ImportType::U7Q},
};

constexpr int SecondNormalBank = 1;
constexpr int DrumBank = 2;
constexpr int ThirdPluginBank = 5;

constexpr struct {
    ImportType type;
    int bank;
    int firstVoice;
} Gaps[] = {
    {ImportType::V2Q, SecondNormalBank, 0}, {ImportType::V2Q, DrumBank, 16},
    {ImportType::V4Q, SecondNormalBank, 0}, {ImportType::V4Q, DrumBank, 16},
    {ImportType::V6Q, ThirdPluginBank, 0},
};

} // namespace

ImportType ImportFileType(const QString& fileName)
{
    for (const auto& [extension, type] : Extensions) {
        if (fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return type;
    }
    return ImportType::Unknown;
}

std::optional<int> firstMissingVoice(ImportType type, int bank)
{
    // A result of 0 means that the whole bank is missing, not that nothing is. V2Q with bank 2
    // gives 16, so voices 0 to 15 are present.
    for (const auto& gap : Gaps) {
        if (gap.type == type && gap.bank == bank)
            return gap.firstVoice;
    }
    return std::nullopt;
}
