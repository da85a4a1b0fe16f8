#pragma once

#include "interfaces/host_midi.h"

/// Where plug-ins make themselves known, under RegistryRoot::LocalMachine: a subkey named by the class id.
namespace PluginRegistry {
inline constexpr char Key[] = R"(Software\Halvex\QV2\Plugins)";
inline constexpr char TypeValue[] = "QV2_KEY_TYPE";
inline constexpr char NameValue[] = "QV2_KEY_PLUGIN_NAME";
inline constexpr int EditorType = 10818;
} // namespace PluginRegistry

namespace HostNotification {
/// Ports have come or gone.
inline constexpr GUID PortsChanged = hostId(0x100);
/// HostSurfaceAssignment has changed.
inline constexpr GUID SurfacePortsChanged = hostId(0x101);
} // namespace HostNotification

/// The root interface of a plug-in.
class VARUK_EXPORT IVDInitialise : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x01);

    /// `host` answers IVDPortList, IVDPortConnection, IVDPreferences and IConnectionPointContainer. `flags`
    /// offers kinds of events, and the plug-in clears those it does not want.
    virtual HRESULT Initialise(IUnknown* host, IVDEventOutput* output, void* reserved, void* reserved2,
                               std::uint32_t* flags) = 0;
    virtual HRESULT Uninitialise() = 0;
};

/// The host's view of a running recall. Called on the GUI thread with none of the editor's locks held, so it
/// may call into the editor, also from another thread, before it returns. The host keeps it alive until the
/// recall has ended or is cancelled, and a report that is under way as a cancel returns still arrives.
class VARUK_EXPORT IRecallProgressSink {
public:
    /// `text` may be null. A recall that succeeds ends with value = maximum.
    virtual HRESULT RS_progress(int reserved, int value, int maximum, const OLECHAR* text) = 0;
    /// Only a recall that fails ends with this call, after a report that gives the reason.
    virtual HRESULT RS_finished(int reserved, HRESULT result) = 0;

protected:
    ~IRecallProgressSink() = default;
};

class VARUK_EXPORT IVDServices : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x02);

    /// Upload is from the editor to the instrument. For `features` see IMemAPI::MAPI_startRecall.
    virtual HRESULT BeginRecall(bool upload, IRecallProgressSink* sink, std::uint32_t features) = 0;
    virtual HRESULT FormatNumber(std::int32_t number, OLECHAR** text) = 0;
    virtual HRESULT CancelRecall() = 0;
    virtual HRESULT GetStatusImages(OLECHAR** offUrl, OLECHAR** onUrl) = 0;
    /// See IMemAPI::MAPI_recallFeatureList.
    virtual HRESULT GetRecallFeatures(int* preselected, OLECHAR** names, int* reserved, int* offline,
                                      int* options) = 0;
};

class VARUK_EXPORT IVDEventFilter : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x03);

    virtual HRESULT PushEvents(IVDEventList* events, const HostBatchInfo* info) = 0;
    virtual HRESULT GetFilterCaps(std::uint32_t* inputs, std::uint32_t* outputs, std::uint32_t* kinds) = 0;
    virtual HRESULT CheckKind(std::uint32_t kind) = 0;
};

class VARUK_EXPORT IVDNotificationSink : public IUnknown {
public:
    static constexpr GUID Iid = hostId(0x04);

    /// `id` is a HostNotification.
    virtual HRESULT Notify(const GUID* id) = 0;
};
