#include "service/api/host_record.h"

#include "interfaces/preferences.h"
#include "platform/appserver/gui_thread.h"
#include "platform/com/stream.h"
#include "service/api/memory_service.h"
#include "service/qt_side/qt_side_object.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>

namespace {

const Bytes Mark{'K', 'Z', 'Q', 'S'};
const Bytes Version{'2', '0', '0', '0'};

/// The head of the older record, in this machine's byte order. The images follow if the flag says so, and
/// nothing else does.
struct OlderRecord {
    struct Port {
        std::uint32_t unused;
        GUID id;
    };

    std::uint8_t unusedFirst;
    std::uint8_t deviceNumber;
    std::uint8_t unused[238];
    Port output;
    Port input;
    Port surfaceOutput;
    Port surfaceInput;
    std::uint32_t imagesFollow;
};
static_assert(sizeof(OlderRecord) == 324);

template <class Write>
HRESULT writeToBytes(QByteArray& bytes, Write write)
{
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_3_3);
    return write(stream);
}

template <class Read>
HRESULT readFromBytes(const QByteArray& bytes, Read read)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_3_3);
    return read(stream);
}

// The document as the project keeps it, under PrefKey::DocumentState.
constexpr QLatin1String FileEntry("file");
constexpr QLatin1String OwnFileEntry("own file");
constexpr QLatin1String ModifiedEntry("modified");

QVariant storedDocument(const Document::State& document)
{
    return QVariantMap{
        {FileEntry, document.fileName}, {OwnFileEntry, document.fileIsOwn}, {ModifiedEntry, document.dirty}};
}

/// Nothing for a project that was saved without it.
std::optional<Document::State> documentIn(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap entries = stored.toMap();
    if (entries.value(FileEntry).typeId() != QMetaType::QString)
        return std::nullopt;
    return Document::State{entries.value(FileEntry).toString(), entries.value(OwnFileEntry).toBool(),
                           entries.value(ModifiedEntry).toBool()};
}

HRESULT loadPreferencesAndImages(VarukIMemAPI& service, IPrefsQuery& prefs, QDataStream& stream)
{
    const auto memory = service.memory();
    QByteArray before;
    writeToBytes(before, [&](QDataStream& backup) { return prefs.PQ_save(backup); });

    if (const HRESULT result = prefs.PQ_load(stream); result != S_OK)
        return result;
    if (!memory->LoadViaStream(stream)) {
        readFromBytes(before, [&](QDataStream& backup) { return prefs.PQ_load(backup); });
        return E_FAIL;
    }
    service.stopTransfersAfterLoad();
    // Whether the presets are here depends on the installation, not on the project.
    service.publishPresetState();
    return S_OK;
}

bool loadOlderImages(VarukIMemAPI& service, IStream& stream)
{
    const auto memory = service.memory();
    if (!memory->LoadViaIStream(stream))
        return false;
    service.stopTransfersAfterLoad();
    return true;
}

HRESULT loadOlderRecord(VarukIMemAPI& service, IStream& stream, Bytes head)
{
    IPrefsQuery* prefs = service.MAPI_prefs();
    if (!prefs)
        return E_UNEXPECTED;

    Bytes rest;
    if (const HRESULT result = readExactly(stream, sizeof(OlderRecord) - head.size(), rest); FAILED(result))
        return result;
    head.insert(head.end(), rest.begin(), rest.end());
    OlderRecord record;
    std::memcpy(static_cast<void*>(&record), head.data(), sizeof record);

    // Without a mark, only the flag and the length tell such a record from other bytes: a file of zeros, say.
    if (record.imagesFollow > 1)
        return E_FAIL;
    if (record.imagesFollow ? !loadOlderImages(service, stream) : !isAtEnd(stream))
        return E_FAIL;

    prefs->PQ_setValue(PrefKey::InputId, record.input.id.toString());
    prefs->PQ_setValue(PrefKey::OutputId, record.output.id.toString());
    prefs->PQ_setValue(PrefKey::SurfaceInputId, record.surfaceInput.id.toString());
    prefs->PQ_setValue(PrefKey::SurfaceOutputId, record.surfaceOutput.id.toString());
    prefs->PQ_setValue(PrefKey::DeviceNumber, int{record.deviceNumber});
    service.MAPI_readSettings();
    service.qtSide().NotifyAll();
    return S_OK;
}

HRESULT writeRecord(VarukIMemAPI& service, IStream& stream)
{
    // Nothing is written before the state is in hand, so a failure leaves the stream free for the host.
    QByteArray state;
    HRESULT result = writeToBytes(state, [&](QDataStream& data) { return service.MAPI_saveToStream(&data); });
    if (result == S_OK)
        result = writeAll(stream, Mark);
    if (result == S_OK)
        result = writeAll(stream, Version);
    return result == S_OK ? writeBlock(stream, viewOf(state)) : result;
}

} // namespace

HRESULT saveServiceState(VarukIMemAPI& service, QDataStream& stream)
{
    IPrefsQuery* prefs = service.MAPI_prefs();
    if (!prefs)
        return E_UNEXPECTED;
    prefs->PQ_setValue(PrefKey::DocumentState, storedDocument(service.qtSide().document().state()));
    if (const HRESULT result = prefs->PQ_save(stream); result != S_OK)
        return result;
    if (!service.memory()->SaveViaStream(stream))
        return E_FAIL;
    prefs->PQ_saveLayout(stream);
    return S_OK;
}

HRESULT loadServiceState(VarukIMemAPI& service, QDataStream& stream)
{
    IPrefsQuery* prefs = service.MAPI_prefs();
    if (!prefs)
        return E_UNEXPECTED;
    if (const HRESULT result = loadPreferencesAndImages(service, *prefs, stream); result != S_OK)
        return result;
    service.MAPI_readSettings();
    // A record may have been saved without a layout, and no window's place is worth refusing the sounds.
    prefs->PQ_loadLayout(stream);
    VarukIMemAPIQObject& qtSide = service.qtSide();
    if (const auto document = documentIn(prefs->PQ_value(PrefKey::DocumentState)))
        runOnGuiThread(&qtSide, [&qtSide, document = *document] { qtSide.document().restore(document); });
    qtSide.NotifyAll();
    return S_OK;
}

HRESULT saveHostRecord(VarukIMemAPI& service, IStream& stream)
{
    // Cleared first, so that an edit made while the record is written counts as unsaved.
    NS_Utilities::TDocuSaveLoad& document = service.qtSide();
    const bool wasModified = document.DSL_documentDirty();
    document.setModified(false);

    const HRESULT result = writeRecord(service, stream);
    if (result != S_OK && wasModified)
        document.setModified(true);
    return result;
}

HRESULT loadHostRecord(VarukIMemAPI& service, IStream& stream)
{
    Bytes bytes;
    if (const HRESULT result = readExactly(stream, Mark.size(), bytes); FAILED(result))
        return result;
    if (bytes != Mark)
        return loadOlderRecord(service, stream, bytes);

    if (FAILED(readExactly(stream, Version.size(), bytes)) || bytes != Version)
        return E_FAIL;
    if (const HRESULT result = readBlock(stream, bytes); FAILED(result))
        return result;
    return readFromBytes(toByteArray(bytes),
                         [&](QDataStream& data) { return service.MAPI_loadFromStream(&data); });
}
