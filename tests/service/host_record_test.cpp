/*
 * Saves the editor's state into the record that a host keeps, loads it back, and checks what
 * whole, damaged and older records bring. save() and load() wrap a memory stream around the two
 * host calls; setState() puts a recognisable number into the state and state() condenses it for
 * comparison. Tests mostly save under one number, move to a second and then load, so that a
 * leftover value cannot pass for a restored one. withDocument() and olderRecord() build other
 * records by hand.
 */
#include "interfaces/settings.h"
#include "platform/com/stream.h"
#include "platform/system/files.h"
#include "service/api/memory_service.h"
#include "service/transfers/recall_logic.h"
#include "tests/service/service_fixture.h"

#include <QDir>

#include <cstring>

namespace {

// The eight bytes of the mark and the four of the length, which counts only what follows: a record
// of 1012 bytes has 1000 in its length.
constexpr std::size_t RecordHeadSize = 12;
constexpr std::size_t OlderHeadSize = 324;
// What a saved file has after its images and an older record lacks; olderRecord() cuts it off.
constexpr std::size_t TrailerSize = 78;

class HostRecord : public ServiceFixture {
protected:
    // Runs before the base fixture is destroyed, so the working directory is no longer where a
    // test left it when the fixture's members go.
    ~HostRecord() override { QDir::setCurrent(QDir::rootPath()); }

    /// Leaves a trace of the number in everything that the record holds.
    void setState(int number)
    {
        setValue(PartVolume, number);
        setValue(PartMute, number % 2, 3);
        qt().setVoiceName(DrumUser, 1, QString::number(number));
        preferences.PQ_setValue(PrefKey::BulkInterval, number);
        preferences.layout = number;
    }

    auto state()
    {
        return std::tuple(qHash(wholeMemory()), preferences.PQ_value(PrefKey::BulkInterval).toInt(),
                          preferences.PQ_portGuid(true), preferences.layout.load());
    }

    Bytes save()
    {
        MemoryStream stream;
        EXPECT_EQ(api().MAPI_saveToHostStream(&stream), S_OK);
        return stream.bytes();
    }

    HRESULT load(const Bytes& record)
    {
        MemoryStream stream(record);
        return api().MAPI_loadFromHostStream(&stream);
    }

