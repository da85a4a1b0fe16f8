// The preset voice file. For each preset category: its index and voice size in four bytes each, its voice
// count in one, then every voice behind its length in four bytes. Numbers are big-endian.

#include "model/midi/message_builder.h"
#include "model/voices/voice_memory.h"
#include "platform/system/files.h"

namespace {

constexpr std::size_t NumberSize = 4;

void append(Bytes& file, ByteView bytes)
{
    file.insert(file.end(), bytes.begin(), bytes.end());
}

Bytes categoryHeader(int category, const QVNMEM_INFO& info)
{
    Bytes header = IntToBigEndian(category, NumberSize);
    append(header, IntToBigEndian(info.voiceSize, NumberSize));
    header.push_back(info.bank.voiceCount);
    return header;
}

bool holdsPresets(const QVNMEM_INFO& info)
{
    return info.presetVoice && !info.current;
}

/// Moves `rest` past `expected` if it begins with it.
bool skip(ByteView& rest, ByteView expected)
{
    if (rest.size() < expected.size() || !std::equal(expected.begin(), expected.end(), rest.begin()))
        return false;
    rest = rest.subspan(expected.size());
    return true;
}

} // namespace

bool CQvnMem::SavePresetVoices(const QString& path) const
{
    Bytes file;
    for (int index = 0; index < GetBankCount(); ++index) {
        const Category& category = m_categories[index];
        if (!holdsPresets(category.info))
            continue;
        append(file, categoryHeader(index, category.info));
        for (const StoredVoice& voice : category.voices) {
            append(file, IntToBigEndian(category.info.voiceSize, NumberSize));
            append(file, voice.view());
        }
    }
    return replaceFile(path, file);
}

bool CQvnMem::LoadPresetVoices(const QString& path)
{
    const auto file = readFile(path);
    if (!file)
        return false;

    std::vector<std::pair<ByteView, MutableByteView>> copies;
    ByteView rest = *file;
    for (int index = 0; index < GetBankCount(); ++index) {
        Category& category = m_categories[index];
        if (!holdsPresets(category.info))
            continue;
        if (!skip(rest, categoryHeader(index, category.info)))
            return false;
        const Bytes length = IntToBigEndian(category.info.voiceSize, NumberSize);
        for (StoredVoice& voice : category.voices) {
            if (!skip(rest, length) || rest.size() < voice.size())
                return false;
            copies.emplace_back(rest.first(voice.size()), voice.forWriting());
            rest = rest.subspan(voice.size());
        }
    }

    // A file that lies beside the installation, or in the user's data, may hold any byte.
    for (const auto& [stored, voice] : copies)
        copyAsSent(stored, voice);
    return true;
}
