// The operations of VarukIMemAPI on values, names and blocks.

#include "model/map/memory_map.h"
#include "service/addresses/address_names.h"
#include "service/addresses/proxy_binding.h"
#include "service/api/memory_service.h"
#include "service/memory/instrument_layout.h"
#include "service/qt_side/qt_side_object.h"

namespace {

/// The interface puts the middle byte last. Numbers that are no bytes must not wrap round to a parameter.
MidiAddress modelAddress(short high, short low, short middle)
{
    // Stands for every address that does not fit into three bytes.
    constexpr MidiAddress Nowhere{0xFF, 0xFF, 0xFF};
    // One test covers all three numbers: any bit above the lowest eight shows up in the combined
    // value. So high 8, low 1, middle 0 gives {8, 0, 1}, while high 0x108, which would be cut down
    // to 8, gives Nowhere. A negative number has its upper bits set and ends there too.
    return (high | low | middle) & ~0xFF ? Nowhere : MidiAddress{high, middle, low};
}

} // namespace

int VarukIMemAPI::MAPI_value(short high, short low, short middle, int, HRESULT* error)
{
    // The lock lasts until the value has been read. The error is S_OK for any address, so it does
    // not tell whether the parameter exists.
    return answer(memory()->GetValue(modelAddress(high, low, middle)), error);
}

int VarukIMemAPI::MAPI_minValue(short high, short low, short middle, HRESULT* error)
{
    return answer(memory()->GetMinValue(modelAddress(high, low, middle)), error);
}

int VarukIMemAPI::MAPI_maxValue(short high, short low, short middle, HRESULT* error)
{
    return answer(memory()->GetMaxValue(modelAddress(high, low, middle)), error);
}

HRESULT VarukIMemAPI::MAPI_setValue(short high, short low, short middle, int value, std::uint32_t, int)
{
    const MidiAddress address = modelAddress(high, low, middle);
    bool stored = false;
    {
        // Comparing and storing share one lock, so no other thread can change the value in
        // between.
        const auto locked = memory();
        // An unchanged value is neither stored nor marked as a modification. Addresses that select
        // a voice are the exception: there even the same number is stored again.
        if (value == locked->GetValue(address) && !selectsVoice(address))
            return S_OK;
        stored = locked->SetValue(address, value);
    }
    // The block above has given up its lock, as observers are to be alerted without it.
    m_qtSide->markModified();
    if (MAPI_blocked())
        alertAddress(high, low, middle);
    return stored ? S_OK : E_FAIL;
}

