/*
 * Lets the service tests compare the editor's memory with the instrument's and spoil the traffic
 * between them. Signal handlers fill progress and errors; finishTransfer waits on both and empties
 * progress for the next transfer. The comparisons drain the traffic before they read either side.
 * Some damages are resealed, so that they pass the checksum and fail at a later check.
 */
#include "tests/service/service_fixture.h"

#include "model/map/memory_map.h"
#include "platform/utilities/utilities.h"
#include "service/api/memory_service.h"

#include <QDataStream>

#include <numeric>

namespace {

/// F0, three bytes of header, the count, the address, the checksum and F7.
constexpr std::size_t EmptyDumpSize = 11;
constexpr std::size_t CountStart = 4;
constexpr std::size_t AddressStart = 6;

LockedMemory memoryOf(IMemAPI& api)
{
    return static_cast<VarukIMemAPI&>(api).memory();
}

// Dumps without data and identity messages pass untouched, so the damage meets the data blocks.
ServiceRig::Damage onBlocks(const ServiceRig::Damage& damage)
{
    return [damage](Bytes& message) {
        if (message.size() > EmptyDumpSize && !isIdentityMessage(message))
            damage(message);
    };
}

/// Gives a changed dump the count and the checksum that fit it.
void reseal(Bytes& message)
{
    const std::size_t count = message.size() - EmptyDumpSize;
    message[CountStart] = static_cast<std::uint8_t>(count >> 8);
    message[CountStart + 1] = static_cast<std::uint8_t>(count & 0xFF);
    const ByteView summed = ByteView(message).subspan(CountStart, message.size() - CountStart - 2);
    // Makes the sum from the count to the last data byte a multiple of 128: a sum of 133 gives
    // 123, as 133 + 123 = 256. The count is summed too, so it must be written first.
    message.end()[-2] = -std::accumulate(summed.begin(), summed.end(), 0U) & 0x7F;
}

} // namespace

std::vector<DumpDamage> dumpDamages()
{
    const auto wrongChecksum = [](Bytes& message) { message.end()[-2] ^= 1; };
    // The first byte that the checksum covers.
    const auto damagedCount = [](Bytes& message) { message[CountStart] ^= 1; };
    // A zero leaves the sum as it was, so the checksum still fits and the count fails.
    const auto extraZero = [](Bytes& message) { message.insert(message.end() - 2, 0); };
    const auto longerBlock = [](Bytes& message) {
        message.insert(message.end() - 2, 12, 0x7F);
        reseal(message);
    };
    const auto noBlockOfTheTemplate = [](Bytes& message) {
        message[AddressStart] = 0x7E;
        reseal(message);
    };
    return {{"Bulk Data Checksum Error!", 1, onBlocks(wrongChecksum)},
            {"Bulk Data Checksum Error!", 1, onBlocks(damagedCount)},
            {"Bulk Data Byte Count Error!", 2, onBlocks(extraZero)},
            {"Bulk Data Byte Count Error!", 2, onBlocks(longerBlock)},
            {"Bulk Data Number Error!", 3, onBlocks(loseAll)},
            {"Bulk Data Number Error!", 3, onBlocks(noBlockOfTheTemplate)}};
}

bool isIdentityMessage(const Bytes& message)
{
    return message.size() > 1 && message[1] == 0x7E;
}

void loseAll(Bytes& message)
{
    message.clear();
}

ServiceFixture::ServiceFixture(const std::function<void(TemporaryInstallation&)>& prepare)
    : ServiceRig(prepare)
{
    const auto collect = [this](auto signal, std::vector<int>& reports) {
        const auto note = [&reports](int number) {
            EXPECT_TRUE(NS_Utilities::mainThreadRunning());
            reports.push_back(number);
        };
        // Direct, so that the handler runs in the emitting thread and can check which one that is.
        // m_listener is declared after both vectors and destroyed before them, which cuts the
        // connections in time.
        QObject::connect(&qt(), signal, &m_listener, note, Qt::DirectConnection);
    };
    collect(&VarukIMemAPIQObject::bulkProgressChanged, progress);
    collect(&VarukIMemAPIQObject::bulkRcvErrorOccurred, errors);
}

VarukIMemAPIQObject& ServiceFixture::qt() const
{
    return *static_cast<VarukIMemAPIQObject*>(api().MAPI_qself());
}

void ServiceFixture::markAllSaved()
{
    qt().setDocDirty(false);
    qt().setModified(false);
}

Bytes ServiceFixture::multiImage() const
{
    return memoryOf(api())->multiMap()->voiceMemory().GetVoiceParameterData(MultiBank).value();
}

Bytes ServiceFixture::voiceImage(int bank, int voice) const
{
    return toBytes(memoryOf(api())->voiceMap()->GetVoiceData(bank, voice));
}

QByteArray ServiceFixture::wholeMemory() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    EXPECT_TRUE(memoryOf(api())->SaveViaStream(stream));
    return bytes;
}

bool ServiceFixture::sameMulti()
{
    drain();
    Bytes inInstrument = instrument.image(VirtualInstrument::Multi);
    // The editor's image ends with the master volume, which the instrument keeps at an address of
    // its own.
    inInstrument.push_back(instrument.read(VirtualInstrument::MasterVolume).at(0));
    return inInstrument == multiImage();
}

bool ServiceFixture::sameBank(int bank)
{
    drain();
    const int count = memoryOf(api())->voiceMap()->GetBankRecord(bank).value().voiceCount;
    for (int voice = 0; voice < count; ++voice) {
        if (instrument.image(VirtualInstrument::voiceAddress(bank, voice)) != voiceImage(bank, voice))
            return false;
    }
    return true;
}

std::vector<int> ServiceFixture::finishTransfer()
{
    // A 100 left from an earlier transfer would end this wait at once, so progress must hold no
    // old reports on entry.
    EXPECT_TRUE(
        waitUntil([this] { return !errors.empty() || (!progress.empty() && progress.back() == 100); }));
    EXPECT_THAT(errors, testing::IsEmpty());
    return std::exchange(progress, {});
}
