/*
 * Provides a memory stub whose overrides hold no state and have no effects. Operations that return
 * an HRESULT fail with E_NOTIMPL, numeric queries give 0, and queries for objects give null.
 * Reading and writing through MAPI_value and MAPI_setValue is not overridden here, so that
 * behaviour stays with the base or a derived class.
 */
#pragma once

#include "platform/com/com_object.h"
#include "platform/memapi/std_mem_api.h"

/// Declines everything that controls have no use for.
class IdleMemory : public ComObject<StdIMemAPI> {
public:
    // As in the other overrides, `override` makes a changed interface signature a compile error
    // instead of leaving an unrelated overload behind.
    HRESULT MAPI_startRecall(int, bool, std::uint32_t, IRecallProgressSink*, int) override
    {
        return E_NOTIMPL;
    }
    // None of the output pointers is written, so a caller must check the result before it reads
    // them.
    HRESULT MAPI_recallFeatureList(int*, OLECHAR**, int*, int*, int*) override { return E_NOTIMPL; }
    HRESULT MAPI_cancelRecall() override { return E_NOTIMPL; }
    HRESULT MAPI_reserved23(int, int, int, int) override { return E_NOTIMPL; }
    HRESULT MAPI_reserved24(int, int, int) override { return E_NOTIMPL; }
    // A count of 0 makes a loop over the blocks end before its first pass. The HRESULT behind the
    // pointer is left as the caller set it, here and in the other queries that take one.
    short MAPI_blockCount(HRESULT*) override { return 0; }
    int MAPI_blockParamCount(short, HRESULT*) override { return 0; }
    short MAPI_instanceCount(short, HRESULT*) override { return 0; }
    int MAPI_reserved28(int, int, int, int, int, int, int) override { return 0; }
    int MAPI_reserved29(int, int, int, int, int, int) override { return 0; }
    HRESULT MAPI_reserved30(int, int, int, int, int, int) override { return E_NOTIMPL; }
    // No flag is set, so code that hands this result on to MAPI_setValue, as HostedPanels::set()
    // does, passes 0.
    std::uint32_t MAPI_changeFlags(HRESULT*) override { return 0; }
    std::uint32_t MAPI_reserved40(HRESULT*) override { return 0; }
    std::uint32_t MAPI_transmitFlag(HRESULT*) override { return 0; }
    // The list stays as it was. Code that takes its first entry unchecked, as
    // HostedPanels::address() does, needs a memory that resolves names.
    HRESULT MAPI_resolveNamedAddress(NAMED_ADRS_LIST*, const QString&) override { return E_NOTIMPL; }
    int MAPI_reserved48(int) override { return 0; }
    MemAPITask* MAPI_task(HRESULT*) override { return nullptr; }
    HRESULT MAPI_sendMidi(const std::uint8_t*, int) override { return E_NOTIMPL; }
    HRESULT MAPI_midiIn(const std::uint8_t*, int, bool, bool) override { return E_NOTIMPL; }
    HRESULT MAPI_setTransport(TMIDIProxyInOut*, IPrefsQuery*, int, IClientServices*) override
    {
        return E_NOTIMPL;
    }
    // Null for every index, which agrees with the count of 0 below; the two should change
    // together.
    TMIDIProxyInOut* MAPI_transport(int) override { return nullptr; }
    int MAPI_transportCount() override { return 0; }
    int MAPI_reserved60(int, int, int, int) override { return 0; }
    int MAPI_reserved61(int, int) override { return 0; }
    // The refusal is a nonzero value, so a caller must test it as an HRESULT and not as a truth
    // value.
    HRESULT MAPI_testBlockBits(short, short, int, std::uint32_t, HRESULT*) override { return E_NOTIMPL; }
    int MAPI_valueFromNumber(int, float, HRESULT*) override { return 0; }
    HRESULT MAPI_valueFromPosition(int*, short, short, int) override { return E_NOTIMPL; }
    HRESULT MAPI_positionFromValue(int*, short, short, int) override { return E_NOTIMPL; }
    int MAPI_reserved68(int) override { return 0; }
    HRESULT MAPI_namedParameterInfo(NamedParameterInfo*) override { return E_NOTIMPL; }
    int MAPI_reserved70(int) override { return 0; }
    int MAPI_reserved72(int, int, int, int) override { return 0; }
    HRESULT MAPI_hostNotify(const GUID*) override { return E_NOTIMPL; }
    HRESULT MAPI_saveToStream(QDataStream*) override { return E_NOTIMPL; }
    HRESULT MAPI_loadFromStream(QDataStream*) override { return E_NOTIMPL; }
    HRESULT MAPI_queryParameter(short, short, short, bool*, bool*) override { return E_NOTIMPL; }
    HRESULT MAPI_saveToHostStream(IStream*) override { return E_NOTIMPL; }
    HRESULT MAPI_loadFromHostStream(IStream*) override { return E_NOTIMPL; }
    HRESULT MAPI_portMidiIn(int, const std::uint8_t*, int, bool, bool) override { return E_NOTIMPL; }
    HRESULT MAPI_readSettings() override { return E_NOTIMPL; }
    HRESULT MAPI_postUiEvent(std::uint32_t) override { return E_NOTIMPL; }
    // The result is 0 whatever the address, not the address passed in.
    short MAPI_translateAddress(int, short, HRESULT*) override { return 0; }
    // Neither pointer is written, so the caller's pointer to the block's data keeps its earlier
    // value.
    int MAPI_blockInfo(short, std::uint8_t*, std::uint8_t**) override { return 0; }
    int MAPI_memoryByte(const std::uint8_t*, int) override { return 0; }
    int MAPI_blockParamAddress(short, int, std::uint8_t*) override { return 0; }
};
