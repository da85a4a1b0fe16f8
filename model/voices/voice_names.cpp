/*
 * Reads and writes the names inside voice images, and finds free names where a category wants them
 * unique. The memory's name terminator decides how a name ends: if it is a blank, blanks at the
 * end are padding and get stripped; otherwise they belong to the name. Stored and wanted names
 * pass through the same trimming, so they compare alike.
 */
#include "model/memory/parameter_memory.h"
#include "model/voices/voice_memory.h"

namespace {

constexpr char Blank = ' ';
constexpr int SuffixWidth = 3;
constexpr int HighestSuffix = 999;
constexpr char16_t HighestDataByte = 0x7F;

} // namespace

void StripTrailingSpaces(QString& text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
}

QString CQvnMem::textOf(ByteView characters) const
{
    const auto length = std::find(characters.begin(), characters.end(), 0) - characters.begin();
    return trimmedName(QString::fromLatin1(reinterpret_cast<const char*>(characters.data()), length));
}

QString CQvnMem::GetVoiceName(int category, int voice) const
{
    const auto place = locateName(category, voice);
    if (!place)
        return {};
    const int length = m_categories[category].info.bank.nameLength;
    return textOf(GetVoiceData(category, voice).subspan(place->offset, length));
}

// With a length of 10 and a zero terminator, "Piano" is stored as its five letters, a zero and
// four blanks, and textOf() stops at the zero. A name that fills the field gets no terminator.
// Cutting the text to the field first keeps the transform from running past it.
void CQvnMem::SetVoiceName(int category, int voice, const QString& name)
{
    const auto place = locateName(category, voice);
    if (!place)
        return;
    const int length = m_categories[category].info.bank.nameLength;
    const MutableByteView stored = image(category, voice).subspan(place->offset, length);
    const QString text = trimmedName(name.left(length));

    std::fill(stored.begin(), stored.end(), Blank);
    const auto end = std::transform(text.begin(), text.end(), stored.begin(), [](QChar character) {
        return character.unicode() <= HighestDataByte ? character.toLatin1() : '?';
    });
    if (end != stored.end())
        *end = m_map.memory().GetNameTerminator();
}

// Upper and lower case count as equal. `exceptVoice` keeps a voice from clashing with itself.
bool CQvnMem::IsDuplicateVoiceName(int category, const QString& name, int exceptVoice) const
{
    const QVNMEM_INFO* info = GetCategory(category);
    if (!info || info->nameDuplicate || info->current)
        return false;
    const QString wanted = trimmedName(name);
    for (int voice = 0; voice < info->bank.voiceCount; ++voice) {
        if (voice != exceptVoice && GetVoiceName(category, voice).compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// With a length of 10, "Grand Piano" is cut to "Grand P" and first tried as "Grand P  1", the
// number being padded to three characters. No voice is excepted here, so the current name of the
// voice to be renamed counts as taken.
std::optional<QString> CQvnMem::MakeUniqueVoiceName(int category, const QString& name, int nameLength) const
{
    const QString base = name.left(std::max(nameLength - SuffixWidth, 0));
    for (int number = 1; number <= HighestSuffix; ++number) {
        const QString candidate = base + QString::number(number).rightJustified(SuffixWidth);
        if (!IsDuplicateVoiceName(category, candidate))
            return candidate;
    }
    return std::nullopt;
}

void CQvnMem::MakeVoiceNameUnique(int category, int voice)
{
    const QString name = GetVoiceName(category, voice);
    if (!IsDuplicateVoiceName(category, name, voice))
        return;
    // If all numbers up to 999 are taken, the voice keeps its duplicate name.
    if (const auto unique = MakeUniqueVoiceName(category, name, m_categories[category].info.bank.nameLength))
        SetVoiceName(category, voice, *unique);
}

std::optional<VoiceLayout::Place> CQvnMem::locateName(int category, int voice) const
{
    const QVNMEM_INFO* info = GetCategory(category);
    return info ? locate(category, voice, info->nameAddress.address) : std::nullopt;
}

QString CQvnMem::trimmedName(QString name) const
{
    if (m_map.memory().GetNameTerminator() == Blank)
        StripTrailingSpaces(name);
    return name;
}
