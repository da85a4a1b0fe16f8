/*
 * Runs whole bulk transfers between the editor's maps and the virtual instrument and compares the
 * two ends byte by byte. A test makes the ends differ, starts a request or a send, lets the
 * fixture finish it and expects equality. The last test compares the ends after single edits
 * instead, to show that both draw the same conclusions.
 */
#include "model/bulk/bulk_engine.h"
#include "model/voices/voice_banks.h"
#include "tests/data/shipped_model.h"

#include <set>

namespace {

/// Requests come in two forms: with an interval and without.
constexpr int Intervals[] = {10, NoTransmitInterval};

class Transfers : public ShippedModel {
protected:
    void receiveEntry(int entry, int interval = NoTransmitInterval)
    {
        // The instrument answers during the request itself, but the answers wait in the fixture's
        // queue until finishReceiving() delivers them.
        ASSERT_TRUE(voices.bulk().RequestUserVoiceBank(entry, interval));
        finishReceiving(voices);
    }

    void receivePresets()
    {
        ASSERT_TRUE(voices.bulk().RequestPresetVoices(0, Intervals[0]));
        finishReceiving(voices);
    }

    void sendMulti()
    {
        // Stores the edit buffer in voice 0 of bank 0 before the transfer, as editorMulti() does
        // before it reads.
        multi.StoreEditBuffer(0, 0);
        ASSERT_TRUE(multi.bulk().SendMulti());
        finishSending(multi);
    }
};

TEST_F(Transfers, TheMultiTravelsBothWaysWithItsMasterVolume)
{
    for (const int interval : Intervals) {
        SCOPED_TRACE(interval);
        const Bytes inInstrument = instrumentMulti();
        // The master volume is the last byte. It must differ beforehand, or the comparison after
        // the transfer would not show that it had travelled.
        ASSERT_NE(editorMulti().back(), inInstrument.back());
        ASSERT_TRUE(multi.bulk().RequestMulti(interval));
        finishReceiving(multi);
        EXPECT_EQ(editorMulti(), inInstrument);
        // Makes the volumes differ again for the pass with the other form of request.
        ASSERT_TRUE(instrument.write(VirtualInstrument::MasterVolume, Bytes{33}));
    }

    scramble(multi, 0);
    multi.LoadToEditBuffer(0, 0);
    sendMulti();
    EXPECT_EQ(instrumentMulti(), editorMulti());
}

TEST_F(Transfers, EachUserBankTravelsBothWays)
{
    for (int bank = 0; bank < UserBanks; ++bank) {
        SCOPED_TRACE(bank);
        EXPECT_EQ(voices.bulk().GetBulkOutName(bank), voices.GetBankRecord(bank).value().name);
        ASSERT_FALSE(sameBank(bank));
        // Even banks are requested with an interval and odd ones without.
        receiveEntry(bank, Intervals[bank % 2]);
        EXPECT_TRUE(sameBank(bank));

        // New contents make the ends differ again, so the equality below can only come from the
        // sending.
        scramble(voices, bank);
        ASSERT_TRUE(voices.bulk().SendUserVoiceBank(bank));
        finishSending(voices);
        EXPECT_TRUE(sameBank(bank));
    }
}

TEST_F(Transfers, TheRecallsEntryMovesItsThreeBanks)
{
    // The entry after the last user bank, number 6, stands for several banks at once.
    const int entry = UserBanks;
    ASSERT_EQ(voices.bulk().GetBulkOutName(entry), "Normal User 1 + 2 + Drum User");
    const auto expectThreeBanksEqual = [this] {
        // Banks 0 to 2 must match and 3 to 5 must not, which also shows that nothing else was
        // moved.
        for (int bank = 0; bank < UserBanks; ++bank)
            EXPECT_EQ(sameBank(bank), bank < 3) << bank;
    };
    receiveEntry(entry);
    expectThreeBanksEqual();

    for (int bank = 0; bank < UserBanks; ++bank)
        scramble(voices, bank);
    // The header goes before the banks and the footer after them, as one transmission.
    voices.bulk().SendHeader();
    voices.bulk().SendUserVoiceBank(entry);
    ASSERT_TRUE(voices.bulk().SendFooter());
    finishSending(voices);
    expectThreeBanksEqual();
}

TEST_F(Transfers, PresetsArriveWithNamesInEveryCategory)
{
    receivePresets();
    std::set<QString> names;
    std::set<QString> categories;
    for (int bank = UserBanks; bank < FirstEditBuffer; ++bank) {
        EXPECT_TRUE(sameBank(bank)) << bank;
        const auto record = voices.GetBankRecord(bank).value();
        for (int voice = 0; voice < record.voiceCount; ++voice) {
            // Insertion fails on a repeat, so a name must be unique across all the preset banks
            // and not just within its own.
            EXPECT_TRUE(names.insert(voices.GetVoiceItemText(record.kind, bank, 0, voice)).second);
            categories.insert(voices.GetVoiceItemText(record.kind, bank, 2, voice));
        }
    }
    EXPECT_EQ(categories, (std::set<QString>{"Ap", "Kb", "Or", "Gt", "Ba", "St", "Br", "Rp", "Ld", "Pd", "Sc",
                                             "Cp", "Dr", "Se", "Me", "Co"}));

    CVoiceBanks banks;
    ASSERT_TRUE(banks.Load(voices));
    // The first three values of a part select its voice. An unknown voice gives an empty text, on
    // which substr(4, 2) below would throw.
    const auto voiceOfPart = [&](int part) {
        const auto value = [&](int low) { return multi.currentValue(at(0x37, part, low)).value(); };
        return banks.GetVoiceText(value(0), value(1), value(2)).value_or("").toStdString();
    };
    EXPECT_EQ(voiceOfPart(0), "  1 Ap Full Grand ");
    // The number takes three places and a space follows, so the category stands at positions 4 and
    // 5.
    EXPECT_EQ(voiceOfPart(9).substr(4, 2), "Dr");
}

TEST_F(Transfers, EachKindOfVoiceTravelsToAndFromTheEditBuffer)
{
    const struct {
        int userBank;
        PRM_ADDRESS parameter;
    } kinds[] = {{1, at(0x41, 3, 0x03)}, {2, at(0x47, 72, 0x06)}, {5, at(0x4C, 0, 0x0E)}};

    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const auto [bank, parameter] = kinds[kind];
        const auto buffer = VirtualInstrument::voiceAddress(FirstEditBuffer + kind, 0);
        // Reading the edit buffer overwrites voice 0 of the bank, which is why the transfers below
        // use voices 7 and 9.
        const auto editBuffer = [this, bank = bank] {
            voices.StoreEditBuffer(bank, 0);
            return toBytes(voices.GetVoiceData(bank, 0));
        };
        scramble(voices, bank);

        ASSERT_TRUE(voices.bulk().SendVoice(bank, 7));
        finishSending(voices);
        EXPECT_EQ(instrument.image(buffer), toBytes(voices.GetVoiceData(bank, 7)));

        ASSERT_TRUE(voices.bulk().RequestCurrentVoice(Intervals[kind % 2]));
        finishReceiving(voices);
        EXPECT_EQ(voices.bulk().editBufferVoice().kind, kind);
        // The edit goes to the instrument as well, so both buffers must still agree after it.
        ASSERT_TRUE(voices.edit(parameter, range(voices, parameter).second, EditOrigin::Service));
        EXPECT_EQ(editBuffer(), instrument.image(buffer));

        // A different voice from the one sent before, so a buffer left unchanged would not pass.
        voices.LoadToEditBuffer(bank, 9);
        ASSERT_TRUE(voices.bulk().SendEditBufferVoice(kind, bank));
        finishSending(voices);
        EXPECT_EQ(instrument.image(buffer), toBytes(voices.GetVoiceData(bank, 9)));
    }
}

