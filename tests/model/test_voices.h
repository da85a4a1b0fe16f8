#pragma once

#include "model/bulk/bulk_engine.h"
#include "tests/model/test_map.h"

enum TestBank { UserBank = 0, PresetBank = 1, BankWithoutVoices = 2, EditBufferBank = 15 };

/// Voices of 12 bytes: a name of six and a category at 40 00 00, two keys of two bytes at 41 0k 00, and an
/// effect at 43 00 00 that is mirrored at 42 00 00. Four user voices travel under 0E 0A 0v, two presets under
/// 0E 01 0v, and the edit buffer under 0E 0F 00 (stored) or 0E 2F 00 (not stored).
TemplateText smallVoiceTemplate();

/// A voice of that name whose other bytes count up from `first`.
Bytes voiceImage(const char* name, int first);

/// A well-formed dump for device 0.
Bytes dump(const char* address, ByteView data = {});
/// "0E 0A 00" for a header, "41 00 00: 01 02" for a block; any other message whole.
Texts describe(const std::vector<Bytes>& messages);

/// A map with the signals of its bulk engine recorded.
struct VoiceMap : TestMap {
    explicit VoiceMap(const TemplateText& text = smallVoiceTemplate(), MapMode mode = MapMode::Voice,
                      const Files& otherFiles = {});

    void fill(int bank, int first);
    Bytes voice(int bank, int number) const { return toBytes(map.GetVoiceData(bank, number)); }
    std::vector<Bytes> bankImages(int bank) const;
    /// Steps the transmission to its end and takes what was sent.
    std::vector<Bytes> sendAll();
    void receive(const std::vector<Bytes>& messages);

    CBulk& bulk = map.bulk();
    CQvnMem& voices = map.voiceMemory();
    std::vector<std::pair<int, int>> sendReports;
    std::vector<BulkError> errors;
    int completions = 0;
    int dumpsSeen = 0;
    int identityReplies = 0;
};
