#pragma once

#include "platform/memapi/mem_api.h"

#include <atomic>
#include <memory>

class ObserverTable;
class QMouseEvent;
class StdIMemAPI;

/// What `process` is asked to do. For Paste and Copy, its data points to a QDataStream.
namespace ProxyOperation {
inline constexpr int Refresh = 0;
inline constexpr int TakeDefault = 1;
inline constexpr int Paste = 2;
inline constexpr int Copy = 3;
inline constexpr int TakeAlternativeDefault = 4;
} // namespace ProxyOperation

/// As the `extra` of `process`: emit the value signals even if the value has not changed.
inline constexpr std::uint32_t AlwaysEmit = 1;

/// An observer of the parameter memory. It lives on the GUI thread and unregisters itself when it goes.
class VARUK_EXPORT TMemProxyBasic {
public:
    TMemProxyBasic() = default;
    TMemProxyBasic(const TMemProxyBasic&) = delete;
    TMemProxyBasic& operator=(const TMemProxyBasic&) = delete;
    virtual ~TMemProxyBasic();

    virtual void process(const std::uint8_t* data, int operation, std::uint32_t extra) = 0;
    virtual bool autoUndoDisabled() const { return false; }

private:
    friend class ObserverTable;
    friend HRESULT MAPI_postObserverEvent(IMemAPI*, TMemProxyBasic*);

    /// An observer watches one service at a time.
    void listedIn(const std::shared_ptr<ObserverTable>& table);

    std::weak_ptr<ObserverTable> m_table;
    /// Posted refreshes hold this weakly, which tells them whether the observer is still there.
    const std::shared_ptr<std::atomic<bool>> m_refreshPosted = std::make_shared<std::atomic<bool>>(false);
};

/// Has the observer refreshed on the GUI thread, unless it is gone by then. From any thread.
VARUK_EXPORT HRESULT MAPI_postObserverEvent(IMemAPI* memory, TMemProxyBasic* observer);

/// An observer that is bound to one address by name, and may write to it.
class VARUK_EXPORT TMemProxy : public TMemProxyBasic {
public:
    /// What the service fills in while it binds the proxy.
    struct Binding {
        NAMED_ADRS_LIST resolved;
        IMemAPI::TSingleAddress address;
        bool connected = false;
        bool eventFilterInstalled = false;
    };

    /// The proxy that a click at this place concerns.
    virtual TMemProxy* realMemoryProxy(QMouseEvent* event);
    /// The address is fixed: start observing (see observe()) and load the value.
    virtual void connectMemAPI() = 0;
    /// Stops observing and clears the connected flag.
    virtual void disconnectMemAPI();
    virtual void copyParameters(QDataStream& stream, std::uint32_t extra);
    virtual void pasteParameters(QDataStream& stream, std::uint32_t extra);
    virtual void reset2defaults(std::uint32_t extra);
    virtual void reset2AltDefaults(std::uint32_t extra);
    /// What the memory holds and allows; all zero and false unless memAPIReady().
    virtual void getInformation(double& value, double& minimum, double& maximum, bool& valid);
    virtual void setInformation(const double& value);
    /// Called by the service at the end of binding, also when the name gave no address.
    virtual void applyConnection(int index);
    virtual bool disableAutoHide() const { return false; }
    virtual QString namedAddress() const { return m_namedAddress; }
    /// Takes effect at the next binding.
    virtual void setNamedAddress(const QString& name);
    virtual bool isUndoEnable() const { return m_undoEnable; }
    virtual void setUndoEnable(bool enable) { m_undoEnable = enable; }
    virtual int numDefaultKind() const { return m_numDefaultKind; }
    virtual void setNumDefaultKind(int count) { m_numDefaultKind = count; }
    virtual bool disabledUI() const { return m_disabledUI; }
    virtual void setDisabledUI(bool disabled) { m_disabledUI = disabled; }

    /// Null before the first binding and once the service has ended.
    IMemAPI* memAPI() const;
    void setMemAPI(StdIMemAPI& memory);
    /// True if the proxy is connected to an address of a living service.
    bool memAPIReady() const { return m_binding.connected && memAPI(); }
    bool isConnected() const { return m_binding.connected; }
    /// Its `firstIndex` is the index offset.
    const IMemAPI::TSingleAddress& address() const { return m_binding.address; }
    Binding& binding() { return m_binding; }

    /// While this is not 0, a change of the proxy's value is not written back. See TMemSilentHelper.
    std::uint8_t& silentCounter() { return m_silentCounter; }
    bool isSilent() const { return m_silentCounter != 0; }

    /// The value at the address; 0 unless memAPIReady().
    int memoryValue() const;
    /// Stores the value and sends it to the instrument; E_UNEXPECTED unless memAPIReady().
    HRESULT setMemoryValue(int value);

protected:
    /// Registers for the address, if memAPIReady().
    void observe();
    /// Hides the widget while its parameter has no display, unless disableAutoHide().
    void setWidgetShowState(QWidget* widget);

private:
    IMemAPI* m_memory = nullptr;
    std::weak_ptr<const ObserverTable> m_memoryObservers;
    Binding m_binding;
    QString m_namedAddress;
    int m_numDefaultKind = 1;
    std::uint8_t m_silentCounter = 0;
    bool m_undoEnable = true;
    bool m_disabledUI = false;
    bool m_autoHidden = false;
};

/// Raises a silent counter for a scope, unless the operation is one whose result belongs in the memory.
class TMemSilentHelper {
public:
    explicit TMemSilentHelper(std::uint8_t& silentCounter, int operation = ProxyOperation::Refresh)
        : m_counter(silentCounter)
        , m_step(operation <= ProxyOperation::Refresh || operation == ProxyOperation::Copy ? 1 : 0)
    {
        m_counter += m_step;
    }
    TMemSilentHelper(const TMemSilentHelper&) = delete;
    TMemSilentHelper& operator=(const TMemSilentHelper&) = delete;
    ~TMemSilentHelper() { m_counter -= m_step; }

private:
    std::uint8_t& m_counter;
    const std::uint8_t m_step;
};

/// Reads one parameter record: a 16-bit source kind and a 32-bit value.
class VARUK_EXPORT TParamInfoReader {
public:
    explicit TParamInfoReader(QDataStream* stream);

    /// False if the stream had no whole record.
    bool isValid() const { return m_valid; }
    short sourceKind() const { return m_sourceKind; }
    int value() const { return m_value; }

private:
    qint16 m_sourceKind = -1;
    qint32 m_value = 0;
    bool m_valid = false;
};

/// Writes one parameter record. Source kind -1 stands for the high byte of the proxy's address.
class VARUK_EXPORT TParamInfoWriter {
public:
    TParamInfoWriter(const TMemProxy& proxy, int value, QDataStream* stream, short sourceKind = -1);
};
