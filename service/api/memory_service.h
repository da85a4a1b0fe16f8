#pragma once

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/memapi/std_mem_api.h"
#include "service/api/alert_task.h"
#include "service/api/port_routing.h"
#include "service/memory/synth_memory.h"

#include <chrono>

class QTranslator;
class RecallLogic;
class VarukIMemAPIQObject;

/// The parameter memory service: the one way into the synthesizer model for the host bridge, the add-ons and
/// the controls. It owns the model, the Qt-side object, the recall and the alert task.
///
/// It may be made, used and released on any thread. Its end stops all traffic at once; the objects themselves
/// go on the GUI thread. One recursive mutex, the interface mutex, guards the model and the state of all
/// transfers. Observers, message boxes and the reports to dialogs run without it.
class VarukIMemAPI final : public ComObject<StdIMemAPI> {
public:
    explicit VarukIMemAPI(IUnknown* outer = nullptr);

    // For the service's own parts.

    LockedMemory memory() { return {interfaceMutex(), *m_memory}; }
    VarukIMemAPIQObject& qtSide() const { return *m_qtSide; }
    RecallLogic& recall() const { return *m_recall; }
    PortRouting& ports() { return m_ports; }

    /// Null without preferences or a host.
    ComPtr<IVDPreferences> hostPreferences();
    /// The pause between bulk messages that the user has chosen; nothing without preferences.
    std::optional<std::chrono::milliseconds> bulkInterval();
    /// Lets the preferences say whether the preset voices have been received.
    void publishPresetState();

    /// Goes back to the start-up multi.
    void newMultiMemory();
    /// Due after a load, before the memory is unlocked. A download would go on overwriting what was loaded,
    /// and an upload would send a mixture. The user's transmission has its own copy and may finish.
    void stopTransfersAfterLoad();
    void alertAddress(short high, short low, short middle);
    /// Does nothing off the GUI thread.
    void refreshAllObservers();

    // IMemAPI: recall, ports and persistence.

    HRESULT MAPI_startRecall(int, bool upload, std::uint32_t features, IRecallProgressSink* sink,
                             int) override;
    HRESULT MAPI_recallFeatureList(int* preselected, OLECHAR** names, int* reserved, int* offline,
                                   int* options) override;
    HRESULT MAPI_cancelRecall() override;

    HRESULT MAPI_setTransport(TMIDIProxyInOut* ports, IPrefsQuery* prefs, int pair,
                              IClientServices* services) override;
    TMIDIProxyInOut* MAPI_transport(int pair) override { return m_ports.pair(pair); }
    int MAPI_transportCount() override { return PortPair::Count; }
    HRESULT MAPI_sendMidi(const std::uint8_t* bytes, int length) override;
    HRESULT MAPI_midiIn(const std::uint8_t* bytes, int length, bool prependF0, bool remote) override;
    HRESULT MAPI_portMidiIn(int pair, const std::uint8_t* bytes, int length, bool prependF0,
                            bool remote) override;
    HRESULT MAPI_hostNotify(const GUID* id) override;
    HRESULT MAPI_readSettings() override;

    HRESULT MAPI_saveToStream(QDataStream* stream) override;
    HRESULT MAPI_loadFromStream(QDataStream* stream) override;
    HRESULT MAPI_saveToHostStream(IStream* stream) override;
    HRESULT MAPI_loadFromHostStream(IStream* stream) override;

    MemAPITask* MAPI_task(HRESULT* error) override;
    HRESULT MAPI_postUiEvent(std::uint32_t code) override;

    // IMemAPI: values, names and blocks.

