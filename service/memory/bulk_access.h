#pragma once

#include "platform/system/bytes.h"

#include <QString>

#include <optional>

class BulkObserver;
class CBulk;
class CLibraryFile;
class CPrmCtrl;
class MemoryMaps;

/// Starts each transfer on the right map's bulk engine, and ties the engine's reports to an observer until
/// StopBulk(). It keeps no time: a transmission sends one message at once and one more with each tick.
///
/// The operations answer whether the transfer started. `interval` asks the instrument for that many
/// milliseconds between its messages, unless it is NoTransmitInterval.
class BulkAccess {
public:
    explicit BulkAccess(MemoryMaps& maps)
        : m_maps(maps)
    {
    }

    /// The names of what can be transmitted and requested; the two lists run in the same order.
    std::optional<QString> GetBulkOutName(int entry) const;
    std::optional<QString> GetBulkReqName(int entry) const;

    bool RequestPresetVoiceBulk(BulkObserver& observer, int interval);
    bool RequestMultiBulk(BulkObserver& observer, int interval);
    bool RequestCurrentVoiceBulk(BulkObserver& observer, int interval);
    bool RequestUserVoiceBulk(int entry, BulkObserver& observer, int interval);
    bool RequestIdentity(BulkObserver& observer);
    /// A message from the instrument; with `prependF0` it comes without its first byte.
    void ReceiveMidi(ByteView message, bool prependF0);

    bool SendMultiBulk(BulkObserver& observer);
    bool SendUserVoiceBulk(int entry, BulkObserver& observer);
    /// The banks that are sent between these two go out as one transmission.
    bool SendBulkHeader();
    bool SendBulkFooter(BulkObserver& observer);
    // These four send a voice to the instrument's edit buffer.
    bool MonitorImportVoice(const CLibraryFile& file, int bank, int voice, BulkObserver& observer);
    bool MonitorVoice(int bank, int voice, BulkObserver& observer);
    bool MonitorEditBuffVoice(BulkObserver& observer, int bank);
    bool SendCurrentVoice(BulkObserver& observer);

    /// True while there is more to send.
    bool BulkTimerTick();
    /// Ends every transfer. No observer hears anything more.
    void StopBulk();
    int GetCurrentBulkProgress() const;
    bool isSending() const;

private:
    CBulk* engineForSending(CPrmCtrl* map, BulkObserver& observer);

    MemoryMaps& m_maps;
    const CBulk* m_sendingEngine = nullptr;
};
