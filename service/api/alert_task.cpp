/*
 * Passes changed addresses on to the proxies that observe them, either one by one from the
 * memory's list of changes or for a whole block. A byte that packs eight switches is also reported
 * as eight separate switch addresses.
 */
#include "service/api/alert_task.h"

#include "model/map/switch_addresses.h"
#include "platform/utilities/utilities.h"
#include "service/api/memory_service.h"
#include "service/memory/instrument_layout.h"

namespace {

constexpr int SwitchesPerParameter = 8;

} // namespace

VarukMemAPITask::VarukMemAPITask(VarukIMemAPI& service)
    : MemAPITask(service)
    , m_service(service)
{
}

void VarukMemAPITask::run()
{
    const auto nextChange = [this] { return m_service.memory()->takeChangedAddress(); };
    // Empties the list before the first wait, so changes made before the thread started are
    // reported too.
    do {
        for (auto address = nextChange(); address && !terminationRequested(); address = nextChange())
            alertObservers(*address);
    } while (waitForAlert());
}

void VarukMemAPITask::alertObservers(MidiAddress address)
{
    alertProxy(address.high(), address.low(), address.mid());

    const int part = address.mid();
    const MidiAddress firstSwitches = partAddress(part, PartParameter::FirstReceiveSwitches);
    if (address >= firstSwitches && address <= partAddress(part, PartParameter::LastReceiveSwitches)) {
        // The third byte, two after the first, holds switches 16 to 23.
        const int firstSwitch = (address.low() - firstSwitches.low()) * SwitchesPerParameter;
        for (int n = 0; n < SwitchesPerParameter; ++n)
            alertProxy(ReceiveSwitchHigh, firstSwitch + n, part);
    }
}

void VarukMemAPITask::alertBlock(int block)
{
    std::uint8_t kind = 0;
    int left = m_service.MAPI_blockInfo(block, &kind, nullptr);
    if (!(kind & (m_service.MAPI_reserved40(nullptr) | m_service.MAPI_transmitFlag(nullptr))))
        return;

    // Never waits on the memory lock, whose holder may be waiting for this task to end.
    while (left > 0 && !terminationRequested()) {
        // A failed try leaves the counter alone, so the same parameter is tried again. The lock is
        // taken anew for each parameter, which lets other threads in between.
        if (m_service.MAPI_tryLock() != S_OK) {
            NS_Utilities::milisecondDelay(1);
            continue;
        }
        std::uint8_t address[3];
        if (m_service.MAPI_blockParamAddress(block, --left, address) == 0)
            alertProxy(address[0], address[2], address[1]);
        m_service.MAPI_lock(false);
    }
}
