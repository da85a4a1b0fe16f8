#pragma once

#include "platform/com/task_memory.h"
#include "platform/com/unknown.h"

#include <QStringList>

#include <vector>

class IClientServices;
class IPrefsQuery;
class IRecallProgressSink;
class IStream;
class MemAPITask;
class QDataStream;
class QMdiArea;
class QObject;
class QPixmap;
class QTimer;
class QWidget;
class TMIDIProxyInOut;
class TMemProxy;
class TMemProxyBasic;
struct COMMAND_DESC;

/// What observers are filed under.
using ObserverKey = std::int32_t;

constexpr ObserverKey observerKey(short high, short low, short middle)
{
    return high << 22 | low << 11 | middle;
}

/// One entry of a resolved name, and the address that a proxy is bound to.
struct NAMED_ADRS_ITEM {
    short high = 0;
    short middle = 0;
    short low = 0;
    short firstIndex = 0;
    short indexCount = 0;

    ObserverKey key() const { return observerKey(high, low, middle); }
    bool operator==(const NAMED_ADRS_ITEM&) const = default;
};

using NAMED_ADRS_LIST = std::vector<NAMED_ADRS_ITEM>;

/// A question to MAPI_namedParameterInfo, and its answer.
struct NamedParameterInfo {
    /// "block/parameter"
    const char* name = nullptr;
    short addressPart = -1;
    std::uint8_t low = 0;
};

/// What MAPI_valueText is asked for. Any other number counts as Value.
namespace TextKind {
inline constexpr int Value = 0;
inline constexpr int ParameterName = 1;
inline constexpr int PartVoiceText = 2;
inline constexpr int BulkRequestName = 3;
inline constexpr int BulkOutName = 4;
inline constexpr int PartBankName = 5;
inline constexpr int PartVoiceName = 6;
inline constexpr int BankVoiceText = 7;
} // namespace TextKind

/// The parameter memory as controls, add-ons and the host bridge see it. The order of the operations binds.
///
/// Addresses are passed as (high, low, middle). Every `error` may be null. Safe from any thread, except for
/// the operations that take or give widgets.
class VARUK_EXPORT IMemAPI : public IUnknown {
public:
    static constexpr GUID Iid = platformId(0x40);
    using TSingleAddress = NAMED_ADRS_ITEM;

    virtual HRESULT MAPI_stringList(int tableId, QStringList* list) = 0;
    virtual HRESULT MAPI_translateErrorCode(HRESULT code, QString* text) = 0;
    /// Refreshes every connected proxy under `root`.
    virtual HRESULT MAPI_forceRecursiveUpdate(QObject* root) = 0;
    virtual HRESULT MAPI_associateEditor(QWidget* editor, int index) = 0;
    virtual QWidget* MAPI_getAssociatedEditor(int index) = 0;
    virtual HRESULT MAPI_registerWindowControl(const char* name, COMMAND_DESC* record, int data) = 0;
    virtual HRESULT MAPI_sendWindowControl(const char* name, int data) = 0;
    virtual HRESULT MAPI_performUndoRedo(bool undo) = 0;
    virtual HRESULT MAPI_save4undo(TMemProxy* proxy) = 0;
    virtual HRESULT MAPI_pushUndoObject(QObject* step) = 0;
    virtual HRESULT MAPI_flushUndoBuffers() = 0;

    /// `features` has a bit for each entry of the feature list after the first; 0 is the first, "All".
    virtual HRESULT MAPI_startRecall(int reserved, bool upload, std::uint32_t features,
                                     IRecallProgressSink* sink, int reserved2) = 0;
    /// `names` receives the choices, joined by ";". Each pointer may be null.
    virtual HRESULT MAPI_recallFeatureList(int* preselected, OLECHAR** names, int* reserved, int* offline,
                                           int* options) = 0;
    virtual HRESULT MAPI_cancelRecall() = 0;

    virtual bool MAPI_ignoreIntermediateChanges() = 0;
    virtual HRESULT MAPI_setIgnoreIntermediateChanges(bool ignore) = 0;
    /// True announces the end; false only asks. E_FAIL while the service runs, S_OK once it is closing.
    virtual HRESULT MAPI_closingDown(bool closing) = 0;
    /// The service's Qt-side object.
    virtual QObject* MAPI_qself() = 0;
    virtual bool MAPI_online() = 0;
    virtual HRESULT MAPI_setOnline(bool online) = 0;
    virtual HRESULT MAPI_reserved23(int, int, int, int) = 0;
    virtual HRESULT MAPI_reserved24(int, int, int) = 0;