TEST_F(Transfers, AVoiceWithBytesThatMidiCannotCarryStillArrives)
{
    Bytes voice = toBytes(voices.GetVoiceData(0, 0));
    // Both values need eight bits, and 0xF7 would end a system exclusive message early.
    voice[406] = 0x80;
    voice[407] = 0xF7;
    ASSERT_TRUE(voices.SetVoice(0, voice, 0, 0));
    ASSERT_TRUE(voices.bulk().SendVoice(0, 0));
    finishSending(voices);

    // Each arrives as 0x7F, the highest value a data byte can have.
    voice[406] = voice[407] = 0x7F;
    EXPECT_EQ(instrument.image(VirtualInstrument::voiceAddress(FirstEditBuffer, 0)), voice);
    EXPECT_EQ(toBytes(voices.GetVoiceData(0, 0)), voice) << "the editor keeps what the instrument has";
}

TEST_F(Transfers, TheInstrumentDrawsTheSameConsequencesFromAnEdit)
{
    // Both ends need the same voices and the same multi first, since choosing a voice takes values
    // from it.
    receivePresets();
    receiveEntry(3);
    sendMulti();
    const auto expectEqual = [this](const char* after) {
        EXPECT_EQ(editorMulti(), instrumentMulti()) << after;
    };

    for (const int block : {0x01, 0x02, 0x03, 0x04, 0x11}) {
        for (int type = 0; type <= range(multi, at(0x36, block, 0)).second; ++type) {
            edit(at(0x36, block, 0), type);
            expectEqual("an effect type");
        }
    }

    const PRM_ADDRESS lowFrequency = at(0x36, 0x10, 0x01);
    // Starts from the lowest frequency, so that the change of shape has to raise it to 63Hz.
    edit(lowFrequency, range(multi, lowFrequency).first);
    edit(at(0x36, 0x10, 0x03), 1);
    EXPECT_EQ(text(multi, lowFrequency, multi.currentValue(lowFrequency).value()), "63Hz");
    expectEqual("the low shape");

    // A preset, a drum kit and a plug-in voice.
    for (const int lsb : {0x05, 0x20, 0x18}) {
        const auto before = multi.currentValue(at(0x37, 4, 0x12));
        edit(at(0x37, 4, 0x01), lsb);
        edit(at(0x37, 4, 0x02), 3);
        // Shows that choosing the voice changed another value of the part; otherwise equality
        // would prove little.
        EXPECT_NE(multi.currentValue(at(0x37, 4, 0x12)), before);
        expectEqual("a voice");
    }

    const int arpeggio = 1;
    edit(at(0x37, 1, 0x03), 0);
    // The order matters. Part 2 is switched on first and must be off again once parts 0 and 1 have
    // been. Moving part 0 to 9 then switches off that part alone, while part 1 stays at 0 and
    // keeps its switch.
    for (const int part : {2, 0, 1})
        multi.SetPartRcvSw(part, arpeggio, true);
    EXPECT_FALSE(multi.GetPartRcvSw(2, arpeggio));
    edit(at(0x37, 0, 0x03), 9);
    EXPECT_FALSE(multi.GetPartRcvSw(0, arpeggio));
    EXPECT_TRUE(multi.GetPartRcvSw(1, arpeggio));
    expectEqual("the arpeggio switches");

    multi.SetPartInsertSw(19, true);
    // The switches are bits packed seven to a byte, lowest last: 19 = 2 * 7 + 5, so bit 5, or
    // 0x20, is set in the third byte from the end.
    EXPECT_EQ(instrument.read({0x36, 0x00, 0x60}, 4), (Bytes{0, 0x20, 0, 0}));
    multi.SetPartMute(15, true, true);
    EXPECT_EQ(instrument.read({0x37, 15, 0x0D}), Bytes{0});
}

} // namespace
