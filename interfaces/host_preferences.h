#pragma once

#include "interfaces/host_midi.h"

/// Whether the host passes what comes in on to the outputs.
struct HostMidiThru {
    static constexpr GUID Id = hostId(0x200);

    std::uint32_t enabled = 0;
    std::uint32_t reserved[2] = {};
};

/// The ports on which the host has found a front panel.
struct HostSurfaceAssignment {
    static constexpr GUID Id = hostId(0x201);
    static constexpr std::uint32_t Assigned = 2;

    /// Port numbers, as in the port lists.
    struct Ports {
        std::uint32_t input;
        std::uint32_t reserved[3];
        std::uint32_t output;
    };

    std::uint32_t mode = 0;
    /// Nonzero: `ports` is task memory, which the reader frees.
    std::uint32_t ownsRecord = 0;
    Ports* ports = nullptr;
};

/// Whether the front panel is in remote mode.
struct HostSurfaceMode {
    static constexpr GUID Id = hostId(0x202);
    static constexpr std::uint32_t On = 1;

    std::uint32_t mode = 0;
};

/// The host's own preferences: the records above, each under its `Id`. Safe from any thread.
class VARUK_EXPORT IVDPreferences : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x14);

    virtual HRESULT GetPreference(const GUID& id, void* value, std::uint32_t size) = 0;
    virtual HRESULT SetPreference(const GUID& id, const void* value, std::uint32_t size) = 0;

    template <class Record>
    std::optional<Record> read()
    {
        Record record;
        return SUCCEEDED(GetPreference(Record::Id, &record, sizeof record)) ? std::optional(record)
                                                                            : std::nullopt;
    }

    template <class Record>
    bool write(const Record& record)
    {
        return SUCCEEDED(SetPreference(Record::Id, &record, sizeof record));
    }
};