    virtual short MAPI_blockCount(HRESULT* error) = 0;
    virtual int MAPI_blockParamCount(short block, HRESULT* error) = 0;
    virtual short MAPI_instanceCount(short addressPart, HRESULT* error) = 0;
    virtual int MAPI_reserved28(int, int, int, int, int, int, int) = 0;
    virtual int MAPI_reserved29(int, int, int, int, int, int) = 0;
    virtual HRESULT MAPI_reserved30(int, int, int, int, int, int) = 0;

    /// `standIn`, if given, is told in the observer's place.
    virtual HRESULT MAPI_registerObserver(TMemProxyBasic* observer, ObserverKey key,
                                          TMemProxyBasic* standIn) = 0;
    virtual HRESULT MAPI_unregisterObserver(TMemProxyBasic* observer, ObserverKey key) = 0;
    /// The first observer of the key, or null.
    virtual TMemProxyBasic* MAPI_findObserver(ObserverKey key) = 0;

    virtual int MAPI_defaultValue(short high, short low, short middle, bool alternative, HRESULT* error) = 0;
    virtual int MAPI_minValue(short high, short low, short middle, HRESULT* error) = 0;
    virtual int MAPI_maxValue(short high, short low, short middle, HRESULT* error) = 0;
    virtual int MAPI_value(short high, short low, short middle, int reserved, HRESULT* error) = 0;
    /// Observers hear of the change afterwards, not from inside this call.
    virtual HRESULT MAPI_setValue(short high, short low, short middle, int value, std::uint32_t flags,
                                  int send) = 0;
    virtual std::uint32_t MAPI_changeFlags(HRESULT* error) = 0;
    virtual std::uint32_t MAPI_reserved40(HRESULT* error) = 0;
    virtual std::uint32_t MAPI_transmitFlag(HRESULT* error) = 0;

    virtual HRESULT MAPI_resolveNamedAddress(NAMED_ADRS_LIST* out, const QString& name) = 0;
    virtual HRESULT MAPI_connectProxy(TMemProxy* proxy, int index) = 0;
    virtual HRESULT MAPI_connectWidgetTree(QObject* root, int index) = 0;

    /// Takes or releases the memory lock, which nests. See MemoryLock.
    virtual HRESULT MAPI_lock(bool lock) = 0;
    /// S_OK if it took the lock.
    virtual HRESULT MAPI_tryLock() = 0;
    /// Nests. What is alerted meanwhile is delivered afterwards.
    virtual HRESULT MAPI_suspendNotifications(bool suspend) = 0;
    virtual int MAPI_reserved48(int) = 0;
    virtual MemAPITask* MAPI_task(HRESULT* error) = 0;
    /// Nonzero while notifications are suspended.
    virtual int MAPI_blocked() = 0;

    virtual HRESULT MAPI_sendMidi(const std::uint8_t* bytes, int length) = 0;
    virtual HRESULT MAPI_midiIn(const std::uint8_t* bytes, int length, bool prependF0, bool remote) = 0;
    virtual HRESULT MAPI_setTransport(TMIDIProxyInOut* ports, IPrefsQuery* prefs, int pair,
                                      IClientServices* services) = 0;
    virtual HRESULT MAPI_setWorkspace(QMdiArea* workspace) = 0;
    virtual QMdiArea* MAPI_workspace(HRESULT* error) = 0;
    virtual TMIDIProxyInOut* MAPI_transport(int pair) = 0;
    virtual int MAPI_transportCount() = 0;
    virtual IClientServices* MAPI_cs() = 0;
    virtual IPrefsQuery* MAPI_prefs() = 0;
    virtual int MAPI_reserved60(int, int, int, int) = 0;
    virtual int MAPI_reserved61(int, int) = 0;

