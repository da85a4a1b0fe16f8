// The editor's record in a host's project, read by the service with the bridge's preferences and layout.

#include "hostbridge/storage/editor_preferences.h"
#include "hostbridge/storage/layout_stream.h"
#include "hostbridge/storage/stored_value.h"
#include "platform/com/stream.h"
#include "service/api/memory_service.h"
#include "service/memory/instrument_layout.h"
#include "tests/files/sample_files.h"
#include "tests/fuzz/byte_edits.h"
#include "tests/fuzz/fuzzed_memory.h"
#include "tests/fuzz/memory_snapshot.h"
#include "tests/support/rig_surroundings.h"

#include <QColor>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

namespace {

/// The bridge's store. It keeps the layout itself, where the bridge would open its windows.
class Preferences final : public IPrefsQuery {
public:
    QVariant PQ_value(int key) override { return m_store.PQ_value(key); }
    QUuid PQ_portGuid(bool output) override { return m_store.PQ_portGuid(output); }
    HRESULT PQ_setValue(int key, const QVariant& value) override { return m_store.PQ_setValue(key, value); }
    HRESULT PQ_hostPreferences(IVDPreferences** host) override { return m_store.PQ_hostPreferences(host); }
    HRESULT PQ_save(QDataStream& stream) override { return m_store.PQ_save(stream); }
    HRESULT PQ_load(QDataStream& stream) override { return m_store.PQ_load(stream); }

    HRESULT PQ_saveLayout(QDataStream& stream) override
    {
        writeLayout(stream, layout);
        return S_OK;
    }

    HRESULT PQ_loadLayout(QDataStream& stream) override
    {
        layout = readLayout(stream);
        // Any text may stand in a damaged record. The parsed key is dropped, as it matters here
        // that parsing gets through it.
        for (const LayoutEntry& entry : layout)
            EditorKey::fromText(entry.key);
        return S_OK;
    }

    Layout layout;

private:
    EditorIPrefsQuery m_store{nullptr};
};

Bytes written(const std::function<void(QDataStream&)>& write)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Comes before write(), because the settings of a QDataStream apply to what is streamed after
    // them.
    useStoredEncoding(stream);
    write(stream);
    return toBytes(viewOf(bytes));
}

Bytes joined(std::initializer_list<ByteView> pieces)
{
    Bytes whole;
    for (const ByteView piece : pieces)
        whole.insert(whole.end(), piece.begin(), piece.end());
    return whole;
}

// Gives the edits many stored types to start from. The map at the end adds nesting and an invalid
// QVariant.
QVariantList valuesOfEveryType()
{
    const QDateTime time(QDate(2001, 2, 3), QTime(4, 5));
    return {true,
            2,
            3U,
            4.5,
            qint64{6},
            quint64{7},
            "8",
            QByteArray("9"),
            QStringList{"a", "b"},
            QPoint(1, 2),
            QSize(3, 4),
            QRect(5, 6, 7, 8),
            QColor(Qt::red),
            time,
            time.date(),
            time.time(),
            QVariantMap{{"list", QVariantList{1, QVariant()}}}};
}

// Built once and used for all inputs. The constructor prepares a valid record that differs from
// the start-up state, and run() damages a copy of it, loads that, and checks that loading is all
// or nothing and that saving loses nothing.
class HostStreamFuzzer {
public:
    HostStreamFuzzer();
    void run(Choices& choices);

private:
    Bytes editedRecord(Choices& choices) const;
    Bytes editedOlderRecord(Choices& choices) const;
    Bytes savedPreferences();

    // Declared before m_service, which gets pointers to this and to m_ports, so both are built
    // earlier and destroyed later than the service.
    Preferences m_preferences;
    RecordingPorts m_ports{requireSoundMidi};
    const ComPtr<VarukIMemAPI> m_service = ComPtr<VarukIMemAPI>::adopt(new VarukIMemAPI);
    // Initialized before the constructor's body runs, and so before scramble() changes the same
    // memory.
    const MemorySnapshot m_startUp{*m_service->memory()};
    Bytes m_startUpPreferences;

    // The three sections of a valid record.
    Bytes m_values;
    Bytes m_images;
    Bytes m_layout;
};

HostStreamFuzzer::HostStreamFuzzer()
{
    m_service->MAPI_setTransport(&m_ports, &m_preferences, PortPair::Instrument, nullptr);
    m_service->MAPI_readSettings();
    // Saved before the values below are set, so that run() can return to them and compare with
    // them.
    m_startUpPreferences = savedPreferences();

    // The record has to differ from the start-up state. Otherwise a refused record that had been
    // applied in part could go unnoticed.
    m_preferences.PQ_setValue(PrefKey::DeviceNumber, 3);
    m_preferences.PQ_setValue(PrefKey::OutputId, m_ports.available.output.toString());
    m_preferences.PQ_setValue(PrefKey::MidiChannel, valuesOfEveryType());
    m_values = savedPreferences();

    scramble(*m_service->memory());
    m_images = written([this](QDataStream& stream) { m_service->memory()->SaveViaStream(stream); });

    const QString key = EditorKey{1, QUuid()}.toText();
    // Both entries have the same key and the second has a null rectangle, so a duplicate and an
    // empty place are part of the undamaged record.
    const Layout layout{{key, QRect(1, 2, 300, 400), valuesOfEveryType(), 0}, {key, QRect(), 5, 1}};
    m_layout = written([&](QDataStream& stream) { writeLayout(stream, layout); });
}

