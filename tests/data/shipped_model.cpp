/*
 * Joins two memory maps to a virtual instrument within one process. The maps send through the
 * fixture, which hands each message to the instrument at once and queues the answers. They reach
 * the maps only when a test calls finishReceiving(), so a test starts a transfer and then runs it
 * to its end.
 */
#include "tests/data/shipped_model.h"

#include "model/bulk/bulk_engine.h"

namespace {

/// Not the default, so that a message without it shows.
constexpr int DeviceNumber = 3;

} // namespace

void ShippedModel::SetUp()
{
    ASSERT_TRUE(multi.Load(MapMode::Multi));
    ASSERT_TRUE(voices.Load(MapMode::Voice));
    multi.setVoiceMap(&voices);
    voices.setStyleMap(multi);
    multi.InitMemory();

    instrument.setDeviceNumber(DeviceNumber);
    for (CPrmCtrl* map : {&multi, &voices}) {
        map->midiContext().deviceNumber = DeviceNumber;
        map->SetMidiOut(this, MidiSlot::Instrument);
    }
}

void ShippedModel::TearDown()
{
    EXPECT_EQ(instrument.rejectedCount(), 0);
}

void ShippedModel::edit(const PRM_ADDRESS& address, int value)
{
    ASSERT_TRUE(multi.edit(address, value, EditOrigin::Service));
}

QString ShippedModel::text(const CPrmCtrl& map, const PRM_ADDRESS& address, int value)
{
    const Bytes bytes = IntToBigEndian(value, map.GetParamInfo(address).value().size);
    return map.ValueToText(address, bytes).value_or(QString());
}

std::pair<int, int> ShippedModel::range(const CPrmCtrl& map, const PRM_ADDRESS& address)
{
    const PRM_INFO info = map.GetParamInfo(address).value();
    return {BigEndianToInt(map.GetMinValue(address, info.minimum).value()),
            BigEndianToInt(map.GetMaxValue(address, info.maximum).value())};
}

// The values run from 33 to 121, so they fit in seven bits. Byte 0 of voice 2 in bank 1 becomes 33
// + (0 + 6 + 5) % 89 = 44.
void ShippedModel::scramble(CPrmCtrl& map, int bank)
{
    for (int voice = 0; voice < map.GetBankRecord(bank).value().voiceCount; ++voice) {
        Bytes image = toBytes(map.GetVoiceData(bank, voice));
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = '!' + (i + 3 * voice + 5 * bank) % 89;
        ASSERT_TRUE(map.SetVoice(bank, image, bank, voice));
    }
}

void ShippedModel::finishSending(CPrmCtrl& map)
{
    while (map.bulk().SendStep()) {}
}

void ShippedModel::finishReceiving(CPrmCtrl& map)
{
    // Both maps see each answer, whichever asked. Whatever a map sends meanwhile may append
    // answers, so the front is removed only after both have read it.
    for (; !m_answers.empty(); m_answers.pop_front()) {
        multi.bulk().ReceiveMidi(m_answers.front());
        voices.bulk().ReceiveMidi(m_answers.front());
    }
    EXPECT_EQ(map.bulk().state(), CBulk::State::Idle);
}

Bytes ShippedModel::editorMulti()
{
    // Overwrites voice 0 of bank 0 with the edit buffer.
    multi.StoreEditBuffer(0, 0);
    return toBytes(multi.GetVoiceData(0, 0));
}

Bytes ShippedModel::instrumentMulti() const
{
    Bytes image = instrument.image(VirtualInstrument::Multi);
    image.push_back(instrument.read(VirtualInstrument::MasterVolume).at(0));
    return image;
}

bool ShippedModel::sameBank(int bank) const
{
    const int count = voices.GetBankRecord(bank).value().voiceCount;
    for (int voice = 0; voice < count; ++voice) {
        if (toBytes(voices.GetVoiceData(bank, voice))
            != instrument.image(VirtualInstrument::voiceAddress(bank, voice)))
            return false;
    }
    // The place after the last voice must be empty, so an instrument with surplus voices does not
    // pass.
    return instrument.patch(VirtualInstrument::voiceAddress(bank, count)).empty();
}

bool ShippedModel::send(ByteView message)
{
    for (Bytes& answer : instrument.receive(message))
        m_answers.push_back(std::move(answer));
    return true;
}