HRESULT VarukIMemAPI::MAPI_valueText(short middle, int kind, QString* text, QPixmap*, int value, int,
                                     short high, short low)
{
    const auto locked = memory();
    // Only the parameter's name and the default case use this address. The other kinds take the
    // bare numbers, with middle as the part.
    const MidiAddress address = modelAddress(high, low, middle);
    const auto found = [&]() -> std::optional<QString> {
        switch (kind) {
        case TextKind::ParameterName: return locked->GetParamName(address);
        case TextKind::PartVoiceText: return locked->GetPartVoiceText(middle, value);
        case TextKind::BulkRequestName: return locked->GetBulkReqName(value);
        case TextKind::BulkOutName: return locked->GetBulkOutName(value);
        case TextKind::PartBankName: return locked->GetPartBankName(middle);
        case TextKind::PartVoiceName: return locked->GetPartVoiceName(middle, value);
        case TextKind::BankVoiceText: return locked->GetVoiceText(/*msb*/ low, /*lsb*/ high, value);
        // A value without a text of its own is shown as a number: 64 becomes "64".
        default: return locked->ValueToText(address, value).value_or(QString::number(value));
        }
    }();
    // What is not found becomes an empty string, and the result is S_OK all the same.
    storeIfWanted(text, found.value_or(QString()));
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_queryParameter(short high, short low, short middle, bool* hasDisplay,
                                          bool* notCompare)
{
    const auto locked = memory();
    // Holds two answers: whether the address is known, and if so, whether it has a display.
    const auto shown = locked->HasParamDisplay(modelAddress(high, low, middle));
    storeIfWanted(hasDisplay, shown.value_or(true));
    storeIfWanted(notCompare, shown ? !locked->compareMode() : locked->compareMode());
    // Tests for the presence of an answer, not for its value. A known parameter without a display
    // gives S_OK, with hasDisplay set to false.
    return shown ? S_OK : E_FAIL;
}

HRESULT VarukIMemAPI::MAPI_resolveNamedAddress(NAMED_ADRS_LIST* out, const QString& name)
{
    storeIfWanted(out, parseNamedAddress(name.toStdString()));
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_namedParameterInfo(NamedParameterInfo* record)
{
    // The record is looked up only while its address part still has the default value. One that
    // was filled in before is left untouched.
    if (!record || !record->name || record->addressPart != NamedParameterInfo().addressPart)
        return S_OK;
    // An unknown name writes the default address into the record.
    const NamedAddress address = lookUpParameter(record->name).value_or(NamedAddress{});
    record->addressPart = MAPI_translateAddress(0, static_cast<short>(address.addressPart), nullptr);
    record->low = address.low;
    // Callers go by the record: the result is the same whether the name was found or not.
    return E_FAIL;
}

short VarukIMemAPI::MAPI_instanceCount(short addressPart, HRESULT* error)
{
    return answer(instanceCount(addressPart), error);
}

HRESULT VarukIMemAPI::MAPI_connectProxy(TMemProxy* proxy, int index)
{
    // Refuses a negative index before it can reach the binding.
    if (!proxy || index < 0)
        return E_FAIL;
    bindProxy(*this, *proxy, index);
    return S_OK;
}

HRESULT VarukIMemAPI::MAPI_connectWidgetTree(QObject* root, int index)
{
    // S_OK from this query means that the service is closing down. Nothing is bound to it then,
    // but the caller is not given an error.
    if (root && MAPI_closingDown(false) != S_OK)
        bindWidgetTree(*this, *root, index);
    return S_OK;
}

short VarukIMemAPI::MAPI_blockCount(HRESULT* error)
{
    return answer(static_cast<short>(memory()->GetBlockCount()), error);
}

int VarukIMemAPI::MAPI_blockParamCount(short block, HRESULT* error)
{
    return answer(memory()->GetBlockParamCount(block), error);
}

int VarukIMemAPI::MAPI_blockInfo(short block, std::uint8_t* kind, std::uint8_t** flags)
{
    const BlockUpdateInfo info = memory()->GetBlockUpdateInfo(block);
    storeIfWanted(kind, info.kind);
    // The interface wants a pointer that is not const. MAPI_memoryByte() takes such a pointer and
    // reads through it under the mutex.
    storeIfWanted(flags, const_cast<std::uint8_t*>(info.flags.data()));
    return info.paramCount;
}

int VarukIMemAPI::MAPI_memoryByte(const std::uint8_t* flags, int offset)
{
    const InterfaceLock lock(interfaceMutex());
    return CSynthMemory::ReadByte(flags, offset);
}

int VarukIMemAPI::MAPI_blockParamAddress(short block, int n, std::uint8_t address[3])
{
    const auto found = memory()->GetBlockParamAddress(block, n);
    // Here 1 means failure and 0 success. On failure the caller's array is not written.
    if (!found)
        return 1;
    // Brought to exactly three bytes, as that is what the caller's array holds.
    const MidiAddress threeBytes = found->resized(3);
    std::ranges::copy(threeBytes.bytes(), address);
    return 0;
}

HRESULT VarukIMemAPI::MAPI_testBlockBits(short block, short offset, int, std::uint32_t mask, HRESULT* error)
{
    const MemoryLock lock(this);
    // One common bit is enough: mask 6 with flags 4 leaves 4 and gives S_OK, while mask 6 with
    // flags 1 leaves 0 and gives E_FAIL.
    const auto flags = static_cast<std::uint32_t>(memory()->GetBlockByteFlags(block, offset));
    // The outcome of the test is the return value alone; error receives S_OK in both cases.
    return answer(mask & flags ? S_OK : E_FAIL, error);
}