void HostStreamFuzzer::run(Choices& choices)
{
    // The service outlives an input, so preferences, layout and memory are put back first. The
    // settings are read again once the preferences are in place.
    QDataStream startUpPreferences(toByteArray(m_startUpPreferences));
    m_preferences.PQ_load(startUpPreferences);
    m_preferences.layout.clear();
    m_service->MAPI_readSettings();
    m_startUp.restore(*m_service->memory());
    m_ports.takeSent();

    const auto record =
        makeCom<MemoryStream>(choices.oneIn(8) ? editedOlderRecord(choices) : editedRecord(choices));
    // A refusal is a valid outcome, but it must come before anything is changed. The preferences
    // are compared in their saved form, byte by byte.
    if (FAILED(m_service->MAPI_loadFromHostStream(record.get()))) {
        require(m_startUp.matches(*m_service->memory()), "a refused record leaves the memory as it was");
        require(savedPreferences() == m_startUpPreferences && m_preferences.layout.empty(),
                "a refused record leaves the preferences and the layout as they were");
        return;
    }

    m_service->bulkInterval();
    // What was loaded has to bear an edit too. The edit comes before the save, so the saved record
    // and the snapshot both contain it.
    m_service->memory()->SetValue(partAddress(0, PartParameter::Program), 1);
    const auto saved = makeCom<MemoryStream>();
    require(SUCCEEDED(m_service->MAPI_saveToHostStream(saved.get())), "what was loaded can be saved");
    const MemorySnapshot loaded(*m_service->memory());
    // Without this the memory would already match, and a second load that did nothing would pass.
    m_startUp.restore(*m_service->memory());
    require(SUCCEEDED(m_service->MAPI_loadFromHostStream(saved.get()))
                && loaded.matches(*m_service->memory()),
            "what was saved comes back");
}

// Damages one of the three sections and leaves the other two valid, so that reading gets as far as
// the damaged one.
Bytes HostStreamFuzzer::editedRecord(Choices& choices) const
{
    // These are copies, so the valid sections are still there for the next input.
    std::array sections{m_values, m_images, m_layout};
    Bytes& edited = choices.oneOf(sections);
    // The address tells which section was chosen. The images are edited with their landmarks, the
    // other two without.
    editBytes(edited, choices,
              &edited == &sections[1] ? landmarksOfDocument(edited) : std::vector<std::size_t>());

    const Bytes state = joined({sections[0], sections[1], sections[2]});
    // The size is counted after the edit, so a section that grew or shrank still fits its head.
    // Sections of 10, 20 and 5 bytes give 35, written as 00 00 00 23.
    Bytes head =
        joined({bytesOf("KZQS2000"), IntToBigEndian(static_cast<int>(state.size()), sizeof(quint32))});
    // One time in 16 the head is damaged too, and then the size may no longer fit.
    if (choices.oneIn(16))
        editBytes(head, choices);
    return joined({head, state});
}

/// A head that ends in a flag, and the two images without their counts.
Bytes HostStreamFuzzer::editedOlderRecord(Choices& choices) const
{
    constexpr std::size_t HeadSize = 324;
    Bytes head(HeadSize);
    // Offset 324 - 4 = 320 is the first of the last four bytes, so the flag reads as 1 in
    // little-endian order.
    head[HeadSize - sizeof(quint32)] = 1;

    // Each QByteArray is stored with its length in front. Reading the two back, in the order they
    // were saved, strips the lengths.
    QDataStream counted(toByteArray(m_images));
    QByteArray voices;
    QByteArray multi;
    counted >> voices >> multi;
    Bytes images = joined({viewOf(voices), viewOf(multi)});

    // Either the head or the images are damaged, not both. The landmarks are looked up in the
    // joined images, since their offsets have to fit the bytes being edited.
    if (choices.oneIn(2))
        editBytes(head, choices);
    else
        editBytes(images, choices, landmarksOfDocument(images));
    return joined({head, images});
}

Bytes HostStreamFuzzer::savedPreferences()
{
    return written([this](QDataStream& stream) { m_preferences.PQ_save(stream); });
}

} // namespace

void fuzz(Choices& choices)
{
    // Built with the first input, when the QApplication already exists.
    static HostStreamFuzzer fuzzer;
    fuzzer.run(choices);
}