    int MAPI_value(short high, short low, short middle, int, HRESULT* error) override;
    int MAPI_minValue(short high, short low, short middle, HRESULT* error) override;
    int MAPI_maxValue(short high, short low, short middle, HRESULT* error) override;
    /// A stored value is always sent, whatever the last two arguments say.
    HRESULT MAPI_setValue(short high, short low, short middle, int value, std::uint32_t, int) override;
    HRESULT MAPI_valueText(short middle, int kind, QString* text, QPixmap*, int value, int, short high,
                           short low) override;
    HRESULT MAPI_queryParameter(short high, short low, short middle, bool* hasDisplay,
                                bool* notCompare) override;

    HRESULT MAPI_resolveNamedAddress(NAMED_ADRS_LIST* out, const QString& name) override;
    HRESULT MAPI_namedParameterInfo(NamedParameterInfo* record) override;
    short MAPI_instanceCount(short addressPart, HRESULT* error) override;
    HRESULT MAPI_connectProxy(TMemProxy* proxy, int index) override;
    HRESULT MAPI_connectWidgetTree(QObject* root, int index) override;

    short MAPI_blockCount(HRESULT* error) override;
    int MAPI_blockParamCount(short block, HRESULT* error) override;
    int MAPI_blockInfo(short block, std::uint8_t* kind, std::uint8_t** flags) override;
    int MAPI_memoryByte(const std::uint8_t* flags, int offset) override;
    int MAPI_blockParamAddress(short block, int n, std::uint8_t address[3]) override;
    HRESULT MAPI_testBlockBits(short block, short offset, int, std::uint32_t mask, HRESULT* error) override;

    // IMemAPI: what has one answer for this instrument.

    int MAPI_defaultValue(short, short, short, bool, HRESULT* error) override { return answer(0, error); }
    std::uint32_t MAPI_changeFlags(HRESULT* error) override { return answer(~0U, error); }
    std::uint32_t MAPI_transmitFlag(HRESULT* error) override { return answer(1U, error); }
    int MAPI_sampleRate(HRESULT* error) override { return answer(48000, error); }
    short MAPI_translateAddress(int, short address, HRESULT* error) override
    {
        return answer(address, error);
    }
    int MAPI_valueFromNumber(int, float, HRESULT* error) override { return answer(0, error); }
    bool MAPI_acceptsPaste(short, short, short, HRESULT* error) override { return answer(false, error); }
    HRESULT MAPI_valueFromPosition(int*, short, short, int) override { return E_NOTIMPL; }
    HRESULT MAPI_positionFromValue(int*, short, short, int) override { return E_NOTIMPL; }

    HRESULT MAPI_reserved23(int, int, int, int) override { return E_FAIL; }
    HRESULT MAPI_reserved24(int, int, int) override { return E_FAIL; }
    int MAPI_reserved28(int, int, int, int, int, int, int) override { return 0; }
    int MAPI_reserved29(int, int, int, int, int, int) override { return 0; }
    HRESULT MAPI_reserved30(int, int, int, int, int, int) override { return E_FAIL; }
    std::uint32_t MAPI_reserved40(HRESULT* error) override { return answer(0U, error, E_FAIL); }
    int MAPI_reserved48(int) override { return 0; }
    int MAPI_reserved60(int, int, int, int) override { return 0; }
    int MAPI_reserved61(int, int) override { return 1; }
    int MAPI_reserved68(int) override { return 0; }
    int MAPI_reserved70(int) override { return 0; }
    int MAPI_reserved72(int, int, int, int) override { return 0; }

private:
    ~VarukIMemAPI() override;
    void finalRelease() override;

    template <class Value>
    static Value answer(Value value, HRESULT* error, HRESULT outcome = S_OK)
    {
        storeIfWanted(error, outcome);
        return value;
    }

    void stopTransfers();
    void reportLoadFailure();

    std::unique_ptr<QTranslator> m_translator;
    VarukMemAPITask m_task{*this};
    PortRouting m_ports{*this};
    std::unique_ptr<CSynthMemory> m_memory;
    VarukIMemAPIQObject* m_qtSide = nullptr; ///< deleted by terminate()
    std::unique_ptr<RecallLogic> m_recall;
};
