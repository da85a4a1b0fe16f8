/*
 * Checks that the parameter templates convert, read and link as the editor needs, and that a saved
 * document has a fixed layout. Shared helpers gather the addresses the service knows by name, send
 * values to MIDI data and back, and demand distinct texts that fit a width. Several tests first
 * edit an effect type or a part's bank, because that decides which parameters are shown and what
 * their ranges are. Each test starts from the freshly initialised maps of the fixture.
 */
#include "files/library_file.h"
#include "model/voices/voice_banks.h"
#include "platform/system/files.h"
#include "service/addresses/address_registry.h"
#include "tests/data/shipped_model.h"

#include <set>

namespace {

constexpr int Parts = 16;
/// How many characters the panels have room for.
constexpr int ValueWidth = 9;
constexpr int TypeWidth = 12;
constexpr int NameWidth = 14;

class Templates : public ShippedModel {
protected:
    /// Every address of the multi that the service knows by name.
    static std::vector<PRM_ADDRESS> namedAddresses()
    {
        std::vector<PRM_ADDRESS> addresses;
        // The registry is held while its blocks are read. The addresses are built as values, so
        // none refers to it after the release.
        AddRefNamedAddressRegistry();
        for (const char* block : {"kCommon", "kCommonReverb", "kCommonChorus", "kCommonInsA", "kCommonInsB",
                                  "kCommonEQ", "kCommonMasterEF"}) {
            // Here addressPart packs two bytes: 0x3610 would give high 0x36 and mid 0x10. In the
            // part block below it is the high byte alone, and the part number serves as mid.
            for (const auto& [name, named] : *FindNamedAddressBlock(block))
                addresses.push_back(at(named.addressPart >> 8, named.addressPart & 0xFF, named.low));
        }
        for (const auto& [name, named] : *FindNamedAddressBlock("kMixPart")) {
            for (int part = 0; part < Parts; ++part)
                addresses.push_back(at(named.addressPart, part, named.low));
        }
        ReleaseNamedAddressRegistry();
        return addresses;
    }

    bool isShown(const PRM_ADDRESS& address) const
    {
        // The answer can change with an edit, since links alter the display style of single
        // instances.
        return multi.GetParamInfo(address).value().dispStyle != NoDisplayStyle;
    }

    /// Its lowest, present and highest values go to MIDI data and back, and each has a text.
    static void expectUsable(CPrmCtrl& map, const PRM_ADDRESS& address)
    {
        const PRM_INFO info = map.GetParamInfo(address).value();
        SCOPED_TRACE((toByteArray(address.address.bytes()).toHex(' ') + " " + info.name).toStdString());
        const auto [minimum, maximum] = range(map, address);
        const int present = map.currentValue(address).value();
        // The last condition also rejects a parameter that has only one possible value.
        EXPECT_TRUE(minimum <= present && present <= maximum && minimum < maximum);
        EXPECT_LE(info.name.size(), NameWidth);
        for (const int value : {minimum, present, maximum}) {
            const Bytes bytes = IntToBigEndian(value, info.size);
            const Bytes data = map.ValueToData(address, bytes).value();
            // MIDI data bytes have seven bits, so a set top bit would be taken for a status byte.
            EXPECT_LT(std::ranges::max(data), 0x80);
            EXPECT_EQ(map.DataToValue(address, data), bytes);
            EXPECT_FALSE(text(map, address, value).isEmpty()) << value;
        }
    }

