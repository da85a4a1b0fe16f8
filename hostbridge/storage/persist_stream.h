#pragma once

#include "platform/com/stream.h"

class CompIVDInitialise;
class IMemAPI;

/// Saves the editor into the host's project and loads it from there. Part of the component; any thread.
class CompIPersistStream final : public ComObject<IPersistStream> {
public:
    explicit CompIPersistStream(CompIVDInitialise& owner);

    HRESULT GetClassID(GUID* classId) override;
    /// E_FAIL if nothing is unsaved.
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(std::uint64_t* size) override;

private:
    CompIVDInitialise& m_owner;
};

/// The record for a service that has none of its own: a length, and what the service writes to a data stream.
HRESULT saveFallbackRecord(IMemAPI& memory, IStream& stream, bool clearDirty);
HRESULT loadFallbackRecord(IMemAPI& memory, IStream& stream);