    virtual HRESULT MAPI_testBlockBits(short block, short offset, int reserved, std::uint32_t mask,
                                       HRESULT* error) = 0;
    virtual int MAPI_valueFromNumber(int tableId, float number, HRESULT* error) = 0;
    /// `kind` is a TextKind.
    virtual HRESULT MAPI_valueText(short middle, int kind, QString* text, QPixmap* pixmap, int value,
                                   int flag, short high, short low) = 0;
    virtual int MAPI_sampleRate(HRESULT* error) = 0;
    virtual HRESULT MAPI_valueFromPosition(int* value, short high, short low, int position) = 0;
    virtual HRESULT MAPI_positionFromValue(int* position, short high, short low, int value) = 0;
    virtual int MAPI_reserved68(int) = 0;
    virtual HRESULT MAPI_namedParameterInfo(NamedParameterInfo* record) = 0;
    virtual int MAPI_reserved70(int) = 0;
    /// The timer fires whenever the phase turns; `phase` is true in the lit half. GUI thread.
    virtual QTimer* MAPI_blinkingTimer(bool* phase, HRESULT* error) = 0;
    virtual int MAPI_reserved72(int, int, int, int) = 0;
    virtual bool MAPI_acceptsPaste(short high, short low, short source, HRESULT* error) = 0;

    /// Connects or disconnects a SIGNAL() of the Qt-side object. The slot runs on the emitting thread, and
    /// connecting twice makes one connection. Disconnecting waits for what is being emitted under the
    /// service's interface mutex.
    virtual HRESULT MAPI_signalSlot(const char* signal, QObject* receiver, const char* slot,
                                    bool connect) = 0;
    /// The same for a SLOT() of the Qt-side object.
    virtual HRESULT MAPI_slotSignal(const char* slot, QObject* sender, const char* signal, bool connect) = 0;
    virtual HRESULT MAPI_serviceFrequentTasks() = 0;
    virtual HRESULT MAPI_hostNotify(const GUID* id) = 0;

    virtual HRESULT MAPI_saveToStream(QDataStream* stream) = 0;
    virtual HRESULT MAPI_loadFromStream(QDataStream* stream) = 0;
    virtual HRESULT MAPI_queryParameter(short high, short low, short middle, bool* hasDisplay,
                                        bool* notCompare) = 0;
    virtual HRESULT MAPI_saveToHostStream(IStream* stream) = 0;
    virtual HRESULT MAPI_loadFromHostStream(IStream* stream) = 0;
    virtual HRESULT MAPI_portMidiIn(int pair, const std::uint8_t* bytes, int length, bool prependF0,
                                    bool remote) = 0;
    virtual HRESULT MAPI_readSettings() = 0;

    virtual HRESULT MAPI_getVN306FromInpatch(int input, int* value) = 0;
    virtual HRESULT MAPI_setVN306FromInpatch(int input, int value) = 0;
    virtual HRESULT MAPI_reqMeterData(int kind) = 0;
    virtual const std::uint8_t* MAPI_meterTable(int kind) = 0;
    virtual HRESULT MAPI_reqTimeCodeCounter(bool on) = 0;
    virtual QObject* MAPI_fsNotifier() = 0;
    virtual HRESULT MAPI_postUiEvent(std::uint32_t code) = 0;

protected:
    virtual ~IMemAPI() = default;

public:
    virtual bool MAPI_suspended() = 0;
    virtual HRESULT initialize() = 0;
    virtual HRESULT terminate() = 0;
    virtual short MAPI_translateAddress(int reserved, short address, HRESULT* error) = 0;
    virtual int MAPI_blockInfo(short block, std::uint8_t* kind, std::uint8_t** flags) = 0;
    virtual int MAPI_memoryByte(const std::uint8_t* flags, int offset) = 0;
    /// Fills `address` with high, middle and low. 0 if there is such a parameter.
    virtual int MAPI_blockParamAddress(short block, int n, std::uint8_t address[3]) = 0;
};

/// Holds the memory lock for a scope. Without a service it does nothing.
class MemoryLock {
public:
    explicit MemoryLock(IMemAPI* memory)
        : m_memory(memory)
    {
        if (m_memory)
            m_memory->MAPI_lock(true);
    }
    MemoryLock(const MemoryLock&) = delete;
    MemoryLock& operator=(const MemoryLock&) = delete;
    ~MemoryLock() { release(); }

    void release()
    {
        if (IMemAPI* memory = std::exchange(m_memory, nullptr))
            memory->MAPI_lock(false);
    }

private:
    IMemAPI* m_memory;
};