    // Both ends of the range are included. The first text that is empty, too wide or a repeat ends
    // this helper, but the calling test goes on.
    static void expectTexts(const CPrmCtrl& map, const PRM_ADDRESS& address, std::pair<int, int> values,
                            int width)
    {
        std::set<QString> texts;
        for (int value = values.first; value <= values.second; ++value) {
            const QString shown = text(map, address, value);
            ASSERT_TRUE(!shown.isEmpty() && shown.size() <= width && texts.insert(shown).second)
                << value << ": \"" << shown.toStdString() << '"';
        }
    }
};

TEST_F(Templates, EveryNamedParameterConvertsAndHasItsTexts)
{
    edit(at(0x37, 9, 0x01), 0); // the drum part hides some
    for (const PRM_ADDRESS& address : namedAddresses()) {
        ASSERT_TRUE(multi.IsValidAddress(address));
        // These depend on the effect type chosen and are tried type by type in a test of their
        // own. Low 0x02 of block 0x01 is left out here, for instance, while low 0x22 of the same
        // block is tested.
        const bool effectParameter = address.address.high() == 0x36 && address.address.mid() != 0x00
                                     && address.address.mid() != 0x10 && address.address.low() < 0x22;
        if (!effectParameter)
            expectUsable(multi, address);
    }
    EXPECT_EQ(range(multi, at(0x36, 0x00, 0x60)), std::pair(0, (1 << 20) - 1));
}

TEST_F(Templates, ValuesReadAsAMusicianExpects)
{
    // Several values count from a middle: 1 lies 63 below 64 and reads L63, while 255 lies 127
    // above 128 and reads +12.7Hz.
    const struct {
        PRM_ADDRESS address;
        int value;
        const char* text;
    } cases[] = {
        {at(0x37, 0, 0x0E), 1, "L63"},         {at(0x37, 0, 0x0E), 64, "C"},
        {at(0x37, 0, 0x0E), 127, "R63"},       {at(0x37, 0, 0x07), 60, "C3"},
        {at(0x37, 0, 0x03), 0, "1"},           {at(0x37, 0, 0x30), 61, "-1.5dB"},
        {at(0x37, 0, 0x10), 255, "+12.7Hz"},   {at(0x36, 0x10, 0x11), 58, "16kHz"},
        {at(0x36, 0, 0x2A), 16383, "No Type"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(multi, c.address, c.value).toStdString(), c.text);
}

TEST_F(Templates, EachEffectTypeDefinesItsOwnParameters)
{
    for (const int block : {0x01, 0x02, 0x03, 0x04, 0x11}) {
        const PRM_ADDRESS type = at(0x36, block, 0);
        const int lastType = range(multi, type).second;
        EXPECT_GE(lastType, 7);
        expectUsable(multi, type);
        expectTexts(multi, type, range(multi, type), TypeWidth);

        std::set<QString> sounds;
        for (int value = 0; value <= lastType; ++value) {
            SCOPED_TRACE(text(multi, type, value).toStdString());
            // Choosing the type comes first, because it decides the names, ranges and values that
            // the loop below reads.
            edit(type, value);
            QString sound;
            // Parameters lie two addresses apart, so 2 to 32 covers sixteen places.
            for (int low = 2; low <= 32; low += 2) {
                const PRM_ADDRESS parameter = at(0x36, block, low);
                if (!isShown(parameter))
                    continue;
                expectUsable(multi, parameter);
                expectTexts(multi, parameter, range(multi, parameter), ValueWidth);
                // Joins the names and the values that the type has just set into one description
                // of the type.
                sound +=
                    multi.GetParamInfo(parameter)->name + QString::number(*multi.currentValue(parameter));
            }
            // Two types with the same parameters at the same values would be indistinguishable,
            // and the second insertion would fail.
            EXPECT_TRUE(sounds.insert(sound).second);
            EXPECT_EQ(sound.isEmpty(), text(multi, type, value) == "No Effect");
        }
    }
}

/// What the links decide: the traits of every instance, and each block's initial and current data.
struct LinkedState {
    // One outer entry for each parameter of each block; the inner pairs hold what links have
    // changed for its instances.
    std::vector<std::vector<std::pair<int, ParamTraits>>> changedTraits;
    std::vector<Bytes> initial;
    std::vector<Bytes> current;

    // Takes copies, so a later edit of the map leaves an earlier snapshot as it was.
    explicit LinkedState(const CPrmCtrl& map)
    {
        for (const BLK& block : map.memory().blocks()) {
            for (const BLKPRM& param : block.prms)
                changedTraits.push_back(param.changedTraits);
            initial.push_back(block.initMem);
            current.push_back(block.currentMem);
        }
    }

    bool operator==(const LinkedState&) const = default;
};

TEST_F(Templates, AnEditOfALinkLeavesWhatTheNextReadingGives)
{
    int edits = 0;
    for (const BLK& block : multi.memory().blocks()) {
        for (const BLKPRM& param : block.prms) {
            if (param.initLink == NoInitLink)
                continue;
            // One parameter may occur at several addresses, and each occurrence is a link source
            // of its own.
            for (const MidiAddress address : block.rangeOf(param).instanceAddresses(param.address)) {
                const PRM_ADDRESS source{block.midiType, address};
                const auto [lowest, highest] = range(multi, source);
                // Edits accumulate: each value starts from the state its predecessor left, so
                // something that a link fails to reset shows up as a difference.
                for (int value = lowest; value <= highest; ++value, ++edits) {
                    edit(source, value);
                    const LinkedState edited(multi);
                    // Applies the link again from the value just set. If the edit had already
                    // drawn every consequence, nothing changes.
                    multi.reapplyInitLink(source);
                    ASSERT_TRUE(LinkedState(multi) == edited)
                        << toByteArray(address.bytes()).toHex(' ').toStdString() << " = " << value;
                }
            }
        }
    }
    // Without this the test would pass even if no parameter had a link.
    EXPECT_GT(edits, 1000);
}

TEST_F(Templates, EveryArpeggioWaveAndPhraseHasItsOwnName)
{
    expectTexts(multi, at(0x36, 0x00, 0x14), {0, 1786}, NameWidth);
    for (const PRM_ADDRESS& list :
         {at(0x41, 3, 0x03), at(0x47, 72, 0x06), at(0x40, 0, 0x0E), at(0x46, 0, 0x0E), at(0x4C, 0, 0x0E)}) {
        expectUsable(voices, list);
        expectTexts(voices, list, range(voices, list), NameWidth);
    }
}

TEST_F(Templates, OnlyADrumBankHidesPartParameters)
{
    CVoiceBanks banks;
    ASSERT_TRUE(banks.Load(voices));
    // The voice banks end where the edit buffers begin, so the buffers are not offered as banks.
    ASSERT_EQ(banks.count(), FirstEditBuffer);
    for (int i = 0; i < banks.count(); ++i) {
        const auto bank = banks.GetNthBank(i).value();
        SCOPED_TRACE(bank.name.toStdString());
        // The bank number that a part selects must be the middle address byte under which the
        // instrument keeps that bank.
        EXPECT_EQ(bank.lsb, VirtualInstrument::voiceAddress(bank.table, 0).mid);
        edit(at(0x37, 6, 0x01), bank.lsb);
        EXPECT_EQ(isShown(at(0x37, 6, 0x27)), !voices.GetBankRecord(bank.table)->name.contains("Drum"));
        // Part 7 is left alone and must go on showing the parameter, so hiding works for one part
        // and not for the whole block.
        EXPECT_TRUE(isShown(at(0x37, 7, 0x27)));
    }
}

TEST_F(Templates, BankNamesTellTheirKind)
{
    // Three edit buffers, one for each kind of voice, follow the fifteen banks at 15, 16 and 17.
    ASSERT_EQ(voices.GetBankCount(), FirstEditBuffer + 3);
    for (int bank = 0; bank < voices.GetBankCount(); ++bank) {
        const auto record = voices.GetBankRecord(bank).value();
        SCOPED_TRACE(record.name.toStdString());
        EXPECT_EQ(record.name.contains("Norm") ? 0 : record.name.contains("Drum") ? 1 : 2, record.kind);
        EXPECT_EQ(record.name.contains("Current"), bank >= FirstEditBuffer);
        EXPECT_EQ(record.editable, bank < UserBanks);
    }
}

TEST_F(Templates, BothBoardsLoad)
{
    EXPECT_EQ(multi.plugInBoards().GetBoardCount(), 2);
}

TEST_F(Templates, ADocumentHoldsEverythingAtItsFixedPlace)
{
    constexpr int multiImage = 522624;
    for (int bank = 0; bank < UserBanks; ++bank)
        scramble(voices, bank);
    scramble(multi, 0);
    // Scrambling changes the stored multi only; loading it gives the edit buffer the same
    // distinctive bytes, which the blocks are compared with below.
    multi.LoadToEditBuffer(0, 0);
    const QString path = installation.filePath("song.n4q");
    ASSERT_TRUE(CLibraryFile(multi, path).Save());
    const Bytes file = readFile(path).value();
    ASSERT_EQ(file.size(), 524750u);
    const auto stored = [&](int offset, std::size_t size) {
        return toBytes(ByteView(file).subspan(offset, size));
    };

    // The stride from one voice to the next exceeds its size, so there are unused bytes between:
    // 12 after each voice of the first bank, 3 after each of the last.
    const struct {
        int voiceCount, names, data, stride, size;
    } banks[] = {{128, 608, 39712, 960, 948},  {128, 4704, 162592, 960, 948}, {32, 8832, 286528, 5072, 4134},
                 {64, 9888, 455008, 352, 349}, {64, 11936, 477536, 352, 349}, {64, 13984, 500064, 352, 349}};
    for (int bank = 0; bank < UserBanks; ++bank) {
        SCOPED_TRACE(bank);
        const auto& layout = banks[bank];
        // The last voice is compared because it depends on both start and stride. In the third
        // bank that is voice 31, with data at 286528 + 31 * 5072 = 443760 and its name at 8832 +
        // 31 * 32 = 9824.
        const int last = layout.voiceCount - 1;
        const Bytes voice = toBytes(voices.GetVoiceData(bank, last));
        EXPECT_EQ(stored(layout.data + last * layout.stride, layout.size), voice);
        EXPECT_EQ(stored(layout.names + last * 32, 10), toBytes(ByteView(voice).first(10)));
    }

    // Offsets count from the start of the multi. Parts take 58 bytes each, so part 15 begins at
    // 877 + 870 = 1747.
    const std::pair<int, PRM_ADDRESS> blocks[] = {
        {512, at(0x36, 0x00, 0)}, {613, at(0x36, 0x01, 0)}, {649, at(0x36, 0x02, 0)},
        {686, at(0x36, 0x03, 0)}, {720, at(0x36, 0x04, 0)}, {754, at(0x36, 0x10, 0)},
        {774, at(0x36, 0x11, 0)}, {877, at(0x37, 0, 0)},    {877 + 15 * 58, at(0x37, 15, 0)},
        {1865, at(0x00, 0x00, 0)}};
    for (const auto& [offset, address] : blocks) {
        const Bytes first = multi.GetParamBytes(address);
        EXPECT_EQ(stored(multiImage + offset, first.size()), first) << offset;
    }
}

} // namespace