    /// The record with another value, or none, in place of what it holds of the document.
    static Bytes withDocument(const Bytes& record, const std::optional<QVariant>& value)
    {
        QByteArray state = toByteArray(ByteView(record).subspan(RecordHeadSize));
        QDataStream in(state);
        // Reading and writing need the same stream version, or the rebuilt map would not match the
        // format of the record.
        in.setVersion(QDataStream::Qt_3_3);
        QMap<int, QVariant> preferences;
        in >> preferences;
        // Without this entry the replacement would test nothing, as there would be nothing to
        // replace.
        EXPECT_TRUE(preferences.contains(PrefKey::DocumentState));
        preferences.remove(PrefKey::DocumentState);
        if (value)
            preferences.insert(PrefKey::DocumentState, *value);

        QByteArray changed;
        QDataStream out(&changed, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        out << preferences;
        changed += state.mid(in.device()->pos());
        // The mark is kept but the length is made anew: the changed map can differ in size, and a
        // stale length would spoil the record for another reason.
        Bytes result = toBytes(viewOf(toByteArray(record).left(8)));
        const Bytes length = IntToBigEndian(static_cast<int>(changed.size()), 4);
        result.insert(result.end(), length.begin(), length.end());
        result.insert(result.end(), changed.begin(), changed.end());
        return result;
    }

    /// With device number 4, the rig's output port, and the images of the memory as it is.
    Bytes olderRecord()
    {
        Bytes record(OlderHeadSize);
        record[1] = 4;
        std::memcpy(&record[244], &instrumentPorts.available.output, sizeof(GUID));
        std::memcpy(&record[264], &instrumentPorts.available.input, sizeof(GUID));
        // Says that images follow the head; a head alone needs 0 here to load.
        record[320] = 1;
        const QString document = installation.filePath("images.n4q");
        // Also makes images.n4q the current file, so a caller that cares about the document has to
        // save its own record first.
        qt().fileSave(document);
        const Bytes images = readFile(document).value();
        record.insert(record.end(), images.begin(), images.end() - TrailerSize);
        return record;
    }
};

TEST_F(HostRecord, ItRestoresPreferencesMemoryAndLayoutAndIsNoChangeItself)
{
    setState(11);
    const auto saved = state();
    const Bytes record = save();
    // Two separate marks: the save settles things with the host, while the document still differs
    // from its file.
    EXPECT_FALSE(hostSeesChanges());
    EXPECT_TRUE(qt().isDocDirty());
    EXPECT_EQ(toByteArray(record).left(8), "KZQS2000");
    EXPECT_EQ(BigEndianToInt(ByteView(record).subspan(8, 4)), std::ssize(record) - 12);

    setState(22);
    // Clears the marks that setState() has set, so the check after the load sees only what the
    // load did.
    markAllSaved();
    EXPECT_EQ(load(record), S_OK);
    EXPECT_EQ(state(), saved);
    EXPECT_FALSE(hostSeesChanges());
}

TEST_F(HostRecord, ItKeepsTheDocumentsFileAndWhetherItHasChangesThatTheFileLacks)
{
    const QString song = installation.filePath("song.n4q");
    const QString other = installation.filePath("other.n4q");
    qt().fileSave(song);
    setValue(PartVolume, 3);
    ASSERT_TRUE(qt().isDocDirty());
    // Has to come before olderRecord(), or this record would name images.n4q, without changes,
    // instead of song.n4q.
    const Bytes record = save();
    const Bytes older = olderRecord();

    const struct {
        const char* name;
        Bytes record;
        QString file;
        bool dirty;
    } cases[] = {
        {"kept", record, song, true},
        {"saved before it was kept", withDocument(record, std::nullopt), other, false},
        {"something else in its place", withDocument(record, 5), other, false},
        {"older", older, other, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qt().fileSave(other);
        ASSERT_EQ(qt().getCurrentFileName(), other);
        ASSERT_FALSE(qt().isDocDirty());
        EXPECT_EQ(load(c.record), S_OK);
        EXPECT_EQ(qt().getCurrentFileName(), c.file);
        EXPECT_EQ(qt().isDocDirty(), c.dirty);
        EXPECT_FALSE(hostSeesChanges());
    }
}

TEST_F(HostRecord, ItDoesNotClaimPresetsThatThisInstallationLacks)
{
    preferences.PQ_setValue(PrefKey::PresetVoicesPresent, 1);
    EXPECT_EQ(load(save()), S_OK);
    EXPECT_EQ(preferences.PQ_value(PrefKey::PresetVoicesPresent), 0);
}

TEST_F(HostRecord, AnImpossibleDeviceNumberCountsAsTheFirst)
{
    int volume = 0;
    // Keeping just the low four bits would not be enough: 0xF7 would give 7 and -1 would give 15,
    // where the first device is expected.
    for (const int deviceNumber : {16, 0x20, 0xF7, -1}) {
        SCOPED_TRACE(deviceNumber);
        preferences.PQ_setValue(PrefKey::DeviceNumber, deviceNumber);
        ASSERT_EQ(load(save()), S_OK);
        // Drops what the load sent, so that message 0 belongs to the volume, which gets a new
        // value in each round.
        instrumentPorts.takeSent();
        setValue(PartVolume, ++volume);
        EXPECT_EQ(instrumentPorts.takeSent().at(0).at(2), 0x10);
    }
}

TEST_F(HostRecord, ASaveThatFailsLeavesTheProjectModified)
{
    setState(11);
    // The room runs out before the first byte, inside the mark, inside the length and in the body,
    // as the mark ends at 8 and the length at 12.
    for (const std::size_t room : {0, 6, 10, 1000}) {
        MemoryStream full({}, room);
        EXPECT_TRUE(FAILED(api().MAPI_saveToHostStream(&full)));
        EXPECT_TRUE(hostSeesChanges());
    }
}

TEST_F(HostRecord, ADamagedRecordFailsAndChangesNothing)
{
    setState(11);
    const Bytes record = save();
    const Bytes older = olderRecord();
    setState(22);
    const auto before = state();
    // A number that only the settings have: a 9 in the preference would show that a failed load
    // had read them.
    EditorSettings().setValue(SettingKey::DeviceNumber, 9);

    const auto cut = [](const Bytes& bytes, std::size_t size) {
        return Bytes(bytes.begin(), bytes.begin() + size);
    };
    const auto joined = [](Bytes bytes, const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    const auto changed = [](Bytes bytes, std::size_t at, int value) {
        bytes.at(at) = value;
        return bytes;
    };
    // Cut short, but with a length that agrees.
    const auto shortened = [&](std::size_t size) {
        Bytes bytes = cut(record, size);
        IntToBigEndian(static_cast<int>(size - RecordHeadSize), MutableByteView(bytes).subspan(8, 4));
        return bytes;
    };
    // Byte 4 is the 2 of the mark, which becomes KZQS3000. Byte 8 is the highest of the length, so
    // 0xFF there means more than four billion, or a negative number if read with a sign. The case
    // that is merely cut keeps its length, one more than the bytes that follow.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"other version", changed(record, 4, '3')},
        {"damaged mark", changed(record, 0, 'X')},
        {"huge length", changed(record, 8, 0xFF)},
        {"cut", cut(record, record.size() - 1)},
        {"ends in the preferences", shortened(30)},
        {"ends in the voices", shortened(100000)},
        {"ends in the multi", shortened(record.size() - 1000)},
        {"older, cut in the head", cut(older, 300)},
        {"older, cut in the multi", cut(older, older.size() - 1)},
        {"older, with more after the multi", joined(older, {0})},
        {"older, with images that its flag denies", changed(older, 320, 0)},
        {"zeros", Bytes(record.size())},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FAILED(load(bytes)));
        EXPECT_EQ(state(), before);
        EXPECT_EQ(preferences.PQ_value(PrefKey::DeviceNumber).toInt(), 0);
    }
}

TEST_F(HostRecord, ADamagedLayoutDoesNotCostTheSounds)
{
    setState(11);
    const QByteArray saved = wholeMemory();
    Bytes record = save();
    // The layout stands last, so one byte less damages nothing else, and the corrected length
    // keeps the record from being refused as cut.
    record.pop_back();
    IntToBigEndian(static_cast<int>(record.size() - RecordHeadSize), MutableByteView(record).subspan(8, 4));

    setState(22);
    EXPECT_EQ(load(record), S_OK);
    EXPECT_TRUE(wholeMemory() == saved);
    EXPECT_EQ(preferences.layout, 22);
}

TEST_F(HostRecord, ADownloadThatWasRunningDoesNotOverwriteWhatIsLoaded)
{
    setState(11);
    const Bytes record = save();
    const Bytes older = olderRecord();
    const std::function<void()> loads[] = {
        [&] { EXPECT_EQ(load(record), S_OK); },
        [&] { qt().fileOpen(installation.filePath("images.n4q"), false); },
        [&] { EXPECT_EQ(load(older), S_OK); },
    };
    const std::function<void()> downloads[] = {
        [&] { api().MAPI_startRecall(0, false, 0, nullptr, 0); },
        [&] { qt().requestUserVoiceBulk(DrumUser); },
    };
    for (const auto& loadSomething : loads) {
        for (const auto& download : downloads) {
            markAllSaved();
            // An older record leaves the device number at 4, so it goes back to 0 before the next
            // download asks the instrument.
            preferences.PQ_setValue(PrefKey::DeviceNumber, 0);
            api().MAPI_readSettings();
            const Bytes multi = multiImage();
            const Bytes kit = voiceImage(DrumUser, 0);
            {
                // Keeps the answers waiting while the download starts and the load replaces the
                // memory; once the lock is gone, drain() lets in whatever is late.
                const MemoryLock holdsTheAnswerBack(&api());
                download();
                loadSomething();
            }
            drain();
            // All three sources hold state 11, so the images from before the round are also what
            // the load must leave.
            ASSERT_EQ(multiImage(), multi);
            ASSERT_EQ(voiceImage(DrumUser, 0), kit);
            EXPECT_FALSE(static_cast<VarukIMemAPI&>(api()).recall().isRunning());
        }
    }
}

TEST_F(HostRecord, ASaveDoesNotLoseTheMultiThatIsBeingReceived)
{
    // The master volume is asked for when the rest of the multi has come.
    damageOutgoing([this, requests = 0](Bytes&) mutable {
        // The message itself is left as it is; the second one merely marks the moment for the
        // save.
        if (++requests == 2)
            save();
    });
    qt().requestMultiBulk();
    finishTransfer();
    EXPECT_TRUE(sameMulti());
}

TEST_F(HostRecord, AnOlderRecordGivesPortsDeviceNumberAndPerhapsTheMemory)
{
    setState(10);
    const QByteArray saved = wholeMemory();
    Bytes record = olderRecord();
    setState(21);
    instrumentPorts.connectPorts({}, PortPair::Instrument);
    preferences.PQ_setValue(PrefKey::OutputId, "");

    Bytes head(record.begin(), record.begin() + OlderHeadSize);
    // With its flag cleared the head is a whole record: it sets ports and device number and leaves
    // the volume at 21.
    head[320] = 0;
    EXPECT_EQ(load(head), S_OK);
    EXPECT_EQ(value(PartVolume), 21);
    EXPECT_TRUE(qt().canTransmit());
    EXPECT_EQ(preferences.PQ_value(PrefKey::DeviceNumber), 4);

    EXPECT_EQ(load(record), S_OK);
    EXPECT_TRUE(wholeMemory() == saved);
}

} // namespace
