/*
 * Moves the editor's state between the host's stream and the memory service. Load() and Save()
 * first offer the host's stream to the service itself and turn to the fallback record if it
 * answers E_NOTIMPL. Both hold the memory lock meanwhile. Without a service Save() fails, whereas
 * Load() may be put off.
 */
#include "hostbridge/storage/persist_stream.h"

#include "hostbridge/component/component.h"
#include "hostbridge/component/marshalling.h"
#include "hostbridge/identity.h"
#include "hostbridge/storage/stored_value.h"
#include "platform/memapi/mem_api.h"
#include "platform/utilities/host_document.h"
#include "platform/utilities/utilities.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr std::uint64_t MaxRecordSize = 0x1000000;

NS_Utilities::TDocuSaveLoad* documentOf(IMemAPI* memory)
{
    // Null without a service, or if its object is not such a document, so callers must test the
    // result.
    return memory ? dynamic_cast<NS_Utilities::TDocuSaveLoad*>(memory->MAPI_qself()) : nullptr;
}

} // namespace

CompIPersistStream::CompIPersistStream(CompIVDInitialise& owner)
    : ComObject(owner.unknown())
    , m_owner(owner)
{
}

HRESULT CompIPersistStream::GetClassID(GUID* classId)
{
    storeIfWanted(classId, ComponentClassId);
    return classId ? S_OK : E_FAIL;
}

HRESULT CompIPersistStream::IsDirty()
{
    const auto* document = documentOf(m_owner.memory());
    return document && document->DSL_documentDirty() ? S_OK : E_FAIL;
}

HRESULT CompIPersistStream::Load(IStream* stream)
{
    IMemAPI* memory = m_owner.memory();
    if (!stream || (!memory && NS_Utilities::mainThreadRunning()))
        return E_FAIL;
    // The lambda holds the stream for the later call, which starts again from the top. The caller
    // gets the result of the posting; what the later Load() returns is dropped.
    if (!memory)
        return TSimpleMarshaller::post(*this, [this, held = ComPtr(stream)] { Load(held.get()); });

    const MemoryLock lock(memory);
    const HRESULT result = memory->MAPI_loadFromHostStream(stream);
    // Other failures are returned as they are: the service may have read part of the stream by
    // then, and a record could no longer be found at its start.
    return result == E_NOTIMPL ? loadFallbackRecord(*memory, *stream) : result;
}

HRESULT CompIPersistStream::Save(IStream* stream, bool clearDirty)
{
    IMemAPI* memory = m_owner.memory();
    if (!stream || !memory)
        return E_FAIL;

    // Saving the layout needs this lock, which must be taken before the service's own.
    const MemoryLock lock(memory);
    const HRESULT result = memory->MAPI_saveToHostStream(stream);
    return result == E_NOTIMPL ? saveFallbackRecord(*memory, *stream, clearDirty) : result;
}

HRESULT CompIPersistStream::GetSizeMax(std::uint64_t* size)
{
    // A fixed bound of 16 MiB, not the size of the present state.
    storeIfWanted(size, MaxRecordSize);
    return size ? S_OK : E_FAIL;
}

HRESULT saveFallbackRecord(IMemAPI& memory, IStream& stream, bool clearDirty)
{
    QByteArray bytes;
    QDataStream data(&bytes, QIODevice::WriteOnly);
    useStoredEncoding(data);
    // Anything but S_OK, even another success code, ends the save before a byte reaches the host's
    // stream.
    if (const HRESULT result = memory.MAPI_saveToStream(&data); result != S_OK)
        return result;

    const HRESULT result = writeBlock(stream, viewOf(bytes));
    // The document counts as saved after the block has been written, and not if the host asked to
    // keep it dirty.
    if (auto* document = documentOf(&memory); document && clearDirty && SUCCEEDED(result))
        document->setModified(false);
    return result;
}

HRESULT loadFallbackRecord(IMemAPI& memory, IStream& stream)
{
    Bytes bytes;
    if (const HRESULT result = readBlock(stream, bytes); FAILED(result))
        return result;
    // The service reads from a copy of the block, so it cannot run on into what follows in the
    // host's stream.
    QDataStream data(toByteArray(bytes));
    useStoredEncoding(data);
    return memory.MAPI_loadFromStream(&data);
}
